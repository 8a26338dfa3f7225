// A whole App with its modules loaded and its look, but none of the entry sequence's screens.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/headless_app.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/frame_rate.hpp"
#include "toolkit/log.hpp"
#include "toolkit/particles.hpp"
#include "toolkit/pex.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/scroller.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

class AppFixture : public ::testing::Test, public testing_support::HeadlessApp {
  protected:
    void SetUp() override { start(); }

    // A new App on the same documents folder: what a restart of the game sees.
    void start(const std::string& device = "") {
        game::AppOptions o = options();
        o.engine.device = device;
        create(std::move(o));
        if (!app) return;
        // The modules and the look, without the entry sequence's screens.
        app->loadModules();
        app->skin = game::makeSkin();
    }
};
