#pragma once
// The play screen: one layer for the whole time the game runs. Its nodes live in the
// "Node_InGame" subtree of the game scene's tree; the layer finds them by name, keeps the
// state of the level in play and runs each level as chains of timed actions.
//
// One source file per screen: InGameLayer.cpp (set-up, touch dispatch, shared button
// animations), InGameLevelFlow.cpp (level start, notice, progress, stage), InGameDemonstration.cpp
// (the trainer's demonstration, note slots), InGameAnswer.cpp (input, judging, outcomes);
// the panels (hints, skip, pause and continue, completion, upgrade, graduation) have their own.
#include <array>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace bw {
class Button;
class Event;
class Sprite;
class Touch;
}  // namespace bw

class InGameLayer : public bw::Layer {
public:
    static constexpr int kMaxNotes = 6;
    // Tag of the pending hint alarm on "Node_Hint".
    static constexpr int kHintAlarmTag = 999;

    InGameLayer() = default;
    ~InGameLayer() override = default;
    static std::unique_ptr<InGameLayer> create();
    const char* kind() const override { return "InGameLayer"; }

    // ---- Set-up and engine call-ins (InGameLayer.cpp) ----
    // Layer set-up: play-state defaults and the layer touch listener; false on failure.
    bool init() override;
    // Clears bgIndex, skipSuggested and newMemberJoined.
    void initData();
    // Finds and places the play screen once the layer is the game scene's child; builds every panel.
    void initBG();
    void initTop();
    void initCenter();
    void initDown();
    // Press animation and release dispatch for every button of the play screen.
    void onTouch(bw::Widget* sender, bw::TouchEventType type);
    // The layer never claims a touch; the buttons receive them.
    bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    void onTouchMoved(bw::Touch* touch, bw::Event* event);
    void onTouchEnded(bw::Touch* touch, bw::Event* event);
    void update(float dt) override;

    // ---- Shared presentation (InGameLayer.cpp) ----
    // Top-bar button 0 Pause, 1 Reset, 2 Skip, 3 Undo: shown at its place or slid out.
    void showTopButton(int index, bool show);
    // Slides a node off screen (0 up, 1 down, 2 left, 3 right), hides it and puts it back.
    void hideButton(bw::Node* node, int direction);
    // Pops a button in, bounces it, then pulses it until its actions are stopped.
    void buttonEffect(bw::Node* button);
    // The endless pulse that ends buttonEffect.
    void buttonEffectRepeat(bw::Node* button);
    // Plays one animation of the shared effect skeleton at `position` in `parent`, removed after
    // `duration` unless it loops. Returns the effect node (null when `parent` is null).
    bw::Node* setEffectAnimation(bw::Node* parent, bw::Vec2 position, const std::string& name, float duration,
                                 bool loop);

    // ---- Level flow and stage (InGameLevelFlow.cpp) ----
    // Starts the current level from its first pattern (the trainer idles and Ready follows
    // when `withTrainer`); a level beyond the playable one returns to the menu.
    void setInGameStart(bool withTrainer);
    // The trainer's cheer and the stage bounce on entering play, then Ready.
    void setAnimationStart(int n);
    // Plays a named animation once: `who` 0 the trainer, otherwise the member.
    void setAnimationName(int who, const std::string& name);
    // Plays charAniFiles[index]; only the current idle loops.
    void setAnimation(int who, int index);
    void resetIdleAni();
    // Shows the play screen, the Pause button, the level number and the pulsing Start button.
    void setInGameReady();
    void showLevel(bool show);
    // The start notice, then the progress display and the demonstration.
    void setAnimationStartText();
    // The pattern-progress boxes; `animate` moves them on from `current` to current + 1.
    void showProgress(bool show, int current, bool animate);
    // Advances to the next pattern of the level.
    void setStartPattern();
    // Leaves play for the menu.
    void exitInGame();
    // The next stage background (`inGame`), or the menu stage.
    void changeInGameBG(bool inGame);
    // Sways the play or the judging stage for note 1 (left) or 2 (right).
    void moveInGameBG(int note, bool judge);
    // Switches between the play stage and the judging stage.
    void showJudgeBG(bool judge);

    // ---- Demonstration (InGameDemonstration.cpp) ----
    // `first`: the trainer's demonstration; otherwise the judging replay.
    void showPattern(bool first);
    // Sets the face of slot `slot` (1-based) of the layout for `layout` notes; a lit slot
    // also plays the member's move.
    void showNote(int layout, int slot, bool show, bool hidden, bool off, int note);
    // Demonstrates position i.
    void showPatternFirst(int i);
    // Clap (or the right sound) and a vibration.
    void setPatternSound(bool right);
    // Begins the answering turn.
    void showGuide();

    // ---- Answer and judging (InGameAnswer.cpp) ----
    // The note buttons (`notes`) or the Go button.
    void showDown(bool show, bool notes);
    // Enters the note of `button` at touch-down.
    void pressNote(bw::Widget* button);
    void changeButtonImage(bw::Widget* button, const std::string& path);
    void setUndo();
    void setReset();
    // Returns slot i (0-based) to its guide face; `forceOff` dims even a covered slot.
    void resetPattern(int i, bool forceOff);
    void resetPatternAction(bw::Node* slot, const std::string& path);
    // Replaces the note buttons by Go.
    void showDownGo();
    // Starts the judging.
    void setJudge();
    // Judges position i.
    void showPatternCheck(int i);
    // True when entry i of the answer is the pattern's note there; otherwise the wrong sound.
    bool checkAnswer(int i);
    void incorrectGame(bw::Node* layout, bw::Vec2 position, int note);
    void setEffectAnimationWrong();
    void clearGame();
    void nextGame();
    // Begins the next attempt: the next pattern (`advance`) or a retry / continue / restart.
    void nextPattern(bool advance);

