// Lexical rules of QXF text: number items, lists with escapes, group texts, control words and skipping.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"
#include "model/qxf_lexer.h"
#include "model/qxf_tokens.h"
#include "platform/messages.h"

namespace QX_TEST_FILE {
namespace {

// A lexer over a text held by the fixture.
class Lex {
public:
    // Member initialisers run in declaration order, so text_ must stay declared before stream_,
    // whose initialiser reads text_.data() and text_.size(). By then the parameter has been moved
    // from, so the bytes have to come from the member.
    explicit Lex(std::string text) : text_(std::move(text)), stream_(text_.data(), static_cast<uint32_t>(text_.size())) {
        lexer_.SetStream(&stream_);
    }
    qxf_lexer& operator*() { return lexer_; }
    qxf_lexer* operator->() { return &lexer_; }
    uint32_t Position() const { return stream_.GetPosition(); }

private:
    std::string text_;
    mybufferinputstream stream_;
    qxf_lexer lexer_;
};

// A stream that hands out one byte at a time and no block, as a file does: the lexer reads it byte by byte.
class ByteStream : public myinputstream {
public:
    // The tests keep the string passed here in a named local that outlives the stream, so the
    // pointer given to inner_ stays valid throughout.
    explicit ByteStream(const std::string& text) : inner_(text.data(), static_cast<uint32_t>(text.size())) {}
    void Reset() override { inner_.Reset(); }
    void Rewind() override { inner_.Rewind(); }
    uint32_t Remaining() override { return inner_.Remaining(); }
    int8_t GetByte() override { return inner_.GetByte(); }
    int8_t PeekByte() override { return inner_.PeekByte(); }
    uint32_t Read(void* destination, uint32_t n) override { return inner_.Read(destination, n); }
    uint32_t Skip(uint32_t n) override { return inner_.Skip(n); }

private:
    mybufferinputstream inner_;
};

// Runs f and turns a thrown uint32_t into a value that can be compared with a kQxErr constant. A
// result of 0 stands for "nothing was thrown". An exception of another type is not caught here and
// reaches the test framework.
uint32_t ThrownCode(const std::function<void()>& f) {
    try {
        f();
    } catch (uint32_t code) {
        return code;
    }
    return 0;
}

TEST(QxfNumbers, IntegerItemsConvertLikeTheCLibrary) {
    const struct {
        const char* item;
        int32_t value;
    } cases[] = {
        {"12", 12},  {"3.7", 3},   {"2-", 2},    {"1 2", 12}, {" -5 ", -5}, {"-0", 0},
        {".5", 0},   {"-.5", 0},   {"5-3", 5},   {"007", 7},  {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
    };
    // Blanks inside an item are dropped, so "1 2" reads as 12. A fraction is cut off, not rounded
    // (3.7 gives 3), and a minus after the digits ends the number, so "5-3" gives 5.
    for (const auto& c : cases) {
        EXPECT_EQ(qxf::ItemToInt(c.item), c.value) << c.item;
    }
}

TEST(QxfNumbers, MalformedAndOutOfRangeItems) {
    const struct {
        const char* item;
        uint32_t code;
    } cases[] = {
        {"1.2.3", kQxErrBadNumber}, {"1a", kQxErrBadNumber},       {"--1", kQxErrBadNumber},
        {"", kQxErrBadNumber},      {"   ", kQxErrBadNumber},      {"-", kQxErrBadNumber},
        {".", kQxErrBadNumber},     {"+1", kQxErrBadNumber},       {"1e5", kQxErrBadNumber},
        {"2147483648", kQxErrFormat}, {"-2147483649", kQxErrFormat}, {"99999999999999999999999", kQxErrFormat},
    };
    // Two codes separate two failures: kQxErrBadNumber for an item with a wrong shape or no digit,
    // kQxErrFormat for a well-formed number outside int32_t. 2147483648 is one above the largest
    // value and -2147483649 one below the smallest.
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownCode([&] { qxf::ItemToInt(c.item); }), c.code) << c.item;
    }
    // The same digits that overflow ItemToInt fit the 64-bit variant, which has to hold the
    // largest uint32_t value.
    EXPECT_EQ(qxf::ItemToInt64("4294967295"), 4294967295);
    EXPECT_EQ(qxf::ItemToInt64("-1"), -1);
}

TEST(QxfNumbers, RealItemsConvertLikeTheCLibraryInAnyLocale) {
    // A decimal-comma locale, when the system has one, must not change how items are read.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string that the first one returned, so the name is
    // copied before the locale changes.
    const std::string saved = old != nullptr ? old : "C";
    // When the system lacks this locale the call returns null and changes nothing; the checks
    // below then run in the locale already set.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        const char* item;
        float value;
    } cases[] = {
        {"5.8", 5.8f}, {"0.35", 0.35f}, {"-1.5", -1.5f}, {"2-", 2.0f}, {".5", 0.5f}, {"5.", 5.0f},
        {"1-.5", 1.0f}, {"1 0. 5", 10.5f}, {"145", 145.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(qxf::ItemToFloat(c.item), c.value) << c.item;
    }
    // Writing must ignore the locale too: a decimal comma in the output would read back as a list
    // separator.
    mystring out;
    qxf::AppendFormat(out, "%g,%.4g,%f", 5.8, 0.085, 0.5);
    EXPECT_STREQ(out.c_str(), "5.8,0.085,0.500000");
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(QxfNumbers, BlankItems) {
    EXPECT_TRUE(qxf::IsBlankItem(""));
    EXPECT_TRUE(qxf::IsBlankItem(" \t\r\n"));
    // The explicit length keeps the leading zero byte in the view; built from a plain literal it
    // would be empty and repeat the first check.
    EXPECT_TRUE(qxf::IsBlankItem(std::string_view("\0 ", 2)));
    EXPECT_FALSE(qxf::IsBlankItem(" 0 "));
}

TEST(QxfLists, ItemsSplitAtUnescapedCommasWithEscapesResolved) {
    const struct {
        const char* text;
        std::vector<std::string> items;
        uint32_t rest;  // bytes left after the closing bracket
    } cases[] = {
        {"()", {""}, 0},
        {" (1,2, 3)x", {"1", "2", " 3"}, 1},
        {"(a\\,b)", {"a,b"}, 0},
        {"(a\\xb)", {"a\\xb"}, 0},
        {"(a(b,c]d)", {"a(b", "c]d"}, 0},
        {"(\\)\\(\\\\\\{\\}\\[\\])", {")(\\{}[]"}, 0},
        {"[,-3,,]", {"", "-3", "", ""}, 0},
    };
    // An empty list still yields one empty item, and n separating commas yield n + 1 items:
    // "[,-3,,]" has three commas and four items. Blanks before the opening bracket are skipped,
    // but those inside an item stay, as in " 3". A backslash before an ordinary character is kept,
    // and foreign brackets such as "(" or "]" are plain text.
    for (const auto& c : cases) {
        Lex lex(c.text);
        std::vector<std::string> items;
        const char open = c.text[0] == '[' ? '[' : '(';
        const char close = open == '[' ? ']' : ')';
        EXPECT_EQ(lex->ReadList(open, close, items), c.items.size()) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
        EXPECT_EQ(lex->GetStream()->Remaining(), c.rest) << c.text;
        // A stream read byte by byte gives the same items and leaves the same rest.
        const std::string text(c.text);
        ByteStream bytes(text);
        qxf_lexer byteLexer;
        byteLexer.SetStream(&bytes);
        std::vector<std::string_view> views;
        EXPECT_EQ(byteLexer.ReadList(open, close, views), c.items.size()) << c.text;
        // The views do not own their bytes, so they are copied into strings and compared while the
        // lexer and its stream still exist.
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.items) << c.text;
        EXPECT_EQ(bytes.Remaining(), c.rest) << c.text;
    }
    // A list cut off anywhere, even right after an escaping backslash, runs past the end on either stream.
    for (const char* cut : {"(1,2", "(a\\", "(a\\,", "(", "(\\)"}) {
        Lex block(cut);
        EXPECT_EQ(ThrownCode([&] {
                      std::vector<std::string_view> items;
                      block->ReadList('(', ')', items);
                  }),
                  kQxErrReadPastEnd)
            << cut;
        const std::string text(cut);
        ByteStream bytes(text);
        qxf_lexer byteLexer;
        byteLexer.SetStream(&bytes);
        EXPECT_EQ(ThrownCode([&] {
                      std::vector<std::string_view> items;
                      byteLexer.ReadList('(', ')', items);
                  }),
                  kQxErrReadPastEnd)
            << cut;
    }
    // A first non-blank byte other than the opening bracket is a format error, distinct from a
    // list that opens and does not close.
    Lex missing("x(1)");
    EXPECT_EQ(ThrownCode([&] {
                  std::vector<std::string> items;
                  missing->ReadList('(', ')', items);
              }),
              kQxErrFormat);
    Lex open("(1,2");
    EXPECT_EQ(ThrownCode([&] {
                  myclassarray<mystring> items;
                  open->ReadList('(', ')', items);
              }),
              kQxErrReadPastEnd);
}

TEST(QxfLists, MyStringListOwnsItsItems) {
    Lex lex("(Times New Roman, 1)");
    myclassarray<mystring> items;
    // A fatal check, because the lines below index items 0 and 1.
    ASSERT_EQ(lex->ReadList('(', ')', items), 2u);
    EXPECT_STREQ(items.Get(0)->c_str(), "Times New Roman");
    mystring number;
    // The list keeps the blank in " 1"; ReadNumber is the step that drops it.
    qxf_lexer::ReadNumber(*items.Get(1), number);
    EXPECT_STREQ(number.c_str(), "1");
    EXPECT_FALSE(qxf_lexer::IsBlank(*items.Get(1)));
}

TEST(QxfGroups, GroupTextKeepsBracesAndResolvesEscapes) {
    const struct {
        std::string text;
        std::string group;
        uint32_t rest;
    } cases[] = {
        {"(Quintalex Solo Win v8.42)", "Quintalex Solo Win v8.42", 0},
        {" (a{b)c}d)e", "a{b)c}d", 1},
        {"(a\\)b\\,c)", "a)b,c", 0},
        {"(a\\qb)", "a\\qb", 0},
        // A lead byte makes the next backslash a character of its own; with ')' after it, it escapes nothing.
        {"(\x82\\)x", "\x82\\", 1},
        // ... but before another special it still escapes.
        {"(\x82\\(y)", "\x82\\(y", 0},
        // A lead byte before a brace: the brace counts unless ')' follows it.
        {"(\x82{)", "\x82{", 0},
        {"(\x82{a)b})", "\x82{a)b}", 0},
    };
    // Unlike a list, a group counts braces. In " (a{b)c}d)e" the first ")" lies inside the braces
    // and is text; the second closes the group and leaves "e", hence a rest of 1.
    for (const auto& c : cases) {
        Lex lex(c.text);
        mystring group;
        lex->ReadGroup('(', ')', group);
        EXPECT_EQ(std::string(group.c_str(), group.GetLength()), c.group) << c.text;
        EXPECT_EQ(lex->GetStream()->Remaining(), c.rest) << c.text;
    }
}

TEST(QxfGroups, GroupWithoutOpeningBracketShowsAMessageAndConsumesNothing) {
    ScriptedMessageSink sink;
    ScopedMessageSink scope(sink);
    Lex lex("  x(abc)");
    // The old content shows that a failed read clears the output instead of leaving the previous
    // value.
    mystring group("old");
    lex->ReadGroup('(', ')', group);
    EXPECT_TRUE(group.IsEmpty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Invalid File Format!");
    // The byte that was not an opening bracket is left unread, so the caller can still look at it.
    EXPECT_EQ(lex->PeekByte(), 'x');
}

TEST(QxfWords, ControlWordsAndBlanks) {
    Lex lex(" \t\r\n\\CREATOR(x)\\st2\\ ");
    std::string word;
    lex->ReadControlWord(word);
    EXPECT_EQ(word, "\\CREATOR");
    // ReadControlWord stops at the bracket, so the group has to be skipped before the next word
    // can be read.
    lex->SkipGroup('(', ')');
    lex->ReadControlWord(word);
    EXPECT_EQ(word, "\\st");
    // A word consists of the backslash and the letters after it; the digit ends "\st" and stays in
    // the stream.
    EXPECT_EQ(lex->GetByte(), '2');
    lex->ReadControlWord(word);
    EXPECT_EQ(word, "\\");
    // Blanks up to the end give an empty word; the end with no blank before it is the end error.
    EXPECT_EQ(lex->SkipBlanks(), 1u);
    Lex blanksAtEnd("  ");
    blanksAtEnd->ReadControlWord(word);
    EXPECT_TRUE(word.empty());
    Lex atEnd("");
    EXPECT_EQ(ThrownCode([&] { atEnd->ReadControlWord(word); }), kQxErrReadPastEnd);
    Lex bare("  x");
    EXPECT_EQ(ThrownCode([&] { bare->ReadControlWord(word); }), kQxErrFormat);
    // No SetStream call was made, which has its own error code, apart from reaching the end of a
    // stream.
    qxf_lexer none;
    EXPECT_EQ(ThrownCode([&] { none.SkipBlanks(); }), kQxErrStreamNotOpen);
}

TEST(QxfWords, SkipElementSkipsBlockListAndBodyInOrder) {
    const struct {
        const char* text;
        char next;
    } cases[] = {
        {"[1,2](a)\r\n{x{y}\\}z}!", '!'},
        {"(a\\)b)!", '!'},
        {" {\\B{}\\B[,,]{}}!", '!'},
        {"!", '!'},
        {"{a}(b)!", '('},  // a body ends the element; a list after it is not part of it
    };
    // The parts come in the order [..], (..), {..}, and each may be absent, so "!" alone consumes
    // nothing. In the first text the blanks between list and body are passed over, the inner {y}
    // is counted, and the escaped brace does not close the body.
    for (const auto& c : cases) {
        Lex lex(c.text);
        lex->SkipElement();
        EXPECT_EQ(lex->PeekByte(), static_cast<unsigned char>(c.next)) << c.text;
    }
}

TEST(QxfWords, NestingIsBounded) {
    qxf_lexer lexer;
    for (uint32_t i = 0; i < qxf::kMaxNesting; ++i) {
        lexer.EnterBody();
    }
    // The refused call must not count: the depth stays at kMaxNesting, so the single LeaveBody
    // below brings it to kMaxNesting - 1.
    EXPECT_EQ(ThrownCode([&] { lexer.EnterBody(); }), kQxErrFormat);
    {
        // A scope without a lexer must be harmless both when it is built and when it is destroyed.
        qxf_lexer::BodyScope scope(nullptr);
    }
    lexer.LeaveBody();
    EXPECT_EQ(lexer.GetDepth(), qxf::kMaxNesting - 1);
}

TEST(QxfWriting, EscapesOnlyTheEightSpecials) {
    mystring out;
    qxf::AppendEscaped(out, "Times New Roman");
    EXPECT_STREQ(out.c_str(), "Times New Roman");
    // AppendEscaped adds to what is already there, so the first result is cleared before the
    // second check.
    out.Empty();
    qxf::AppendEscaped(out, "Red, (dark)[x]{y}\\z");
    EXPECT_STREQ(out.c_str(), "Red\\, \\(dark\\)\\[x\\]\\{y\\}\\\\z");
    // What is written reads back as one item with the same bytes.
    Lex lex("(" + std::string(out.c_str()) + ")");
    // The escaped comma must not split the text and the escaped brackets must not close it, so
    // exactly one item is expected.
    std::vector<std::string> items;
    ASSERT_EQ(lex->ReadList('(', ')', items), 1u);
    EXPECT_EQ(items[0], "Red, (dark)[x]{y}\\z");
}

// Appends 100000 blocks of 8 bytes and counts capacity changes. Doubling from 8 bytes would need
// about 17 growths to reach 800000 and a factor of 1.5 about 29, both under the limit of 40;
// growing by a small fixed step would need thousands.
TEST(QxfWriting, ReserveAheadGrowsGeometrically) {
    mystring out;
    uint32_t grows = 0;
    uint32_t capacity = out.GetCapacity();
    for (int i = 0; i < 100000; ++i) {
        qxf::ReserveAhead(out, 8);
        out.Append("12345678", 8);
        if (out.GetCapacity() != capacity) {
            ++grows;
            capacity = out.GetCapacity();
        }
    }
    EXPECT_EQ(out.GetLength(), 800000u);
    EXPECT_LT(grows, 40u);
}

}  // namespace
}  // namespace QX_TEST_FILE
