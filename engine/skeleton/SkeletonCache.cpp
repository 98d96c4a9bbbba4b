// Loaded skeleton file pairs, shared until the world is reset, and pairs being read on
// worker threads ahead of their first use.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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
struct Prefetch {
    enum class State { Queued, Running, Done };
    std::string jsonFile, atlasFile, jsonPath, atlasPath;
    State state = State::Queued;
    std::shared_ptr<const SkeletonData> data;  // stays null when a file could not be read
    std::vector<LogLine> lines;

    void run() {
        LogToLines keep(lines);
        auto atlasText = readFile(atlasPath);
        auto jsonText = readFile(jsonPath);
        if (atlasText && jsonText)
            data = parsePair(jsonFile, atlasFile, *atlasText, [&] { return std::move(jsonText); });
    }
};

// Up to two worker threads parse the queued pairs in order (two, so that the first pair
// the scene needs and the next are parsed side by side); each ends when the queue is empty.
class Prefetcher {
public:
    ~Prefetcher() { stop(); }

    // False when no thread could be started (the pair is then loaded when first used).
    bool add(std::shared_ptr<Prefetch> job) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
        if (running_ == kWorkers) return true;
        // Threads that have finished their last job are done with; join them before another starts.
        workers_.remove_if([](Worker& w) {
            if (w.finished) w.thread.join();
            return w.finished;
        });
        Worker& worker = workers_.emplace_back();
        try {
            worker.thread = std::thread([this, &worker] { work(worker); });
        } catch (const std::system_error& e) {
            workers_.pop_back();
            if (running_ > 0) return true;  // a running worker takes the job
            log(LogLevel::Warn, "skeleton %s: no thread to read it ahead (%s); it is read when first used",
                queue_.back()->jsonFile.c_str(), e.what());
            queue_.pop_back();
            return false;
        }
        ++running_;
        return true;
    }

    // The job's data with its lines written, once parsed; a job not started yet is taken
    // off the queue and gives nullptr, to be loaded by the caller.
    std::shared_ptr<const SkeletonData> take(Prefetch& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (job.state == Prefetch::State::Queued) {
            auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& q) { return q.get() == &job; });
            if (it != queue_.end()) queue_.erase(it);
            return nullptr;
        }
        done_.wait(lock, [&] { return job.state == Prefetch::State::Done; });
        lock.unlock();
        // The result stands only for the files the names lead to now.
        FileUtils* files = FileUtils::getInstance();
        if (!job.data || files->fullPathForFilename(job.jsonFile) != job.jsonPath ||
            files->fullPathForFilename(job.atlasFile) != job.atlasPath)
            return nullptr;
        writeLogLines(job.lines);
        return job.data;
    }

    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return running_ == 0; });
    }

    // Drops the queue and waits for the jobs in hand (a quit or a reset does not cut them off).
    void stop() {
        std::unique_lock<std::mutex> lock(mutex_);
        queue_.clear();
        std::list<Worker> workers = std::move(workers_);
        workers_.clear();
        lock.unlock();
        for (Worker& w : workers) w.thread.join();
    }

private:
    static constexpr int kWorkers = 2;

    struct Worker {
        std::thread thread;
        bool finished = false;
    };

    void work(Worker& self) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!queue_.empty()) {
            std::shared_ptr<Prefetch> job = std::move(queue_.front());
            queue_.pop_front();
            job->state = Prefetch::State::Running;
            lock.unlock();
            job->run();
            lock.lock();
            job->state = Prefetch::State::Done;
            done_.notify_all();
        }
        --running_;
        self.finished = true;
        done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<Prefetch>> queue_;
    int running_ = 0;
    std::list<Worker> workers_;  // a list: each thread keeps a reference to its entry
};

struct Cache {
    // By "json|atlas", failures included, so each pair is read and reported once per world.
    std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
    std::map<std::string, std::shared_ptr<Prefetch>> pending;
    Prefetcher prefetcher;  // last: at exit it stops before the rest goes
};

Cache& cache() {
    // Torn down at exit like any static: a parse still running is waited for, not cut off.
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
        data = c.prefetcher.take(*job);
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
    if (c.prefetcher.add(job)) c.pending.emplace(std::move(key), std::move(job));
}

void waitForSkeletonPrefetches() { cache().prefetcher.waitUntilIdle(); }

}  // namespace bw
