// Picture sizes read ahead on a worker: the sizes it read are the files' own, a file it
// could not read is left to the picture's load, which reports it as before, and folders are
// content names that cannot leave the search paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PictureHeaders.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Texture.h"

namespace bw {
namespace {

class PictureHeaders : public test::DrawingTest {
protected:
    void SetUp() override {
        test::DrawingTest::SetUp();
        setUpDrawing(100, 100, 100, 100);
        std::filesystem::create_directories(dir() + "/pics/deeper");
        makePicture("pics/wide.png", 20, 10, {255, 0, 0, 255});
        makePicture("pics/deeper/tall.png", 5, 30, {0, 255, 0, 255});
        std::string bytes = *readFile(dir() + "/pics/wide.png");
        writeFile(dir() + "/pics/cut.png", bytes.substr(0, 12));  // not even a whole header
        writeFile(dir() + "/pics/notes.txt", "not a picture");
        FileUtils::getInstance()->addSearchPath(dir(), true);
    }
};

TEST_F(PictureHeaders, SizesReadAheadAreTheFilesOwnAndBrokenFilesAreLeftToTheLoad) {
    prefetchPictureHeaders({"pics"});
    waitForPrefetchedPictureHeaders();
    struct Case {
        const char* name;
        bool readAhead;
        int width, height;
    };
    for (const Case& c : {Case{"pics/wide.png", true, 20, 10}, Case{"pics/deeper/tall.png", true, 5, 30},
                          Case{"pics/cut.png", false, 0, 0}, Case{"pics/notes.txt", false, 0, 0}}) {
        int w = 0, h = 0;
        const std::string path = FileUtils::getInstance()->fullPathForFilename(c.name);
        EXPECT_EQ(prefetchedPictureSize(path, w, h), c.readAhead) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }

    Texture* wide = TextureCache::getInstance()->addImage("pics/wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getWidth(), 20);
    EXPECT_EQ(wide->getHeight(), 10);
    LogCapture capture;
    Texture* cut = TextureCache::getInstance()->addImage("pics/cut.png");
    EXPECT_TRUE(TextureCache::getInstance()->isMissingPicture(cut));
    EXPECT_EQ(capture.count("cannot decode picture"), 1) << "the load reports the broken file, once";
}

TEST_F(PictureHeaders, FoldersOutsideTheSearchPathsAndAClearedPrefetchGiveNothing) {
    int w = 0, h = 0;
    const std::string wide = FileUtils::getInstance()->fullPathForFilename("pics/wide.png");
    prefetchPictureHeaders({"pics/../pics", "no-such-folder"});
    waitForPrefetchedPictureHeaders();
    EXPECT_FALSE(prefetchedPictureSize(wide, w, h));

    prefetchPictureHeaders({"pics"});
    waitForPrefetchedPictureHeaders();
    EXPECT_TRUE(prefetchedPictureSize(wide, w, h));
    clearPrefetchedPictureHeaders();
    EXPECT_FALSE(prefetchedPictureSize(wide, w, h));
}

}  // namespace
}  // namespace bw
