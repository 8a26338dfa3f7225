#include "startup/placeholder_title.hpp"

#include "app.hpp"

namespace game {

void PlaceholderTitle::create(eng::Group& view) {
    eng::Graphics& g = app_.engine().video();
    if (auto bg = g.newImage("images/background_green_blue_320x512.png", eng::Area::Resources, 320,
                             512)) {
        bg->x = app_.screen.W2;
        bg->y = app_.screen.H2;
        // Inserted before the logo, so the logo is drawn on top.
        view.insert(bg);
    }
    if (auto logo = g.newImage("images/vek_logo_422x217.png", eng::Area::Resources, 211, 108.5f)) {
        logo->x = app_.screen.W2;
        logo->y = 120;
        view.insert(logo);
    }
}

}  // namespace game
