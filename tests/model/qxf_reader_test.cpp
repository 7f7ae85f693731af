// The QXF reader: header, settings items, attribute blocks, versions, the content frame and hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/celem_box.h"
#include "foundation/helpers.h"
#include "foundation/myvm.h"
#include "model/qxf_tokens.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "qxf_support.h"

namespace QX_TEST_FILE {
using namespace qxftest;

namespace {

// The import switches and the list of missing fonts are shared by the whole process, so the
// fixture sets them before each test and restores the switches afterwards. A test that turns on a
// profile key can rely on it being deleted again.
class QxfReader : public ::testing::Test {
protected:
    void SetUp() override {
        CheckOlderFormats = 1;
        CheckNewerFormats = 1;
        QuietImportFlag = 0;
        MissingFontList().Empty();
        // Made-up face names such as "Face2" would otherwise count as missing fonts.
        // MissingFontsAreCollected turns the check on for itself.
        AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    }
    void TearDown() override {
        CheckOlderFormats = 1;
        CheckNewerFormats = 1;
        QuietImportFlag = 0;
        AppProfile().DeleteKey("QXSetting", "AlertDiffFormat");
        AppProfile().DeleteKey("QXSetting", "CheckMissingFont");
    }

    // Reads settings lines on top of the filled record; false when the text is refused.
    bool Read(const std::string& settingsLines, ceqn_import_mgr& reader, const std::string& version = "5, 7, 0") {
        // The content is one empty box, so a refusal comes from the settings or the header. The
        // settings stay in the reader after the tree is freed, which is where the tests look at
        // them.
        ceq* root = ImportText(Text(settingsLines, "\\B{}", version), reader);
        const bool ok = root != nullptr;
        DeleteList(root);
        return ok;
    }

