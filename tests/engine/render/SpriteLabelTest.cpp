// Sprites and labels: sizes, missing pictures and fonts, drawn text and clones.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/render/RenderTestSupport.h"

namespace bw {
namespace {

// Builds sprites and labels and checks them in two ways: by the size, texture and flags they
// report, and by the pixels of a drawn frame. A test first calls setUpDrawing; nodes that must
// appear are handed to scene(), and shoot() then makes the picture that pixel() and litPixels()
// read. A LogCapture is opened before the step expected to complain, because the tests count the
// lines that appear while it is alive. Pictures are written by the tests themselves, while the
// labels mostly use one font from the game's resources.
const char* const kFont = "font/Quillet.ttf";

class SpritesAndLabels : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        useGameResources();
    }
    // How many pixels of the shot's rows [y0, y1) are brighter than black.
    int litPixels(int y0, int y1) const {
        int lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < shotWidth(); ++x) {
                Color4B c = pixel(x, y);
                // The channels are added as int, so the sum cannot wrap at 255. The threshold
                // leaves out near-black pixels: a grey of 20, 20, 20 sums to exactly 60 and is not
                // counted.
                if (c.r + c.g + c.b > 60) ++lit;
            }
        }
        return lit;
    }
};

TEST_F(SpritesAndLabels, SpriteTakesThePictureSizeAndCentreAnchor) {
    setUpDrawing(100, 200, 100, 200);
    auto s = Sprite::create(makePicture("p.png", 30, 12, {1, 2, 3, 255}));
    EXPECT_EQ(s->getContentSize(), Size(30, 12));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Replacing the texture must replace the size as well, here from 30 x 12 to 8 x 40; a size
    // kept from the first picture would stretch the second.
    s->setTexture(makePicture("q.png", 8, 40, {1, 2, 3, 255}));
    EXPECT_EQ(s->getContentSize(), Size(8, 40));
    s->setFlippedX(true);
    auto copy = s->clone();
    // The cast proves that the clone is still a Sprite and not a plain node. The texture check
    // below compares pointers, so the copy has to share the texture, not load its own.
    auto* copied = dynamic_cast<Sprite*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getTexture(), s->getTexture());
    EXPECT_TRUE(copied->isFlippedX());
    EXPECT_EQ(copied->getContentSize(), Size(8, 40));
}

TEST_F(SpritesAndLabels, MissingPictureLogsOneLineAndShowsTheCheckeredStandIn) {
    setUpDrawing(100, 200, 100, 200);
    LogCapture capture;
    auto a = Sprite::create("code/no_such_picture.png");
    auto b = Sprite::create("code/no_such_picture.png");
    EXPECT_EQ(capture.count("no_such_picture.png"), 1);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(TextureCache::getInstance()->isMissingPicture(a->getTexture()));
    EXPECT_EQ(b->getTexture(), a->getTexture());
    EXPECT_EQ(a->getContentSize(), Size(64, 64));
    EXPECT_EQ(a->getTextureName(), "code/no_such_picture.png");
    a->setPosition(50, 100);
    scene().addChild(std::move(a));
    shoot();
    EXPECT_NE(pixel(50, 100), (Color4B{0, 0, 0, 255})) << "the gap shows on screen";
    EXPECT_EQ(pixel(5, 5), (Color4B{0, 0, 0, 255}));
}

