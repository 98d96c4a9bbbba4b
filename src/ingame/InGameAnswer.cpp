#include "ingame/InGameLayer.h"

void InGameLayer::showDown(bool show, bool notes) { }
void InGameLayer::pressNote(bw::Widget* button) { }
void InGameLayer::changeButtonImage(bw::Widget* button, const std::string& path) { }
void InGameLayer::setUndo() { }
void InGameLayer::setReset() { }
void InGameLayer::resetPattern(int i, bool forceOff) { }
void InGameLayer::resetPatternAction(bw::Node* slot, const std::string& path) { }
void InGameLayer::showDownGo() { }
void InGameLayer::setJudge() { }
void InGameLayer::showPatternCheck(int i) { }
bool InGameLayer::checkAnswer(int i) { return false; }
void InGameLayer::incorrectGame(bw::Node* layout, bw::Vec2 position, int note) { }
void InGameLayer::setEffectAnimationWrong() { }
void InGameLayer::clearGame() { }
void InGameLayer::nextGame() { }
void InGameLayer::nextPattern(bool advance) { }
int InGameLayer::getAnswer(int i) const { return 0; }
int InGameLayer::getGoMove(int note) const { return 0; }
int InGameLayer::getBackMove(int note) const { return 0; }
bw::Node* InGameLayer::getNoteLayout() const { return nullptr; }
