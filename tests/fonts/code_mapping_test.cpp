#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/fonts/code_mapping.h"

namespace QX_TEST_FILE {
TEST(CodeToCharacter, MapsEachKindOfCode) {
    ASSERT_EQ(GetDoubleByteCodePage(), 932u);
    const struct {
        uint32_t code;
        bool doubleByte;
        char32_t expected;
    } cases[] = {
        {0x41, false, U'\u0041'},
        {0x80, false, U'\u20AC'},
        {0x97, false, U'\u2014'},
        {0x96, false, U'\u2013'},
        {0x81, false, 0},            // unassigned in code page 1252
        {0xE9, false, U'\u00E9'},
        {0xD1, false, U'\u00D1'},    // a plain byte; the dash rules come before this mapping
        {0x3B1, false, U'\u03B1'},
        {0x221E, false, U'\u221E'},
        {0x9C40, false, U'\u9C40'},
        {0xD800, false, 0},          // a surrogate is no character
        {0x110000, false, 0},
        {0x82A0, true, U'\u3042'},
        {0x889F, true, U'\u4E9C'},
        {0x41, true, U'\u0041'},     // a single byte of the double-byte page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeToCharacter(c.code, c.doubleByte), c.expected)
            << std::hex << "code 0x" << c.code << (c.doubleByte ? " double-byte" : "");
    }
}
}  // namespace QX_TEST_FILE
