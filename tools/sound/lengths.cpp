// brawnly-sound-lengths DIR: records in DIR/lengths.json the length SDL_mixer decodes for
// every sound file in DIR, with each file's size and content hash, for runs without a sound
// device (engine/audio/SoundLengthTable.h). Run it after changing the sounds:
//     build/bin/brawnly-sound-lengths res/sound
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/SoundLength.h"
#include "engine/audio/SoundLengthTable.h"

namespace fs = std::filesystem;

// Builds the whole table in memory and writes it only after the last file has been decoded, so a
// sound that fails to decode ends the run with 1 and leaves an earlier table as it was.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brawnly-sound-lengths DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::vector<fs::path> files;
    std::error_code ec;
    // With `ec` passed, a folder that cannot be opened gives an empty range instead of an
    // exception, so the loop is skipped and the check after it reports the cause.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".wav" || ext == ".mp3" || ext == ".ogg")) files.push_back(entry.path());
    }
    if (ec) {
        std::fprintf(stderr, "brawnly-sound-lengths: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting makes runs over the same sounds produce the same
    // text.
    std::sort(files.begin(), files.end());

    std::string out = "{\n  \"format\": \"brawnly-sound-lengths\",\n  \"sounds\": {";
    for (size_t i = 0; i < files.size(); ++i) {
        // Size and hash come from the stored bytes, not the decoded samples, so the file is read
        // in binary.
        std::ifstream in(files[i], std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        bool noDecoder = false;
        const double seconds = bw::decodedSoundLength(files[i].string(), error, noDecoder);
        if (seconds < 0) {
            std::fprintf(stderr, "brawnly-sound-lengths: cannot decode %s: %s\n", files[i].c_str(), error.c_str());
            return 1;
        }
        char line[256];
        // The comma goes before each entry but the first, so none trails. 17 significant digits
        // let the double be read back exactly.
        std::snprintf(line, sizeof line, "%s\n    \"%s\": {\"bytes\": %zu, \"hash\": \"%016" PRIx64 "\", \"seconds\": %.17g}",
                      i ? "," : "", files[i].filename().c_str(), bytes.str().size(),
                      bw::soundContentHash(bytes.str()), seconds);
        out += line;
    }
    out += "\n  }\n}\n";
    const fs::path table = dir / bw::kSoundLengthsFile;
    std::ofstream(table, std::ios::binary) << out;
    std::printf("%s: %zu sounds\n", table.c_str(), files.size());
    return 0;
}
