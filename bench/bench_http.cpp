// HTTP client overhead: a file:// GET from send to call-in, one at a time and nine at once
// (the launch pattern), with frames pumped as fast as they go.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/app/Director.h"
#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;

namespace {

// The file in a folder of this run's own (made with mkdtemp and removed at exit): a fixed
// name in the shared temp folder could be another user's link to a file of theirs.
std::string makeDataFile(size_t bytes) {
    static const bench::TempDir folder;
    fs::path path = fs::path(folder.path()) / ("data-" + std::to_string(bytes) + ".json");
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    return "file://" + path.string();
}

void fetchAll(const std::string& url, int count) {
    int done = 0;
    for (int i = 0; i < count; ++i) {
        bw::HttpClient::getInstance()->send({url, "bench"}, [&](const bw::HttpResponse& r) {
            if (!r.succeeded) std::fprintf(stderr, "bench fetch failed: %s\n", r.error.c_str());
            ++done;
        });
    }
    while (done < count) bw::Director::getInstance()->mainLoop(1.0 / 60.0);
}

void BM_FileGet(benchmark::State& state) {
    bw::resetWorld();
    std::string url = makeDataFile(static_cast<size_t>(state.range(0)));
    int parallel = static_cast<int>(state.range(1));
    for (auto _ : state) fetchAll(url, parallel);
    state.SetItemsProcessed(state.iterations() * parallel);
    state.SetBytesProcessed(state.iterations() * parallel * state.range(0));
    bw::resetWorld();
}
BENCHMARK(BM_FileGet)->Args({4 << 10, 1})->Args({4 << 10, 9})->Args({1 << 20, 1})->Args({1 << 20, 9})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
