// Widget clones: properties, children and listeners are copied; the copy's children are
// its own and its listeners fire for the copy.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTestSupport.h"

namespace bw {
namespace {

// Cards built by makeCard are cloned, placed on the scene away from their original and tapped
// through the dispatcher. A tap leaves its mark in one of two records: the button's listener fills
// clicks_ and lastSender_, and the card's listeners write to the fixture's event log. Clones share
// both records with the original, so the tests tell them apart by where they tap and by the
// sender. Reading the log with takeEvents also clears it, so a check covers only the taps since
// the last read.
class Widgets : public test::WidgetTest {
protected:
    // A 200 × 100 card at `at`: a touch-enabled panel with a "buy" button and a caption.
    std::unique_ptr<Panel> makeCard(Vec2 at) {
        auto card = Panel::create();
        card->setName("card");
        card->setContentSize({200, 100});
        card->setPosition(at);
        card->setTouchEnabled(true);
        card->setSwallowTouches(false);
        card->setBright(false);
        auto buy = Button::create();
        buy->setName("buy");
        buy->setContentSize({80, 60});
        buy->setPosition({150, 50});
        buy->setTitleText("Buy");
        // The listener captures the fixture, not the button, so a clone of the button raises the
        // same clicks_ and only the sender tells the two apart.
        buy->addClickEventListener([this](Widget* sender) {
            ++clicks_;
            lastSender_ = sender;
        });
        card->addChild(std::move(buy));
        auto caption = Text::create("Dumbbell");
        caption->setName("caption");
        caption->setPosition({50, 50});
        card->addChild(std::move(caption));
        // The log takes the name from the sender when the event fires. A clone is also named
        // "card", so its events read just like the original's.
        record(card.get());
        return card;
    }

    int clicks_ = 0;
    Widget* lastSender_ = nullptr;
};

TEST_F(Widgets, CloneCopiesPropertiesChildrenAndListenersButSharesNoChild) {
    Panel* original = scene().addChild(makeCard({150, 200}));
    auto copy = original->clone();
    EXPECT_EQ(copy->getName(), "card");
    EXPECT_EQ(copy->getContentSize(), Size(200, 100));
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_FALSE(copy->isSwallowTouches());
    EXPECT_FALSE(copy->isBright());
    EXPECT_TRUE(copy->hasTouchEventListener());
    EXPECT_TRUE(copy->hasClickEventListener());
    EXPECT_NE(copy->getHandle(), original->getHandle());

    auto* buy = original->getChildByName<Button>("buy");
    auto* copiedBuy = copy->getChildByName<Button>("buy");
    ASSERT_NE(copiedBuy, nullptr);
    EXPECT_NE(copiedBuy, buy);
    EXPECT_EQ(copiedBuy->getParent(), copy.get());
    EXPECT_EQ(copiedBuy->getTitleText(), "Buy");
    EXPECT_EQ(copy->getChildByName<Text>("caption")->getString(), "Dumbbell");
    EXPECT_EQ(original->getChildrenCount(), 2u);

    // Changing the copy's children leaves the original's alone.
    copiedBuy->setTitleText("Sold");
    copy->getChildByName<Text>("caption")->setString("Bench");
    copy->removeChild(copy->getChildByName("caption"));
    EXPECT_EQ(buy->getTitleText(), "Buy");
    EXPECT_EQ(original->getChildByName<Text>("caption")->getString(), "Dumbbell");
    EXPECT_EQ(original->getChildrenCount(), 2u);

    // Placed elsewhere, the copy's button clicks with itself as the sender.
    copy->setPosition({150, 600});
    // copy is empty after the move, so the test goes on with the returned pointer.
    Panel* placed = scene().addChild(std::move(copy));
    // (40, 30) is the middle of the 80 × 60 button in its own space.
    tap(copiedBuy->convertToWorldSpace({40, 30}));
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(lastSender_, copiedBuy);
    EXPECT_EQ(takeEvents(), "") << "the button keeps the touch from the card under it";
    tap(buy->convertToWorldSpace({40, 30}));
    EXPECT_EQ(clicks_, 2);
    EXPECT_EQ(lastSender_, buy);
    takeEvents();

    // The copy outlives the original.
    original->removeFromParent();
    runFrames(1);
    // (20, 20) is near the card's corner and left of the button, so this tap reaches the card
    // itself.
    tap(placed->convertToWorldSpace({20, 20}));
    EXPECT_EQ(takeEvents(), "card:began card:ended card:click");
    tap(copiedBuy->convertToWorldSpace({40, 30}));
    EXPECT_EQ(clicks_, 3);
}

TEST_F(Widgets, CloneOfAWidgetWithALayerListenerGetsNoListenerOfItsOwn) {
    Panel* original = scene().addChild(makeCard({150, 200}));
    int layerTouches = 0;
    TouchListener listener;
    listener.onTouchBegan = [&](Touch* t, Event* e) {
        ++layerTouches;
        EXPECT_EQ(e->getCurrentTarget(), original);
        // A tap on the copy near y 600 is outside the original's box near y 200, so this returns
        // false and the touch goes on to the copied card.
        return e->getCurrentTarget()->getWorldBoundingBox().contains(t->getLocation());
    };
    dispatcher().addLayerTouchListener(original, std::move(listener));
    auto copy = original->clone();
    copy->setPosition({150, 600});
    Panel* placed = scene().addChild(std::move(copy));
    tap(placed->convertToWorldSpace({20, 20}));
    // A listener copied along with the card would have made this 2.
    EXPECT_EQ(layerTouches, 1) << "asked once, for the original only";
    EXPECT_EQ(takeEvents(), "card:began card:ended card:click") << "declined, so the copied card gets it";
}

}  // namespace
}  // namespace bw
