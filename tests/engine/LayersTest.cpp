// The engine's folders form one-way layers: the include graph between engine/ folders has
// no cycle. The test prints the graph, and on failure names the cycle it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

// folder → folders its files include ("engine/<folder>/..." includes only).
Graph includeGraph(const fs::path& engineDir) {
    Graph graph;
    // Group 1 captures the folder, so "engine/ads/AdOverlay.h" gives "ads". Anchoring at the line
    // start keeps includes behind // out of the graph.
    const std::regex include(R"(^\s*#\s*include\s*"engine/([A-Za-z0-9_]+)/)");
    for (const auto& entry : fs::recursive_directory_iterator(engineDir)) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::string folder = fs::relative(entry.path(), engineDir).begin()->string();
        // Indexing alone creates the entry, so a folder that includes no other folder still counts
        // as a node.
        graph[folder];
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            // An include within the same folder is dropped here, because findCycle would report it
            // as a loop of one node.
            if (std::regex_search(line, m, include) && m[1] != folder) graph[folder].insert(m[1]);
        }
    }
    return graph;
}

// One cycle as "a -> b -> a", or "" when the graph is acyclic.
std::string findCycle(const Graph& graph) {
    std::map<std::string, int> state;  // 0 unvisited, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    // Depth-first walk that returns true as soon as a cycle is written. That true passes up
    // through every caller, so the search stops at the first loop found.
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        auto it = graph.find(node);
        if (it != graph.end()) {
            for (const auto& next : it->second) {
                // A neighbour still on the path closes a loop. With path app, driver, ui and next
                // app, the text is "app -> driver -> ui -> " plus "app"; nodes before the loop's
                // start are left out.
                if (state[next] == 1) {
                    auto from = std::find(path.begin(), path.end(), next);
                    for (auto p = from; p != path.end(); ++p) cycle += *p + " -> ";
                    cycle += next;
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        }
        // Leaving the path before being marked done lets a folder be reached by two routes, as
        // base is in the chain test, without counting as a loop.
        path.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : graph) {
        if (state[node] == 0 && visit(node)) break;
    }
    return cycle;
}

TEST(EngineLayers, FindCycleNamesTheLoopItFinds) {
    Graph loop{{"app", {"driver"}}, {"driver", {"ui"}}, {"ui", {"app"}}, {"base", {}}};
    EXPECT_EQ(findCycle(loop), "app -> driver -> ui -> app");
    Graph chain{{"ui", {"scene", "base"}}, {"scene", {"base"}}, {"base", {}}};
    EXPECT_EQ(findCycle(chain), "");
}

TEST(EngineLayers, FolderIncludeGraphHasNoCycle) {
    Graph graph = includeGraph(fs::path(BRAWNLY_SOURCE_DIR) / "engine");
    // Guards the cycle check below, which would pass on an empty graph if the scan found nothing.
    ASSERT_GT(graph.size(), 10u);
    for (const auto& [folder, uses] : graph) {
        std::cout << folder << " ->";
        for (const auto& u : uses) std::cout << ' ' << u;
        std::cout << '\n';
    }
    EXPECT_EQ(findCycle(graph), "") << "engine folders include each other in a loop";
    EXPECT_TRUE(graph["base"].empty()) << "base/ is the bottom layer and includes no other folder";
}

}  // namespace
