#pragma once
// Reads a save store's file the way another program would, for tests that check what has
// reached the disk.
#include <optional>
#include <string>

namespace bw::test {

// The value of `key` in the store file at `path` through a connection of its own: the
// committed values, with the write-ahead log; with `fileOnly`, the file alone (the log is
// ignored, so only what has been copied into the file shows). Nullopt when there is none.
std::optional<long long> storedValue(const std::string& path, const std::string& key, bool fileOnly = false);

}  // namespace bw::test