// Pictures are measured on load and decoded when first drawn. A file that is no PNG is
// refused on load; one whose pixels are broken after a good header is found out when drawn:
// one line, nothing drawn, the frame goes on.
TEST_F(SpritesAndLabels, PicturesDecodeWhenFirstDrawnAndBrokenOnesSayWhichOnce) {
    setUpDrawing(100, 200, 100, 200);
    std::string good = makePicture("good.png", 20, 20, {255, 0, 0, 255});
    std::string good2 = makePicture("good2.png", 20, 20, {0, 0, 255, 255});
    // A PNG's signature and header chunk take its first 33 bytes, so half of the file still gives
    // the size while the picture data is incomplete.
    std::string bytes = *readFile(good2);
    writeFile(dir() + "/cut.png", bytes.substr(0, bytes.size() / 2));  // the header survives
    writeFile(dir() + "/text.png", "not a picture");
    LogCapture capture;
    // The sprite is a temporary that lives to the end of this statement, so its texture is asked
    // about within the same expression.
    EXPECT_TRUE(TextureCache::getInstance()->isMissingPicture(Sprite::create(dir() + "/text.png")->getTexture()));
    EXPECT_EQ(capture.count("text.png"), 1);
    Sprite* shown = scene().addChild(Sprite::create(good));
    shown->setPosition(25, 100);
    Sprite* cut = scene().addChild(Sprite::create(dir() + "/cut.png"));
    cut->setPosition(75, 100);
    EXPECT_EQ(cut->getContentSize(), Size(20, 20)) << "the size comes from the header";
    EXPECT_FALSE(shown->getTexture()->isDecoded());
    runFrames(3);
    EXPECT_FALSE(shown->getTexture()->isDecoded()) << "frames that draw nothing decode nothing";
    EXPECT_EQ(capture.count("cut.png"), 0);
    // The first shot decodes both pictures. The second is there to show that the broken one is not
    // tried again, which would bring its count to 2.
    shoot();
    shoot();
    EXPECT_TRUE(shown->getTexture()->isDecoded());
    EXPECT_EQ(pixel(25, 100), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(75, 100), (Color4B{0, 0, 0, 255})) << "the broken picture draws nothing";
    EXPECT_EQ(capture.count("cut.png"), 1);
}

// Once uploaded, a picture file's pixels live only in the renderer's copy; they come back
// from the file for whoever asks again, and labels (no file) keep theirs.
TEST_F(SpritesAndLabels, AnUploadedPictureIsInMemoryOnce) {
    setUpDrawing(100, 200, 100, 200);
    Sprite* s = scene().addChild(Sprite::create(makePicture("red.png", 40, 30, {255, 0, 0, 255})));
    s->setPosition(50, 100);
    Label* label = scene().addChild(Label::createWithTTF("Hi", kFont, 30));
    label->setPosition(50, 40);
    shoot();
    Texture* t = s->getTexture();
    EXPECT_TRUE(t->isDecoded());
    EXPECT_FALSE(t->holdsPixels()) << "the renderer's upload is the only copy";
    EXPECT_TRUE(label->getTexture()->holdsPixels()) << "text has no file to come back from";
    // Red 255 at opacity 128 over black gives 255 * 128 / 255 = 128.
    s->setOpacity(128);  // a blended draw of the same upload
    shoot();
    EXPECT_EQ(pixel(50, 100), (Color4B{128, 0, 0, 255}));
    EXPECT_FALSE(t->holdsPixels()) << "drawing again needs no decode";
    // Asking for the surface reads the file again, since the texture held no pixels just before.
    // The first four bytes are then compared in the order red, green, blue, alpha.
    SDL_Surface* again = t->getSurface();
    ASSERT_NE(again, nullptr);
    const auto* p = static_cast<const uint8_t*>(again->pixels);
    EXPECT_EQ((Color4B{p[0], p[1], p[2], p[3]}), (Color4B{255, 0, 0, 255}));
}

