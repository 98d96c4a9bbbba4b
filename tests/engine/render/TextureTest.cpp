// Pictures new to a renderer decoded together on worker threads: each gets its own pixels,
// a broken one is logged once, and what is already uploaded is not decoded again.
#include <gtest/gtest.h>

#include <array>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Panel.h"

namespace bw {
namespace {

class Pictures : public test::DrawingTest {};

TEST_F(Pictures, PreparedTogetherEachGetsItsOwnPixelsAndABrokenOneOneLine) {
    setUpDrawing(100, 200, 100, 200);
    const std::array<Color4B, 3> colours = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}};
    std::vector<Sprite*> sprites;
    for (size_t i = 0; i < colours.size(); ++i) {
        std::string file = makePicture("page" + std::to_string(i) + ".png", 20 + 10 * static_cast<int>(i), 20,
                                       colours[i]);
        Sprite* s = scene().addChild(Sprite::create(file));
        s->setPosition(20 + 30 * static_cast<float>(i), 100);
        sprites.push_back(s);
    }
    std::string bytes = *readFile(makePicture("broken.png", 20, 20, {255, 255, 255, 255}));
    writeFile(dir() + "/broken.png", bytes.substr(0, bytes.size() / 2));  // the header survives
    Sprite* broken = scene().addChild(Sprite::create(dir() + "/broken.png"));
    broken->setPosition(50, 40);
    ASSERT_NE(broken->getTexture(), nullptr);

    std::vector<const Texture*> pages = {sprites[0]->getTexture(), sprites[1]->getTexture(), broken->getTexture(),
                                         sprites[2]->getTexture(), sprites[0]->getTexture()};
    LogCapture capture;
    renderer().prepareTextures(pages.data(), static_cast<int>(pages.size()));
    for (const Texture* t : pages) EXPECT_TRUE(t->isDecoded()) << t->getPath();
    EXPECT_EQ(capture.count("broken.png"), 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        SDL_Surface* pixels = sprites[i]->getTexture()->getSurface();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->w, 20 + 10 * static_cast<int>(i)) << "each texture has its own picture";
    }

    shoot();
    for (size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(pixel(20 + 30 * static_cast<int>(i), 100), colours[i]);
        EXPECT_FALSE(sprites[i]->getTexture()->holdsPixels()) << "uploaded, then freed";
    }
    EXPECT_EQ(pixel(50, 160), (Color4B{0, 0, 0, 255})) << "the broken picture draws nothing";
    EXPECT_EQ(capture.count("broken.png"), 1) << "and is not tried again";

    // Already uploaded: preparing them again decodes nothing.
    renderer().prepareTextures(pages.data(), static_cast<int>(pages.size()));
    for (Sprite* s : sprites) EXPECT_FALSE(s->getTexture()->holdsPixels());
}

// A picture hidden under an opaque solid panel over the whole frame is neither decoded nor
// drawn; one that may show through (a translucent or smaller panel) is.
TEST_F(Pictures, HiddenUnderAnOpaquePanelOverTheFrameNotDecoded) {
    struct Case {
        const char* name;
        Size panel;
        uint8_t opacity;
        bool decoded;
    };
    const Case cases[] = {
        {"opaque over all", {100, 200}, 255, false},
        {"translucent", {100, 200}, 128, true},
        {"smaller than the frame", {100, 150}, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpDrawing(100, 200, 100, 200);
        Sprite* under = scene().addChild(Sprite::create(makePicture("under.png", 40, 40, {255, 0, 0, 255})));
        under->setPosition(50, 100);
        Panel* panel = scene().addChild(Panel::create());
        panel->setAnchorPoint({0, 0});
        panel->setContentSize(c.panel);
        panel->setBackgroundColor({0, 0, 255}, c.opacity);
        shoot();
        EXPECT_EQ(under->getTexture()->isDecoded(), c.decoded);
        const uint8_t red = c.opacity == 255 ? 0 : 127;
        EXPECT_NEAR(pixel(50, 100).r, red, 1);
        EXPECT_NEAR(pixel(50, 100).b, c.opacity == 255 ? 255 : 128, 1);
        resetWorld();
    }
}

}  // namespace
}  // namespace bw
