/*
 * Checks the qxzip container code from both sides: what it packs must come back whole, and damaged
 * or oversized containers must be refused with a null holder and a zero length. The tests build
 * their inputs with small text and random generators, pack them, and then either unpack them or
 * first overwrite single fields. A counting allocator, installed for the length of a scope, shows
 * how much memory the calls hold, whether they give it back and how they behave when a request is
 * refused. Each holder is freed under the allocator that was installed when it was made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/qxzip.h"

namespace QX_TEST_FILE {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Compress(const Bytes& in) {
    size_t n = 12345;
    qxzip_holder* h = qxzip_compress(in.data(), in.size(), &n);
    if (h == nullptr) {
        ADD_FAILURE() << "compression failed";
        return {};
    }
    Bytes out(h->data, h->data + n);
    EXPECT_EQ(h->data[n], 0) << "the byte after the container";
    qxzip_free(h);
    return out;
}

// Writes least significant byte first and checks no bounds, so b needs at least at + 4 bytes. With
// at = 2 and v = 20011 (0x4E2B), bytes 2 to 5 become 2B 4E 00 00.
void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// Counts the container code's memory: the most bytes held at once and the number of requests.
struct Counting {
    static size_t live, peak, calls;
    static size_t fail_after;  // refuse the request with this number (1-based); 0 = never
    // Once the limit is reached, later requests are refused as well: with fail_after at 3,
    // requests 1 and 2 pass, and 3, 4 and so on fail.
    static bool Admit() {
        ++calls;
        return fail_after == 0 || calls < fail_after;
    }
    // Stores the payload size at the start of the raw block and hands out the address 16 bytes
    // further on, so raw must have room for size + 16. Reallocate and Release step back the same
    // 16 bytes to find the size again.
    static void* Header(void* raw, size_t size) {
        if (raw == nullptr) {
            return nullptr;
        }
        *static_cast<size_t*>(raw) = size;
        live += size;
        peak = live > peak ? live : peak;
        return static_cast<char*>(raw) + 16;
    }
    static void* ZeroedAlloc(size_t count, size_t size) {
        if (!Admit()) {
            return nullptr;
        }
        const size_t total = count * size;
        return Header(std::calloc(1, total + 16), total);
    }
    // Takes only a non-null block that ZeroedAlloc or Reallocate handed out, because the header is
    // read before anything else.
    static void* Reallocate(void* block, size_t size) {
        if (!Admit()) {
            return nullptr;
        }
        char* raw = static_cast<char*>(block) - 16;
        // The old size must be taken off before realloc, which may free the block that holds it.
        live -= *reinterpret_cast<size_t*>(raw);
        void* moved = std::realloc(raw, size + 16);
        if (moved == nullptr) {
            // A failed realloc leaves the old block and its header in place, so its size counts as
            // live again.
            live += *reinterpret_cast<size_t*>(raw);
            return nullptr;
        }
        return Header(moved, size);
    }
    static void Release(void* block) {
        if (block == nullptr) {
            return;
        }
        char* raw = static_cast<char*>(block) - 16;
        live -= *reinterpret_cast<size_t*>(raw);
        std::free(raw);
    }
};
size_t Counting::live = 0, Counting::peak = 0, Counting::calls = 0, Counting::fail_after = 0;

// Blocks must not cross the scope's edge: Release would look for a header in front of a block that
// another allocator made. The tests therefore pack their inputs before opening a scope.
class CountingScope {
public:
    CountingScope() {
        // This also clears fail_after, so a test that wants failures has to set it after the scope
        // is built.
        Counting::live = Counting::peak = Counting::calls = Counting::fail_after = 0;
        previous_ = qxzip_set_allocator({&Counting::ZeroedAlloc, &Counting::Reallocate, &Counting::Release});
    }
    ~CountingScope() { qxzip_set_allocator(previous_); }

private:
    qxzip_allocator previous_;
};

// The same seed gives the same bytes on every run, so a failure can be repeated.
Bytes RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) {
        c = static_cast<unsigned char>(rng());
    }
    return b;
}

// Repeats the piece until there are at least n bytes and then cuts to exactly n, so the text may
// end in the middle of a command.
Bytes QxfLikeText(size_t n) {
    const std::string piece = "\\T(12,0,0,0)\\B(0,0){\\C(97,3,1,0)\\C(43,6,1,0)\\V(3)\\N(-2,5)}\\qf{Times New Roman}\r\n";
    Bytes b;
    while (b.size() < n) {
        b.insert(b.end(), piece.begin(), piece.end());
    }
    b.resize(n);
    return b;
}

TEST(Qxzip, EmptyInputGivesTheTwelveByteContainer) {
    const Bytes c = Compress({});
    EXPECT_EQ(c, (Bytes{0x1F, 0x8B, 0x0A, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00}));

    size_t n = 99;
    qxzip_holder* h = qxzip_decompress(c.data(), c.size(), &n);
    ASSERT_NE(h, nullptr);
    // The reported length includes ten zero bytes after the data, here 0 + 10. The loop below
    // reads one byte more, since another zero follows the counted ones.
    EXPECT_EQ(n, 10u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(h->data[i], 0) << i;
    }
    qxzip_free(h);
    qxzip_free(nullptr);
}

TEST(Qxzip, RoundTripsKeepEveryByteAndAddZeroPadding) {
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"one byte", Bytes{'x'}},
        {"100 KB text", QxfLikeText(100 * 1000)},
        {"64 KiB random", RandomBytes(64 * 1024, 1)},  // raw DEFLATE comes out longer than the input
        {"zeros", Bytes(300000, 0)},
    };
    for (const auto& c : cases) {
        const Bytes packed = Compress(c.data);
        ASSERT_GE(packed.size(), 12u) << c.name;
        size_t n = 0;
        qxzip_holder* h = qxzip_decompress(packed.data(), packed.size(), &n);
        ASSERT_NE(h, nullptr) << c.name;
        EXPECT_EQ(n, c.data.size() + 10) << c.name;
        EXPECT_EQ(std::memcmp(h->data, c.data.data(), c.data.size()), 0) << c.name;
        for (size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(h->data[c.data.size() + i], 0) << c.name;
        }
        qxzip_free(h);
    }
    // A reader that pads the container (as metafile comments do) still gets the text.
    Bytes padded = Compress(QxfLikeText(5000));
    // Bytes after the container must not change the result: the length stays 5000 + 10.
    padded.insert(padded.end(), {0, 0, 0});
    size_t n = 0;
    qxzip_holder* h = qxzip_decompress(padded.data(), padded.size(), &n);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(n, 5010u);
    qxzip_free(h);
}

TEST(Qxzip, DamagedContainersAreRefusedWithinTheCap) {
    const Bytes text = QxfLikeText(20000);
    const Bytes good = Compress(text);
    std::vector<std::pair<std::string, Bytes>> cases;
    // Overwrites the four length bytes after the two-byte mark. The true value for this text is
    // 20000 + 10 = 20010, so 20011 and 20009 are each off by one.
    auto field = [&](const char* name, uint32_t f) {
        Bytes b = good;
        PutU32(b, 2, f);
        cases.emplace_back(name, b);
    };
    field("length field + 1", 20011);
    field("length field - 1", 20009);
    field("length field 0xFFFFFFFF", 0xFFFFFFFFu);
    // The field counts the ten padding bytes too, so a value below 10 cannot be true even for
    // empty data.
    field("length field 9", 9);
    field("length field 0", 0);
    field("declared 200 MiB", 200u << 20);
    field("declared the cap, data far too short", static_cast<uint32_t>(kQxzipMaxUncompressed + 10));
    for (size_t cut : {size_t{0}, size_t{1}, size_t{5}, size_t{9}, size_t{10}, good.size() / 2, good.size() - 5,
                       good.size() - 1}) {
        cases.emplace_back("cut to " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut));
    }
    Bytes mark = good;
    mark[1] = 0x8C;
    cases.emplace_back("wrong mark", mark);
    Bytes crc = good;
    // This lands in the last four bytes, behind the stream, so the data still unpacks in full and
    // only the checksum can give the damage away.
    crc[crc.size() - 2] ^= 0x40;
    cases.emplace_back("CRC changed", crc);
    Bytes body = good;
    body[8] ^= 0xFF;
    cases.emplace_back("stream changed", body);
    // 2 MiB of zeros pack into a few KB; claiming 1 MiB must stop the output there.
    Bytes bomb = Compress(Bytes(2u << 20, 0));
    PutU32(bomb, 2, (1u << 20) + 10);
    cases.emplace_back("stream longer than declared", bomb);

    for (const auto& [name, data] : cases) {
        // A new scope for each case starts the counters at zero, so the peak below belongs to this
        // case alone.
        CountingScope counting;
        // Starting from a nonzero value shows that a refusal itself sets the length to 0.
        size_t n = 77;
        qxzip_holder* h = qxzip_decompress(data.data(), data.size(), &n);
        EXPECT_EQ(h, nullptr) << name;
        EXPECT_EQ(n, 0u) << name;
        qxzip_free(h);
        // The largest honest output here is the 1 MiB that the last case declares, which leaves
        // about 64 KiB for everything else.
        EXPECT_LE(Counting::peak, (1u << 20) + (64u << 10)) << name;
        EXPECT_EQ(Counting::live, 0u) << name << ": everything allocated is freed";
    }
    EXPECT_EQ(qxzip_decompress(nullptr, 100, nullptr), nullptr);
}

TEST(Qxzip, ADeclaredHugeLengthAllocatesNothing) {
    Bytes b = Compress(QxfLikeText(1000));
    PutU32(b, 2, 200u << 20);
    CountingScope counting;
    size_t n = 1;
    EXPECT_EQ(qxzip_decompress(b.data(), b.size(), &n), nullptr);
    // No request at all means the length field is judged before any memory is asked for.
    EXPECT_EQ(Counting::calls, 0u);
}

TEST(Qxzip, DecompressionUsesTheOutputBlockAndLittleMore) {
    const Bytes text = QxfLikeText(1u << 20);
    const Bytes packed = Compress(text);
    CountingScope counting;
    size_t n = 0;
    qxzip_holder* h = qxzip_decompress(packed.data(), packed.size(), &n);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(n, text.size() + 10);
    // Text, padding and one more zero byte take 1 MiB + 11, and 1 MiB is left over. Two full
    // output blocks at once would need 2 MiB + 22 and break the limit of 2 MiB + 11.
    EXPECT_LE(Counting::peak, text.size() + 11 + (1u << 20));
    qxzip_free(h);
    EXPECT_EQ(Counting::live, 0u);
}

TEST(Qxzip, AllocationFailuresGiveNullAndLeakNothing) {
    const Bytes text = QxfLikeText(50000);
    const Bytes packed = Compress(text);
    // Moves the first refused request from 1 to 8, so the calls are stopped at successive stages.
    for (size_t failAt = 1; failAt <= 8; ++failAt) {
        CountingScope counting;
        Counting::fail_after = failAt;
        size_t n = 5;
        qxzip_holder* c = qxzip_compress(text.data(), text.size(), &n);
        if (c == nullptr) {
            EXPECT_EQ(n, 0u) << failAt;
        } else {
            EXPECT_EQ(n, packed.size()) << failAt;  // only the final shrink failed: the larger block is kept
            qxzip_free(c);
        }
        // Restarts the numbering so that decompression meets the refusal at its own request
        // failAt, not at once.
        Counting::calls = 0;
        n = 5;
        qxzip_holder* d = qxzip_decompress(packed.data(), packed.size(), &n);
        if (d == nullptr) {
            EXPECT_EQ(n, 0u) << failAt;
        } else {
            EXPECT_EQ(std::memcmp(d->data, text.data(), text.size()), 0) << failAt;
            qxzip_free(d);
        }
        EXPECT_EQ(Counting::live, 0u) << failAt;
    }
}

// The compressor's state is kept between calls: whatever came before, at whatever level, a text packs to the bytes
// a fresh compressor gives it (a counting allocator gets a fresh one each call, and it is all given back).
TEST(Qxzip, KeptCompressorGivesTheBytesOfAFreshOne) {
    const Bytes text = QxfLikeText(3000);
    Bytes fresh;
    {
        CountingScope counting;
        fresh = Compress(text);
        // Checked while the scope is still open: state kept past this point would belong to an
        // allocator that is about to be replaced.
        EXPECT_EQ(Counting::live, 0u);
        EXPECT_GT(Counting::calls, 2u) << "the compressor's state came from the installed allocator";
    }
    const Bytes first = Compress(text);
    EXPECT_EQ(first, fresh);
    // The result is dropped; the call is there to leave different data behind in the kept state,
    // as the level 1 call and the longer text do below.
    Compress(RandomBytes(100000, 7));
    size_t n = 0;
    qxzip_holder* fast = qxzip_compress_level(text.data(), text.size(), &n, 1);
    ASSERT_NE(fast, nullptr);
    qxzip_free(fast);
    Compress(QxfLikeText(70000));
    EXPECT_EQ(Compress(text), fresh);
    EXPECT_EQ(Compress({}), (Bytes{0x1F, 0x8B, 0x0A, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace

// Every level gives a container the reader takes; levels outside 1-9 are refused.
TEST(Qxzip, EveryLevelReadsBack) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "\\C(x)\\S(" + std::to_string(i % 700) + ")\r";
    }
    size_t fast = 0;
    size_t small = 0;
    // Level 9 comes last and overwrites the size level 6 stored in small, so the final comparison
    // is between levels 1 and 9.
    for (int level : {1, 6, 9}) {
        size_t packed = 0;
        qxzip_holder* h = qxzip_compress_level(text.data(), text.size(), &packed, level);
        ASSERT_NE(h, nullptr) << level;
        (level == 1 ? fast : small) = packed;
        size_t length = 0;
        qxzip_holder* back = qxzip_decompress(h->data, packed, &length);
        ASSERT_NE(back, nullptr) << level;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->data), length - 10), text) << level;
        qxzip_free(back);
        qxzip_free(h);
    }
    EXPECT_GE(fast, small);
    size_t none = 1;
    EXPECT_EQ(qxzip_compress_level(text.data(), text.size(), &none, 0), nullptr);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(qxzip_compress_level(text.data(), text.size(), &none, 10), nullptr);
}
}  // namespace QX_TEST_FILE