    // The sink is declared before the scope that refers to it: members are built in this order and
    // destroyed in reverse, so the scope ends while its sink still exists.
    ScriptedMessageSink sink_;
    ScopedMessageSink scope_{sink_};
};

// Each block starts a new reader from the same filled record. An entry that still equals the
// record was therefore left alone by the text.
TEST_F(QxfReader, SettingsItemsTable) {
    const qxf_settings base = FilledSettings();
    {
        ceqn_import_mgr r(base);
        ASSERT_TRUE(Read("\\st(2,Times New Roman, 1)\r", r));
        EXPECT_EQ(Str(r.settings.styles[2].face), "Times New Roman");
        EXPECT_EQ(r.settings.styles[2].bits, 1u);
    }
    {
        ceqn_import_mgr r(base);
        ASSERT_TRUE(Read("\\STYLE(2,Times New Roman, 1)\r", r));
        EXPECT_EQ(Str(r.settings.styles[2].face), "Times New Roman");
    }
    {
        // The word is case-sensitive: the lower-case long form is skipped with its groups.
        ceqn_import_mgr r(base);
        ASSERT_TRUE(Read("\\Style(2,Times New Roman, 1)\r", r));
        EXPECT_EQ(Str(r.settings.styles[2].face), "Face2");
    }
    {
        ceqn_import_mgr r(base);
        // The indexes lie just outside their tables. Such lines are dropped while the text as a
        // whole is still accepted, and row 12 must not spill into row 11.
        ASSERT_TRUE(Read("\\sz(11,2,10)\\sz(-1,2,10)\\sp(145,0,1)\\qf(16,X)\\GAP(12,1,1,1,1,1,1,1,1,1,1,1)", r));
        for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
            EXPECT_FLOAT_EQ(r.settings.sizes[i].value, base.sizes[i].value);
        }
        EXPECT_EQ(r.settings.gaps[11][0], base.gaps[11][0]);
    }
    {
        ceqn_import_mgr r(base);
        // A \GAP line needs twelve items, an index and eleven values. Unlike an index outside its
        // table, a short list or a malformed number makes the reader refuse the whole text.
        EXPECT_FALSE(Read("\\GAP(1,2,3,4)\r", r));
        ceqn_import_mgr r2(base);
        EXPECT_FALSE(Read("\\sz(1,2,1.2.3)\r", r2));
        ceqn_import_mgr r3(base);
        EXPECT_FALSE(Read("\\st(1,x)\r", r3));  // too few items
        ceqn_import_mgr r4(base);
        EXPECT_FALSE(Read("x\r", r4));  // a bare letter
    }
    {
        ceqn_import_mgr r(base);
        // 7 and 107 share a chain, as both are 7 mod 100, and must still be told apart by their
        // full number. The second face for 7 does not replace the first.
        ASSERT_TRUE(Read("\\FONT(7,First Face)\\FONT(107,Other)\\FONT(7,Second Face)\\FONT(-5,Negative)", r));
        mystring face;
        ASSERT_TRUE(r.GetFontName(7, face));
        EXPECT_EQ(Str(face), "First Face");
        ASSERT_TRUE(r.GetFontName(107, face));
        EXPECT_EQ(Str(face), "Other");
        EXPECT_FALSE(r.GetFontName(-5, face));
        EXPECT_FALSE(r.GetFontName(95, face));  // chain 95 (= -5 mod 100) stays empty
        EXPECT_FALSE(r.GetFontName(8, face));
    }
    {
        qxf_settings empty = base;
        // With the colours of the filled record removed, the list afterwards holds just what the
        // text contributed.
        empty.colors.clear();
        ceqn_import_mgr r(empty);
        // Four lines leave two colours. The \COLOR line ahead of the first \CLR line is taken and
        // the one after it is not, and the second line for id 128 does not replace Blue.
        ASSERT_TRUE(Read("\\COLOR(130,Early,0.5,1,65535,1.0)\r\\CLR(128,Blue,1,1,0,0,65535,0,1.0)\r"
                         "\\COLOR(129,Late,0,0,0,1.0)\r\\CLR(128,Again,2,1,1,1,1,1,1.0,7)\r",
                         r));
        ASSERT_EQ(r.settings.colors.size(), 2u);
        const qxf_color& early = r.settings.colors[0];
        EXPECT_EQ(early.id, 130u);
        EXPECT_EQ(early.model, 1);
        // The decimal point decides how a channel is read: 0.5 is scaled to 0.5 * 65535 = 32767.5
        // and rounded to 32768, while a plain 1 stays the channel value 1 and does not mean full
        // strength.
        EXPECT_EQ(early.channels[0], 32768);  // a fraction of 1
        EXPECT_EQ(early.channels[1], 1);      // an integer channel
        EXPECT_EQ(early.channels[2], 65535);
        EXPECT_EQ(Str(r.settings.colors[1].name), "Blue");
        // Blue's line stops after nine items, and the missing tenth becomes 1. The 7 on the
        // dropped line has no effect.
        EXPECT_EQ(r.settings.colors[1].extra, 1);
    }
    {
        ceqn_import_mgr r(base);
        ASSERT_TRUE(Read("\\BKCLR(1)\\SUM(9)\\INT(-3)", r));
        // A background of 1 ends up as 0, while 5 below is stored as it is. The attribute blocks
        // treat a background of 1 in a similar way and set nothing.
        EXPECT_EQ(r.settings.background, 0u);
        EXPECT_EQ(r.settings.sumStyle, 9);  // stored as read; the equation's accessors bound it
        EXPECT_EQ(r.settings.integralStyle, -3);
        ceqn_import_mgr r2(base);
        ASSERT_TRUE(Read("\\BKCLR(5)", r2));
        EXPECT_EQ(r2.settings.background, 5u);
    }
}

TEST_F(QxfReader, ArrowheadLinesTakeThePairsPresent) {
    ceqn_import_mgr r(FilledSettings());
    // Each line has a count, three measures and five pairs. The count used is the smaller of the
    // one stated and the pairs present: 9 stated with five pairs gives 5, and 1 stated with five
    // pairs gives 1.
    ASSERT_TRUE(Read("\\al(9,1,2,3,10,11,12,13,14,15,16,17,18,19)\\ar(1,1,2,3,4,5,6,7,8,9,10,11,12,13)", r));
    EXPECT_EQ(r.settings.arrowLeft.count, 5u);
    ASSERT_EQ(r.settings.arrowLeft.points.GetCount(), 5u);
    EXPECT_EQ(r.settings.arrowLeft.points.Get(4)->y, 19);
    EXPECT_EQ(r.settings.arrowLeft.width, 2u);
    EXPECT_EQ(r.settings.arrowRight.count, 1u);
    ASSERT_EQ(r.settings.arrowRight.points.GetCount(), 1u);
    ceqn_import_mgr r2(FilledSettings());
    // The shortest line accepted above has 14 items, so this one lacks the y of its fifth pair.
    EXPECT_FALSE(Read("\\al(5,1,2,3,4,5,6,7,8,9,10,11,12)", r2));  // 13 items
}

TEST_F(QxfReader, MacStyleSuffixesBecomeBits) {
    // Each text states 0 for the bits, so a result of 1 for bold, 2 for italic or 3 for both can
    // only come from the suffix. "Times Bold" shows that the suffix is not cut from every face.
    const struct {
        const char* face;
        const char* expect;
        uint32_t bits;
    } cases[] = {
        {"QXa Pascal Bold Italic", "QXa Pascal", 3},
        {"QXa Pascal Bold", "QXa Pascal", 1},
        {"QXa Pascal Italic", "QXa Pascal", 2},
        {"Times Bold", "Times Bold", 0},
    };
    for (const auto& c : cases) {
        ceqn_import_mgr r(FilledSettings());
        // The header is spelled out here because the creator matters: the reader sets macCreator
        // from it.
        const std::string text = "\\INFORMATION{\\CREATOR(Quintalex Mac v6)\\VERSION(5,7,0)}\\SETTING{\\st(3," +
                                 std::string(c.face) + ", 0)}\\CONTENT{\\B{}}";
        ceq* root = ImportText(text, r);
        ASSERT_NE(root, nullptr) << c.face;
        DeleteList(root);
        EXPECT_EQ(Str(r.settings.styles[3].face), c.expect);
        EXPECT_EQ(r.settings.styles[3].bits, c.bits);
        EXPECT_EQ(r.macCreator, 1);
    }
}

TEST_F(QxfReader, AttributeBlocks) {
    const struct {
        const char* block;
        // The attributes the element can take. The same "[,,4]" sets a size under mask 0x2 and
        // nothing under mask 0, whereas the nudges need no bit of their own.
        uint32_t mask;
        // What the record's mask must hold afterwards. The number at position 9 supplies its bits
        // shifted left by 18: 6 gives 0x80000 and 0x100000, 9 gives 0x40000 and 0x200000, but 12
        // gives none.
        uint32_t flags;
        int32_t nudgeX, nudgeY;
        // The style bits are half the number in the block, so 6 becomes 3. For 1 and 64 no bits
        // remain, yet the flag 0x40 is set all the same.
        uint32_t size, styleBits, background;
    } cases[] = {
        {"[3,-2]", 0x2, 0, 3, -2, 0, 0, 0},
        {"[,,4]", 0x2, 0x2, 0, 0, 4, 0, 0},
        {"[,,4]", 0x0, 0, 0, 0, 0, 0, 0},
        {"[,,11]", 0x2, 0, 0, 0, 0, 0, 0},  // no such size
        {"[,,-1]", 0x2, 0, 0, 0, 0, 0, 0},
        {"[,,,,,,,6]", 0x40, 0x40, 0, 0, 0, 3, 0},
        {"[,,,,,,,64]", 0x40, 0x40, 0, 0, 0, 0, 0},
        {"[,,,,,,,1]", 0x40, 0x40, 0, 0, 0, 0, 0},
        {"[,,,,,,,,,,1]", 0x400000, 0, 0, 0, 0, 0, 0},
        {"[,,,,,,,,,,9]", 0x400000, 0x400000, 0, 0, 0, 0, 9},
        {"[,,,,,,,,,6,]", 0x7C0802, 0x80000 | 0x100000, 0, 0, 0, 0, 0},
        {"[,,,,,,,,,3,]", 0x7C0802, 0xC0000, 0, 0, 0, 0, 0},
        {"[,,,,,,,,,12,]", 0x7C0802, 0, 0, 0, 0, 0, 0},
        {"[,,,,,,,,,9,]", 0x7C0802, 0x40000 | 0x200000, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ceqn_import_mgr r(FilledSettings());
        const std::string text = c.block;
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        // The reader is placed directly on the block, with no header or settings around it. The
        // text and the stream must live until ReadAttributes returns.
        r.SetStream(&stream);
        ceq_attrib a;
        // A leftover value that has to disappear: blocks without an x nudge expect 0, so
        // ReadAttributes must reset the record before filling it.
        a.nudgeX = 77;
        r.ReadAttributes(a, c.mask);
        EXPECT_EQ(a.mask, c.flags) << c.block;
        EXPECT_EQ(a.nudgeX, c.nudgeX) << c.block;
        EXPECT_EQ(a.nudgeY, c.nudgeY) << c.block;
        EXPECT_EQ(a.sizeIndex, c.size) << c.block;
        EXPECT_EQ(a.styleBits, c.styleBits) << c.block;
        EXPECT_EQ(a.background, c.background) << c.block;
    }
    // Malformed numbers and values beyond 32 bits are format errors.
    for (const char* bad : {"[1.2.3]", "[,,x]", "[2147483648]"}) {
        ceqn_import_mgr r(FilledSettings());
        const std::string text = bad;
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        r.SetStream(&stream);
        ceq_attrib a;
        // Stays 0 when nothing is thrown, which fails the comparison below and names the block
        // that was wrongly accepted.
        uint32_t code = 0;
        try {
            r.ReadAttributes(a, 0x7C0802);
        } catch (uint32_t c) {
            // Called directly, ReadAttributes reports a format error by throwing its code as a
            // uint32_t.
            code = c;
        }
        EXPECT_EQ(code, kQxErrFormat) << bad;
    }
}

TEST_F(QxfReader, IndicesOutsideTheTablesAreIgnoredAndHugeValuesRefused) {
    const qxf_settings base = FilledSettings();
    ceqn_import_mgr r(base);
    ASSERT_TRUE(Read("\\st(-1,Neg, 1)\\sz(-1,2,3)\\sp(-1,2,3)\\GAP(-1,1,1,1,1,1,1,1,1,1,1,1)\\qf(-1,X)", r));
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        EXPECT_EQ(Str(r.settings.styles[i].face), Str(base.styles[i].face));
    }
    // 2147483648 and -2147483649 lie one step beyond the signed 32-bit range on either side. In
    // the second line the valid \sz item does not save the text.
    for (const char* line : {"\\st(2147483648,X, 1)", "\\sz(0,2,1)\\SUM(-2147483649)", "\\CLR(4294967295,X,1,1,0,0,0,0,1.0)"}) {
        ceqn_import_mgr bad(base);
        EXPECT_FALSE(Read(line, bad)) << line;
    }
}

TEST_F(QxfReader, StyleOrderFollowsTheVersion) {
    // File index 10 is equation style 11 from format 389 on, and 30 is 10.
    const std::string lines = "\\st(10,Ten, 0)\\st(30,Thirty, 0)";
    // The three parts of the version are read as one number, so "3, 8, 8" is 388 and falls just
    // below the limit. "0, 0, 0" counts as no version and leaves the order alone.
    const struct {
        const char* version;
        const char* style10;
        const char* style11;
    } cases[] = {
        {"3, 8, 8", "Ten", "Face11"},
        {"3, 8, 9", "Thirty", "Ten"},
        {"5, 7, 0", "Thirty", "Ten"},
        {"0, 0, 0", "Ten", "Face11"},
    };
    for (const auto& c : cases) {
        ceqn_import_mgr r(FilledSettings());
        ASSERT_TRUE(Read(lines, r, c.version)) << c.version;
        EXPECT_EQ(Str(r.settings.styles[10].face), c.style10) << c.version;
        EXPECT_EQ(Str(r.settings.styles[11].face), c.style11) << c.version;
        // Styles the text does not list keep their own values.
        EXPECT_EQ(Str(r.settings.styles[21].face), "Face21") << c.version;
    }
    // Without a \VERSION line nothing is converted either.
    ceqn_import_mgr r(FilledSettings());
    ceq* root = ImportText("\\INFORMATION{}\\SETTING{\\st(10,Ten, 0)}\\CONTENT{\\B{}}", r);
    ASSERT_NE(root, nullptr);
    DeleteList(root);
    EXPECT_EQ(Str(r.settings.styles[10].face), "Ten");
}

TEST_F(QxfReader, OldSpacingEntryIsReset) {
    ceqn_import_mgr old(FilledSettings());
    // Version 509 has its entry 129 replaced by unit 1 and value 0, although the text gives 2 and
    // 5. Version 511 keeps what it gives, so the limit lies between the two.
    ASSERT_TRUE(Read("\\sp(129,2,5)", old, "5, 0, 9"));
    EXPECT_EQ(old.settings.spacing[129].unit, 1u);
    EXPECT_FLOAT_EQ(old.settings.spacing[129].value, 0.0f);
    ceqn_import_mgr current(FilledSettings());
    ASSERT_TRUE(Read("\\sp(129,2,5)", current, "5, 1, 1"));
    EXPECT_EQ(current.settings.spacing[129].unit, 2u);
    EXPECT_FLOAT_EQ(current.settings.spacing[129].value, 5.0f);
}

TEST_F(QxfReader, VersionQuestions) {
    // Turns the version question on. The first three blocks then show the cases that still ask
    // nothing: the current version, no version, and the quiet flag.
    AppProfile().WriteInt("QXSetting", "AlertDiffFormat", 1);
    {
        ceqn_import_mgr r(FilledSettings());
        ASSERT_TRUE(Read("", r, "5, 7, 0"));
        EXPECT_TRUE(sink_.messages.empty());
    }
    {
        ceqn_import_mgr r(FilledSettings());
        ASSERT_TRUE(Read("", r, "0, 0, 0"));
        EXPECT_TRUE(sink_.messages.empty());
    }
    QuietImportFlag = 1;
    {
        ceqn_import_mgr r(FilledSettings());
        ASSERT_TRUE(Read("", r, "5, 6, 9"));
        EXPECT_TRUE(sink_.messages.empty());
    }
    QuietImportFlag = 0;
    // One answer is queued for two imports. The No given to the first clears CheckOlderFormats, so
    // the second import must not ask again.
    sink_.QueueAnswer(kMessageNo);
    for (int i = 0; i < 2; ++i) {
        ceqn_import_mgr r(FilledSettings());
        ceq* root = ImportText("\\INFORMATION{\\CREATOR(Old Maker)\\VERSION(5, 6, 9)}\\SETTING{}\\CONTENT{\\B{}}", r);
        ASSERT_NE(root, nullptr);
        DeleteList(root);
    }
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_EQ(sink_.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sink_.messages[0].text,
              "This equation is created by an older version of Quintalex \n   Old Maker\n\nEquation may not look the "
              "same as the original.\n\nWould you like Quintalex to check older formats continuously?\n ");
    EXPECT_EQ(CheckOlderFormats, 0u);
    // The newer-format question has its own switch; Yes keeps it on.
    sink_.Clear();
    sink_.QueueAnswer(kMessageYes);
    {
        ceqn_import_mgr r(FilledSettings());
        ASSERT_TRUE(Read("", r, "6, 0, 0"));
    }
    ASSERT_EQ(sink_.messages.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // message begins with the sentence.
    EXPECT_EQ(sink_.messages[0].text.rfind("This equation is created by a newer version of Quintalex! \n", 0), 0u);
    EXPECT_EQ(CheckNewerFormats, 1u);
}

TEST_F(QxfReader, HugeCreatorIsShownAsBoundedText) {
    AppProfile().WriteInt("QXSetting", "AlertDiffFormat", 1);
    // The percent sequences would be acted upon if the creator were used as a format string.
    // Finding them unchanged in the message shows that it is inserted as plain text.
    std::string creator = "%s%n";
    creator.append(100000 - creator.size(), 'C');
    ceqn_import_mgr r(FilledSettings());
    ceq* root = ImportText("\\INFORMATION{\\CREATOR(" + creator + ")\\VERSION(5,0,0)}\\SETTING{}\\CONTENT{\\B{}}", r);
    ASSERT_NE(root, nullptr);
    DeleteList(root);
    // The reader keeps the creator at its full length; only the text shown in the message is
    // shortened.
    EXPECT_EQ(r.creator.GetLength(), 100000u);
    ASSERT_EQ(sink_.messages.size(), 1u);
    const std::string& text = sink_.messages[0].text;
    EXPECT_NE(text.find("%s%n"), std::string::npos);
    // Of the 256 bytes shown, 4 are the percent sequences, which leaves 252 letters C. A run of
    // 253 would mean that the cut came too late.
    EXPECT_EQ(text.find(std::string(257, 'C').substr(0, 253)), std::string::npos);  // cut to 256 bytes
    EXPECT_LE(text.size(), 1023u);
}

TEST_F(QxfReader, MissingFontsAreCollected) {
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 1);
    ceqn_import_mgr r(FilledSettings());
    ASSERT_TRUE(Read("\\FONT(0,No Such Face A)\\FONT(1,No Such Face B)", r));
    // Names are joined with a comma and a blank in the order of the \FONT lines.
    EXPECT_EQ(Str(MissingFontList()), "No Such Face A, No Such Face B");
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    // The list is shared between readers and still holds the two names from above, so it must be
    // emptied before the second read can show that nothing is added.
    MissingFontList().Empty();
    ceqn_import_mgr r2(FilledSettings());
    ASSERT_TRUE(Read("\\FONT(0,No Such Face A)", r2));
    EXPECT_TRUE(MissingFontList().IsEmpty());
}

TEST_F(QxfReader, ContentFrame) {
    // Leading junk, LF endings, blanks and any byte in place of the braces around the root.
    ceqn_import_mgr r(FilledSettings());
    // The size 5 passed at the end is meant for elements without a size of their own, while the
    // root's block asks for 3. The bytes after the closing position, including the lone backslash,
    // must not cause a refusal.
    ceq* root = ImportText("junk\n\\INFORMATION {\n\\TITLE(a\\)b)\n\\Odd[1](2){3}\n}\n\\SETTING\n{\n}\n"
                           "\\CONTENT x \\B[,,3,,,,,,,,]{ \\B{} ? \\Unknown[x](y){\\B{}} \\VP{\\B{}}\\B{} } y trailing\\",
                           r, 5);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, ceq::kBox);
    EXPECT_EQ(root->size, 3u);
    EXPECT_EQ(root->flags & 0x2u, 0x2u);
    ASSERT_NE(root->firstChild, nullptr);
    // The inner box has no block and takes the 5 passed to the import, not the 3 of the box around
    // it.
    EXPECT_EQ(root->firstChild->size, 5u);
    ASSERT_NE(root->firstChild->next, nullptr);
    EXPECT_EQ(root->firstChild->next->parent, root);
    EXPECT_EQ(root->firstChild->next->previous, root->firstChild);
    // The phantom keeps its hidden box; the unknown word is skipped with its groups.
    EXPECT_EQ(root->firstChild->next->kind, ceq::kVPhantom);
    ASSERT_NE(root->firstChild->next->next, nullptr);
    EXPECT_EQ(root->firstChild->next->next->kind, ceq::kBox);
    EXPECT_EQ(root->firstChild->next->next->next, nullptr);
    DeleteList(root);
    ceqn_import_mgr r2(FilledSettings());
    // \CONTEXT is as long as \CONTENT, so just the word changes. With no content word to be found,
    // the reader returns null.
    EXPECT_EQ(ImportText(Text("", "\\B{}").replace(Text("", "\\B{}").find("\\CONTENT"), 8, "\\CONTEXT"), r2), nullptr);
    // The reader must let go of its stream after a refusal too, or it would keep a pointer to one
    // that may no longer exist.
    EXPECT_EQ(r2.GetStream(), nullptr);
    ceqn_import_mgr r3(FilledSettings());
    EXPECT_EQ(r3.Import(nullptr, 0), nullptr);
    ceqn_import_mgr r4(FilledSettings());
    EXPECT_EQ(ImportText(Text("", "\\B[,,,,,,,,,,]"), r4), nullptr);  // no body
}

