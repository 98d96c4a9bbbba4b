/*
 * Reads the bundled data texts once and cuts a fuzz input into a file choice and its replacement
 * text.
 */
#include "DataFiles.h"

#include "FuzzWorld.h"
#include "data/DataFiles.h"

namespace fuzz {

const std::array<std::string, 9>& bundledDataFiles() {
    // Filled on the first call in dataFiles() order, so DataInput::file indexes both arrays.
    static const std::array<std::string, 9> files = [] {
        std::array<std::string, 9> out;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = sourceFile(std::string("data/brawnly/") + dataFiles()[i].name + ".json");
        }
        return out;
    }();
    return files;
}

bool splitDataInput(const uint8_t* data, size_t size, DataInput& out) {
    if (size == 0) return false;
    // A first byte of 11 picks file 2; a one-byte input gives an empty replacement.
    out.file = data[0] % 9;
    out.text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    return true;
}

}  // namespace fuzz
