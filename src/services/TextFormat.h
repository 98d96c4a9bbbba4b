#pragma once
// Fills one integer into a stored text the way a printf "%d" would, without handing the
// text itself to printf: a stray conversion in a text cannot read missing arguments.
#include <string>

// `text` with every %d conversion (flags, width and precision allowed, e.g. "%02d")
// replaced by `n` and every "%%" by "%". Any other conversion stays as it is written.
std::string formatWithInteger(const std::string& text, int n);
