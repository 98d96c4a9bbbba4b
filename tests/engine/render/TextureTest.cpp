// Pictures new to a renderer decoded together on worker threads: each gets its own pixels,
// a broken one is logged once, and what is already uploaded is not decoded again. A software
// renderer decodes them straight into its own textures, so no second copy is ever made.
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

const std::array<Color4B, 3> kPageColours = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}};

class Pictures : public test::DrawingTest {
protected:
    struct Pages {
        std::vector<Sprite*> sprites;
        Sprite* broken = nullptr;
        std::vector<const Texture*> list;  // with the broken one and a repeat among them
    };

    // Three pictures of their own colour and width side by side, and one whose data is cut
    // short, all named from `prefix`.
    Pages makePages(const std::string& prefix) {
        Pages pages;
        for (size_t i = 0; i < kPageColours.size(); ++i) {
            std::string file = makePicture(prefix + std::to_string(i) + ".png", 20 + 10 * static_cast<int>(i), 20,
                                           kPageColours[i]);
            Sprite* s = scene().addChild(Sprite::create(file));
            s->setPosition(20 + 30 * static_cast<float>(i), 100);
            pages.sprites.push_back(s);
        }
        std::string bytes = *readFile(makePicture(prefix + "broken.png", 20, 20, {255, 255, 255, 255}));
        writeFile(dir() + "/" + prefix + "broken.png", bytes.substr(0, bytes.size() / 2));  // the header survives
        pages.broken = scene().addChild(Sprite::create(dir() + "/" + prefix + "broken.png"));
        pages.broken->setPosition(50, 40);
        pages.list = {pages.sprites[0]->getTexture(), pages.sprites[1]->getTexture(), pages.broken->getTexture(),
                      pages.sprites[2]->getTexture(), pages.sprites[0]->getTexture()};
        return pages;
    }
};

TEST_F(Pictures, DecodedTogetherEachGetsItsOwnPixelsAndABrokenOneOneLine) {
    setUpDrawing(100, 200, 100, 200);
    Pages pages = makePages("page");
    ASSERT_NE(pages.broken->getTexture(), nullptr);
    LogCapture capture;
    Texture::decodeTogether(pages.list.data(), static_cast<int>(pages.list.size()));
    for (const Texture* t : pages.list) EXPECT_TRUE(t->isDecoded()) << t->getPath();
    EXPECT_EQ(capture.count("pagebroken.png"), 1);
    for (size_t i = 0; i < pages.sprites.size(); ++i) {
        SDL_Surface* pixels = pages.sprites[i]->getTexture()->getSurface();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->w, 20 + 10 * static_cast<int>(i)) << "each texture has its own picture";
        const auto* first = static_cast<const uint8_t*>(pixels->pixels);
        EXPECT_EQ((Color4B{first[0], first[1], first[2], first[3]}), kPageColours[i]);
    }
    shoot();
    for (size_t i = 0; i < pages.sprites.size(); ++i) {
        EXPECT_EQ(pixel(20 + 30 * static_cast<int>(i), 100), kPageColours[i]);
        EXPECT_FALSE(pages.sprites[i]->getTexture()->holdsPixels()) << "uploaded, then freed";
    }
    EXPECT_EQ(capture.count("pagebroken.png"), 1) << "the broken picture is not tried again";
}

TEST_F(Pictures, PreparedBySoftwareRendererDecodedStraightIntoItsTextures) {
    setUpDrawing(100, 200, 100, 200);
    Pages pages = makePages("soft");
    LogCapture capture;
    renderer().prepareTextures(pages.list.data(), static_cast<int>(pages.list.size()));
    for (const Texture* t : pages.list) {
        EXPECT_TRUE(t->isDecoded()) << t->getPath();
        EXPECT_FALSE(t->holdsPixels()) << t->getPath() << ": the renderer's texture is the only copy";
    }
    EXPECT_EQ(capture.count("softbroken.png"), 1);

    shoot();
    for (size_t i = 0; i < pages.sprites.size(); ++i) {
        EXPECT_EQ(pixel(20 + 30 * static_cast<int>(i), 100), kPageColours[i]) << "each texture has its own picture";
        EXPECT_FALSE(pages.sprites[i]->getTexture()->holdsPixels());
    }
    EXPECT_EQ(pixel(50, 160), (Color4B{0, 0, 0, 255})) << "the broken picture draws nothing";
    EXPECT_EQ(capture.count("softbroken.png"), 1) << "and is not tried again";

    // Already uploaded: preparing them again decodes nothing.
    renderer().prepareTextures(pages.list.data(), static_cast<int>(pages.list.size()));
    for (Sprite* s : pages.sprites) EXPECT_FALSE(s->getTexture()->holdsPixels());
}

// A picture file that changed size after it was measured is not drawn, with one line.
TEST_F(Pictures, PictureThatChangedSizeOnDiskIsNotDrawn) {
    setUpDrawing(100, 200, 100, 200);
    Sprite* s = scene().addChild(Sprite::create(makePicture("grown.png", 20, 20, {255, 0, 0, 255})));
    s->setPosition(50, 100);
    makePicture("grown.png", 40, 40, {255, 0, 0, 255});
    LogCapture capture;
    shoot();
    EXPECT_EQ(capture.count("changed size"), 1);
    EXPECT_EQ(pixel(50, 100), (Color4B{0, 0, 0, 255}));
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