TEST_F(QxfReader, NestingDepthIsBounded) {
    auto nested = [](uint32_t depth) {
        std::string s;
        for (uint32_t i = 0; i < depth; ++i) {
            s += "\\B{";
        }
        s.append(depth, '}');
        return s;
    };
    ceqn_import_mgr ok(FilledSettings());
    ceq* root = ImportText(Text("", nested(256)), ok);
    ASSERT_NE(root, nullptr);
    uint32_t depth = 0;
    // Each box holds exactly one child, so following firstChild counts the levels, with the root
    // as level 1.
    for (ceq* n = root; n != nullptr; n = n->firstChild) {
        ++depth;
    }
    EXPECT_EQ(depth, 256u);
    DeleteList(root);
    ceqn_import_mgr deep(FilledSettings());
    EXPECT_EQ(ImportText(Text("", nested(257)), deep), nullptr);
    // None of these boxes is ever closed. The reader has to give up at its depth limit instead of
    // following all 100000 levels.
    std::string hostile;
    for (int i = 0; i < 100000; ++i) {
        hostile += "\\B{";
    }
    ceqn_import_mgr flood(FilledSettings());
    EXPECT_EQ(ImportText(Text("", hostile), flood), nullptr);
}

TEST_F(QxfReader, LineSpacingElementsSetTheBoxSettings) {
    // "\LS" comes from its own element reader; here a stand-in registers for the word for the length of the test.
    struct Fake {
        static ceq* Read(ceqn_import_mgr* reader, uint32_t) {
            std::vector<std::string> items;
            reader->ReadList('(', ')', items);
            ceq* node = ceq::Create(ceq::kLineSpace, static_cast<uint32_t>(qxf::ItemToInt(items[0])), 0);
            node->spacingClass = static_cast<uint32_t>(qxf::ItemToInt(items[1]));
            node->value = qxf::ItemToFloat(items[2]);
            return node;
        }
    };
    // The element's own reader comes back afterwards: the tests that run later read "\LS" with it.
    const ceqn_import_mgr::element_reader own = ceqn_import_mgr::FindElementReader("\\LS", 3);
    ASSERT_TRUE(ceqn_import_mgr::RegisterElementReader("\\LS", &Fake::Read));
    ceqn_import_mgr r(FilledSettings());
    // Form 1 sets the space before and form 2 the space after, wherever they stand among the
    // children. Form 3 sets neither, but is accepted.
    ceq* root = ImportText(Text("", "\\B{\\LS(1,2,4.5)\\B{}\\LS(2,1,150) \\LS(3,1,1) }"), r);
    ceqn_import_mgr::RegisterElementReader("\\LS", own);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->firstChild, nullptr);
    // The plain box is the only child left: the line spacing nodes are used up by the reader and
    // do not join the tree.
    EXPECT_EQ(root->firstChild->next, nullptr);
    const auto* info = static_cast<const cinfo_box*>(root->info);
    EXPECT_EQ(info->spaceBefore.unit, 2u);
    EXPECT_FLOAT_EQ(info->spaceBefore.value, 4.5f);
    EXPECT_EQ(info->spaceAfter.unit, 1u);
    EXPECT_FLOAT_EQ(info->spaceAfter.value, 150.0f);
    // The writer takes both spacings from the box settings and puts them ahead of the children, so
    // the form 2 item moves in front of the inner box.
    EXPECT_EQ(WriteElement(root), "\\B{\\LS(1,2,4.5)\\LS(2,1,150)\\B{}}");
    DeleteList(root);
}

}  // namespace
}  // namespace QX_TEST_FILE
