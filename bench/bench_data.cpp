// Loading the nine bundled data files into the tables, against cJSON parsing the same bytes
// alone. Goal: the full load takes at most twice as long as the parse.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "engine/base/FileUtils.h"

namespace {

const std::vector<std::pair<std::string, std::string>>& bundledFiles() {
    static const auto files = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const DataFile& file : dataFiles()) {
            const char* name = file.name;
            auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json");
            out.emplace_back(name, text.value_or("[]"));
        }
        return out;
    }();
    return files;
}

void BM_CjsonParseOnly(benchmark::State& state) {
    const auto& files = bundledFiles();
    for (auto _ : state) {
        for (const auto& [name, text] : files) {
            cJSON* root = cJSON_Parse(text.c_str());
            benchmark::DoNotOptimize(root);
            cJSON_Delete(root);
        }
    }
}
BENCHMARK(BM_CjsonParseOnly)->Unit(benchmark::kMicrosecond);

void BM_ParseIntoTables(benchmark::State& state) {
    const auto& files = bundledFiles();
    DataManager* data = DataManager::getInstance();
    for (auto _ : state) {
        for (const auto& [name, text] : files) {
            cJSON* root = cJSON_Parse(text.c_str());
            data->parseDataFile(name, root);
            cJSON_Delete(root);
        }
        benchmark::DoNotOptimize(data->patternNoteNum.data());
    }
}
BENCHMARK(BM_ParseIntoTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
