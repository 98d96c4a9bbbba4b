#pragma once
// The game's only scene: the "GameScene" tree from csb/GameScene.csb, the three stage
// skeletons, the character, menu and play layers as named children, the lottery overlay
// and the toast. It opens on the menu and owns the two switches between menu and play.
//
// Layers reach each other through getCharacter(), getOutGame() and getInGame().
#include <memory>
#include <span>
#include <string>

#include "engine/scene/Scene.h"

namespace bw {
struct AnimationEvent;
class TrackEntry;
class Widget;
}  // namespace bw

class CharacterLayer;
class InGameLayer;
class OutGameLayer;

class GameScene : public bw::Scene {
public:
    GameScene();
    ~GameScene() override;

    // A scene ready to run, or nullptr when init fails.
    static std::unique_ptr<GameScene> createScene();
    // Builds everything in order (stage, layers, lottery, toast), opens the menu and
    // starts the music.
    bool init();
    // The scene files init() loads, in that order: the scene's own tree first, then the level
    // card, the seven play-screen panels and the toast.
    static std::span<const std::string> sceneFiles();
    // Starts reading and parsing every scene and skeleton file init() loads on the engine's
    // prefetch workers, in the order init() first needs them, so that the build makes nodes
    // instead of parsing (engine/sceneio/ScenePrefetch.h, engine/skeleton/SkeletonData.h).
    static void prefetchFiles();
    // Per-frame hook; the game's timing lives in action chains, so it does nothing.
    void update(float dt) override;

    // Opens the next gym room when every group of the last opened one is open and the
    // data allows another room: the new room number, or 0 when nothing changed.
    static int checkOutgameBGNum();

    // Clears the lottery state below.
    void initData();
    // Loads the scene file and the stage skeletons.
    void initBG();
    // Each creates its layer, adds it by name and lets it find its nodes.
    void initCharacter();
    void initOutGame();
    void initInGame();
    // Loads the toast tree, hidden.
    void initToast();

    // The chapter-end delivery of gym equipment (GameSceneLottery.cpp).
    void initLottery();
    void startLottery();
    void readyLotteryTap();
    void setLotteryTap();
    void onEvent(const bw::TrackEntry& entry, const bw::AnimationEvent& event);
    void onClick(bw::Widget* sender);

    // The named layers, or nullptr when missing or of another class.
    OutGameLayer* getOutGame() const;
    CharacterLayer* getCharacter() const;
    InGameLayer* getInGame() const;

    // Menu to play: shows the play backdrop, starts the chosen level, lowers the stage.
    void setStart();
    // Play back to menu: raises the stage, brings back the current member, shows the menu.
    void resetStart();
    // Shows the no-video toast for 2 s (a second call restarts the 2 s), or hides it.
    void showToast(bool show);

    // Lottery state (see GameSceneLottery.cpp).
    bool skipLotteryEnabled = false;
    bool tapLotteryEnabled = false;
    int deliverNum = 0;
    bool lotteryZoomed = false;

    const char* kind() const override { return "GameScene"; }
};
