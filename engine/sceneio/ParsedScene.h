#pragma once
// A scene file read and parsed apart from building its nodes, so that a worker thread can do
// the reading and parsing ahead and the main thread only builds (the scene reader's side of
// ScenePrefetch.h).
#include <memory>
#include <string>

namespace bw {

class Node;

class ParsedScene {
public:
    // Reads and parses the file at the real path `path`. Logs nothing and touches nothing
    // shared, so any thread may make one.
    explicit ParsedScene(std::string path);
    ~ParsedScene();
    ParsedScene(const ParsedScene&) = delete;
    ParsedScene& operator=(const ParsedScene&) = delete;

    const std::string& path() const { return path_; }

    // False when the file could not be read or nests deeper than the parse goes: loading
    // it the usual way then reads it again (and says what is wrong).
    bool usable() const;

    // The tree of a usable parse, logging what loading the file logs (a parse error with
    // its offset, the node lines); `name` is the file's content name. Main thread only.
    std::unique_ptr<Node> build(const std::string& name);

private:
    struct Parse;
    std::string path_;
    std::unique_ptr<Parse> parse_;
};

// Where the scene file `name` is found along the search paths now ("" when nowhere). Main
// thread only.
std::string findSceneFile(const std::string& name);

// The prefetched parse of `name` for the file at `path`, or nullptr when none was asked for,
// it was read from another path, or it was still queued (then dropped: the caller reads the
// file). Waits for a parse in progress; either way `name` is no longer prefetched after.
std::unique_ptr<ParsedScene> takePrefetchedScene(const std::string& name, const std::string& path);

}  // namespace bw
