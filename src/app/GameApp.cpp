#include "app/GameApp.h"

#include "app/AnalyticsManager.h"
#include "app/DeviceInfo.h"
#include "app/DisplayMetrics.h"
#include "data/DataManager.h"
#include "data/NetworkManager.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/device/Device.h"
#include "services/ZoAdsManager.h"

GameApp::~GameApp() { bw::AudioEngine::end(); }

void GameApp::initSurfaceAttributes(bw::SurfaceAttributes& attributes) {
    attributes = {8, 8, 8, 8, 24, 8, 0};
}

bool GameApp::applicationDidFinishLaunching() {
    // The analytics back end starts first (on desktop: the local event log).
    bw::Analytics::getInstance();
    ZoAdsManager::getInstance()->initAds();

    if (!bw::Application::hasDrawingView()) bw::Application::createWindow("Brawnly");
    bw::Director* director = bw::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);

    DisplayMetrics metrics = applyDesignResolution(DeviceInfo::getDeviceModel());
    DataManager* data = DataManager::getInstance();
    data->screenWidth = metrics.screenWidth;
    data->screenHeight = metrics.screenHeight;
    data->screenRatio = metrics.screenRatio;

    bw::FileUtils::getInstance().addSearchPath("res");

    NetworkManager* network = NetworkManager::getInstance();
    for (const char* name : {"common", "charani", "aniset", "chapter", "level", "member", "member_a", "member_b",
                             "pattern"}) {
        network->getJson(NetworkManager::dataUrl(name));
    }

    AnalyticsManager::getInstance()->initAnalytics();
    bw::Device::setKeepScreenOn(true);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    bw::Director::getInstance()->stopAnimation();
    bw::AudioEngine::pauseAll();
}

void GameApp::applicationWillEnterForeground() {
    bw::Director::getInstance()->startAnimation();
    bw::AudioEngine::resumeAll();
}
