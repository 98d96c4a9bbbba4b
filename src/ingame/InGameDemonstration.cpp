#include "ingame/InGameLayer.h"

void InGameLayer::showPattern(bool first) { }
void InGameLayer::showNote(int layout, int slot, bool show, bool hidden, bool off, int note) { }
void InGameLayer::showPatternFirst(int i) { }
void InGameLayer::setPatternSound(bool right) { }
void InGameLayer::showGuide() { }
