#pragma once
// A tiny HTTP/1.1 server on a free 127.0.0.1 port for the HTTP client tests, with routes
// for every kind of answer the client must handle (one connection per request).
//   /text/W          200 with body W            /status/N      status N, body "page N"
//   /slow            200 after 300 ms           /hang          waits until release()
//   /truncated       promises 100 bytes, sends 10, closes
//   /big/N           N bytes with a length      /chunked/N     N bytes, chunked
//   /gather/N        answers once kGatherCount requests wait together, body "body-N"
//   /redirect        302 to /text/moved         /redirect-file 302 to file:///etc/passwd
// A route handler set with setRoutes is asked first and may answer any path itself.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bw::test {

class LoopbackServer {
public:
    // Requests that must be in flight together before /gather/N answers.
    static constexpr int kGatherCount = 9;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // http://127.0.0.1:PORT + path.
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    // Lets every handler that is still waiting (/hang) finish at once.
    void release();

    // A test's own routes: given the request path, fills in status and body and returns
    // true, or returns false to leave the path to the built-in routes. Runs on the
    // connection's thread; set it before the first request.
    using Routes = std::function<bool(const std::string& path, int& status, std::string& body)>;
    void setRoutes(Routes routes) { routes_ = std::move(routes); }

    // Routes that write raw bytes to the connection (broken answers: resets, stalls,
    // drips). Asked before setRoutes' routes; the answer says how the connection ends.
    enum class RawEnd { NotMine, Close, Reset };
    using RawRoutes = std::function<RawEnd(const std::string& path, int fd)>;
    void setRawRoutes(RawRoutes routes) { rawRoutes_ = std::move(routes); }
    // Writes all of `bytes`; false once the client has gone.
    static bool sendBytes(int fd, const std::string& bytes);
    // Waits up to `limit` or until release() (or the server stops); true when released.
    bool waitForRelease(std::chrono::milliseconds limit);

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool stopping_ = false;
    int gathered_ = 0;
    Routes routes_;
    RawRoutes rawRoutes_;
    std::vector<std::thread> connections_;
};

// A 127.0.0.1 port nothing listens on: bound once to learn a free number, then closed.
int closedPort();

}  // namespace bw::test
