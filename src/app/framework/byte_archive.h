// The archive a document serialises its data through: bytes written in order when storing, read in order when
// loading. A read past the end gives fewer bytes, never an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class ByteArchive {
public:
    // An empty archive for storing.
    ByteArchive() = default;
    // An archive for loading the given bytes.
    explicit ByteArchive(std::string bytes) : storing_(false), bytes_(std::move(bytes)) {}

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }

    // Appends bytes (storing only; ignored when loading).
    void Write(std::string_view bytes) {
        if (storing_) {
            bytes_.append(bytes);
        }
    }
    // Up to `n` bytes from the read position, which moves past them (loading only; empty when storing).
    std::string_view Read(size_t n) {
        if (storing_) {
            return {};
        }
        const std::string_view rest = Remaining();
        const std::string_view got = rest.substr(0, n);
        at_ += got.size();
        return got;
    }
    // The bytes not read yet (loading only).
    std::string_view Remaining() const {
        return storing_ ? std::string_view() : std::string_view(bytes_).substr(at_);
    }
    // Everything written (storing) or given (loading).
    const std::string& Bytes() const { return bytes_; }

private:
    bool storing_ = true;
    std::string bytes_;
    size_t at_ = 0;
};
