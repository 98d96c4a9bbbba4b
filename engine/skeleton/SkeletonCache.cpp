// Loaded skeleton file pairs, shared until the world is reset, and pairs being read on
// worker threads ahead of their first use.
#include <map>
#include <optional>
#include <vector>

#include "engine/base/BackgroundJobs.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace bw {
namespace {

std::shared_ptr<const SkeletonData> emptySkeleton(const std::string& file) {
    auto empty = std::make_shared<SkeletonData>();
    empty->file = file;
    empty->skins.push_back({"default", {}});
    empty->skinIndex.emplace("default", 0);
    return empty;
}

// Parses a pair from the atlas text; `readJson` gives the skeleton text once the atlas is
// parsed, so lines about the atlas come before any about the skeleton file.
template <class ReadJson>
std::shared_ptr<const SkeletonData> parsePair(const std::string& jsonFile, const std::string& atlasFile,
                                              const std::string& atlasText, ReadJson readJson) {
    auto atlas = parseAtlas(atlasText, atlasFile);
    std::optional<std::string> json = readJson();
    if (!atlas || !json) {
        log(LogLevel::Error, "skeleton %s: not loaded; an empty skeleton is shown", jsonFile.c_str());
        return emptySkeleton(jsonFile);
    }
    auto data = parseSkeletonData(std::move(*json), *atlas, jsonFile);
    return data ? data : emptySkeleton(jsonFile);
}

std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile) {
    FileUtils* files = FileUtils::getInstance();
    auto atlasText = files->getStringFromFile(atlasFile);
    if (!atlasText) {
        log(LogLevel::Error, "skeleton %s: its atlas %s cannot be read; an empty skeleton is shown", jsonFile.c_str(),
            atlasFile.c_str());
        return emptySkeleton(jsonFile);
    }
    return parsePair(jsonFile, atlasFile, *atlasText, [&] { return files->getStringFromFile(jsonFile); });
}

// A pair to read and parse ahead, from the files' real paths (found on the main thread:
// the search paths are not the worker's to read). The lines the parse logs are kept for the
// thread that takes the result.
struct Prefetch : BackgroundJob {
    std::string jsonFile, atlasFile, jsonPath, atlasPath;
    std::shared_ptr<const SkeletonData> data;  // stays null when a file could not be read
    std::vector<LogLine> lines;

    void run() override {
        LogToLines keep(lines);
        auto atlasText = readFile(atlasPath);
        auto jsonText = readFile(jsonPath);
        if (atlasText && jsonText)
            data = parsePair(jsonFile, atlasFile, *atlasText, [&] { return std::move(jsonText); });
    }
};

// The job's data with its lines written, once parsed; a job not started yet is taken off
// the queue and gives nullptr, to be loaded by the caller.
std::shared_ptr<const SkeletonData> take(BackgroundJobs& workers, Prefetch& job) {
    if (!workers.take(job)) return nullptr;
    // The result stands only for the files the names lead to now.
    FileUtils* files = FileUtils::getInstance();
    if (!job.data || files->fullPathForFilename(job.jsonFile) != job.jsonPath ||
        files->fullPathForFilename(job.atlasFile) != job.atlasPath)
        return nullptr;
    writeLogLines(job.lines);
    return job.data;
}

struct Cache {
    // First: made before the cache, so it outlives it at exit.
    BackgroundJobs& prefetcher = prefetchWorkers();
    // By "json|atlas", failures included, so each pair is read and reported once per world.
    std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
    std::map<std::string, std::shared_ptr<Prefetch>> pending;
};

Cache& cache() {
    static Cache cache;
    static bool registered = [] {
        registerReset("SkeletonDataCache", [] {
            cache.prefetcher.stop();
            cache.pending.clear();
            cache.loaded.clear();
        });
        return true;
    }();
    (void)registered;
    return cache;
}

std::string keyOf(const std::string& jsonFile, const std::string& atlasFile) { return jsonFile + '|' + atlasFile; }

}  // namespace

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile) {
    Cache& c = cache();
    std::string key = keyOf(jsonFile, atlasFile);
    auto it = c.loaded.find(key);
    if (it != c.loaded.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    if (auto p = c.pending.find(key); p != c.pending.end()) {
        std::shared_ptr<Prefetch> job = std::move(p->second);
        c.pending.erase(p);
        data = take(c.prefetcher, *job);
    }
    if (!data) data = load(jsonFile, atlasFile);
    c.loaded.emplace(std::move(key), data);
    return data;
}

void prefetchSkeletonData(const std::string& jsonFile, const std::string& atlasFile) {
    Cache& c = cache();
    std::string key = keyOf(jsonFile, atlasFile);
    if (c.loaded.count(key) || c.pending.count(key)) return;
    FileUtils* files = FileUtils::getInstance();
    std::string jsonPath = files->fullPathForFilename(jsonFile);
    std::string atlasPath = files->fullPathForFilename(atlasFile);
    if (jsonPath.empty() || atlasPath.empty()) return;
    auto job = std::make_shared<Prefetch>();
    job->jsonFile = jsonFile;
    job->atlasFile = atlasFile;
    job->jsonPath = std::move(jsonPath);
    job->atlasPath = std::move(atlasPath);
    std::string whyNot;
    if (c.prefetcher.add(job, whyNot)) {
        c.pending.emplace(std::move(key), std::move(job));
    } else {
        log(LogLevel::Warn, "skeleton %s: no thread to read it ahead (%s); it is read when first used",
            jsonFile.c_str(), whyNot.c_str());
    }
}

void waitForSkeletonPrefetches() { cache().prefetcher.waitUntilIdle(); }

}  // namespace bw