TEST_F(SpritesAndLabels, LabelSizeFollowsTextLinesOutlineAndDimensions) {
    setUpDrawing(100, 200, 100, 200);
    auto label = Label::createWithTTF("Hi", kFont, 30);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 10);
    EXPECT_GT(one.height, 20);

    label->setString("Hi there");
    Size longer = label->getContentSize();
    EXPECT_GT(longer.width, one.width) << "read straight after setString";
    EXPECT_EQ(longer.height, one.height);

    label->setString("Hi there\nHi");
    Size twoLines = label->getContentSize();
    EXPECT_EQ(twoLines.width, longer.width) << "the widest line sets the width";
    // Only a lower bound is checked, because the natural line spacing comes from the font.
    EXPECT_GT(twoLines.height, one.height * 1.5f);

    label->setLineHeight(60);
    // An explicit line height sets the distance between lines, and the last line adds its own
    // height: one gap of 60 plus one.height.
    EXPECT_EQ(label->getContentSize().height, 60 + one.height);

    label->enableOutline({0, 0, 0, 255}, 3);
    // The outline adds its width on both sides, 2 * 3 = 6.
    EXPECT_EQ(label->getContentSize().width, longer.width + 6);

    label->setDimensions(300, 120);
    EXPECT_EQ(label->getContentSize(), Size(300, 120));
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize().width, longer.width + 6) << "back to following the text";

    // The outline and the line height are still set here, yet empty text must not leave a box of
    // their size.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(SpritesAndLabels, LongTextWrapsInsideAFixedWidthAndTheHeightFollows) {
    setUpDrawing(100, 200, 100, 200);
    auto oneLine = Label::createWithTTF("one two three four", kFont, 20);
    Size single = oneLine->getContentSize();
    auto boxed = Label::createWithTTF("one two three four", kFont, 20);
    // The box is a little over half the single line, so the words cannot fit on one line. A height
    // of 0 leaves the height to the text, while the width stays that of the box even where the
    // lines are shorter.
    boxed->setDimensions(single.width / 2 + 10, 0);
    Size wrapped = boxed->getContentSize();
    EXPECT_EQ(wrapped.width, single.width / 2 + 10);
    EXPECT_GT(wrapped.height, single.height * 1.5f) << "two lines or more";
    auto clone = boxed->clone();
    EXPECT_EQ(clone->getContentSize(), wrapped);
    EXPECT_EQ(static_cast<Label*>(clone.get())->getString(), "one two three four");
}

TEST_F(SpritesAndLabels, LabelDrawsItsTextInColourWhereAlignedAndFadesWithOpacity) {
    setUpDrawing(200, 200, 200, 200);
    auto label = Label::createWithTTF("WWWW", kFont, 40);
    label->setTextColor({255, 0, 0, 255});
    // The box fills the whole frame once centred at (100, 100), so only the alignment decides
    // where the text falls. Row 0 of the shot is its top.
    label->setDimensions(200, 200);
    label->setVerticalAlignment(TextVAlignment::Top);
    Label* raw = scene().addChild(std::move(label));
    raw->setPosition(100, 100);
    shoot();
    EXPECT_GT(litPixels(0, 60), 50) << "top-aligned text sits at the top";
    EXPECT_EQ(litPixels(100, 200), 0);
    // The brightest pixel of the text is red.
    Color4B best{0, 0, 0, 0};
    // Glyph edges blend into the background, so the reddest pixel is sought: it stands for a fully
    // covered part of a stroke and shows the true text colour.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixel(x, y).r > best.r) best = pixel(x, y);
    EXPECT_GT(best.r, 240);
    EXPECT_LT(best.g + best.b, 20);

    raw->setOpacity(0);
    shoot();
    EXPECT_EQ(litPixels(0, 200), 0);
}

TEST_F(SpritesAndLabels, MissingFontLogsOneLineAndFallsBackToTheBundledFont) {
    setUpDrawing(100, 200, 100, 200);
    // This label uses the font that the fallback should pick, so equal sizes show that the
    // substitute was really used and at the size asked for.
    auto reference = Label::createWithTTF("Hello", kFont, 24);
    LogCapture capture;
    auto a = Label::createWithTTF("Hello", "font/NoSuchFont.ttf", 24);
    auto b = Label::createWithTTF("Hello", "font/NoSuchFont.ttf", 24);
    EXPECT_EQ(a->getContentSize(), reference->getContentSize());
    EXPECT_EQ(b->getContentSize(), reference->getContentSize());
    EXPECT_EQ(capture.count("NoSuchFont.ttf"), 1) << "one line, when the text is first measured";
}

TEST_F(SpritesAndLabels, BrokenFontFileFallsBackToo) {
    setUpDrawing(100, 200, 100, 200);
    std::string broken = dir() + "/broken.ttf";
    // Unlike a missing font, this file exists and can be read, so the failure comes only when it
    // is opened as a font.
    ASSERT_TRUE(writeFile(broken, "not a font"));
    LogCapture capture;
    auto label = Label::createWithTTF("Hello", broken, 24);
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_EQ(capture.count("broken.ttf"), 1);
}

}  // namespace
}  // namespace bw
