// Loading the nine bundled data files into the tables (parse, read every row, store), against
// cJSON and RapidJSON parsing the same bytes alone.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "data/DataParse.h"
#include "data/JsonTree.h"
#include "engine/base/FileUtils.h"

namespace {

// The files are read on the first call and kept for the life of the process; the benchmarks call
// this before their timed loops, so disk reading is not measured. Each pair holds the address of a
// dataFiles() entry, not a copy, so those entries must stay in place.
const std::vector<std::pair<const DataFile*, std::string>>& bundledFiles() {
    static const auto files = [] {
        std::vector<std::pair<const DataFile*, std::string>> out;
        for (const DataFile& file : dataFiles()) {
            auto text = bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + file.name + ".json");
            // An unreadable file becomes an empty JSON array, so the parsers still get valid input
            // but have less to do.
            out.emplace_back(&file, text.value_or("[]"));
        }
        return out;
    }();
    return files;
}

void BM_CjsonParseOnly(benchmark::State& state) {
    const auto& files = bundledFiles();
    for (auto _ : state) {
        for (const auto& [file, text] : files) {
            // One iteration covers the whole set of files, and freeing the tree counts towards the
            // time.
            cJSON* root = cJSON_ParseWithLength(text.data(), text.size());
            benchmark::DoNotOptimize(root);
            cJSON_Delete(root);
        }
    }
}
BENCHMARK(BM_CjsonParseOnly)->Unit(benchmark::kMicrosecond);

void BM_RapidJsonParseOnly(benchmark::State& state) {
    const auto& files = bundledFiles();
    for (auto _ : state) {
        for (const auto& [file, text] : files) {
            // Built anew for each file, so the document's own allocation and release are timed, as
            // with cJSON above.
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsArray());
        }
    }
}
BENCHMARK(BM_RapidJsonParseOnly)->Unit(benchmark::kMicrosecond);

// The game's parse alone (the tree the rows are read from).
void BM_JsonTreeParseOnly(benchmark::State& state) {
    const auto& files = bundledFiles();
    for (auto _ : state) {
        for (const auto& [file, text] : files) {
            // A new tree per file, so no storage carries over from the previous one.
            JsonTree tree;
            benchmark::DoNotOptimize(tree.parse(text));
        }
    }
}
BENCHMARK(BM_JsonTreeParseOnly)->Unit(benchmark::kMicrosecond);

// What the launch does with each file: parse, read the rows, store them.
void BM_ParseIntoTables(benchmark::State& state) {
    const auto& files = bundledFiles();
    // The manager outlives the iterations: from the second one on, it is given rows it has already
    // stored.
    DataManager* data = DataManager::getInstance();
    for (auto _ : state) {
        for (const auto& [file, text] : files) {
            JsonTree tree;
            tree.parse(text);
            // The rows come from the tree, so parsing has to come first.
            DataFileRows rows = readDataFile(*file, tree.root());
            data->storeDataFile(rows);
        }
        benchmark::DoNotOptimize(data->patternNoteNum.data());
    }
}
BENCHMARK(BM_ParseIntoTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
