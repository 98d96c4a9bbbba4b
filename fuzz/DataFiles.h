#pragma once
// Inputs of the data-file targets: the first byte picks which of the nine files the rest
// replaces (byte % 9, in launch order); the other eight are the bundled ones.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The bundled text of each data file, in launch order.
const std::array<std::string, 9>& bundledDataFiles();

struct DataInput {
    size_t file = 0;   // index into dataFiles()
    std::string text;  // its replacement
};
// Splits an input; false when it is empty.
bool splitDataInput(const uint8_t* data, size_t size, DataInput& out);

}  // namespace fuzz
