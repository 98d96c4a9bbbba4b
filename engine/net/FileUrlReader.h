#pragma once
// Reads the local file a file:// URL names, without libcurl (the bundled game data is read
// this way at every start). It answers as libcurl's file scheme does: no host or
// "localhost" / "127.0.0.1", the query and fragment ignored, "." and ".." segments removed
// before percent-escapes are decoded, the same error texts. Internal to engine/net.
#include <string>
#include <vector>

namespace bw {

enum class FileReadStatus { Ok, TooLarge, Failed };

// Reads `url` into `body`: TooLarge when it holds more than `maxBodyBytes` (0 = no limit);
// Failed, with `error` naming the path, for a malformed URL, a missing or unreadable file,
// a folder or anything else that is not a regular file. Blocks; run off the main thread.
FileReadStatus readFileUrl(const std::string& url, long maxBodyBytes, std::vector<char>& body, std::string& error);

// The size of the regular file `url` names, or -1 when it names none (a malformed URL, a
// missing file, a folder or a device).
long fileUrlSize(const std::string& url);

}  // namespace bw
