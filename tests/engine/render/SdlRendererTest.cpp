// Offscreen drawing: orientation, letterbox, rotation, cascaded opacity, clipping, flips
// and texture upload, checked on the pixels of saved screenshots.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/render/RenderTestSupport.h"

namespace bw {
namespace {

// Draws small scenes and checks single pixels of the result. A typical test calls setUpDrawing,
// adds nodes to scene(), calls shoot(), which draws, saves and reloads a PNG, and then compares
// pixel() with a wanted colour through isColor. Nodes are placed with y up while pixels are read
// with y down, so in a 200-high picture design y 150 is row 50. Textures have to go before the
// renderer that uploaded them, which is why tests that change renderers call resetWorld first. The
// letterbox mapping and the headless size are checked by their numbers, without drawing.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// Alpha is not compared. A check for black therefore needs a spot inside the picture, as pixel()
// answers {0, 0, 0, 0} outside it.
bool near(Color4B got, Color4B want, int tolerance = 3) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

::testing::AssertionResult isColor(Color4B got, Color4B want, int tolerance = 3) {
    if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
    // The int() casts make the channels print as numbers; byte values would be streamed as
    // characters.
    return ::testing::AssertionFailure() << "pixel is (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << "), want (" << int(want.r) << ", " << int(want.g) << ", "
                                         << int(want.b) << ")";
}

// A node that clips its children to its content rectangle.
class ClipNode : public Node {
public:
    // The rectangle is in the node's own space, starting at its origin, so it moves along with the
    // node.
    bool getClippingRect(Rect& out) const override {
        out = Rect(0, 0, getContentSize().width, getContentSize().height);
        return true;
    }
};

// A node that fills its content rectangle with one colour, as panels do.
class RectNode : public Node {
public:
    explicit RectNode(Color4B fill) : fill_(fill) {}
    // The opacity and colour passed in are ignored: how translucent the rectangle is depends on
    // the alpha of fill_ alone.
    void draw(Renderer& r, const Affine& world, uint8_t, Color3B) override {
        r.drawRect(world, Rect(0, 0, getContentSize().width, getContentSize().height), fill_);
    }

private:
    Color4B fill_;
};

class Drawing : public test::DrawingTest {};

TEST_F(Drawing, DesignYUpLandsAtTheTopOfThePicture) {
    setUpDrawing(100, 200, 100, 200);
    // The 20 x 20 sprite is centred on (25, 150), so it covers columns 15 to 34 and rows 40 to 59.
    // Column 38 is just past its right edge, and row 150 is where it would land if y were not
    // turned over.
    Sprite* s = scene().addChild(Sprite::create(makePicture("red.png", 20, 20, kRed)));
    s->setPosition(25, 150);
    shoot();
    EXPECT_EQ(shotWidth(), 100);
    EXPECT_EQ(shotHeight(), 200);
    EXPECT_TRUE(isColor(pixel(25, 50), kRed)) << "centre of the sprite, 150 up = 50 down";
    EXPECT_TRUE(isColor(pixel(25, 150), {0, 0, 0, 255})) << "the mirrored spot stays clear";
    EXPECT_TRUE(isColor(pixel(38, 50), {0, 0, 0, 255})) << "outside the 20-wide quad";
}

TEST_F(Drawing, DesignIsLetterboxedAndExactFitStretches) {
    struct Case {
        float designW, designH;
        Size frame;
        ResolutionPolicy policy;
        int pixelW, pixelH;
        Vec2 design;      // a design point...
        Vec2 wantPixel;   // ...and where it lands (y down)
    } cases[] = {
        // Taller design in a square target: bars left and right.
        {100, 200, {100, 200}, ResolutionPolicy::ExactFit, 200, 200, {0, 0}, {50, 200}},
        {100, 200, {100, 200}, ResolutionPolicy::ExactFit, 200, 200, {100, 200}, {150, 0}},
        // Exact fit of a 200 × 100 design onto a square screen squeezes x only.
        {200, 100, {100, 100}, ResolutionPolicy::ExactFit, 100, 100, {150, 25}, {75, 75}},
        // Fixed width: the design follows the screen's aspect, so no bars.
        {100, 100, {100, 200}, ResolutionPolicy::FixedWidth, 50, 100, {100, 200}, {50, 0}},
    };
    // The first design fits 200 x 200 pixels at scale min(200 / 100, 200 / 200) = 1, leaving bars
    // of (200 - 100) / 2 = 50, so x 0 lands on 50. In the squeezed case x 150 gives 150 * 100 /
    // 200 = 75, and y 25 up gives 100 - 25 = 75. With fixed width the design becomes 100 x 200 and
    // is drawn at half size.
    for (const Case& c : cases) {
        resetWorld();
        Director* d = Director::getInstance();
        d->setFrameSize(c.frame);
        d->setDesignResolutionSize(c.designW, c.designH, c.policy);
        // The renderer is told only its pixel size; the design it maps from is the Director's, so
        // that is set first.
        auto r = SdlRenderer::createOffscreen(c.pixelW, c.pixelH);
        Vec2 px = r->worldToPixel(c.design);
        EXPECT_NEAR(px.x, c.wantPixel.x, 0.01f) << c.designW << "x" << c.designH;
        EXPECT_NEAR(px.y, c.wantPixel.y, 0.01f) << c.designW << "x" << c.designH;
        // The way back must undo the mapping, bars and stretch included.
        Vec2 back = r->pixelToWorld(px);
        EXPECT_NEAR(back.x, c.design.x, 0.01f);
        EXPECT_NEAR(back.y, c.design.y, 0.01f);
    }
}

TEST_F(Drawing, LetterboxBarsStayClearAroundTheDesign) {
    // The design is half as wide as the target and fills columns 50 to 149. The white sprite
    // covers all of it, so columns 25 and 175 can only show the bars.
    setUpDrawing(100, 200, 200, 200);
    Sprite* s = scene().addChild(Sprite::create(makePicture("white.png", 100, 200, kWhite)));
    s->setPosition(50, 100);
    shoot();
    EXPECT_TRUE(isColor(pixel(25, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(isColor(pixel(100, 100), kWhite));
    EXPECT_TRUE(isColor(pixel(175, 100), {0, 0, 0, 255}));
}

TEST_F(Drawing, RotationTurnsClockwiseAroundTheAnchor) {
    // A 40 × 10 bar, left half red, right half blue, centred on (50, 100) (pixel row 100).
    struct Case {
        float rotation, scaleX;
        Vec2 redPixel, bluePixel;
    } cases[] = {
        {90, 1, {50, 88}, {50, 112}},    // the right end turns down
        {270, 1, {50, 112}, {50, 88}},
        {180, 1, {62, 100}, {38, 100}},
        {30, 1, {40, 94}, {60, 106}},
        {0, -1, {62, 100}, {38, 100}},  // mirrored by scale
    };
    // The bar reaches 20 pixels either side of its centre and the samples lie about 12 from it,
    // well inside each colour. At 30 degrees the red end moves by (-12 * cos 30, -12 * sin 30),
    // about (-10, -6), which gives (40, 94).
    for (const Case& c : cases) {
        setUpDrawing(100, 200, 100, 200);
        Sprite* s = scene().addChild(Sprite::create(makePicture("bar.png", 40, 10, kRed, kBlue)));
        s->setPosition(50, 100);
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        shoot();
        EXPECT_TRUE(isColor(pixel(int(c.redPixel.x), int(c.redPixel.y)), kRed)) << c.rotation << " " << c.scaleX;
        EXPECT_TRUE(isColor(pixel(int(c.bluePixel.x), int(c.bluePixel.y)), kBlue)) << c.rotation << " " << c.scaleX;
        // The next setUpDrawing replaces the renderer, so the sprite and its texture are dropped
        // while the old one still exists.
        resetWorld();
    }
}

TEST_F(Drawing, OpacityCascadesAndColourTints) {
    setUpDrawing(100, 200, 100, 200);
    std::string white = makePicture("white.png", 20, 20, kWhite);
    Node* parent = scene().addChild(Node::create());
    // The parent's opacity multiplies into its children: 255 * 128 / 255 = 128 for the first, and
    // 128 * 128 / 255, about 64, for the one that is itself at 128. The tinted sprite hangs on the
    // scene instead, so it stays at full strength.
    parent->setOpacity(128);
    Sprite* half = parent->addChild(Sprite::create(white));
    half->setPosition(20, 100);
    Sprite* quarter = parent->addChild(Sprite::create(white));
    quarter->setPosition(50, 100);
    quarter->setOpacity(128);
    Sprite* tinted = scene().addChild(Sprite::create(white));
    tinted->setPosition(80, 100);
    tinted->setColor({255, 0, 0});
    shoot();
    EXPECT_TRUE(isColor(pixel(20, 100), {128, 128, 128, 255}, 4)) << "half over black";
    EXPECT_TRUE(isColor(pixel(50, 100), {64, 64, 64, 255}, 4)) << "half of half";
    EXPECT_TRUE(isColor(pixel(80, 100), kRed)) << "white tinted red";
}

// Opaque content is drawn without blending; anything with alpha anywhere must still blend,
// whatever was drawn before it.
TEST_F(Drawing, OpaqueContentCoversAndTranslucentContentBlendsInAnyOrder) {
    setUpDrawing(100, 200, 100, 200);
    // Adds a stripe 20 wide and as high as the design with its left edge at `x`, so the stripe at
    // 20 is sampled at column 30.
    auto addRect = [this](Color4B fill, float x) {
        auto rect = std::make_unique<RectNode>(fill);
        rect->setContentSize({20, 200});
        rect->setPosition(x, 0);
        scene().addChild(std::move(rect));
    };
    // The red ground lies under everything else, so content that wrongly blends, or wrongly
    // covers, shows in the red channel.
    scene().addChild(Sprite::create(makePicture("red.png", 100, 200, kRed)))->setPosition(50, 100);
    addRect({0, 0, 255, 255}, 0);      // opaque solid
    addRect({255, 255, 255, 128}, 20);  // translucent solid right after an opaque one
    addRect({0, 0, 255, 255}, 40);      // opaque again
    Sprite* turning = scene().addChild(Sprite::create(makePicture("white.png", 20, 20, kWhite)));
    turning->setPosition(70, 100);
    Sprite* faded = scene().addChild(Sprite::create(makePicture("blue.png", 20, 20, kBlue)));
    faded->setPosition(90, 100);
    // The picture itself has no alpha; only the node's opacity asks for blending. Blue at 128
    // leaves 255 * 127 / 255 = 127 of the red.
    faded->setOpacity(128);
    shoot();
    EXPECT_TRUE(isColor(pixel(10, 100), kBlue));
    EXPECT_TRUE(isColor(pixel(30, 100), {255, 128, 128, 255}, 4)) << "half white over red";
    EXPECT_TRUE(isColor(pixel(50, 100), kBlue));
    EXPECT_TRUE(isColor(pixel(70, 100), kWhite));
    EXPECT_TRUE(isColor(pixel(90, 100), {127, 0, 128, 255}, 4)) << "an opaque picture at half opacity blends";

    SDL_Surface* clear = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(clear, nullptr, SDL_MapRGBA(clear->format, 255, 255, 255, 0));
    // This texture was drawn as opaque white in the first shot. If that were remembered past the
    // change of pixels, the fully transparent surface would still cover the red.
    turning->getTexture()->replaceSurface(clear);
    shoot();
    EXPECT_TRUE(isColor(pixel(70, 100), kRed)) << "new pixels with alpha blend again";
}

// A window's frame is gone once presented: a screenshot keeps the frame it asked for.
TEST_F(Drawing, WindowScreenshotKeepsTheFrameAskedFor) {
    // The hint has to be set before the video subsystem starts, as the driver is chosen then. The
    // dummy driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("shot", 0, 0, 100, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        setUpDrawing(100, 200, 100, 200);
        // Lives in the inner block so that it is destroyed before SDL_DestroyWindow takes its
        // window away.
        auto windowRenderer = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(windowRenderer);
        Director::getInstance()->setRenderer(windowRenderer.get());
        scene().addChild(Sprite::create(makePicture("rb.png", 100, 200, kRed, kBlue)))->setPosition(50, 100);
        // Drawn without asking for a capture, so the save that follows has no frame to write and
        // must fail with one log line.
        Director::getInstance()->drawScene();
        {
            LogCapture capture;
            EXPECT_FALSE(windowRenderer->saveScreenshot(dir() + "/unasked.png"));
            EXPECT_EQ(capture.count("screenshot"), 1);
        }
        // The request comes before the draw, because the frame has to be kept while it is being
        // drawn.
        windowRenderer->captureNextFrame();
        Director::getInstance()->drawScene();
        Director::getInstance()->drawScene();  // a later frame does not replace the kept one
        std::string path = dir() + "/window.png";
        ASSERT_TRUE(windowRenderer->saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr);
        // RGBA32 fixes the byte order as r, g, b, a whatever format the file was loaded in, which
        // `at` relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        auto at = [rgba](int x, int y) {
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            return Color4B{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(rgba->w, 100);
        EXPECT_TRUE(isColor(at(25, 100), kRed));
        EXPECT_TRUE(isColor(at(75, 100), kBlue));
        SDL_FreeSurface(rgba);
        resetWorld();  // textures go before the window renderer
        // The Director holds a plain pointer, which would dangle once windowRenderer goes at the
        // end of this block.
        Director::getInstance()->setRenderer(nullptr);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(Drawing, ClippingCutsChildrenAndNestedClipsIntersect) {
    setUpDrawing(100, 200, 100, 200);
    std::string white = makePicture("white.png", 100, 200, kWhite);
    auto outer = std::make_unique<ClipNode>();
    outer->setContentSize({50, 200});  // left half
    ClipNode* outerRaw = scene().addChild(std::move(outer));
    auto inner = std::make_unique<ClipNode>();
    // The two clips share only columns 0 to 49 and rows 100 to 199. Pixel (75, 150) is inside the
    // inner clip alone and (25, 50) inside the outer alone, so each check fails if one clip
    // replaces the other instead of narrowing it.
    inner->setContentSize({100, 100});  // bottom half, but wider than the outer clip
    ClipNode* innerRaw = outerRaw->addChild(std::move(inner));
    // The picture covers the whole design, so any part of it that is absent was cut by a clip.
    innerRaw->addChild(Sprite::create(white))->setPosition(50, 100);
    // Added last, so it is drawn after the clipped nodes, and it lies outside both rectangles: a
    // clip left in force would hide it.
    Sprite* unclippedAfter = scene().addChild(Sprite::create(makePicture("red.png", 10, 10, kRed)));
    unclippedAfter->setPosition(90, 190);
    shoot();
    EXPECT_TRUE(isColor(pixel(25, 150), kWhite)) << "inside both clips (bottom-left quarter)";
    EXPECT_TRUE(isColor(pixel(75, 150), {0, 0, 0, 255})) << "cut by the outer clip";
    EXPECT_TRUE(isColor(pixel(25, 50), {0, 0, 0, 255})) << "cut by the inner clip";
    EXPECT_TRUE(isColor(pixel(90, 10), kRed)) << "clipping ends with the clipping node";
}

TEST_F(Drawing, FlipsMirrorThePicture) {
    setUpDrawing(100, 200, 100, 200);
    std::string path = makePicture("rb.png", 40, 40, kRed, kBlue);
    Sprite* plain = scene().addChild(Sprite::create(path));
    plain->setPosition(30, 150);
    // Both sprites use the same file, so the flip must belong to the sprite and leave the plain
    // one as it is. Each spans columns 10 to 49 with the colours meeting at 30, hence the samples
    // at 20 and 40.
    Sprite* flipped = scene().addChild(Sprite::create(path));
    flipped->setPosition(30, 50);
    flipped->setFlippedX(true);
    shoot();
    EXPECT_TRUE(isColor(pixel(20, 50), kRed));
    EXPECT_TRUE(isColor(pixel(40, 50), kBlue));
    EXPECT_TRUE(isColor(pixel(20, 150), kBlue));
    EXPECT_TRUE(isColor(pixel(40, 150), kRed));
}

TEST_F(Drawing, ChangedPixelsAreUploadedAgainAndDestroyedTexturesFreed) {
    setUpDrawing(100, 200, 100, 200);
    std::string red = makePicture("red.png", 10, 10, kRed);
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    Sprite* s = scene().addChild(Sprite::create(red));
    s->setPosition(50, 100);
    shoot();
    EXPECT_TRUE(isColor(pixel(50, 100), kRed));
    EXPECT_EQ(renderer().uploadedTextureCount(), 1u);

    s->getTexture()->replaceSurface(blue);
    shoot();
    EXPECT_TRUE(isColor(pixel(50, 100), kBlue)) << "a stale upload would still show red";

    s->removeFromParent();
    runFrames(1);
    // The renderer is still alive here, so the count can reach zero only if destroying a texture
    // also frees its upload.
    TextureCache::getInstance()->removeAll();
    EXPECT_EQ(renderer().uploadedTextureCount(), 0u);
}

TEST_F(Drawing, ScreenshotToAnUnwritablePathFailsWithOneLine) {
    setUpDrawing(100, 200, 100, 200);
    // A frame is drawn first so that the missing folder is what makes the save fail. The capture
    // starts afterwards and counts only what the save logs.
    Director::getInstance()->drawScene();
    LogCapture capture;
    EXPECT_FALSE(renderer().saveScreenshot(dir() + "/missing-dir/shot.png"));
    EXPECT_EQ(capture.count("screenshot"), 1);
}

TEST(HeadlessSize, KeepsTheAspectWithTheLongerSideAtMost960) {
    struct Case {
        int w, h;
        Size want;
    } cases[] = {
        {1080, 1920, {540, 960}},
        {1536, 2048, {720, 960}},
        {1080, 1080, {960, 960}},
        {480, 800, {480, 800}},
    };
    // For 1080 x 1920 the scale is 960 / 1920 = 0.5, giving 540 x 960; for 1536 x 2048 it is 960 /
    // 2048, giving 720 x 960. A screen already within the limit, such as 480 x 800, is not
    // enlarged.
    for (const Case& c : cases) EXPECT_EQ(headlessPixelSize(c.w, c.h), c.want) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace bw
