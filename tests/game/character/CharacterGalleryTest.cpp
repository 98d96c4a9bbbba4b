// Pictures of the characters as the game dresses them: each body type at grades 0, 3 and
// 7, every member's face, and the trainer. They are checked to draw the character (not an
// empty stage); with BRAWNLY_GALLERY_DIR set they are also kept there (docs/images).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>

#include "CharacterTestSupport.h"
#include "engine/render/RenderTestSupport.h"

namespace {

using namespace chartest;

class CharacterGallery : public bw::test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        loadBundledData();
    }

    void stage(float w, float h) {
        setUpDrawing(w, h, static_cast<int>(w), static_cast<int>(h));
        auto back = std::make_unique<bw::Panel>();
        back->setAnchorPoint({0, 0});
        back->setContentSize({w, h});
        back->setBackgroundColor({0x9f, 0xd3, 0xff});
        scene().addChild(std::move(back));
        auto floor = std::make_unique<bw::Panel>();
        floor->setAnchorPoint({0, 0});
        floor->setContentSize({w, 60});
        floor->setBackgroundColor({0xe9, 0xb8, 0x72});
        scene().addChild(std::move(floor));
    }

    bw::SkeletonNode* addMember(int memberIndex, int grade, float x, float y, float scale) {
        setChapterMember(1, memberIndex);
        setGrades(grade, grade, grade, grade, grade);
        auto node = layer.createCharacter(false, 1);
        node->setPosition({x, y});
        node->setScale(scale * fullSize(*node));
        return scene().addChild(std::move(node));
    }

    // The scale that undoes the root bone's, so the pieces show at the size they are drawn.
    static float fullSize(bw::SkeletonNode& node) {
        const auto& bones = node.getSkeleton().getBones();
        return bones.empty() ? 1.0f : 1.0f / bones.front().getData().scaleY;
    }

    // Saves the picture and checks that character colours cover a fair part of it.
    void save(const std::string& name, double minCovered) {
        const char* keep = std::getenv("BRAWNLY_GALLERY_DIR");
        std::string path = (keep ? std::string(keep) : dir()) + "/" + name;
        bw::Director::getInstance()->drawScene();
        ASSERT_TRUE(renderer().saveScreenshot(path)) << path;
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_TRUE(s);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        long covered = 0;
        for (int y = 0; y < rgba->h; ++y) {
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                uint8_t* p = row + x * 4;
                const bool wall = std::abs(p[0] - 0x9f) < 6 && std::abs(p[1] - 0xd3) < 6 && std::abs(p[2] - 0xff) < 6;
                const bool floor = std::abs(p[0] - 0xe9) < 6 && std::abs(p[1] - 0xb8) < 6 && std::abs(p[2] - 0x72) < 6;
                covered += !wall && !floor;
            }
        }
        const double share = double(covered) / (rgba->w * rgba->h);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        EXPECT_GT(share, minCovered) << name << ": the characters barely show";
    }

    CharacterLayer layer;
};

TEST_F(CharacterGallery, EachBodyTypeAtGradesZeroThreeAndSeven) {
    // Members 0, 1 and 2 have body types 1, 2 and 3.
    for (int type = 1; type <= 3; ++type) {
        stage(1500, 820);
        const int grades[3] = {0, 3, 7};
        for (int i = 0; i < 3; ++i) addMember(type - 1, grades[i], 250 + i * 500, 50, 1.0f);
        save("member-type" + std::to_string(type) + ".png", 0.12);
    }
}

TEST_F(CharacterGallery, EveryMembersFace) {
    stage(1600, 1000);
    for (int m = 0; m < 16; ++m) {
        // Heads only: the skeleton's head sits about 560 units up.
        addMember(m, 2, 100 + (m % 8) * 200, (m < 8 ? 560 : 60) - 560 * 0.9f + 130, 0.9f);
    }
    save("member-faces.png", 0.25);
}

TEST_F(CharacterGallery, TheTrainer) {
    stage(600, 820);
    auto trainer = layer.createTrainer();
    trainer->setPosition({300, 50});
    trainer->setScale(fullSize(*trainer));
    scene().addChild(std::move(trainer));
    save("trainer.png", 0.12);
}

}  // namespace
