/*
 * Builds a summary screen from DataManager's tables and wires three buttons to the sound and ads
 * services. init() does all the building: it counts the filled table entries, turns the counts
 * into labels, then adds the buttons and a hidden toast. The buttons act through click listeners,
 * while the toast is reached through a hook installed in ZoAdsManager, which looks up the running
 * scene at the moment it is called. Music starts separately, in onEnter().
 */
#include "scene/DataSummaryScene.h"

#include <string>

#include "data/DataManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/FindChild.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "services/ZoAdsManager.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

namespace {

constexpr const char* kFont = "font/Quillet.ttf";
constexpr float kToastSeconds = 2.0f;
constexpr float kToastY = 830;

// The effects "Button_Sound" steps through.
const char* const kEffects[] = {
    "sound/on.wav",       "sound/off.wav",      "sound/correct1.wav", "sound/correct2.wav", "sound/correct3.wav",
    "sound/correct4.wav", "sound/right.wav",    "sound/incorrect.wav", "sound/clap.wav",    "sound/clear.wav",
    "sound/coin.wav",     "sound/hint_use.wav", "sound/muscleup.wav", "sound/graduate.wav", "sound/shutter.wav",
    "sound/newcommer.wav", "sound/newroom.wav", "sound/item_gain.wav", "sound/item_set.wav",
};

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

// A solid panel of `size` centred in its parent, drawn under the parent's own picture.
std::unique_ptr<bw::Panel> plate(bw::Size size, bw::Color3B colour, uint8_t opacity, bw::Vec2 offset) {
    // The anchor is the lower left corner, so offset says where that corner sits in the parent. A
    // caller that wants the panel centred on its parent's origin passes minus half the size, as
    // initToast() does.
    auto panel = std::make_unique<bw::Panel>();
    panel->setAnchorPoint({0, 0});
    panel->setContentSize(size);
    panel->setPosition(offset.x, offset.y);
    panel->setBackgroundColor(colour, opacity);
    return panel;
}

// A chunky coloured button with a drop shadow and a white outlined title.
std::unique_ptr<bw::Button> serviceButton(const std::string& name, const std::string& title, bw::Color3B face) {
    const bw::Size size{280, 130};
    auto button = bw::Button::create();
    button->setName(name);
    button->setContentSize(size);
    button->setTitleFontName(kFont);
    button->setTitleFontSize(60);
    button->setTitleText(title);
    button->setTitleColor({255, 255, 255});
    // The negative orders keep the three plates behind the button's own content. The shadow lies
    // lowest and 12 units down; the light strip covers the top 16 of the 130 units, starting at y
    // 114.
    button->addChild(plate(size, {20, 14, 30}, 140, {0, -12}), -2);
    button->addChild(plate(size, face, 255, {0, 0}), -1);
    button->addChild(plate({size.width, 16}, {255, 255, 255}, 60, {0, size.height - 16}), -1);
    return button;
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

    // The tables have fixed slots, some of which may be empty, so each count below takes only
    // filled ones: a comparison adds 1 when true and 0 when false. Level counts of 5, 0 and 3
    // would give 8 levels in 2 chapters.
    int levels = 0, chapters = 0;
    for (int c : data.chapterLevelCount) {
        levels += c;
        chapters += c > 0;
    }
    int patterns = 0;
    for (int n : data.patternNoteNum) patterns += n > 0;
    int members = 0;
    // A member counts as present when the first of its texts is not empty; the other texts are not
    // looked at.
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
        // Rows are 110 units apart going down: the first sits 620 below the top edge and the fifth
        // 1060 below it. i is raised here, once per row.
        line->setPosition(size.width / 2, y - 110.f * static_cast<float>(i++));
    }
    std::string perChapter;
    for (int c = 0; c < DataManager::kChapterCount; ++c) {
        perChapter += std::to_string(data.chapterLevelCount[static_cast<size_t>(c)]);
        // Breaks the line after every eighth chapter, that is after indexes 7, 15 and so on, and
        // puts two spaces after the others.
        perChapter += (c % 8 == 7) ? "\n" : "  ";
    }
    auto* levelsLine = addChild(makeLabel("Levels per chapter\n" + perChapter, 48, {180, 180, 210, 255}, "Text_LevelsPerChapter"));
    levelsLine->setPosition(size.width / 2, 420);

