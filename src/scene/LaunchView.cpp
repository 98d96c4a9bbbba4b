/*
 * Builds the launch screen in one of two forms over a shared backdrop and title. The loading form
 * adds a segmented bar and two text lines, then polls NetworkManager on every update and copies
 * its state into them; nothing is pushed to the view. The error form adds a message instead and
 * never schedules updates. The node pointers kept as members do not own anything: the scene tree
 * does, and the bar has to be built before the first update.
 */
#include "scene/LaunchView.h"

#include <algorithm>
#include <cstdio>

#include "app/BuildInfo.h"
#include "data/DataFiles.h"
#include "data/NetworkManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Panel.h"

namespace {

constexpr const char* kFont = "font/Quillet.ttf";

// Colours of the palette (tools/art/palette.py): night, stone, orange, leaf, teal.
constexpr bw::Color3B kBackground{43, 33, 69};
// Also the colour a segment is built with, before the first update reads its real state.
constexpr bw::Color3B kWaiting{92, 80, 128};
constexpr bw::Color3B kRetrying{255, 138, 61};
constexpr bw::Color3B kLoaded{107, 203, 119};
constexpr bw::Color3B kBundled{46, 196, 182};

// The bar frame's picture (res/code/launch_bar.png) and the gap between segments.
constexpr float kBarWidth = 940;
// Width and height drive the centring and the segment sizes, so they have to change together with
// the picture.
constexpr float kBarHeight = 104;
constexpr float kGap = 10;

std::unique_ptr<bw::Panel> panel(const std::string& name, bw::Size size, bw::Color3B colour) {
    auto p = bw::Panel::create();
    p->setName(name);
    p->setAnchorPoint({0, 0});
    p->setContentSize(size);
    p->setBackgroundColor(colour);
    return p;
}

// Centre alignment matters for texts of several lines, such as the error message.
std::unique_ptr<bw::Label> label(const std::string& name, const std::string& text, float size, bw::Color4B colour) {
    auto l = bw::Label::createWithTTF(text, kFont, size);
    l->setName(name);
    l->setTextColor(colour);
    l->setHorizontalAlignment(bw::TextHAlignment::Center);
    return l;
}

// The switch has no default, so compilers can warn when a state is added without a colour. The
// return after it covers a value outside the enum.
bw::Color3B colourOf(NetworkManager::FileState state) {
    switch (state) {
        case NetworkManager::FileState::Waiting: return kWaiting;
        case NetworkManager::FileState::Retrying: return kRetrying;
        case NetworkManager::FileState::Loaded: return kLoaded;
        case NetworkManager::FileState::Bundled: return kBundled;
    }
    return kWaiting;
}

}  // namespace

std::unique_ptr<LaunchView> LaunchView::create() {
    auto view = std::make_unique<LaunchView>();
    if (!view->init()) return nullptr;
    return view;
}

// Skips init on purpose: progress_ and retry_ stay null in this form, and update uses both without
// a check, so it must not be scheduled here.
std::unique_ptr<LaunchView> LaunchView::createDataError(const std::string& fileName) {
    auto view = std::make_unique<LaunchView>();
    view->setName("DataError");
    view->initTitle();
    view->showError(fileName);
    return view;
}

// The bar comes before the updates because update writes to its labels. The direct update(0) fills
// in colours and count at once, so the view does not start with an empty progress line.
bool LaunchView::init() {
    setName("Launch");
    initTitle();
    initBar();
    scheduleUpdate();
    update(0);
    return true;
}

void LaunchView::initTitle() {
    bw::Size size = getContentSize();
    addChild(panel("Panel_BG", size, kBackground), -3);
    // The backdrop covers the screen at one scale, centred, whatever its height.
    auto backdrop = bw::Sprite::create("code/launch_bg.png");
    backdrop->setName("Node_Backdrop");
    bw::Size picture = backdrop->getContentSize();
    // A picture without a size would make the scale below divide by zero.
    if (picture.width > 0 && picture.height > 0) {
        // The larger ratio wins, so both sides are covered and the excess hangs over the edges. A
        // 1080 x 2400 view with a 1000 x 2000 picture gives 1.08 and 1.2; at 1.2 the picture is
        // 1200 x 2400, 60 over on each side.
        backdrop->setScale(std::max(size.width / picture.width, size.height / picture.height));
    }
    backdrop->setPosition(size.width / 2, size.height / 2);
    addChild(std::move(backdrop), -2);

    auto dumbbell = bw::Sprite::create("code/launch_dumbbell.png");
    dumbbell->setName("Node_Dumbbell");
    // The title block is placed by offsets from the middle of the screen, so it keeps its distance
    // from the bar at any height.
    dumbbell->setPosition(size.width / 2, size.height * 0.5f + 600);
    addChild(std::move(dumbbell));
    auto* title = addChild(label("Text_Title", gameTitle(), 200, {255, 211, 77, 255}));
    title->enableOutline({90, 42, 0, 255}, 10);
    title->setPosition(size.width / 2, size.height * 0.5f + 380);
    auto* tagline = addChild(label("Text_Tagline", "Train hard. Grow strong.", 60, {235, 225, 255, 255}));
    tagline->setPosition(size.width / 2, size.height * 0.5f + 220);
    auto* version = addChild(label("Text_Version", std::string("v") + gameVersion(), 40, {150, 135, 185, 255}));
    version->setPosition(size.width / 2, 80);
}

