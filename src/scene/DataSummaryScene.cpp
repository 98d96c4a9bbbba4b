#include "scene/DataSummaryScene.h"

#include <string>

#include "data/DataManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scene/FirstScene.h"
#include "engine/ui/Panel.h"

namespace {

constexpr const char* kFont = "font/Quillet.ttf";

std::unique_ptr<bw::Label> makeLabel(const std::string& text, float size, bw::Color4B colour, const std::string& name) {
    auto label = bw::Label::createWithTTF(text, kFont, size);
    label->setTextColor(colour);
    label->setName(name);
    return label;
}

std::unique_ptr<bw::Node> background(bw::Size size, bw::Color3B colour) {
    auto panel = std::make_unique<bw::Panel>();
    panel->setName("Panel_BG");
    panel->setAnchorPoint({0, 0});
    panel->setContentSize(size);
    panel->setBackgroundColor(colour);
    return panel;
}

}  // namespace

std::unique_ptr<DataSummaryScene> DataSummaryScene::create() {
    auto scene = std::make_unique<DataSummaryScene>();
    if (!scene->init()) return nullptr;
    return scene;
}

bool DataSummaryScene::init() {
    setName("DataSummary");
    const DataManager& data = *DataManager::getInstance();
    bw::Size size = getContentSize();
    addChild(background(size, {43, 33, 64}), -1);

    int levels = 0, chapters = 0;
    for (int c : data.chapterLevelCount) {
        levels += c;
        chapters += c > 0;
    }
    int patterns = 0;
    for (int n : data.patternNoteNum) patterns += n > 0;
    int members = 0;
    for (const auto& texts : data.memberTexts) members += !texts[0].empty();
    int animations = 0;
    for (const auto& name : data.charAniFiles) animations += !name.empty();

    auto* title = addChild(makeLabel("Brawnly", 140, {255, 211, 77, 255}, "Text_Title"));
    title->enableOutline({90, 42, 0, 255}, 8);
    title->setPosition(size.width / 2, size.height - 260);
    auto* sub = addChild(makeLabel("Game data loaded", 64, {255, 255, 255, 255}, "Text_Status"));
    sub->setPosition(size.width / 2, size.height - 420);

    const std::pair<const char*, int> rows[] = {
        {"Chapters", chapters}, {"Levels", levels}, {"Patterns", patterns},
        {"Members", members},   {"Animations", animations},
    };
    float y = size.height - 620;
    int i = 0;
    for (const auto& [label, count] : rows) {
        auto* line = addChild(makeLabel(std::string(label) + ": " + std::to_string(count), 72,
                                        {200, 230, 255, 255}, "Text_" + std::string(label)));
        line->setPosition(size.width / 2, y - 110.f * static_cast<float>(i++));
    }
    std::string perChapter;
    for (int c = 0; c < DataManager::kChapterCount; ++c) {
        perChapter += std::to_string(data.chapterLevelCount[static_cast<size_t>(c)]);
        perChapter += (c % 8 == 7) ? "\n" : "  ";
    }
    auto* levelsLine = addChild(makeLabel("Levels per chapter\n" + perChapter, 48, {180, 180, 210, 255}, "Text_Chapters"));
    levelsLine->setPosition(size.width / 2, 420);
    return true;
}

std::unique_ptr<bw::Scene> createFirstScene() { return DataSummaryScene::create(); }

std::unique_ptr<bw::Scene> createDataErrorScene(const std::string& fileName) {
    auto scene = bw::Scene::create();
    scene->setName("DataError");
    bw::Size size = scene->getContentSize();
    scene->addChild(background(size, {60, 20, 30}), -1);
    auto* text = scene->addChild(makeLabel("The game data could not be loaded\n(" + fileName +
                                               ".json is damaged).\nPlease reinstall Brawnly.",
                                           60, {255, 255, 255, 255}, "Text_Error"));
    text->setPosition(size.width / 2, size.height / 2);
    return scene;
}
