// Helpers of the picture tests: a RasterImage-free PNG decoder, the chunk list of a PNG, pngcheck, and a file-size
// limit that makes writes fail even for root.
#pragma once

#include <png.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace exchangetest {

inline std::string Scratch(const std::string& name) {
    const char* home = std::getenv("HOME");
    const std::filesystem::path dir = std::filesystem::path(home != nullptr ? home : ".") / "exchange";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The pixels of a PNG file as RGBA (tRNS applied), rows top down.
inline bool DecodePngFile(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

inline uint32_t BigEndian32(const std::string& s, size_t at) {
    return uint32_t{static_cast<uint8_t>(s[at])} << 24 | uint32_t{static_cast<uint8_t>(s[at + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(s[at + 2])} << 8 | static_cast<uint8_t>(s[at + 3]);
}

struct Chunk {
    std::string type;
    std::string data;
};
// The chunks of a PNG file in order; empty when the signature or a length is wrong.
inline std::vector<Chunk> PngChunks(const std::string& file) {
    std::vector<Chunk> chunks;
    if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return chunks;
    }
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = BigEndian32(file, at);
        if (length > file.size() - at - 12) {
            return {};
        }
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

inline bool PngCheckPasses(const std::string& path) {
    const std::string command = "pngcheck -q '" + path + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Makes every write beyond `bytes` of a file fail (EFBIG) while it lives; root is bound by it too.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, previous_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t previous_ = SIG_DFL;
};

}  // namespace exchangetest
