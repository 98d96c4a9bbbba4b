#pragma once
// Shared by the character tests: the bundled game data, the member of chapter 1 chosen by
// index, and a stand-in for the game scene's layout ("GameScene" → "BG_Down" →
// "Node_Character" with the panel "blue_on") with the character layer beside it.
#include <cjson/cJSON.h>

#include <cstdio>
#include <string>

#include "character/CharacterLayer.h"
#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Panel.h"
#include "support/TestWorld.h"

namespace chartest {

inline void loadBundledData() {
    bw::LogCapture quiet;
    for (const DataFile& file : dataFiles()) {
        const char* name = file.name;
        auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json");
        cJSON* root = text ? cJSON_Parse(text->c_str()) : nullptr;
        DataManager::getInstance()->parseDataFile(name, root);
        cJSON_Delete(root);
    }
}

// Fixes the member drawn for `chapter`.
inline void setChapterMember(int chapter, int memberIndex) {
    char key[48];
    std::snprintf(key, sizeof key, "SAVE_CHAPTER_MEMBER_%d", chapter);
    bw::KeyValueStore::getInstance()->setIntegerForKey(key, memberIndex);
}

// The five own grades (left arm, right arm, chest, left leg, right leg).
inline void setGrades(int la, int ra, int chest, int ll, int rl) {
    const int g[5] = {la, ra, chest, ll, rl};
    for (int m = 0; m < 5; ++m) DataManager::getInstance()->resetMuscleGrade(m, g[m], true);
}

class CharacterTest : public bw::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        loadBundledData();
        setChapterMember(1, 0);
    }

    // Builds the stand-in layout and the layer, then initData (both characters on stage).
    void buildStage() {
        bw::Director::getInstance()->runWithScene(bw::Scene::create());
        bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
        auto game = std::make_unique<bw::Node>();
        game->setName("GameScene");
        auto down = std::make_unique<bw::Node>();
        down->setName("BG_Down");
        auto holder = std::make_unique<bw::Node>();
        holder->setName("Node_Character");
        auto blue = std::make_unique<bw::Panel>();
        blue->setName("blue_on");
        holder->addChild(std::move(blue));
        characterNode = down->addChild(std::move(holder));
        game->addChild(std::move(down));
        scene->addChild(std::move(game));
        layer = scene->addChild(CharacterLayer::create());
        layer->initData();
    }

    bw::SkeletonNode* member() { return characterNode->getChildByName<bw::SkeletonNode>("SPINE"); }
    bw::SkeletonNode* trainer() { return characterNode->getChildByName<bw::SkeletonNode>("SPINE_TRAINER"); }

    CharacterLayer* layer = nullptr;
    bw::Node* characterNode = nullptr;
    // A layer off stage, for creating characters the caller places.
    CharacterLayer layer_;
};

// The name of the attachment a slot shows ("" when empty or unknown).
inline std::string shown(bw::SkeletonNode* s, const std::string& slot) {
    bw::Slot* found = s->findSlot(slot);
    return found && found->getAttachment() ? found->getAttachmentName() : std::string();
}

}  // namespace chartest
