/*
 * Checks the input stream that reads from a memory block: single bytes, bulk reads, skipping,
 * rewinding and closing. Errors arrive as thrown uint32_t codes, 4 at the end of the data and 3
 * when the stream is not open. A small helper turns a throw into a return value so that the codes
 * can be compared like ordinary results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "foundation/myinputstream.h"

namespace QX_TEST_FILE {
namespace {

// Returns 0 when nothing was thrown. Exceptions of other types pass through and fail the test.
template <typename Fn>
uint32_t ThrownCode(Fn&& fn) {
    try {
        fn();
    } catch (uint32_t code) {
        return code;
    }
    return 0;
}

TEST(BufferInputStream, ReadsBytesSignedAndStopsAtTheEnd) {
    const unsigned char bytes[] = {'a', 0xE9, 'c'};
    mybufferinputstream s(bytes, 3);
    EXPECT_EQ(s.Remaining(), 3u);
    EXPECT_EQ(s.PeekByte(), 'a');
    EXPECT_EQ(s.GetByte(), 'a');
    // Bytes are returned signed: 0xE9 is 233, and 233 - 256 = -23.
    EXPECT_EQ(s.GetByte(), -23);
    EXPECT_EQ(s.GetByte(), 'c');
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_EQ(ThrownCode([&] { s.GetByte(); }), 4u);
    EXPECT_EQ(ThrownCode([&] { s.PeekByte(); }), 4u);
    EXPECT_EQ(s.GetPosition(), 3u);  // a failed read does not move
    s.Rewind();
    EXPECT_EQ(s.GetByte(), 'a');
}

TEST(BufferInputStream, ReadAndSkipTakeWhatIsLeft) {
    const char text[] = "0123456789";
    mybufferinputstream s(text, 10);
    char buf[16] = {};
    EXPECT_EQ(s.Skip(6), 6u);
    EXPECT_EQ(s.Skip(0), 0u);
    // Ten bytes are asked for but four are left after skipping six, so a short count is returned
    // and not an error.
    EXPECT_EQ(s.Read(buf, 10), 4u);
    EXPECT_EQ(std::memcmp(buf, "6789", 4), 0);
    // The stream is at its end here. Read settles a null buffer or zero size before looking for
    // the end and returns 0, while Skip(0) throws at the end.
    EXPECT_EQ(s.Read(nullptr, 3), 0u);
    EXPECT_EQ(s.Read(buf, 0), 0u);
    EXPECT_EQ(ThrownCode([&] { s.Read(buf, 10); }), 4u);
    EXPECT_EQ(ThrownCode([&] { s.Skip(0); }), 4u);
    EXPECT_EQ(ThrownCode([&] { s.Skip(5); }), 4u);

    // An empty block opens and is immediately at its end.
    mybufferinputstream empty(text, 0);
    EXPECT_EQ(empty.Remaining(), 0u);
    EXPECT_EQ(ThrownCode([&] { empty.GetByte(); }), 4u);
}

// The open check comes before the arguments: Read(nullptr, 0) returns 0 on an open stream but
// throws 3 on a closed one.
TEST(BufferInputStream, ClosedStreamThrowsNotOpen) {
    const char text[] = "abc";
    mybufferinputstream s(text, 3);
    s.Close();
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Remaining(), 0u);
    char buf[4];
    const struct {
        const char* name;
        void (*op)(mybufferinputstream&, char*);
    } ops[] = {
        {"GetByte", [](mybufferinputstream& t, char*) { t.GetByte(); }},
        {"PeekByte", [](mybufferinputstream& t, char*) { t.PeekByte(); }},
        {"Read", [](mybufferinputstream& t, char* b) { t.Read(b, 1); }},
        {"ReadNothing", [](mybufferinputstream& t, char*) { t.Read(nullptr, 0); }},
        {"Skip", [](mybufferinputstream& t, char*) { t.Skip(1); }},
        {"Rewind", [](mybufferinputstream& t, char*) { t.Rewind(); }},
    };
    for (const auto& o : ops) {
        EXPECT_EQ(ThrownCode([&] { o.op(s, buf); }), 3u) << o.name;
    }
    EXPECT_EQ(ThrownCode([&] { s.Open(nullptr, 3); }), 3u);
    // A null block is refused even with size 0, unlike a real pointer with size 0, which opens an
    // empty stream.
    EXPECT_EQ(ThrownCode([&] { mybufferinputstream bad(nullptr, 0); }), 3u);
    s.Open(text, 3);
    EXPECT_EQ(s.GetByte(), 'a');
}

}  // namespace
}  // namespace QX_TEST_FILE
