#include "scene/LaunchView.h"

#include <cstdio>

#include "app/BuildInfo.h"
#include "data/DataFiles.h"
#include "data/NetworkManager.h"
#include "engine/scene/Label.h"
#include "engine/ui/Panel.h"

namespace {

constexpr const char* kFont = "font/Quillet.ttf";

constexpr bw::Color3B kBackground{43, 33, 64};
constexpr bw::Color3B kBand{58, 45, 88};
constexpr bw::Color3B kBarFrame{24, 17, 38};
constexpr bw::Color3B kWaiting{78, 64, 110};
constexpr bw::Color3B kRetrying{255, 145, 40};
constexpr bw::Color3B kLoaded{76, 200, 90};
constexpr bw::Color3B kBundled{80, 190, 205};

constexpr float kBarWidth = 920;
constexpr float kBarHeight = 84;
constexpr float kGap = 12;

std::unique_ptr<bw::Panel> panel(const std::string& name, bw::Size size, bw::Color3B colour) {
    auto p = bw::Panel::create();
    p->setName(name);
    p->setAnchorPoint({0, 0});
    p->setContentSize(size);
    p->setBackgroundColor(colour);
    return p;
}

std::unique_ptr<bw::Label> label(const std::string& name, const std::string& text, float size, bw::Color4B colour) {
    auto l = bw::Label::createWithTTF(text, kFont, size);
    l->setName(name);
    l->setTextColor(colour);
    l->setHorizontalAlignment(bw::TextHAlignment::Center);
    return l;
}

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

std::unique_ptr<LaunchView> LaunchView::createDataError(const std::string& fileName) {
    auto view = std::make_unique<LaunchView>();
    view->setName("DataError");
    view->initTitle();
    view->showError(fileName);
    return view;
}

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
    addChild(panel("Panel_BG", size, kBackground), -2);
    auto band = panel("Panel_Band", {size.width, 1000}, kBand);
    band->setPosition(0, size.height * 0.5f - 330);
    auto stripe = panel("Panel_Stripe", {size.width, 14}, {255, 211, 77});
    stripe->setPosition(0, size.height * 0.5f + 670);
    addChild(std::move(stripe), -1);
    addChild(std::move(band), -1);

    auto* title = addChild(label("Text_Title", gameTitle(), 190, {255, 211, 77, 255}));
    title->enableOutline({90, 42, 0, 255}, 10);
    title->setPosition(size.width / 2, size.height * 0.5f + 440);
    auto* tagline = addChild(label("Text_Tagline", "Train hard. Grow strong.", 60, {235, 225, 255, 255}));
    tagline->setPosition(size.width / 2, size.height * 0.5f + 270);
    auto* version = addChild(label("Text_Version", std::string("v") + gameVersion(), 40, {150, 135, 185, 255}));
    version->setPosition(size.width / 2, 80);
}

void LaunchView::initBar() {
    bw::Size size = getContentSize();
    auto frame = panel("Panel_Bar", {kBarWidth, kBarHeight}, kBarFrame);
    frame->setPosition((size.width - kBarWidth) / 2, size.height * 0.5f - kBarHeight / 2);
    const float segmentWidth = (kBarWidth - kGap * (kDataFileCount + 1)) / kDataFileCount;
    for (int i = 0; i < kDataFileCount; ++i) {
        auto segment = panel(std::string("Panel_File_") + dataFiles()[static_cast<size_t>(i)].name,
                             {segmentWidth, kBarHeight - 2 * kGap}, kWaiting);
        segment->setPosition(kGap + static_cast<float>(i) * (segmentWidth + kGap), kGap);
        segments_[i] = frame->addChild(std::move(segment));
    }
    addChild(std::move(frame));

    progress_ = addChild(label("Text_Progress", "", 56, {255, 255, 255, 255}));
    progress_->setPosition(size.width / 2, size.height * 0.5f - 130);
    retry_ = addChild(label("Text_Retry", "", 46, {255, 180, 110, 255}));
    retry_->setPosition(size.width / 2, size.height * 0.5f - 230);
    retry_->setVisible(false);
}

void LaunchView::update(float) {
    const NetworkManager* network = NetworkManager::getInstance();
    for (int i = 0; i < kDataFileCount; ++i) {
        if (segments_[i]) segments_[i]->setBackgroundColor(colourOf(network->progress(i).state));
    }
    char text[96];
    std::snprintf(text, sizeof text, "Loaded %d of %d data files", network->parsedCount(), kDataFileCount);
    progress_->setString(text);

    int file = network->lastRetried();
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
    text->setPosition(size.width / 2, size.height * 0.5f);
}
