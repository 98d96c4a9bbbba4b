// brawnly-validate [BASE] [--res DIR]: checks the nine game-data files under BASE/brawnly/
// (a folder, a file:// URL or an http(s) URL; the bundled data/ by default) and prints one line per problem.
// Exits 0 when the data is sound, 1 when it has problems, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <string>

#include "validate/DataSourcesLoader.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: brawnly-validate [BASE] [--res DIR]\n"
                 "  BASE  folder, file:// or http(s) URL holding brawnly/<name>.json (default: %s/data)\n"
                 "  --res resource folder with text/en.json and spine/*.json (default: %s/res)\n",
                 BRAWNLY_SOURCE_DIR, BRAWNLY_SOURCE_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    std::string base = std::string(BRAWNLY_SOURCE_DIR) + "/data";
    std::string res = std::string(BRAWNLY_SOURCE_DIR) + "/res";
    bool baseGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--res") && i + 1 < argc) {
            res = argv[++i];
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage();
            return 0;
        } else if (argv[i][0] != '-' && !baseGiven) {
            base = argv[i];
            baseGiven = true;
        } else {
            usage();
            return 2;
        }
    }

    DataReport report = validateDataAt(base, res);
    for (const auto& note : report.notes) std::printf("note: %s\n", note.c_str());
    for (const auto& problem : report.problems) std::printf("%s\n", formatProblem(problem).c_str());
    if (!report.problems.empty()) {
        std::printf("%zu problem(s) in %s\n", report.problems.size(), base.c_str());
        return 1;
    }
    std::printf("%s: the nine data files are sound\n", base.c_str());
    return 0;
}
