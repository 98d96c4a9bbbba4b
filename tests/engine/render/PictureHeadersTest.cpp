// Picture files found and measured ahead on a worker: a name resolves to the path and size
// FileUtils and the file itself give, earlier search paths still win, and whatever the worker
// did not list whole or could not read is left to the picture's own load, which reports it
// as before.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PictureHeaders.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Texture.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

class PictureHeaders : public test::DrawingTest {
protected:
    void SetUp() override {
        test::DrawingTest::SetUp();
        setUpDrawing(100, 100, 100, 100);
        for (const char* d : {"/front/pics", "/back/pics/deeper", "/back/other"}) fs::create_directories(dir() + d);
        makePicture("front/pics/both.png", 7, 7, {0, 0, 255, 255});
        makePicture("back/pics/both.png", 9, 9, {0, 0, 255, 255});
        makePicture("back/pics/wide.png", 20, 10, {255, 0, 0, 255});
        makePicture("back/pics/deeper/tall.png", 5, 30, {0, 255, 0, 255});
        makePicture("back/other/unlisted.png", 3, 3, {0, 255, 0, 255});
        std::string bytes = *readFile(dir() + "/back/pics/wide.png");
        writeFile(dir() + "/back/pics/cut.png", bytes.substr(0, 12));  // not even a whole header
        FileUtils::getInstance()->addSearchPath(dir() + "/back", true);
        FileUtils::getInstance()->addSearchPath(dir() + "/front", true);
    }
};

TEST_F(PictureHeaders, NamesResolveAsTheFileLookupDoesAndBrokenOrUnlistedFilesAreLeftToTheLoad) {
    prefetchPictureHeaders({"pics"});
    waitForPrefetchedPictureHeaders();
    struct Case {
        const char* name;
        bool known;
        int width, height;
    };
    for (const Case& c : {Case{"pics/wide.png", true, 20, 10}, Case{"pics/deeper/tall.png", true, 5, 30},
                          Case{"pics/both.png", true, 7, 7},  // the first search path wins
                          Case{"pics/cut.png", false, 0, 0}, Case{"pics/missing.png", false, 0, 0},
                          Case{"other/unlisted.png", false, 0, 0}, Case{"pics/../pics/wide.png", false, 0, 0}}) {
        std::string path;
        int w = 0, h = 0;
        EXPECT_EQ(prefetchedPicture(c.name, path, w, h), c.known) << c.name;
        if (!c.known) continue;
        EXPECT_EQ(path, FileUtils::getInstance()->fullPathForFilename(c.name)) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }

    Texture* wide = TextureCache::getInstance()->addImage("pics/wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getWidth(), 20);
    LogCapture capture;
    EXPECT_TRUE(TextureCache::getInstance()->isMissingPicture(TextureCache::getInstance()->addImage("pics/cut.png")));
    EXPECT_TRUE(TextureCache::getInstance()->isMissingPicture(TextureCache::getInstance()->addImage("pics/missing.png")));
    EXPECT_EQ(capture.count("cannot decode picture"), 1) << "the load reports the broken file, once";
    EXPECT_EQ(capture.count("picture not found: pics/missing.png"), 1);
}

TEST_F(PictureHeaders, OtherSearchPathsOrAClearedPrefetchGiveNothing) {
    std::string path;
    int w = 0, h = 0;
    prefetchPictureHeaders({"pics"});
    waitForPrefetchedPictureHeaders();
    ASSERT_TRUE(prefetchedPicture("pics/wide.png", path, w, h));

    // A search path added since: the worker's lists no longer say where a name leads.
    FileUtils::getInstance()->addSearchPath(dir() + "/other", true);
    EXPECT_FALSE(prefetchedPicture("pics/wide.png", path, w, h));
    FileUtils::getInstance()->clearSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir() + "/front");
    FileUtils::getInstance()->addSearchPath(dir() + "/back");

    prefetchPictureHeaders({"pics"});
    waitForPrefetchedPictureHeaders();
    EXPECT_TRUE(prefetchedPicture("pics/wide.png", path, w, h));
    clearPrefetchedPictureHeaders();
    EXPECT_FALSE(prefetchedPicture("pics/wide.png", path, w, h));
}

}  // namespace
}  // namespace bw
