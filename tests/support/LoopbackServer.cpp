/*
 * Runs a small HTTP server on the loopback interface, so client tests need no outside network. One
 * thread accepts connections and gives each a thread of its own, which reads one request, picks an
 * answer by path and closes. The mutex and condition variable cover the stop, release and gather
 * state that handlers wait on. The route handlers are read without the lock, so they must be set
 * before the first request.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace bw::test {
namespace {

using namespace std::chrono_literals;

// One send may take only part of the data, so it goes on from where the last one ended.
// MSG_NOSIGNAL turns a client that has gone into a false result; otherwise SIGPIPE could end the
// test process.
bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Every header line in extra must end with its own \r\n, because the blank line that closes the
// head is added directly after it.
std::string head(int status, const std::string& extra) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra + "\r\n";
}

std::string reply(int status, const std::string& body, const std::string& extra = "") {
    return head(status, extra + "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

// The number after `prefix` in `path`, or -1.
long numberAfter(const std::string& path, const std::string& prefix) {
    // A match counts only at position 0. "/big/12" with "/big/" gives 12; text that is no number,
    // or one too large for a long, makes stol throw and gives -1, which callers take as "not this
    // route".
    if (path.rfind(prefix, 0) != 0) return -1;
    try {
        return std::stol(path.substr(prefix.size()));
    } catch (...) {
        return -1;
    }
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // any free port
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return;  // port_ stays 0: every request fails to connect
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The order matters: the flags wake waiting handlers, the shutdown ends accept(), and the accept
// thread is joined before the connection threads so that nothing can be added to the list while it
// is walked. Destruction waits until every handler has finished.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        released_ = true;
        changed_.notify_all();
    }
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);  // wakes accept()
    if (acceptThread_.joinable()) acceptThread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    for (auto& t : connections_) t.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

bool LoopbackServer::sendBytes(int fd, const std::string& bytes) { return sendAll(fd, bytes); }

bool LoopbackServer::waitForRelease(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag is never reset, so a release that comes before the wait is not missed, and later
    // waits return at once.
    return changed_.wait_for(lock, limit, [this] { return released_; });
}

void LoopbackServer::acceptLoop() {
    for (;;) {
        int fd = ::accept(listenFd_, nullptr, nullptr);
        // Taken only after accept() returns, so a server idling for connections does not hold up
        // handlers or release().
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) continue;
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    std::string request;
    char buf[1024];
    // Stops at the blank line that ends the request head, or at about 16 KB if none comes. A
    // request body is not interpreted.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    size_t start = request.find(' ');
    size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    // For "GET /slow HTTP/1.1" the spaces are at 3 and 9, so 5 characters from 4 give "/slow". A
    // request without two spaces gives an empty path, which no built-in route matches.
    std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);

    long n = -1;
    int status = 200;
    std::string body;
    // Raw routes come first, since they may already have written to the socket; a second answer
    // must not follow.
    RawEnd raw = rawRoutes_ ? rawRoutes_(path, fd) : RawEnd::NotMine;
    if (raw == RawEnd::Reset) {
        linger abort{1, 0};  // close with RST instead of FIN
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::close(fd);
        return;
    }
    if (raw == RawEnd::Close) {
        // Answered by the raw route.
    } else if (routes_ && routes_(path, status, body)) {
        sendAll(fd, reply(status, body));
    } else if (path.rfind("/text/", 0) == 0) {
        sendAll(fd, reply(200, path.substr(6)));
    } else if ((n = numberAfter(path, "/status/")) >= 0) {
        sendAll(fd, reply(static_cast<int>(n), "page " + std::to_string(n)));
    } else if (path == "/slow") {
        std::this_thread::sleep_for(300ms);
        sendAll(fd, reply(200, "slow"));
    } else if (path == "/hang") {
        waitForRelease(10s);
        sendAll(fd, reply(200, "late"));
    } else if (path == "/truncated") {
        sendAll(fd, head(200, "Content-Length: 100\r\n") + "0123456789");
    } else if ((n = numberAfter(path, "/big/")) >= 0) {
        sendAll(fd, reply(200, std::string(static_cast<size_t>(n), 'x')));
    } else if ((n = numberAfter(path, "/chunked/")) >= 0) {
        std::string out = head(200, "Transfer-Encoding: chunked\r\n");
        // Each chunk is its size in hex, then the data: /chunked/1000 sends 200 (512 bytes) and
        // 1e8 (488 bytes). The zero chunk after the loop ends the body, and is all that is sent
        // for 0.
        for (long left = n; left > 0; left -= 512) {
            long piece = std::min(left, 512L);
            char size[16];
            std::snprintf(size, sizeof size, "%lx\r\n", piece);
            out += size + std::string(static_cast<size_t>(piece), 'x') + "\r\n";
        }
        sendAll(fd, out + "0\r\n\r\n");
    } else if ((n = numberAfter(path, "/gather/")) >= 0) {
        bool all = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The count only grows, so once kGatherCount requests have arrived, later ones pass
            // without waiting. A request still short of company after 5 s gets a 503.
            ++gathered_;
            changed_.notify_all();
            all = changed_.wait_for(lock, 5s, [this] { return gathered_ >= kGatherCount || stopping_; });
        }
        // Staggered so the answers come back out of order.
        std::this_thread::sleep_for(std::chrono::milliseconds((n * 7 % 5) * 15));
        sendAll(fd, all ? reply(200, "body-" + std::to_string(n)) : reply(503, "not all arrived"));
    } else if (path == "/redirect") {
        sendAll(fd, reply(302, "", "Location: " + url("/text/moved") + "\r\n"));
    } else if (path == "/redirect-file") {
        sendAll(fd, reply(302, "", "Location: file:///etc/passwd\r\n"));
    } else {
        sendAll(fd, reply(404, "no route"));
    }
    ::shutdown(fd, SHUT_WR);
    // Drain what the client may still send so the close does not reset the connection.
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
    ::close(fd);
}

int closedPort() {
    // Never put into the listening state, so connecting to the port is refused. Nothing reserves
    // the number after the close.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace bw::test
