#include "app/GameApp.h"

#include "app/AnalyticsManager.h"
#include "app/BuildInfo.h"
#include "app/DeviceInfo.h"
#include "app/DisplayMetrics.h"
#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "data/NetworkManager.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EngineLoop.h"
#include "engine/base/FileUtils.h"
#include "engine/device/Device.h"
#include "engine/render/FontCache.h"
#include "engine/render/PictureHeaders.h"
#include "scene/GameScene.h"
#include "scene/LaunchView.h"
#include "services/ZoAdsManager.h"

// Every label and text of the game is set in this font unless it names another.
static constexpr const char* kGameFont = "font/Quillet.ttf";

GameApp::~GameApp() { bw::AudioEngine::end(); }

void GameApp::initSurfaceAttributes(bw::SurfaceAttributes& attributes) {
    attributes = {8, 8, 8, 8, 24, 8, 0};
}

bool GameApp::applicationDidFinishLaunching() {
    // The analytics back end starts first (on desktop: the local event log).
    bw::Analytics::getInstance();
    ZoAdsManager::getInstance()->initAds();

    if (!bw::Application::hasDrawingView()) bw::Application::createWindow(gameTitle());
    bw::Director* director = bw::Director::getInstance();
    director->setAnimationInterval(1.0f / 60);

    DisplayMetrics metrics = applyDesignResolution(DeviceInfo::getDeviceModel());
    DataManager* data = DataManager::getInstance();
    data->screenWidth = metrics.screenWidth;
    data->screenHeight = metrics.screenHeight;
    data->screenRatio = metrics.screenRatio;

    bw::FileUtils::getInstance()->addSearchPath("res");
    bw::FontCache::getInstance()->setDefaultFont(kGameFont);

    // The launch view shows the nine files coming in; the first scene replaces it.
    director->runWithScene(LaunchView::create());
    // The game scene's skeleton and scene files are parsed on worker threads while the data
    // comes in, from the first frame on (queued ahead of the data's replies), instead of on
    // the main thread as the scene is built. A start that ends on the launch view starts no
    // thread.
    bw::EngineLoop::getInstance()->runOnMainThread([] { GameScene::prefetchFiles(); });
    NetworkManager* network = NetworkManager::getInstance();
    for (const DataFile& file : dataFiles()) network->getJson(NetworkManager::dataUrl(file.name));
    // While the data comes in, a worker measures the pictures the game scene will load, in
    // the order it first needs them: the gym room, the menu, the skeletons' pages, the
    // portraits. Listed the other way round, the build overtook the worker and measured up
    // to fifty pictures itself.
    bw::prefetchPictureHeaders({"outgame_gym", "ui", "spine", "code"});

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
