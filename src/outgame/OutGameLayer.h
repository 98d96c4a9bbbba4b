#pragma once
// The menu: the gym room with the member and trainer, its equipment and room arrows, the
// neon sign, the play and level-list buttons, and the level list, album and settings
// screens. Every node it shows lives in the "GameScene" tree; it finds them once in
// initBG and keeps pointers. One touch handler (onTouch) serves every menu button.
//
// Sources: OutGameLayer.cpp (menu and gym room), OutGameLevelList.cpp, OutGameAlbum.cpp,
// OutGameSettings.cpp.
#include <memory>
#include <string>

#include "engine/scene/Layer.h"

namespace bw {
class Button;
class Event;
class Touch;
class Widget;
enum class TouchEventType;
}  // namespace bw

class GameScene;

class OutGameLayer : public bw::Layer {
public:
    OutGameLayer();
    ~OutGameLayer() override;
    static std::unique_ptr<OutGameLayer> create();

    // Registers the layer's touch listener (which never claims a touch) and the back key.
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    void onTouchMoved(bw::Touch* touch, bw::Event* event);
    void onTouchEnded(bw::Touch* touch, bw::Event* event);

    void initData();
    // Builds the whole menu from the scene tree; the layer must be a child of the scene.
    void initBG();
    // Shows room 1 or 2; any other number leaves both hidden.
    void setBG(int room);
    void initTop();
    void initCenter();
    void initDown();
    // Shows the menu and refreshes its buttons (the argument is not used).
    void showOutGame(bool show);

    // Shows the gym objects of group 1 to 8 (animated: pop-in and flash), then schedules
    // the cheer and the room check 2 s later. Groups above 8 do nothing.
    void showObjectGroup(int group, bool visible, bool animate);
    void showObject(int object, bool visible, bool animate);
    // Member and trainer cheer: "swag_N" when the flag is set, else "hurray_N".
    void setShowObjectAni(int memberSwag, int trainerSwag);
    // The room-clear effect; with newRoom, then the switch to the new room.
    void clearObjectGroup(bool newRoom);
    void openNewBG();

    // Press animation and dispatch by button name.
    void onTouch(bw::Widget* sender, bw::TouchEventType type);
    // The back key: closes the open level list, album or settings screen. True when it did.
    bool onBackKey();

    // Level list (OutGameLevelList.cpp).
    void initLevel();
    void showLevel(bool show);
    // Starts play at a 1-based chapter and level; a finished chapter brings back its member.
    void playPreLevel(int chapter, int level);

    // Album (OutGameAlbum.cpp).
    void initAlbum();
    void initAlbumDetail();
    void showAlbum(bool show);
    void showAlbumDetail(bool show, int chapter);

    // Settings (OutGameSettings.cpp).
    void initSetting();
    void showSetting(bool show);

    const char* kind() const override { return "OutGameLayer"; }

    // Card height of a chapter with `levels` levels in the level list.
    static float levelCardHeight(int levels);
    // The 0-based chapter and level of a "Button_Level_%02d_%02d" name; false for others.
    static bool parseLevelButtonName(const std::string& name, int* chapter, int* level);

    bw::Node* outGameNode = nullptr;
    bw::Node* topNode = nullptr;
    bw::Node* centerNode = nullptr;
    bw::Node* downNode = nullptr;
    bw::Node* levelNode = nullptr;
    bw::Node* albumNode = nullptr;
    bw::Node* settingNode = nullptr;

private:
    // The play button: resume at the furthest level, replay once all are done, or bring
    // the next member first.
    void playFlow();
    void onNeon();
    // Settings buttons; true when `name` was one of them.
    bool onSettingButton(bw::Widget* sender, const std::string& name);
    // Registers onTouch on a button.
    void listen(bw::Node* button);
    GameScene* scene() const;
    // A node of the "GameScene" tree by a slash-separated path ("Node_OutGame/BG_1").
    bw::Node* sceneNode(const std::string& path) const;
    bw::Node* roomNode(int room) const;
};
