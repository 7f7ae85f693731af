/*
 * Resolves a host, connects with non-blocking sockets and exchanges one request for one reply,
 * with poll doing the waiting. Connect must come before Get: it opens the socket and fixes a
 * single deadline, and every later wait asks RemainingMs how much of that budget is left. Get
 * sends the text built by RequestText, then collects raw bytes until the peer closes or the size
 * bound is passed. The reply is not parsed, so it still holds the status line and headers. Close
 * may be called at any time and also runs before a new Connect and on destruction.
 */
#include "platform/http_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The monotonic clock does not jump when the system time is set, so differences between two
// readings are usable as elapsed time.
int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits for the events on the socket; false on a time-out or an error of poll itself.
bool WaitFor(int fd, short events, int timeoutMs) {
    // A negative time-out would make poll wait without end, so a spent budget has to be turned
    // away here.
    if (timeoutMs <= 0) {
        return false;
    }
    pollfd p{fd, events, 0};
    for (;;) {
        const int64_t start = MonotonicMs();
        const int n = poll(&p, 1, timeoutMs);
        if (n > 0) {
            return true;
        }
        if (n == 0 || errno != EINTR) {
            return false;
        }
        // A signal can interrupt poll early. Only the time not yet used is waited again: 1000 ms
        // interrupted after 300 leaves 700, so repeated signals cannot stretch the wait.
        timeoutMs -= static_cast<int>(MonotonicMs() - start);
        if (timeoutMs <= 0) {
            return false;
        }
    }
}

// Connects a non-blocking socket to one address within the time; -1 when it does not answer.
int ConnectOne(const addrinfo& address, int timeoutMs) {
    // On success the descriptor passes to the caller, who must close it; on failure it is closed
    // here.
    const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) {
        return fd;
    }
    // A non-blocking connect normally reports EINPROGRESS, and the socket turns writable once the
    // attempt has ended, whether it worked or not. SO_ERROR then tells the two apart.
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs)) {
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
            return fd;
        }
    }
    close(fd);
    return -1;
}

}  // namespace

// Splits off the host first and leaves ":port" or nothing in rest. "[::1]:8080" gives host "::1"
// and rest ":8080"; an IPv6 address without brackets fails, as its first colon is taken for the
// port separator. After a false return the host may already be filled in, so the outputs count
// only on true.
bool ParseHostAndPort(const std::string& text, std::string& host, int32_t& port) {
    host.clear();
    port = 80;
    std::string rest;
    if (!text.empty() && text.front() == '[') {
        const size_t end = text.find(']');
        if (end == std::string::npos) {
            return false;
        }
        host = text.substr(1, end - 1);
        rest = text.substr(end + 1);
        if (!rest.empty() && rest.front() != ':') {
            return false;
        }
    } else {
        const size_t colon = text.find(':');
        host = text.substr(0, colon);
        if (colon != std::string::npos) {
            rest = text.substr(colon);
        }
    }
    if (host.empty()) {
        return false;
    }
    if (rest.empty()) {
        return true;
    }
    const std::string digits = rest.substr(1);
    // Five digits at most keep the sum below within 99999, so it cannot overflow before the range
    // check.
    if (digits.empty() || digits.size() > 5) {
        return false;
    }
    int32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

CUpdateHttpClient::CUpdateHttpClient(std::string host, int32_t port, HttpLimits limits)
    : host_(std::move(host)), port_(port), limits_(limits) {}

CUpdateHttpClient::~CUpdateHttpClient() { Close(); }

// Clamped to what poll accepts as an int; 0 means the deadline has passed.
int CUpdateHttpClient::RemainingMs() const {
    const int64_t left = deadlineMs_ - MonotonicMs();
    return left <= 0 ? 0 : (left > INT_MAX ? INT_MAX : static_cast<int>(left));
}

bool CUpdateHttpClient::Connect() {
    Close();
    deadlineMs_ = MonotonicMs() + limits_.totalTimeoutMs;
    if (host_.empty() || port_ < 1 || port_ > 65535) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port_);
    if (getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    // Close has set socket_ to -1, so the loop runs until one address answers.
    for (const addrinfo* a = found; a != nullptr && socket_ < 0; a = a->ai_next) {
        const int remaining = RemainingMs();
        if (remaining <= 0) {
            break;
        }
        // Each address gets the smaller of its own limit and the remaining total. With 5000 and
        // 10000 ms, two silent addresses use up the budget and a third is not tried.
        socket_ = ConnectOne(*a, remaining < limits_.connectTimeoutMs ? remaining : limits_.connectTimeoutMs);
    }
    freeaddrinfo(found);
    return socket_ >= 0;
}

// The port is named only when it is not 80, and an IPv6 host gets its brackets back: "::1" with
// port 8080 becomes "[::1]:8080".
std::string CUpdateHttpClient::RequestText(const std::string& path) const {
    std::string hostLine = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    if (port_ != 80) {
        hostLine += ":" + std::to_string(port_);
    }
    return "GET " + path + " HTTP/1.0\r\nHost: " + hostLine + "\r\nConnection: close\r\n\r\n";
}

bool CUpdateHttpClient::Get(const std::string& path, std::string& reply) {
    reply.clear();
    tooLong_ = false;
    if (socket_ < 0) {
        return false;
    }
    const std::string request = RequestText(path);
    size_t sent = 0;
    while (sent < request.size()) {
        if (!WaitFor(socket_, POLLOUT, RemainingMs())) {
            return false;
        }
        // send may take only part of the request, so sent marks where the next round goes on.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
        // SIGPIPE, which would end the process by default.
        const ssize_t n = send(socket_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    std::vector<char> buffer(65536);
    for (;;) {
        if (!WaitFor(socket_, POLLIN, RemainingMs())) {
            return false;
        }
        const ssize_t n = recv(socket_, buffer.data(), buffer.size(), 0);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return false;
        }
        // The reply never grows past the bound, so this cannot wrap. With a bound of 262144 and
        // 262000 bytes held, a block of 1000 adds 144 and sets the flag. A reply of exactly the
        // bound is not too long, since only a further byte gets here.
        const size_t room = limits_.maxReplyBytes - reply.size();
        if (static_cast<size_t>(n) > room) {
            reply.append(buffer.data(), room);
            tooLong_ = true;
            return true;
        }
        reply.append(buffer.data(), static_cast<size_t>(n));
    }
}

bool CUpdateHttpClient::Close() {
    if (socket_ >= 0) {
        shutdown(socket_, SHUT_RDWR);
        close(socket_);
        // The reset makes a second Close do nothing; otherwise it could close a descriptor the
        // system has since given to something else.
        socket_ = -1;
    }
    return true;
}
