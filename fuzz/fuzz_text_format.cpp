// The formatter alone: the first four bytes are the number, the rest the stored text.
#include <cstring>
#include <string>

#include "FuzzWorld.h"
#include "services/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int n = 0;
    if (size >= sizeof n) {
        std::memcpy(&n, data, sizeof n);
        data += sizeof n;
        size -= sizeof n;
    }
    formatWithInteger(std::string(fuzz::text(data, size)), n);
    return 0;
}
