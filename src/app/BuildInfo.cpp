/*
 * Returns fixed strings; the version comes from the BRAWNLY_VERSION macro at compile time.
 */
#include "app/BuildInfo.h"

const char* gameTitle() { return "Brawnly"; }
const char* gameVersion() { return BRAWNLY_VERSION; }
