#pragma once
// Copies a WAL store's write-ahead log into its file on a worker thread after commits, so
// that the copy and its fsyncs happen beside the game instead of in the quit (or in the
// frame whose commit fills the log).
//
// The worker has two connections of its own to the file. One copies the log with passive
// checkpoints, which never hold up the main connection's writes. The other keeps a read
// snapshot of the log's newest commit open between copies: while a reader uses the log,
// the main connection appends to it instead of starting it afresh, and a fresh start
// would cost the main thread an fsync of the log's new header. Once the log has grown to
// kRestartFrames, the snapshot is let go after a copy, so the next commit starts it over.
//
// A commit made after the last copy (or a copy cut short by finish()) is copied by the
// main connection's close, as without the worker.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace bw {

class LogCheckpointer {
public:
    // SQLite's own automatic checkpoint size, in pages of the log.
    static constexpr int kRestartFrames = 1000;

    explicit LogCheckpointer(std::string path);
    ~LogCheckpointer();  // finish()
    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

    // Asks for a copy after a commit: at once when the worker is idle, else right after
    // the copy under way (commits meanwhile share one). The worker starts on the first
    // request. Does nothing once finished.
    void request();
    // Waits for a copy under way, drops one asked for meanwhile, lets go of the snapshot,
    // closes the worker's connections and ends it. Call before closing the main connection.
    void finish();

    // Returns once no copy is asked for or under way (for tests).
    void waitUntilIdle();

private:
    void run();
    // Opens both connections; false (with `failure_` set) when one cannot be used.
    bool openConnections();
    // One copy up to the newest commit (a failure is kept in `failure_`).
    void copy();
    // A passive checkpoint: the log's size and how much of it is in the file, in pages.
    bool checkpoint(int& logFrames, int& copiedFrames);
    void takeSnapshot();
    void releaseSnapshot();
    void closeConnections();

    const std::string path_;
    sqlite3* copier_ = nullptr;  // the worker's connections, opened on its first copy
    sqlite3* reader_ = nullptr;
    bool holdingSnapshot_ = false;  // a read transaction of `reader_` is open
    std::string failure_;  // the first failure, said once at finish()

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool pending_ = false;
    bool busy_ = false;
    bool stopping_ = false;
};

}  // namespace bw
