#include "support/toolkit_modules.hpp"

class FrameRateTest : public testing_support::ToolkitFixture {
  protected:
    std::string logText() {
        std::string all;
        for (const auto& c : engine().stage().overlay().children()) {
            if (c->name != "log") continue;
            for (const auto& part : static_cast<eng::Group&>(*c).children())
                if (auto t = std::dynamic_pointer_cast<eng::Text>(part)) all += t->text() + "\n";
        }
        return all;
    }
    // Frames that each take a frame of the virtual clock and `extraMs` more.
    void slowFrames(int count, double extraMs) {
        for (int i = 0; i < count; ++i) {
            engine().clock().tick(extraMs);
            frame();
        }
    }
};

TEST_F(FrameRateTest, SteadySixtyForTenSeconds) {
    auto& fr = kit->frameRate;
    EXPECT_EQ(fr.getLastMeasuredFrameRate(), (std::pair<double, int64_t>(-1, 0)));
    int completed = 0, alerts = 0;
    engine().clock().setWallSeconds(1700000000);
    fr.measureFrameRate(
        10000, false, [&] { ++completed; }, [&] { ++alerts; }, 30);
    advance(9980);
    EXPECT_EQ(completed, 0);
    advance(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(fr.getNumberOfAlertsSoFarThisMeasurementSession(), 0);
    auto [rate, when] = fr.getLastMeasuredFrameRate();
    EXPECT_NEAR(rate, 60, 0.5);
    EXPECT_GE(when, 1700000009);
    start();  // "fr.txt" outlives the run
    EXPECT_DOUBLE_EQ(kit->frameRate.getLastMeasuredFrameRate().first, rate);
}

TEST_F(FrameRateTest, StopBeforeAnyFrameDoesNothing) {
    auto& fr = kit->frameRate;
    int completed = 0;
    fr.measureFrameRate(0, true, [&] { ++completed; });
    fr.stopMeasuring();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(fr.getLastMeasuredFrameRate().first, -1);
    EXPECT_FALSE(engine().storage().exists(eng::Area::kDocuments, "fr.txt"));
}

TEST_F(FrameRateTest, StopBeforeTheFirstReadingKeepsTheLastFigure) {
    auto& fr = kit->frameRate;
    engine().clock().setWallSeconds(1700000000);
    fr.measureFrameRate(2000, true);
    advance(2000);
    const auto before = fr.getLastMeasuredFrameRate();
    ASSERT_NEAR(before.first, 60, 1);  // the first reading of a fresh window reads a little high

    engine().clock().setWallSeconds(1700000100);
    int completed = 0;
    fr.measureFrameRate(0, true, [&] { ++completed; });
    slowFrames(5, 1000.0 / 30);  // 20 frames a second, stopped after 250 ms
    ASSERT_TRUE(fr.readings().empty());
    fr.stopMeasuring();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(fr.getLastMeasuredFrameRate(), before);
    EXPECT_FALSE(fr.readout());
    start();
    EXPECT_EQ(kit->frameRate.getLastMeasuredFrameRate(), before);
}

TEST_F(FrameRateTest, ASecondMeasurementStartsWithoutTheFirstOnesExtremes) {
    auto& fr = kit->frameRate;
    fr.measureFrameRate(0, true);
    advance(10500);
    ASSERT_EQ(fr.readout()->text(), "60/60/60");
    fr.stopMeasuring();

    fr.measureFrameRate(0, true);
    slowFrames(40, 1000.0 / 60);  // 30 frames a second
    ASSERT_TRUE(fr.readout());
    EXPECT_EQ(fr.readout()->text(), " - /30/ -");
    slowFrames(600, 1000.0 / 60);  // past the first ten seconds' worth of frames
    EXPECT_EQ(fr.readout()->text(), "30/30/30");
}

TEST_F(FrameRateTest, ReadingsThreeTimesASecondAndTheReadout) {
    auto& fr = kit->frameRate;
    fr.measureFrameRate(0, true);
    advance(340);
    ASSERT_EQ(fr.readings().size(), 1u);
    ASSERT_TRUE(fr.readout());
    // The first reading comes before its window has filled (the reading timer fires in the
    // frame before that frame is counted), so it reads a little high.
    int first = static_cast<int>(std::lround(fr.readings()[0]));
    EXPECT_EQ(fr.readout()->text(), " - /" + std::to_string(first) + "/ -");
    const auto& s = kit->screen;
    eng::Bounds b = fr.readout()->contentBounds();
    EXPECT_NEAR(b.xMax, s.screenRight - 3, 0.01);
    EXPECT_NEAR(b.yMax, s.screenBottom - 2, 0.01);
    EXPECT_FLOAT_EQ(fr.readout()->style().size, 10);
    advance(9700);  // under 600 frames: lowest and highest still unset
    EXPECT_EQ(fr.readout()->text(), " - /60/ -");
    advance(400);
    EXPECT_EQ(fr.readout()->text(), "60/60/60");
    size_t n = fr.readings().size();
    EXPECT_NEAR(static_cast<double>(n), 10440 / 333.0, 1.5);
    fr.stopMeasuring();
    EXPECT_FALSE(fr.readout());
    EXPECT_NE(logText().find("Avg framerate = 60."), std::string::npos);
    advance(1000);
    EXPECT_TRUE(fr.readings().empty());  // nothing runs any more
}

TEST_F(FrameRateTest, SlowFramesRaiseAlertsButNeverOnTheFirstReading) {
    auto& fr = kit->frameRate;
    int alerts = 0;
    fr.measureFrameRate(
        0, true, nullptr, [&] { ++alerts; }, 100);  // 60 is below 100
    advance(340);
    EXPECT_EQ(alerts, 0);  // the first reading
    advance(333);
    EXPECT_EQ(alerts, 1);
    EXPECT_NE(logText().find("Alert framerate = 60"), std::string::npos);
    fr.stopMeasuring();
    // Frames of 50 ms (20 per second) against a threshold of 30.
    alerts = 0;
    fr.measureFrameRate(
        0, false, nullptr, [&] { ++alerts; }, 30);
    for (int i = 0; i < 60; ++i) {
        engine().clock().tick(1000.0 / 30);
        frame();
    }
    EXPECT_GT(alerts, 0);
    EXPECT_EQ(fr.getNumberOfAlertsSoFarThisMeasurementSession(), alerts);
    ASSERT_FALSE(fr.readings().empty());
    EXPECT_NEAR(fr.readings().back(), 20, 0.5);
}
