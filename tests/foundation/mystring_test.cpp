/*
 * Checks the string class, its cached-looking but always current hash, and the allocator its
 * blocks come from. The string holds raw bytes with a length, so NUL bytes inside are legal until
 * the non-const c_str() is called, which cuts the length at the first one. For this reason tests
 * that need the content untouched read through a const reference. Further checks cover block
 * growth and reuse, sources that lie inside the string being changed, and sizes too large to
 * store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/mystring.h"
#include "foundation/myvm.h"

namespace QX_TEST_FILE {
namespace {

// The const reference avoids the c_str() call that can shorten a non-const string. The length is
// passed along so that embedded NULs take part in comparisons.
std::string Bytes(const mystring& s) {
    return std::string(s.c_str(), s.GetLength());
}

// Reading must work without a block, and a null C string builds the same empty string.
TEST(MyString, FreshStringHasNoBlockButReadsAsEmpty) {
    mystring s;
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.GetAt(0), '\0');
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_FALSE(s.SyncLength());
    EXPECT_EQ(s.Hash(), 0u);
    mystring fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetLength(), 0u);
}

TEST(MyString, CapacityGrowsInStepsOf32AndNewBytesAreZero) {
    mystring s;
    s.AppendChar('x');
    EXPECT_EQ(s.GetCapacity(), 32u);
    const std::string more(32, 'y');
    s.Append(more.data(), more.size());
    EXPECT_EQ(s.GetLength(), 33u);
    EXPECT_EQ(s.GetCapacity(), 64u);

    mystring a;
    a.Assign(more.data(), 32);
    // Exactly 32 bytes already lead to the next step, 64.
    EXPECT_EQ(a.GetCapacity(), 64u);

    // Every byte the string grew into is zero, so overwriting past the end leaves zeros in the gap.
    mystring g("ab");
    g.Overwrite(5, "Z", 1);
    ASSERT_EQ(g.GetLength(), 6u);
    // Bytes 2 to 4 are the gap between the old end and position 5. Comparing seven bytes takes in
    // the terminator too.
    EXPECT_EQ(std::memcmp(static_cast<const mystring&>(g).c_str(), "ab\0\0\0Z", 7), 0);
}

TEST(MyString, AssigningIntoABigEnoughBlockKeepsItAndZeroesTheTail) {
    mystring s("QXTimes New Roman");
    const char* block = static_cast<const mystring&>(s).c_str();
    const uint32_t capacity = s.GetCapacity();
    const uint32_t hashBefore = s.Hash();
    s = "Arial";
    EXPECT_EQ(static_cast<const mystring&>(s).c_str(), block);
    EXPECT_EQ(s.GetCapacity(), capacity);
    EXPECT_EQ(Bytes(s), "Arial");
    EXPECT_NE(s.Hash(), hashBefore);
    EXPECT_EQ(s.Hash(), mystring("Arial").Hash());
    // The upper bound is inclusive because the terminator can sit at index capacity, so the block
    // is one byte longer than its capacity.
    for (uint32_t i = 5; i <= capacity; ++i) {
        EXPECT_EQ(block[i], '\0') << i;
    }
    // Longer than the block: a new block; from itself: unchanged.
    const std::string longer(40, 'z');
    s.Assign(longer.data(), longer.size());
    EXPECT_EQ(Bytes(s), longer);
    s = static_cast<const mystring&>(s);
    EXPECT_EQ(Bytes(s), longer);
}

// The sum starts at the last byte: 98 * 31 + 97 = 3135. 0xE9 counts as -23, and the negative sum
// wraps to unsigned.
TEST(MyString, HashTakesBytesSignedFromTheLast) {
    EXPECT_EQ(mystring("ab").Hash(), 3135u);
    mystring e;
    e.AppendChar(static_cast<char>(0xE9));
    EXPECT_EQ(e.Hash(), static_cast<uint32_t>(-23));
    mystring e2("a");
    e2.AppendChar(static_cast<char>(0xE9));
    EXPECT_EQ(e2.Hash(), static_cast<uint32_t>(-23 * 31 + 97));
}

TEST(MyString, EveryChangeRecomputesTheHash) {
    struct Case {
        const char* name;
        void (*change)(mystring&);
    };
    const Case cases[] = {
        {"SetAt", [](mystring& s) { s.SetAt(0, 'X'); }},
        {"Insert", [](mystring& s) { s.Insert(1, "q"); }},
        {"Append", [](mystring& s) { s.AppendChar('q'); }},
        {"MakeLower", [](mystring& s) { s.MakeLower(); }},
        {"Overwrite", [](mystring& s) { s.Overwrite(1, "q", 1); }},
        {"AppendInt", [](mystring& s) { s.AppendInt(-7); }},
        {"Assign", [](mystring& s) { s.SetString("other"); }},
    };
    for (const auto& c : cases) {
        mystring s("AbCd");
        // Asking for the hash before the change matters: a stored value that was not refreshed
        // would show up as an unchanged hash afterwards.
        const uint32_t before = s.Hash();
        c.change(s);
        EXPECT_NE(s.Hash(), before) << c.name;
        EXPECT_EQ(s.Hash(), mystring(static_cast<const mystring&>(s).c_str()).Hash()) << c.name;
    }
}

// Bytes are compared unsigned, so 0x80 sorts after 'z'. When one string is a prefix of the other,
// the shorter comes first.
TEST(MyString, CompareIsUnsignedBytewiseThenLength) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"ab", "abc", -1}, {"b", "abc", 1}, {"abc", "abc", 0}, {"", "", 0}, {"", "a", -1},
        {"\x80", "z", 1},  {"a\xff", "a\x01", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mystring::Compare(mystring(c.a), mystring(c.b)), c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(mystring("ab") < mystring("abc"));
    EXPECT_TRUE(mystring("b") > mystring("abc"));
    EXPECT_TRUE(mystring("ab") == "ab");
    EXPECT_TRUE(mystring("ab") != "abc");
    // A null pointer compares equal to an empty string.
    EXPECT_TRUE(mystring() == static_cast<const char*>(nullptr));
}

// 0x83 is taken as the first byte of a two-byte character, so the 'B' after it stays upper case
// while 'D' is lowered. '@' and '[' are the ASCII neighbours of 'A' and 'Z' and catch a range that
// is off by one.
TEST(MyString, MakeLowerIsAsciiAndSkipsTheTrailByte) {
    const char in[] = {'A', static_cast<char>(0x83), 'B', 'D'};
    mystring s;
    s.Append(in, 4);
    s.MakeLower();
    const char out[] = {'a', static_cast<char>(0x83), 'B', 'd'};
    EXPECT_EQ(Bytes(s), std::string(out, 4));
    mystring t("HeLLo[Z]@");
    t.MakeLower();
    EXPECT_EQ(Bytes(t), "hello[z]@");
}

// The second argument of Mid is an end index, not a length: Mid(1, 3) gives the two bytes "12",
// and an end past the string is cut to its length.
TEST(MyString, MidAndCopyToClampTheirRanges) {
    mystring s("01234");
    mystring out("old");
    s.Mid(2, 10, out);
    EXPECT_EQ(Bytes(out), "234");
    s.Mid(3, 3, out);
    EXPECT_EQ(out.GetLength(), 0u);
    s.Mid(1, 3, s);  // into itself
    EXPECT_EQ(Bytes(s), "12");

    char buf[3] = {'x', 'x', 'x'};
    // The size passed to CopyTo includes the terminator, so 3 leaves room for two characters. Size
    // 0 writes nothing at all.
    mystring("abcde").CopyTo(buf, 3);
    EXPECT_STREQ(buf, "ab");
    char one[1] = {'x'};
    mystring("abc").CopyTo(one, 1);
    EXPECT_EQ(one[0], '\0');
    char keep[2] = {'k', 'k'};
    mystring("abc").CopyTo(keep, 0);
    mystring("abc").CopyTo(nullptr, 5);
    EXPECT_EQ(keep[0], 'k');
}

// SetAt needs an existing position, so index 3 of "abc" fails. Insert also accepts the end itself,
// index 3, but not 4.
TEST(MyString, EditingOperationsReportRangeErrors) {
    mystring s("abc");
    EXPECT_FALSE(s.SetAt(3, 'x'));
    EXPECT_TRUE(s.SetAt(2, 'x'));
    EXPECT_FALSE(s.Insert(4, "z"));
    EXPECT_FALSE(s.Insert(0, nullptr));
    EXPECT_TRUE(s.Insert(3, "!"));
    EXPECT_TRUE(s.Insert(0, "<"));
    EXPECT_EQ(Bytes(s), "<abx!");
    EXPECT_FALSE(s.Overwrite(0, nullptr, 3));
    EXPECT_FALSE(s.Overwrite(0, "q", 0));
    // Replaces the '!' at index 4 and extends the string by one byte.
    EXPECT_TRUE(s.Overwrite(4, "YZ", 2));
    EXPECT_EQ(Bytes(s), "<abxYZ");
    EXPECT_FALSE(mystring().SetAt(0, 'a'));
}

TEST(MyString, SourcesInsideTheStringSurviveGrowth) {
    mystring s("abcdefghijklmnopqrstuvwxyz012345");  // fills its block, so the next append moves it
    s.Append(s);
    EXPECT_EQ(Bytes(s), "abcdefghijklmnopqrstuvwxyz012345abcdefghijklmnopqrstuvwxyz012345");
    mystring t("0123456789");
    // Source and target overlap in the same block, so the bytes must be moved in a way that allows
    // for it.
    t.Assign(static_cast<const mystring&>(t).c_str() + 2, 3);
    EXPECT_EQ(Bytes(t), "234");
    mystring u("abcdefghijklmnopqrstuvwxyz01234");
    // The source is the tail "34" of the string itself. The result has 31 + 2 = 33 bytes, one more
    // than a 32-byte block holds.
    u.Insert(1, static_cast<const mystring&>(u).c_str() + 29);
    EXPECT_EQ(Bytes(u), "a34bcdefghijklmnopqrstuvwxyz01234");
    mystring v("abc");
    const mystring& same = v;  // self-assignment through a second name
    v = same;
    EXPECT_EQ(Bytes(v), "abc");
}

// "aaaaab" with "aab" and "abababc" with "ababc" need a search that, after a partial match,
// resumes inside the part already matched.
TEST(MyString, FindUsesTheFirstOccurrence) {
    struct Case {
        const char* text;
        const char* pattern;
        int32_t pos;
    };
    const Case cases[] = {
        {"abababc", "ababc", 2}, {"aaaaab", "aab", 3}, {"hello", "hello", 0}, {"hello", "lo", 3},
        {"hello", "xyz", -1},    {"", "a", -1},        {"ab", "abc", -1},     {"abcabd", "abd", 3},
    };
    for (const auto& c : cases) {
        // Starts at 99 so that the -1 expected on failure proves the output was written.
        int32_t pos = 99;
        const bool found = mystring(c.text).Find(c.pattern, std::strlen(c.pattern), &pos);
        EXPECT_EQ(found, c.pos >= 0) << c.text << " / " << c.pattern;
        EXPECT_EQ(pos, c.pos) << c.text << " / " << c.pattern;
    }
    int32_t pos = 0;
    EXPECT_FALSE(mystring("abc").Find("", 0, &pos));
    EXPECT_EQ(pos, -1);
}

TEST(MyString, NumbersDetachAndKinds) {
    mystring s("n=");
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign
    // applies.
    s.AppendInt(-2147483647 - 1);
    s += ',';
    s.AppendUInt(4294967295u);
    s += ";";
    EXPECT_EQ(Bytes(s), "n=-2147483648,4294967295;");

    uint32_t length = 0;
    // Detach hands the block to the caller, who must return it through the allocator's Free. The
    // string is left without a block. The length is 2 + 11 + 1 + 10 + 1 = 25.
    char* block = s.Detach(&length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 25u);
    EXPECT_STREQ(block, "n=-2147483648,4294967295;");
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetCapacity(), 0u);
    GetVM().Free(block);

    mystring k("x");
    EXPECT_TRUE(k.IsKindOf("mystring"));
    EXPECT_TRUE(k.IsKindOf("myhash"));
    EXPECT_TRUE(k.IsKindOf("myobj"));
    EXPECT_FALSE(k.IsKindOf("ceq"));
    EXPECT_FALSE(k.IsKindOf(nullptr));
}

// A hashed object that is not a string, with the hash of "ab".
class FakeHashed : public myhash {
public:
    uint32_t Hash() const override { return 3135; }
};

// The fake object has the same hash as "ab", so equal hashes alone must not count as equality.
TEST(MyString, IsEqualNeedsAString) {
    mystring ab("ab");
    FakeHashed fake;
    EXPECT_FALSE(ab.IsEqual(&fake));
    EXPECT_FALSE(ab.IsEqual(nullptr));
    mystring other("ab");
    EXPECT_TRUE(ab.IsEqual(&other));
    mystring abc("abc");
    EXPECT_FALSE(ab.IsEqual(&abc));
}

TEST(MyString, CStrCutsAtAnEmbeddedNul) {
    mystring s;
    s.Append("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 5u);
    EXPECT_EQ(static_cast<const mystring&>(s).GetLength(), 5u);
    EXPECT_STREQ(s.c_str(), "ab");
    // The call to c_str() just before has cut the length from 5 to 2, so the bytes after the NUL
    // no longer count.
    EXPECT_EQ(s.GetLength(), 2u);
}

TEST(MyVm, AllocatorEdgeValues) {
    myvm_pc& vm = GetVM();
    EXPECT_EQ(vm.Alloc(0), nullptr);
    // Unlike the standard realloc, a null pointer here does not act as a fresh allocation.
    EXPECT_EQ(vm.Realloc(nullptr, 10), nullptr);
    vm.Free(nullptr);
    // None of these addresses came from Alloc, so Free has to return without touching them.
    vm.Free(reinterpret_cast<void*>(uintptr_t{1}));
    vm.Free(reinterpret_cast<void*>(uintptr_t{0xFFFFFFFF}));
    vm.Free(reinterpret_cast<void*>(uintptr_t{0xEDEDEDED}));

    void* p = vm.Alloc(16);
    ASSERT_NE(p, nullptr);
    std::memset(p, 7, 16);
    // Size 0 on a live block is refused and the block stays valid.
    EXPECT_THROW(vm.Realloc(p, 0), uint32_t);
    EXPECT_EQ(static_cast<unsigned char*>(p)[15], 7);
    p = vm.Realloc(p, 64);
    EXPECT_EQ(static_cast<unsigned char*>(p)[15], 7);
    vm.Free(p);

    // Half the range plus one, times two, wraps to 0, so an unchecked product would ask for no
    // memory at all.
    EXPECT_THROW(MulSize(SIZE_MAX / 2 + 1, 2), uint32_t);
    EXPECT_THROW(AddSize(SIZE_MAX, 1), uint32_t);
    EXPECT_EQ(MulSize(3, 4), 12u);
    try {
        MulSize(SIZE_MAX, 3);
    } catch (uint32_t code) {
        EXPECT_EQ(code, 1u);
    }
}

}  // namespace

namespace {

TEST(MyString, LengthsBeyondThirtyTwoBitsThrowOutOfMemory) {
    mystring s("abc");
    // UINT32_MAX - 2 itself fits 32 bits, but rounding it up to a multiple of 32 gives 2^32, which
    // does not. Values near SIZE_MAX could wrap to a small number in the same rounding.
    for (size_t n : {size_t{UINT32_MAX}, SIZE_MAX, SIZE_MAX - 2, size_t{UINT32_MAX} - 2}) {
        try {
            s.Reserve(n);
            ADD_FAILURE() << "Reserve(" << n << ") returned";
        } catch (uint32_t code) {
            EXPECT_EQ(code, 1u);
        }
    }
    // Position 2^32 - 1 plus one byte needs a length of 2^32, one more than the length can hold.
    EXPECT_THROW(s.Overwrite(UINT32_MAX, "x", 1), uint32_t);
    // The string keeps its bytes.
    EXPECT_EQ(std::string(s.c_str()), "abc");
    EXPECT_EQ(s.GetCapacity(), 32u);
}

}  // namespace
}  // namespace QX_TEST_FILE
