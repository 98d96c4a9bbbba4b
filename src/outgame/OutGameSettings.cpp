// The settings: sound and vibration switches, each a pair of buttons of which exactly one
// shows; ZoSoundManager stores the switches at once.
#include "data/DataManager.h"
#include "engine/app/Director.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "outgame/OutGameLayer.h"
#include "services/ZoSoundManager.h"
#include "services/ZoTextManager.h"

namespace {

// Sets up the settings screen and carries out its sound and vibration switches. initSetting
// registers the buttons and picks the visible half of each pair from ZoSoundManager; from then on
// onSettingButton changes the stored switch and swaps the pair on each tap. showSetting therefore
// only toggles the screen and refreshes its title. All of them reach the buttons through Node_Top.
bw::Node* settingTop(bw::Node* settingNode) { return settingNode ? settingNode->getChildByName("Node_Top") : nullptr; }

// Does nothing when the parent or the child is missing.
void showChild(bw::Node* parent, const char* name, bool visible) {
    if (bw::Node* node = parent ? parent->getChildByName(name) : nullptr) node->setVisible(visible);
}

}  // namespace

void OutGameLayer::initSetting() {
    if (!settingNode) return;
    DataManager* data = DataManager::getInstance();
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    if (bw::Node* bg = settingNode->getChildByName("Panel_BG")) bg->setContentSize(bw::Director::getInstance()->getVisibleSize());
    bw::Node* top = settingTop(settingNode);
    if (!top) return;
    top->setPosition(data->screenWidth * 0.5f, data->screenHeight);
    if (bw::Node* back = top->getChildByName("Button_Setting_Back")) {
        listen(back);
        // Node_Top sits at half the screen width, so moving the button left by that half makes its
        // x count from the left edge. At width 1080, x = 100 becomes -440, which is 540 - 440 =
        // 100 on screen. The shift is relative, so a second call would move it again.
        back->setPositionX(back->getPositionX() - data->screenWidth * 0.5f);
    }
    for (const char* name : {"Button_Sound", "Button_Sound_Off", "Button_Haptic", "Button_Haptic_Off"}) {
        listen(top->getChildByName(name));
    }
    showChild(top, "Button_Sound", sound->getSound());
    showChild(top, "Button_Sound_Off", !sound->getSound());
    showChild(top, "Button_Haptic", sound->getVibration());
    showChild(top, "Button_Haptic_Off", !sound->getVibration());
}

void OutGameLayer::showSetting(bool show) {
    if (!settingNode) return;
    settingNode->setVisible(show);
    if (!show) return;
    if (auto* title = bw::nodeCast<bw::Text>(settingNode->getChildByPath("Node_Top/Text_Title"))) {
        title->setString(ZoTextManager::getInstance()->getStringForKey("str_title_set"));
    }
}

// sender is the tapped button, which hides itself while its partner appears.
bool OutGameLayer::onSettingButton(bw::Widget* sender, const std::string& name) {
    ZoSoundManager* sound = ZoSoundManager::getInstance();
    bw::Node* top = settingTop(settingNode);
    if (name == "Button_Sound_Off") {
        // The switch goes on before the effect and music are requested, so both calls find sound
        // enabled.
        sound->setSound(true);
        sound->playEffect("sound/on.wav", false);
        sound->playBGM(true);
        sender->setVisible(false);
        showChild(top, "Button_Sound", true);
    } else if (name == "Button_Sound") {
        // The music is stopped while sound is still on, and only then is the switch stored as off.
        sound->stopBGM();
        sound->setSound(false);
        sender->setVisible(false);
        showChild(top, "Button_Sound_Off", true);
    } else if (name == "Button_Haptic_Off") {
        sound->playEffect("sound/on.wav", false);
        // Vibration is enabled before the sample buzz that confirms it.
        sound->setVibration(true);
        sound->playVibration();
        sender->setVisible(false);
        showChild(top, "Button_Haptic", true);
    } else if (name == "Button_Haptic") {
        sound->playEffect("sound/on.wav", false);
        sound->setVibration(false);
        sender->setVisible(false);
        showChild(top, "Button_Haptic_Off", true);
    } else {
        // Not a settings button: nothing has changed, and the caller can try other names.
        return false;
    }
    return true;
}