    initServiceButtons();
    initToast();
    return true;
}

void DataSummaryScene::onEnter() {
    Scene::onEnter();
    ZoSoundManager::getInstance()->playBGM(true);
}

void DataSummaryScene::initServiceButtons() {
    const float y = 190;
    const float x = getContentSize().width / 2;
    auto* sound = addChild(serviceButton("Button_Sound", "Sound", {66, 165, 245}));
    // The buttons are 280 wide and stand 320 apart, which leaves 40 between neighbours.
    sound->setPosition(x - 320, y);
    // The listener holds a bare pointer to this scene; the button is the scene's own child.
    sound->addClickEventListener([this](bw::Widget*) { playNextEffect(); });
    auto* buzz = addChild(serviceButton("Button_Buzz", "Buzz", {255, 145, 40}));
    buzz->setPosition(x, y);
    buzz->addClickEventListener([](bw::Widget*) { ZoSoundManager::getInstance()->playVibration(); });
    auto* video = addChild(serviceButton("Button_Video", "Video", {76, 200, 90}));
    video->setPosition(x + 320, y);
    video->addClickEventListener(
        [](bw::Widget*) { ZoAdsManager::getInstance()->showAdReward(ZoAdsManager::kRewardCoinBonus); });

    // The no-ads toast goes to whichever scene runs when it is asked for.
    ZoAdsManager* ads = ZoAdsManager::getInstance();
    // Works on a copy of the current hooks and replaces one entry, so that hooks set elsewhere
    // survive the setHooks() below.
    ZoAdsManager::Hooks hooks = ads->getHooks();
    hooks.showToast = [](bool show) {
        // Nothing is captured: the scene is looked up on each call, so the hook may outlive the
        // scene that installed it. The cast gives null for no scene or another class, and then
        // only a warning is logged.
        auto* scene = dynamic_cast<DataSummaryScene*>(bw::Director::getInstance()->getRunningScene());
        if (scene) {
            scene->showToast(show);
        } else {
            bw::log(bw::LogLevel::Warn, "ads: the running scene has no no-ads toast");
        }
    };
    ads->setHooks(std::move(hooks));
}

void DataSummaryScene::playNextEffect() {
    const size_t count = sizeof kEffects / sizeof kEffects[0];
    // The counter only grows and the remainder wraps it: with 19 effects, press 20 has index 19 %
    // 19 = 0 and plays the first again.
    ZoSoundManager::getInstance()->playEffect(kEffects[nextEffect_ % count], false);
    ++nextEffect_;
}

// Builds the node Toast, holding the panel toast, holding the label Text. showToast() finds the
// outer node and the label by these names, so they must change together.
void DataSummaryScene::initToast() {
    auto toast = std::make_unique<bw::Node>();
    toast->setName("Toast");
    toast->setPosition(getContentSize().width / 2, kToastY);
    toast->setVisible(false);
    const bw::Size size{900, 220};
    // The panel's corner goes to -450, -110 and the text to 450, 110 inside it, so the text is
    // centred on the toast node's own position.
    auto panel = plate(size, {20, 14, 30}, 235, {-size.width / 2, -size.height / 2});
    panel->setName("toast");
    auto text = makeLabel("", 56, {255, 255, 255, 255}, "Text");
    text->setHorizontalAlignment(bw::TextHAlignment::Center);
    text->setPosition(size.width / 2, size.height / 2);
    panel->addChild(std::move(text));
    toast->addChild(std::move(panel));
    addChild(std::move(toast), 10);
}

void DataSummaryScene::showToast(bool show) {
    bw::Node* toast = getChildByName("Toast");
    if (!toast) return;
    // Drops the hide still pending from an earlier call. Without this, a toast asked for again
    // after 1.5 s would vanish 0.5 s later instead of staying its full 2 s.
    toast->stopAllActions();
    toast->setVisible(show);
    if (!show) return;
    if (auto* label = bw::findChild<bw::Label>(toast, "Text")) {
        // The label is created empty, so the wording is fetched each time the toast is shown.
        label->setString(ZoTextManager::getInstance()->getStringForKey("str_message_noads"));
    }
    toast->runAction(bw::seq(bw::delay(kToastSeconds), bw::hide()));
}