    // The note of the current pattern at position i (1 to 4).
    int getAnswer(int i) const;
    // The go / back move of note k (1 to 4) in the current animation set, as charAniFiles indices.
    int getGoMove(int note) const;
    int getBackMove(int note) const;
    // The note layout of the current pattern ("Node_%d" with noteCount), or null.
    bw::Node* getNoteLayout() const;

    // ---- Lookups shared by every screen of the layer (InGameLayer.cpp) ----
    // The game scene's tree root ("GameScene"), or null before initBG.
    bw::Node* getSceneTree() const;
    // A node of the game scene's tree by name at any depth ("BG_Down", "BG_BACK"); logs when missing.
    bw::Node* findSceneNode(const std::string& name) const;
    // A child of the character holder ("SPINE", "SPINE_TRAINER", "blue_on"); logs when missing.
    bw::Node* findCharacterNode(const std::string& name) const;

    // ---- Panel buttons ----
    // The release of a panel button that onTouch does not handle itself (hint, skip,
    // next level, upgrade, share); false for a name no panel knows.
    bool releasePanelButton(bw::Widget* button, const std::string& name);

    // ---- Hints (InGameHint.cpp) ----
    void initHint();
    void showHint(bool show);
    void highlightHint();
    void initHintPop();
    void showHintPop(bool show);
    void getHint();
    void setHintAds(int type);

    // ---- Skip (InGameSkip.cpp) ----
    void initSkipPop();
    void showSkipPop(bool show);

    // ---- Pause, continue and end of play (InGamePause.cpp) ----
    void initPause();
    void showPause(bool show);
    void initContinue();
    void showContinue(bool show);
    void setContinue();
    void endInGame(bool animate);

    // ---- Completion (InGameCompleted.cpp) ----
    void initCompleted();
    void showCompleted(bool show);
    void getCompletedCoin(int byAd);
    void setUpdatePlusCoin();
    void updatePlusCoin(float dt);
    void resetUpdatePlusCoin();

    // ---- Upgrade (InGameUpgrade.cpp) ----
    void initUpgrade();
    void showUpgrade(bool show);
    void setUpgradeIdleAni();
    void setUpdateUpgradeProgress();
    void resetUpdateUpgradeProgress();
    void updateUpgradeProgress(float dt);

    // ---- Graduation, photo and new member (InGameGraduation.cpp) ----
    void initGraduation();
    void showGraduation(bool show);
    void setGraduationIdleAni();
    void initSNS();
    void showSNS(bool show, bool graduation, bool shareAtOnce);
    void initNewMember();
    void setNewMember();
    void showNewMember(bool show);
    void showNewMemberTap();
    void showNewMemberMove();
    void onClick(bw::Widget* sender);

    // ---- Play state of the level in play ----
    bw::Node* nodeInGame = nullptr;  // "Node_InGame", the root of the play screen
    bw::Node* nodeTop = nullptr;     // "Node_Top", the top bar
    bw::Node* nodeCenter = nullptr;  // "Node_Center", the pattern display
    bw::Node* nodeDown = nullptr;    // "Node_Down", the note buttons and Go
    int patternIndex = 0;            // row of the pattern tables for the current pattern
    int noteCount = 0;               // notes of the current pattern, 1 to 6
    int aniSetIndex = 0;             // row of aniSets for the go and back moves
    int patternStep = 0;             // 1-based pattern number within the level
    int inputCount = 0;              // notes entered in this turn, 0 to noteCount
    std::array<int, kMaxNotes> inputNotes{};  // entered notes (1 to 4) by position
    int bgIndex = 0;                 // stage-background counter
    int idleAniIndex = -1;           // charAniFiles index of the current idle; -1 off play
    bool judgeFailed = false;        // a wrong note was found judging the current answer
    bool skipSuggested = false;      // the next answering turn makes Skip pulse
    bool continueUsed = false;       // a continue was granted in this level
    int undoCount = 0;               // Undo presses in this answering turn
    // True from the start of the answering turn until Go is released: note buttons, Undo,
    // Reset and Go are taken only then (taps while the buttons slide away do nothing).
    bool answeringTurn = false;

    // ---- Panels' state (completion, upgrade, graduation) ----
    float completedCoin = 0;          // coins of the current claim
    float plusCoinStep = 0;           // completedCoin / 25, counted per 0.02 s tick
    float plusCoinCounted = 0;        // coins counted so far by the counting animation
    int goldBeforeClaim = 0;          // gold just before the claim was added
    float upgradeProgressTarget = 0;  // percent the upgrade bar fills to
    float upgradeProgressStep = 0;    // percent per counting tick
    float upgradeProgress = 0;        // percent the bar shows while it fills
    bool newMemberJoined = false;     // a new member just joined: Share starts play

    // ---- Panels' own state (the panel files) ----
    bool claimOpen = false;           // the completion panel awaits its claim; a coin bonus pays only then
    bool continueOpen = false;        // the continue offer is running; a continue video pays only then

protected:
    std::unique_ptr<bw::Node> newInstance() const override { return std::make_unique<InGameLayer>(); }

private:
    // The release handler for a button's name; false when the name has none here.
    bool dispatchRelease(bw::Widget* button, const std::string& name);
};
