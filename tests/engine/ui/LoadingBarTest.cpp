// Loading bars: the percent is clamped to 0..100 and the picture is cut to it, from the
// left or from the right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/LoadingBar.h"
#include "engine/ui/WidgetTestSupport.h"

namespace bw {
namespace {

class LoadingBars : public test::WidgetTest {};

TEST_F(LoadingBars, PercentIsClampedToZeroToHundred) {
    struct Case {
        float set, kept;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {150, 100}, {NAN, 0}, {INFINITY, 100}};
    auto bar = LoadingBar::create();
    for (const Case& c : cases) {
        bar->setPercent(c.set);
        EXPECT_EQ(bar->getPercent(), c.kept) << "set " << c.set;
    }
    EXPECT_EQ(LoadingBar::create({}, 250)->getPercent(), 100);
}

TEST_F(LoadingBars, PictureIsCutToThePercentFromEitherSide) {
    // 200 × 20 bar from x = 150 to 350.
    auto made = LoadingBar::create(makePicture("bar.png", 200, 20, {0, 255, 0, 255}), 25);
    EXPECT_EQ(made->getContentSize(), Size(200, 20));
    made->setPosition({250, 400});
    LoadingBar* bar = scene().addChild(std::move(made));
    // How far from the left edge the lit part of the bar's row reaches, and where it starts.
    auto litSpan = [&](int& first, int& last) {
        first = -1, last = -1;
        for (int x = 140; x < 360; ++x) {
            if (!lit(pixelAt({static_cast<float>(x), 400}))) continue;
            if (first < 0) first = x;
            last = x;
        }
    };
    struct Case {
        float percent;
        LoadingBarDirection direction;
        int first, last;  // -1: nothing drawn
    };
    const Case cases[] = {
        {25, LoadingBarDirection::LeftToRight, 150, 199},  {100, LoadingBarDirection::LeftToRight, 150, 349},
        {0, LoadingBarDirection::LeftToRight, -1, -1},     {25, LoadingBarDirection::RightToLeft, 300, 349},
        {150, LoadingBarDirection::RightToLeft, 150, 349}, {-10, LoadingBarDirection::RightToLeft, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + (c.direction == LoadingBarDirection::LeftToRight ? " from the left"
                                                                                                 : " from the right"));
        bar->setPercent(c.percent);
        bar->setDirection(c.direction);
        shoot();
        int first, last;
        litSpan(first, last);
        EXPECT_NEAR(first, c.first, 1);
        EXPECT_NEAR(last, c.last, 1);
    }

    // A set size stretches the picture; the clone keeps percent and direction.
    bar->setContentSize({100, 20});
    bar->loadTexture(makePicture("bar2.png", 300, 10, {0, 255, 0, 255}));
    EXPECT_EQ(bar->getContentSize(), Size(100, 20));
    bar->setPercent(50);
    bar->setDirection(LoadingBarDirection::LeftToRight);
    shoot();
    int first, last;
    litSpan(first, last);
    EXPECT_NEAR(first, 200, 1);
    EXPECT_NEAR(last, 249, 1);
    auto copy = bar->clone();
    EXPECT_EQ(copy->getPercent(), 50);
    EXPECT_EQ(copy->getTextureName(), bar->getTextureName());
}

}  // namespace
}  // namespace bw