void LaunchView::initBar() {
    bw::Size size = getContentSize();
    auto frame = bw::Panel::create();
    frame->setName("Panel_Bar");
    frame->setAnchorPoint({0, 0});
    frame->setContentSize({kBarWidth, kBarHeight});
    frame->setBackgroundImage("code/launch_bar.png");
    frame->setPosition((size.width - kBarWidth) / 2, size.height * 0.5f - kBarHeight / 2);
    // Nine segments inside the frame's rounded inner edge (the picture's shadow is below).
    const float inset = 22, top = 18, bottom = 28;
    // With nine files: 940 - 44 for the insets - 80 for eight gaps leaves 816, about 90.7 per
    // segment. The last one starts near 827.3 and ends at 918, which is the right inset.
    const float segmentWidth = (kBarWidth - 2 * inset - kGap * (kDataFileCount - 1)) / kDataFileCount;
    for (int i = 0; i < kDataFileCount; ++i) {
        auto segment = bw::Panel::create();
        // Index i picks the name here and the progress in update, so the file table and
        // NetworkManager have to keep the same order.
        segment->setName(std::string("Panel_File_") + dataFiles()[static_cast<size_t>(i)].name);
        segment->setAnchorPoint({0, 0});
        segment->setContentSize({segmentWidth, kBarHeight - top - bottom});
        segment->setBackgroundImage("code/launch_segment.png");
        segment->setColor(kWaiting);
        segment->setPosition(inset + static_cast<float>(i) * (segmentWidth + kGap), bottom);
        // The pointer stays valid when the frame is moved into the scene below, since that moves
        // only its ownership.
        segments_[i] = frame->addChild(std::move(segment));
    }
    addChild(std::move(frame));

    progress_ = addChild(label("Text_Progress", "", 56, {255, 255, 255, 255}));
    progress_->setPosition(size.width / 2, size.height * 0.5f - 130);
    retry_ = addChild(label("Text_Retry", "", 46, {255, 178, 122, 255}));
    retry_->setPosition(size.width / 2, size.height * 0.5f - 220);
    // Hidden until update finds a file that is being retried.
    retry_->setVisible(false);
}

void LaunchView::update(float) {
    const NetworkManager* network = NetworkManager::getInstance();
    for (int i = 0; i < kDataFileCount; ++i) {
        if (segments_[i]) segments_[i]->setColor(colourOf(network->progress(i).state));
    }
    char text[96];
    std::snprintf(text, sizeof text, "Loaded %d of %d data files", network->parsedCount(), kDataFileCount);
    progress_->setString(text);

    int file = network->lastRetried();
    // A negative index means no file was retried. The state is checked too, because the last
    // retried file may have loaded since, and the line should then vanish.
    bool retrying = file >= 0 && network->progress(file).state == NetworkManager::FileState::Retrying;
    retry_->setVisible(retrying);
    if (retrying) {
        std::snprintf(text, sizeof text, "Retrying %s.json (attempt %d of %d)", dataFiles()[static_cast<size_t>(file)].name,
                      network->progress(file).retries, NetworkManager::maxRetries());
        retry_->setString(text);
    }
}

void LaunchView::showError(const std::string& fileName) {
    bw::Size size = getContentSize();
    auto* text = addChild(label("Text_Error",
                                "The game data could not be loaded\n(" + fileName +
                                    ".json is damaged).\nPlease reinstall Brawnly.",
                                60, {255, 255, 255, 255}));
    // Takes the middle of the screen, where the loading form has its bar.
    text->setPosition(size.width / 2, size.height * 0.5f);
}
