/*
 * Carries a reward from the request to its payment. showAdReward stores the wanted kind and starts
 * the video, the present and dismiss call-ins pause and resume the game around it, and
 * onRewardEarned queues getAdReward, which pays through a hook. The stored kind links these steps,
 * so it has to outlive the dismissal: the confirmation may be handled after the video has closed.
 */
#include "services/ZoAdsManager.h"

#include <new>

#include "app/AnalyticsManager.h"
#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "services/ZoSoundManager.h"

namespace {

bool isRewardPlacement(const std::string& placement) { return placement == ZoAdsManager::kPlacement; }

// The caller clears the kind afterwards, so a reward that finds no receiver is dropped and not
// paid later.
void logMissingHook(const char* hook, int kind) {
    bw::log(bw::LogLevel::Warn, "ads: no %s receiver yet; reward kind %d not paid", hook, kind);
}

}  // namespace

void ZoAdsManager::initAds() {
    bw::RewardedAdProvider& ads = *bw::RewardedAdProvider::getInstance();
    // Set before init, so that call-ins made during start-up already have a receiver.
    ads.setListener(this);
    ads.init();
    loadAdReward();
}

void ZoAdsManager::loadAdReward() {
    // The flag is cleared by onLoaded and onFailedToLoad; until one of them arrives, further
    // requests are ignored.
    if (loadRequested) return;
    loadRequested = true;
    bw::RewardedAdProvider::getInstance()->cache(kPlacement);
}

bool ZoAdsManager::showAdReward(int kind) {
    // A second tap while a video covers the game must not replace what that video pays.
    if (adOnScreen) {
        bw::log(bw::LogLevel::Info, "ads: a video is already showing; request for kind %d ignored", kind);
        return false;
    }
    // Stored before show, since call-ins may arrive while show is still running.
    rewardKind = kind;
    bw::RewardedAdProvider& ads = *bw::RewardedAdProvider::getInstance();
    if (ads.isAvailable(kPlacement)) {
        adReady = false;
        ads.show(kPlacement);
        return true;
    }
    // No video will play, so the kind is withdrawn and cannot be paid by a later confirmation.
    rewardKind = kRewardNone;
    loadAdReward();
    if (hooks_.showToast) {
        hooks_.showToast(true);
    } else {
        bw::log(bw::LogLevel::Warn, "ads: no video ready and no scene to show the no-ads toast");
    }
    return false;
}

void ZoAdsManager::setAdRewardOK() { bw::Director::getInstance()->pause(); }

void ZoAdsManager::setAdRewardCancel() {
    bw::Director::getInstance()->resume();
    loadAdReward();
}

void ZoAdsManager::getAdReward() {
    const int kind = rewardKind;
    switch (kind) {
    case kRewardCoinBonus:
        if (hooks_.getCompletedCoin) hooks_.getCompletedCoin(1);
        else logMissingHook("coin bonus", kind);
        break;
    case kRewardHintPop:
    // Both hint kinds share one hook, which receives the kind to tell them apart.
    case kRewardHintSkip:
        if (hooks_.setHintAds) hooks_.setHintAds(kind);
        else logMissingHook("free hint", kind);
        AnalyticsManager::getInstance()->sendLogEvent(kind == kRewardHintPop ? "m_adHint_0" : "m_adHint_1", "");
        break;
    case kRewardContinue:
        if (hooks_.setContinue) hooks_.setContinue();
        else logMissingHook("continue", kind);
        AnalyticsManager::getInstance()->sendLogEvent("m_adContinue", "");
        break;
    default:
        break;  // no reward asked for, or an unknown kind: nothing to pay
    }
    // Cleared after paying, so a second confirmation for the same video lands in the default case.
    rewardKind = kRewardNone;
}

void ZoAdsManager::onLoaded(const std::string& placement) {
    if (!isRewardPlacement(placement)) return;
    loadRequested = false;
    adReady = true;
}

void ZoAdsManager::onFailedToLoad(const std::string& placement, const std::string& error) {
    if (!isRewardPlacement(placement)) return;
    bw::log(bw::LogLevel::Info, "ads: no video for %s (%s)", placement.c_str(), error.c_str());
    // There is no retry here; the next request comes from showAdReward or a dismissal.
    loadRequested = false;
}

void ZoAdsManager::onWillPresent(const std::string& placement) {
    if (!isRewardPlacement(placement)) return;
    adOnScreen = true;
    ZoSoundManager::getInstance()->pauseAll();
    bw::Director::getInstance()->pause();
}

void ZoAdsManager::onWillDismiss(const std::string& placement) { dismissed(placement); }

void ZoAdsManager::onDidDismiss(const std::string& placement) { dismissed(placement); }

// The first dismissal clears adOnScreen, so the second returns early and the game is resumed once.
// rewardKind is left alone for a confirmation still to come.
void ZoAdsManager::dismissed(const std::string& placement) {
    if (!adOnScreen || !isRewardPlacement(placement)) return;
    adOnScreen = false;
    ZoSoundManager::getInstance()->resumeAll();
    setAdRewardCancel();
}

void ZoAdsManager::onRewardEarned(const std::string&, const std::string&, int) {
    // May run on a network thread: game state is only touched on the main thread.
    bw::Director::getInstance()->runOnMainThread([] {
        // The queued call may run after the manager is gone.
        if (hasInstance()) getInstance()->getAdReward();
    });
}
