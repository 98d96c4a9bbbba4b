#pragma once
// Gathers what the validator checks: the nine data files from a folder, a file:// URL or
// a web server, and the text and skeleton files from the resource folder.
#include <optional>
#include <set>
#include <string>

#include "validate/DataValidator.h"

// Reads the nine files from BASE/brawnly/NAME.json (BASE a folder, a file:// URL or an
// http(s) URL, downloaded as the game does) and the optional text and skeleton files from
// `resDir`, then validates them. A base it cannot read from is a problem.
DataReport validateDataAt(const std::string& base, const std::string& resDir);

// The animation names of a skeleton file, or nullopt when they cannot be found in it.
std::optional<std::set<std::string>> skeletonAnimationNames(const std::string& json);
