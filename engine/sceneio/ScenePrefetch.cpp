#include "engine/sceneio/ScenePrefetch.h"

#include <memory>
#include <unordered_map>

#include "engine/base/BackgroundJobs.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/sceneio/ParsedScene.h"

namespace bw {
namespace {

// One file to read and parse ahead, from its real path (found on the main thread: the
// search paths are not the worker's to read).
struct Prefetch : BackgroundJob {
    std::string path;
    std::unique_ptr<ParsedScene> parsed;

    void run() override { parsed = std::make_unique<ParsedScene>(path); }
};

struct Prefetches {
    // First: made before the table, so it outlives it at exit.
    BackgroundJobs& workers = prefetchWorkers();
    std::unordered_map<std::string, std::shared_ptr<Prefetch>> pending;  // by content name
};

Prefetches& prefetches() {
    static Prefetches prefetches;
    static bool registered = [] {
        registerReset("scene prefetches", [] {
            prefetches.workers.stop();
            prefetches.pending.clear();
        });
        return true;
    }();
    (void)registered;
    return prefetches;
}

}  // namespace

void prefetchSceneFiles(std::span<const std::string> names) {
    Prefetches& p = prefetches();
    for (const std::string& name : names) {
        if (p.pending.count(name)) continue;
        std::string path = findSceneFile(name);
        if (path.empty()) continue;
        auto job = std::make_shared<Prefetch>();
        job->path = std::move(path);
        std::string whyNot;
        if (!p.workers.add(job, whyNot)) {
            log(LogLevel::Warn, "scene file %s: no thread to read it ahead (%s); it is read when loaded", name.c_str(),
                whyNot.c_str());
            return;
        }
        p.pending.emplace(name, std::move(job));
    }
}

void waitForScenePrefetches() { prefetches().workers.waitUntilIdle(); }

std::unique_ptr<ParsedScene> takePrefetchedScene(const std::string& name, const std::string& path) {
    Prefetches& p = prefetches();
    auto it = p.pending.find(name);
    if (it == p.pending.end()) return nullptr;
    std::shared_ptr<Prefetch> job = std::move(it->second);
    p.pending.erase(it);
    // A parse of another file than the name leads to now is left to finish unused.
    if (job->path != path || !p.workers.take(*job)) return nullptr;
    return std::move(job->parsed);
}

}  // namespace bw
