#pragma once
// inspectNode() (declared in Driver.h) reads text, picture and animation off the engine's
// node kinds.
#include "engine/driver/Driver.h"
