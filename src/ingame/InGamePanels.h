#pragma once
// Small helpers shared by the play screen's panels (hints, skip, pause, continue,
// completion, upgrade, graduation): lookups that name what is missing, text and sound
// shortcuts, and the pure arithmetic of the coin reward and the upgrade bar.
#include <array>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace bw {
class Text;
class Widget;
}  // namespace bw

class InGameLayer;

namespace panels {

// A descendant of `root` by name at any depth, as T; one log line naming `where` and the
// name when it is missing or of another kind.
bw::Node* findNode(const bw::Node* root, const std::string& name, const char* where);
template <class T>
T* find(const bw::Node* root, const std::string& name, const char* where) {
    bw::Node* node = findNode(root, name, where);
    T* typed = dynamic_cast<T*>(node);
    if (node && !typed) bw::log(bw::LogLevel::Error, "%s: node %s is a %s", where, name.c_str(), node->kind());
    return typed;
}

// Loads a panel's scene file, names its root, hides it; an empty node when the file is
// missing or broken (the loader has logged it), so later lookups stay harmless.
std::unique_ptr<bw::Node> loadPanel(const char* file, const char* rootName);

// The text of `key` (the key itself when the text file lacks it).
std::string text(const std::string& key);
// Sets the string of the text widget `name` under `root`.
void setText(const bw::Node* root, const std::string& name, const std::string& value, const char* where);
// Plays a sound effect once.
void playSound(const char* path);
// Logs an analytics event with an empty parameter.
void logEvent(const char* name);
// Wires a widget's touches to `layer`'s dispatch (the layer's onTouch).
void listenTouches(bw::Widget* widget, InGameLayer* layer);
// The window size in design units.
bw::Size windowSize();
// "%d" / "%.0f" printing.
std::string formatInt(int value);
std::string formatCoins(double value);

// The current pattern's note layout ("Node_%d" with noteCount under nodeCenter), or null.
bw::Node* patternNode(const InGameLayer* layer);
// True while a rewarded video covers the game (a second tap on an ad button is ignored).
bool videoOnScreen();
// Asks for a rewarded video paying `kind`; true when one is showing.
bool requestVideo(int kind);

// Release handlers of each panel's buttons; false when `name` is none of that panel's.
bool releaseHint(InGameLayer* layer, bw::Widget* button, const std::string& name);
bool releaseSkip(InGameLayer* layer, bw::Widget* button, const std::string& name);
bool releasePause(InGameLayer* layer, bw::Widget* button, const std::string& name);
bool releaseCompleted(InGameLayer* layer, bw::Widget* button, const std::string& name);
bool releaseUpgrade(InGameLayer* layer, bw::Widget* button, const std::string& name);
bool releaseGraduation(InGameLayer* layer, bw::Widget* button, const std::string& name);

// Points the rewarded-video payouts and the no-ads toast at the running game scene and its
// play screen, looked up when each payout arrives (a reward with no screen to take it is
// logged as dropped).
void connectAdRewards();

// ---- Coin reward ----
// Coins of one claim: the level's coin value, times the ad bonus when the claim came from a
// watched video.
float claimCoins(int levelCoin, bool byAd, float adBonus);
// The whole coins a claim adds to `gold`: truncated toward zero and held so the sum stays
// within int range (0 for a negative or not-a-number claim). `clamped` tells whether the
// limit cut it.
int goldToAdd(float coins, int gold, bool* clamped = nullptr);

// ---- Upgrade bar ----
struct UpgradeBar {
    float start = 0;   // percent the bar starts at
    float target = 0;  // percent it ends at
    float step = 0;    // percent per 0.05 s tick (24 ticks fill it)
};
// The bar for the upgrade of a chapter with `totalMuscleUps` muscle-growing levels, of which
// `muscleUpsDone` were cleared, after `chapterLevelsDone` of `chapterLevels` levels.
UpgradeBar upgradeBar(int totalMuscleUps, int muscleUpsDone, int chapterLevels, int chapterLevelsDone);

// ---- Continue ring ----
constexpr int kRingLights = 13;
// The turn of light pair i, degrees clockwise; together they lay out the ring.
constexpr std::array<float, kRingLights> kRingRotations = {
    12.65f, 39.79f, 66.85f, 94.15f, 120.45f, 147.73f, 176.12f, -155.30f, -127.19f, -99.70f, -71.89f, -44.19f, -15.88f};

}  // namespace panels
