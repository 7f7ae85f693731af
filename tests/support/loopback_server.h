// A one-connection HTTP server on the loopback address for the update check's tests: it records the request and
// answers with a fixed reply, or keeps the connection open without a word until it is stopped.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace testnet {

class LoopbackServer {
public:
    // silent: reads the request and then says nothing until the server is stopped.
    explicit LoopbackServer(std::string reply, bool silent = false) : reply_(std::move(reply)), silent_(silent) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    // The request as received (complete once the client's reading ended).
    std::string Request() const {
        while (!served_ && !stop_) {
            std::this_thread::yield();
        }
        return request_;
    }
    // Bytes of the reply the client took before it closed (the rest is refused).
    size_t BytesSent() const { return sent_; }

private:
    bool Wait(int fd, short events) const {
        pollfd p{fd, events, 0};
        while (!stop_) {
            if (poll(&p, 1, 10) > 0) {
                return true;
            }
        }
        return false;
    }
    void Serve() {
        if (!Wait(listener_, POLLIN)) {
            served_ = true;
            return;
        }
        const int fd = accept(listener_, nullptr, nullptr);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && Wait(fd, POLLIN)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        request_ = request;
        served_ = true;
        if (silent_) {
            Wait(fd, POLLIN | POLLHUP);  // until the client gives up or the server stops
            while (!stop_) {
                std::this_thread::yield();
            }
        } else {
            size_t sent = 0;
            while (sent < reply_.size()) {
                const ssize_t n = send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            sent_ = sent;
        }
        close(fd);
    }

    std::string reply_;
    bool silent_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> served_{false};
    std::atomic<size_t> sent_{0};
    std::string request_;
};

// A port on which nothing listens (taken and released at once).
inline uint16_t ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace testnet
