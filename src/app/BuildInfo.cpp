#include "app/BuildInfo.h"

const char* gameTitle() { return "Brawnly"; }
const char* gameVersion() { return "0.1.0"; }
