// The update check's download: one plain HTTP/1.0 GET over a TCP connection, without any HTTP library. The
// connection and the whole exchange have time-outs and the reply has a size bound, so a host that keeps the
// connection open or sends without end cannot hold the program up or fill its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct HttpLimits {
    int connectTimeoutMs = 5000;   // to connect to one address of the host
    int totalTimeoutMs = 10000;    // from the start of Connect to the end of the reply
    size_t maxReplyBytes = 256u * 1024u;
};

// "name" or "name:port" ("[address]:port" for an IPv6 address) as host and port; the port is 80 when none is
// given. False for an empty text, an empty name or a port that is not a number from 1 to 65535.
bool ParseHostAndPort(const std::string& text, std::string& host, int32_t& port);

class CUpdateHttpClient {
public:
    CUpdateHttpClient(std::string host, int32_t port, HttpLimits limits = HttpLimits());
    ~CUpdateHttpClient();
    CUpdateHttpClient(const CUpdateHttpClient&) = delete;
    CUpdateHttpClient& operator=(const CUpdateHttpClient&) = delete;

    // Looks the host up and connects to the first of its addresses that answers in time.
    bool Connect();
    // Sends "GET <path> HTTP/1.0" with the Host and "Connection: close" lines and reads until the host closes
    // the connection. False on a send or receive error or a time-out. A reply longer than the bound ends the
    // reading; the reply then holds the first maxReplyBytes bytes and ReplyTooLong() is true.
    bool Get(const std::string& path, std::string& reply);
    // Closes the connection; always true.
    bool Close();

    bool ReplyTooLong() const { return tooLong_; }
    // The request text Get sends for a path.
    std::string RequestText(const std::string& path) const;

private:
    int RemainingMs() const;

    std::string host_;
    int32_t port_;
    HttpLimits limits_;
    int socket_ = -1;
    int64_t deadlineMs_ = 0;  // monotonic milliseconds at which the exchange gives up
    bool tooLong_ = false;
};
