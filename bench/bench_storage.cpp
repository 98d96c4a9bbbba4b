// Cost of the save store: a write-through set (one committed, fsynced transaction), a read
// from the memory mirror, and opening a file holding a full game's worth of keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "TempDir.h"

namespace {

using bench::TempDir;

void BM_SetInteger(benchmark::State& state) {
    TempDir dir;
    bw::KeyValueStore store(dir.path());
    int value = 0;
    for (auto _ : state) store.setIntegerForKey("SAVE_GOLD", ++value);
}
BENCHMARK(BM_SetInteger)->Unit(benchmark::kMicrosecond);

void BM_GetInteger(benchmark::State& state) {
    TempDir dir;
    bw::KeyValueStore store(dir.path());
    for (int i = 0; i < 100; ++i) store.setIntegerForKey("SAVE_GRADE_" + std::to_string(i), i);
    const std::string key = "SAVE_GRADE_42";
    for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey(key, 0));
}
BENCHMARK(BM_GetInteger);

void BM_OpenStore(benchmark::State& state) {
    TempDir dir;
    {
        bw::KeyValueStore store(dir.path());
        for (int i = 0; i < state.range(0); ++i) store.setIntegerForKey("SAVE_KEY_" + std::to_string(i), i);
    }
    for (auto _ : state) {
        bw::KeyValueStore store(dir.path());
        benchmark::DoNotOptimize(store.hasKey("SAVE_KEY_0"));
    }
}
BENCHMARK(BM_OpenStore)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
