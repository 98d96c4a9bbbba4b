/*
 * Collects teardown callbacks from singletons and runs them to bring the process back to a known
 * start. The callbacks stay registered after a reset, so each must bear being run again. Trace and
 * random seed come last, which wipes whatever the teardowns themselves traced or drew.
 */
#include "engine/base/World.h"

#include <utility>
#include <vector>

#include "engine/base/EngineLoop.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"

namespace bw {
namespace {

std::vector<std::pair<std::string, std::function<void()>>>& teardowns() {
    static std::vector<std::pair<std::string, std::function<void()>>> list;
    return list;
}

std::function<void()>& sceneTeardown() {
    static std::function<void()> fn;
    return fn;
}

}  // namespace

void registerSceneReset(std::function<void()> teardown) { sceneTeardown() = std::move(teardown); }

void registerReset(const std::string& name, std::function<void()> teardown) {
    // A replaced entry keeps its first position: registering A, B, A again still tears down B
    // before A.
    for (auto& entry : teardowns()) {
        if (entry.first == name) {
            entry.second = std::move(teardown);
            return;
        }
    }
    teardowns().emplace_back(name, std::move(teardown));
}

void resetWorld(unsigned seed) {
    // The scene goes first: its nodes may still point at services.
    if (sceneTeardown()) sceneTeardown()();
    auto& list = teardowns();
    for (auto it = list.rbegin(); it != list.rend(); ++it) it->second();
    EngineLoop::getInstance()->reset();
    Trace::getInstance()->clear();
    Trace::getInstance()->setTime(0);
    seedRandom(seed);
}

}  // namespace bw
