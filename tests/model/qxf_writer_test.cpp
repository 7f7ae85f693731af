// The QXF writer: line forms of the header and settings, attribute blocks, the font list, node dispatch and the
// selection, and round trips through the reader.
#include <gtest/gtest.h>

#include <string>

#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_multibox.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/clock.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "qxf_support.h"
#include "qxf_writer_fixture.h"

namespace QX_TEST_FILE {
using namespace qxftest;

namespace {

using QxfWriter = WriterTest;

// An empty box, written as "\B{}" while its attributes hold nothing to write. The tests tell such
// boxes apart by nudge.x, which comes out as the first field of the attribute block:
// "\B[2,,,,,,,,,,]{}" is the box with nudge.x 2.
ceq* Box(uint32_t size = 0) { return celem_box::Create(0, size); }

// The first child has to go in through SetChildren, because AppendSiblings needs an existing
// sibling to start from. Once added, the child belongs to the parent's tree: the tests call
// DeleteTree on the root alone.
void AddChild(ceq* parent, ceq* child) {
    if (parent->firstChild == nullptr) {
        ceq::SetChildren(parent, child);
    } else {
        ceq::AppendSiblings(parent->firstChild, child);
    }
}

TEST_F(QxfWriter, SettingsLinesAndRoundTrip) {
    qxf_settings s = FilledSettings();
    s.styles[12].face = "QXCenturyNew";
    s.styles[12].bits = 2;
    s.spacing[3] = cunit(1, 5.8f);
    s.styleSetName = "My (set)";
    ceqn_export_mgr writer;
    mystring out;
    ASSERT_TRUE(writer.WriteSettingsOnly(s, mystring(), out));
    const std::string text = Str(out);
    // Lines end in a bare carriage return, so a line feed must not turn up anywhere in the text.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // rfind with start position 0 can match only at the very beginning, so this checks what the
    // text starts with, not merely that it holds these lines.
    EXPECT_EQ(text.rfind("\\INFORMATION\r{\r\\CREATOR(Quintalex Solo Win v8.42)\r\\TITLE(Quintalex Document)\r"
                         "\\VERSION(5, 7, 0)\r\\DATE(1, 2, 2024, 03:04:05)\r\\EXPLAIN()\r}\r\r\\SETTING\r{\r"
                         "\\SSNAME(My \\(set\\))\r\\st(0,Face0, 0)\r",
                         0),
              0u);
    // Style line 11 holds equation style 12; line 30 holds style 10.
    EXPECT_NE(text.find("\r\\st(11,QXCenturyNew, 2)\r"), std::string::npos);
    EXPECT_NE(text.find("\r\\st(30,Face10, 2)\r"), std::string::npos);
    // The fields are index, unit and value, taken from cunit(1, 5.8f) at spacing[3]. The "\r" in
    // front pins the word to the start of a line.
    EXPECT_NE(text.find("\r\\sp(3,1,5.8)\r"), std::string::npos);
    EXPECT_NE(text.find("\r\\sz(0,2,12.5)\r"), std::string::npos);
    EXPECT_NE(text.find("\r\\ROOT(0.05,0.6,0.15,0.23,0.085)\r"), std::string::npos);
    EXPECT_NE(text.find("\r\\al(5,33,120,80,80,47,120,80,0,40,120,0,80,33)\r"), std::string::npos);
    // A colour goes out twice: "\CLR" holds the raw channel numbers and "\COLOR" holds fractions
    // from 0 to 1.
    EXPECT_NE(text.find("\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r\\COLOR(0,Normal Text,0.000000,0.000000,"
                        "0.000000,1.0)\r\\BKCLR(0)\r\\SUM(2)\r\\INT(1)\r\\SHOWBASE(0)\r}\r"),
              std::string::npos);
    // "\FONT" lines list the faces that were asked for through GetFontId while writing content. No
    // content was written here, and the faces named by the settings' styles do not count.
    EXPECT_EQ(text.find("\\FONT("), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "}\r");

    // What was written reads back to the same record and writes the same bytes again.
    ceqn_import_mgr reader{qxf_settings()};
    // The reader started from a default record, not from s, so the changes made to s above can
    // reach it only through the text.
    ASSERT_TRUE(ImportSettingsText(text, reader));
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        EXPECT_EQ(Str(reader.settings.styles[i].face), Str(s.styles[i].face)) << i;
        EXPECT_EQ(reader.settings.styles[i].bits, s.styles[i].bits) << i;
    }
    // The style set name is copied over by hand, so the byte comparison below does not depend on
    // the reader restoring "\SSNAME".
    reader.settings.styleSetName = s.styleSetName;
    mystring again;
    ceqn_export_mgr writer2;
    writer2.WriteSettingsOnly(reader.settings, mystring(), again);
    EXPECT_EQ(Str(again), text);
}

TEST_F(QxfWriter, LongWordsWhenCompactFormatIsOff) {
    // With this entry at 0 the writer spells the words out: "\st", "\sz" and "\sp" become
    // "\STYLE", "\SIZE" and "\SPACING". "\al" is the same word in both forms.
    AppProfile().WriteInt("ImpExpOptions", "CompactFormat", 0);
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteSettingsOnly(FilledSettings(), mystring(), out);
    const std::string text = Str(out);
    for (const char* word : {"\r\\STYLE(0,", "\r\\SIZE(0,", "\r\\SPACING(0,", "\r\\QXFONTS(0,", "\r\\al(", "\r\\ar("}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(text.find("\\st("), std::string::npos);
    ceqn_import_mgr reader{qxf_settings()};
    ASSERT_TRUE(ImportSettingsText(text, reader));
    EXPECT_EQ(Str(reader.settings.fonts[15]), "QXFont15");
}

TEST_F(QxfWriter, TitleAndNamesAreEscaped) {
    qxf_settings s = FilledSettings();
    // The names set here hold braces, a comma and parentheses, which are also the syntax of the
    // lines. They survive only if the writer escapes them and the reader takes the backslashes off
    // again.
    s.fonts[3] = "Odd{Font}";
    s.styles[4].face = "A,B";
    qxf_color red;
    red.id = 200;
    red.name = "Red, (dark)";
    red.model = 1;
    red.channels[0] = 40000;
    s.colors.push_back(red);
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteSettingsOnly(s, mystring("Title (1), {x}\x01\xE9"), out);
    const std::string text = Str(out);
    // Commas, parentheses and braces get a backslash. The control byte 0x01 and the non-ASCII byte
    // 0xE9 each become one blank, which is why two blanks stand before the closing parenthesis.
    EXPECT_NE(text.find("\\TITLE(Title \\(1\\)\\, \\{x\\}  )"), std::string::npos);
    EXPECT_NE(text.find("\\CLR(200,Red\\, \\(dark\\),1,1,40000,0,0,0,1.0,1)"), std::string::npos);
    ceqn_import_mgr reader{qxf_settings()};
    ASSERT_TRUE(ImportSettingsText(text, reader));
    EXPECT_EQ(Str(reader.settings.fonts[3]), "Odd{Font}");
    EXPECT_EQ(Str(reader.settings.styles[4].face), "A,B");
    // The filled settings bring one colour, "Normal Text", and the red added above makes two. The
    // assertion stops the test before colors[1] is read from a shorter list.
    ASSERT_EQ(reader.settings.colors.size(), 2u);
    EXPECT_EQ(Str(reader.settings.colors[1].name), "Red, (dark)");
}

TEST_F(QxfWriter, ColourFileRoundTrip) {
    // Default settings instead of the filled ones, so that the three colours added below are the
    // whole list.
    qxf_settings s;
    // Each model reaches the "\COLOR" fractions in its own way. In model 1 a channel of 65535
    // gives 1.0. In model 2 the channels count down from full, so 65535, 0, 0, 0 gives 0, 1, 1. In
    // model 3 one channel fills all three fractions, and 32767 gives 0.498039, which is 127/255:
    // the value passes through eight bits, as 32767/65535 would print 0.499992.
    const struct {
        uint32_t id;
        const char* name;
        uint16_t model;
        uint16_t channels[4];
        const char* color;
    } cases[] = {
        {0, "Ink", 1, {65535, 0, 0, 0}, "\\COLOR(0,Ink,1.000000,0.000000,0.000000,1.0)"},
        {128, "Cyan-ish", 2, {65535, 0, 0, 0}, "\\COLOR(128,Cyan-ish,0.000000,1.000000,1.000000,1.0)"},
        {129, "Grey", 3, {32767, 0, 0, 0}, "\\COLOR(129,Grey,0.498039,0.498039,0.498039,1.0)"},
    };
    for (const auto& c : cases) {
        qxf_color color;
        color.id = c.id;
        color.name = c.name;
        color.model = c.model;
        for (int i = 0; i < 4; ++i) {
            color.channels[i] = c.channels[i];
        }
        // A negative number, so the field has to be written and read as signed.
        color.extra = -2;
        s.colors.push_back(color);
    }
    s.background = 129;
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteColors(s, mystring(), out);
    const std::string text = Str(out);
    for (const auto& c : cases) {
        EXPECT_NE(text.find(c.color), std::string::npos) << c.name;
    }
    // In a colour file "\BKCLR" is the last line of its block, whereas in the settings "\SUM" and
    // further lines follow it.
    EXPECT_NE(text.find("\r\\BKCLR(129)\r}\r\r"), std::string::npos);
    EXPECT_EQ(text.find("\\st("), std::string::npos);
    ceqn_import_mgr reader{qxf_settings()};
    ASSERT_TRUE(ImportSettingsText(text, reader));
    ASSERT_EQ(reader.settings.colors.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const qxf_color& got = reader.settings.colors[i];
        EXPECT_EQ(got.id, cases[i].id);
        EXPECT_EQ(got.model, cases[i].model);
        EXPECT_EQ(got.extra, -2);
        // The channels match exactly only because the raw 16-bit numbers are in the file too. The
        // fractions could not bring back 32767, since 0.498039 stands for 127 out of 255.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(got.channels[k], cases[i].channels[k]) << i << "," << k;
        }
    }
    EXPECT_EQ(reader.settings.background, 129u);
}

TEST_F(QxfWriter, FontListIdsAndChains) {
    ceqn_export_mgr writer;
    // Ids are handed out from 0 in the order in which faces are first asked for, and asking again
    // returns the id already given.
    EXPECT_EQ(writer.GetFontId("Times New Roman"), 0u);
    EXPECT_EQ(writer.GetFontId("Symbol"), 1u);
    EXPECT_EQ(writer.GetFontId("Times New Roman"), 0u);
    // Two faces in one chain are both listed, the later one first.
    std::string a = "Face0";
    std::string b;
    // Looks for the first name of the form "FaceN" whose hash falls into the same one of 100
    // chains as "Face0". A hit fills b, which ends the loop; if there is none, the assertion below
    // stops the test.
    for (int i = 1; i < 10000 && b.empty(); ++i) {
        const std::string candidate = "Face" + std::to_string(i);
        if (HashText31(candidate) % 100 == HashText31(a) % 100) {
            b = candidate;
        }
    }
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(writer.GetFontId(a.c_str()), 2u);
    EXPECT_EQ(writer.GetFontId(b.c_str()), 3u);
    mystring lines;
    writer.WriteFontLines(lines);
    const std::string text = Str(lines);
    const size_t posA = text.find("\\FONT(2," + a + ")\r");
    const size_t posB = text.find("\\FONT(3," + b + ")\r");
    ASSERT_NE(posA, std::string::npos);
    ASSERT_NE(posB, std::string::npos);
    // The lines of one chain do not come in id order: 3 stands before 2. A face therefore has to
    // be found by the id in its line, not by the position of the line.
    EXPECT_LT(posB, posA);
    EXPECT_NE(text.find("\\FONT(0,Times New Roman)\r"), std::string::npos);
    EXPECT_NE(text.find("\\FONT(1,Symbol)\r"), std::string::npos);
}

TEST_F(QxfWriter, AttributeBlocks) {
    ceq* node = ceq::Create(ceq::kSpace, 0, 0);
    ASSERT_NE(node, nullptr);
    ceqn_export_mgr writer;
    // Writes the node's block under a given mask into a fresh string. The fields go by position,
    // counted from 0: 0 and 1 are the nudge, 2 the size, 5 the font id, 6 the point size, 7 the
    // style bits, 8 the colour, 9 box alignment and rule, 10 the background. A field without a
    // value stays empty but keeps its comma.
    auto block = [&](uint32_t mask) {
        mystring out;
        writer.WriteAttributes(&out, node, mask);
        return Str(out);
    };
    EXPECT_EQ(block(0x7F), "");  // colour 0, no nudge, no flag
    // Flags whose field stays empty write no block: "[,,,,,,,,,]" would read back as none.
    node->flags = ceq::kFlagOwnColor | ceq::kFlagExplicitOther | ceq::kFlagBackground;
    EXPECT_EQ(block(0x1087E), "");
    EXPECT_EQ(block(0x400862), "");
    node->flags = 0;
    node->nudge.y = -3;
    EXPECT_EQ(block(0x7F), "[,-3,,,,,,,,]");
    node->nudge.y = 0;
    node->flags |= ceq::kFlagOwnPointSize | ceq::kFlagOwnStyleBits;
    node->own.pointSize = 12.0f;
    // The point size takes three characters, so 12 is padded to "012" while 9.5 fits as it is.
    EXPECT_EQ(block(0x60), "[,,,,,,012,1,,]");
    node->own.pointSize = 9.5f;
    node->own.styleBits = 3;
    // The style bits are not written raw: the value 3 goes out as 6.
    EXPECT_EQ(block(0x60), "[,,,,,,9.5,6,,]");
    node->flags = ceq::kFlagOwnFace;
    node->own.face = "Symbol";
    node->color = 5;
    // The font field holds 0 because "Symbol" is the first face this writer has been asked for.
    // Colour 5 is written although no own-colour flag is set.
    EXPECT_EQ(block(0x10), "[,,,,,0,,,5,]");
    node->flags = ceq::kFlagBackground;
    node->color = 0;
    node->background = 7;
    // The point size 9.5 and the style bits 3 are still stored in the node, and this mask includes
    // the 0x60 used for them above. They stay out because their flags were cleared: for these two
    // the flag decides, not the value.
    EXPECT_EQ(block(0x400862), "[,,,,,,,,,,7]");
    ceq::DeleteTree(node);

    ceq* integral = ceq::Create(ceq::kIntegral, 0, 0);
    integral->flags = ceq::kFlagOwnSize;
    integral->size = 3;
    mystring out;
    // The size is converted on its way out: size 3 of an integral is written as 8.
    writer.WriteAttributes(&out, integral, 0x2);
    EXPECT_EQ(Str(out), "[,,8,,,,,,,]");
    ceq::DeleteTree(integral);
}

TEST_F(QxfWriter, BoxBlocksKeepEveryValue) {
    // For colour and background the value decides and the flag does not matter, with 0 meaning
    // nothing to write. The own size works the other way round: its flag is set in the last row,
    // so even size 0 is written, as "0". Field 9 packs the alignment and the rule into a single
    // number, 6 and 9 in the two rows that set them.
    const struct {
        uint32_t flags;
        uint32_t color;
        uint32_t background;
        int32_t nudgeY;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "\\B{}"},
        {0, 0, 9, 0, "\\B[,,,,,,,,,,9]{}"},  // background without colour or flag
        {0, 4, 0, 0, "\\B[,,,,,,,,4,,]{}"},  // colour without flag
        {0, 0, 1, 0, "\\B{}"},                // 1 is no background
        {ceq::kFlagOwnColor | ceq::kFlagBackground, 0, 0, 0, "\\B{}"},  // flags without values
        {0, 0, 0, -3, "\\B[,-3,,,,,,,,,]{}"},
        {ceq::kFlagOwnColor | ceq::kFlagBackground, 128, 128, 0, "\\B[,,,,,,,,128,,128]{}"},
        {ceq::kFlagBoxAlignHigh | ceq::kFlagRuleUnderLine, 0, 0, 0, "\\B[,,,,,,,,,6,]{}"},
        {ceq::kFlagBoxAlignLow | ceq::kFlagRuleUnderBlock, 0, 0, 0, "\\B[,,,,,,,,,9,]{}"},
        {ceq::kFlagOwnSize, 0, 0, 0, "\\B[,,0,,,,,,,,]{}"},
    };
    for (const auto& c : cases) {
        ceq* box = Box();
        // The flags are or-ed in so that whatever Create has set stays in place.
        box->flags |= c.flags;
        box->color = c.color;
        box->background = c.background;
        box->nudge.y = c.nudgeY;
        const std::string text = WriteElement(box);
        EXPECT_EQ(text, c.text);
        ceq::DeleteTree(box);
        // And it reads back to the same values.
        ceqn_import_mgr reader(FilledSettings());
        ceq* back = ImportText(Text("", text), reader);
        ASSERT_NE(back, nullptr) << c.text;
        // Writing the imported box again and comparing it with the same literal checks reader and
        // writer together, without looking at single members.
        EXPECT_EQ(WriteElement(back), c.text);
        DeleteList(back);
    }
}

TEST_F(QxfWriter, UnknownNodesAreSkippedAndStopNodesHonoured) {
    ceq* root = Box();
    ceq* first = Box();
    // A node of kind 0 has no written form.
    ceq* odd = ceq::Create(0, 0, 0);
    ceq* second = Box();
    second->nudge.x = 2;
    AddChild(root, first);
    AddChild(root, odd);
    AddChild(root, second);
    // The odd node leaves neither a gap nor a placeholder between its neighbours.
    EXPECT_EQ(WriteElement(root), "\\B{\\B{}\\B[2,,,,,,,,,,]{}}");
    ceqn_export_mgr writer;
    mystring out;
    // WriteNode returns the sibling to write next, or null when the run is over. A node it cannot
    // write still returns its successor, so a loop over siblings moves on past it.
    EXPECT_EQ(writer.WriteNode(&out, first, nullptr), odd);
    EXPECT_EQ(writer.WriteNode(&out, odd, nullptr), second);
    // The stop node is the last one to write, not the one after it: at the stop node itself the
    // result is null, while the call below, one node earlier, still returns it.
    EXPECT_EQ(writer.WriteNode(&out, odd, odd), nullptr);
    EXPECT_EQ(writer.WriteNode(&out, first, odd), odd);
    EXPECT_EQ(writer.WriteNode(&out, second, nullptr), nullptr);
    ceq::DeleteTree(root);
}

TEST_F(QxfWriter, SelectionInsideOneBox) {
    ceq* root = Box();
    ceq* kids[4];
    for (int i = 0; i < 4; ++i) {
        kids[i] = Box();
        kids[i]->nudge.x = i + 1;
        kids[i]->box.left = i * 10;
        AddChild(root, kids[i]);
    }
    const qxf_settings s = FilledSettings();
    // A boundary is the place just after the given node, and null is the place before the first
    // one. Boundaries kids[0] and kids[2] thus select the nodes with nudge 2 and 3, and null with
    // kids[1] selects 1 and 2.
    auto select = [&](ceq* a, ceq* b) {
        qxf_selection sel;
        sel.state = 2;
        sel.startBox = root;
        sel.endBox = root;
        sel.startBoundary = a;
        sel.endBoundary = b;
        ceqn_export_mgr writer;
        mystring out;
        if (!writer.WriteSelection(s, mystring(), sel, out)) {
            return std::string("refused");
        }
        const std::string text = Str(out);
        // The header with the settings is cut off, so the expected strings hold the content alone.
        return text.substr(text.find("\\CONTENT"));
    };
    // The boundaries in either order select the run after the left one up to the right one.
    EXPECT_EQ(select(kids[2], kids[0]), "\\CONTENT\r{\r\\B{\\B[2,,,,,,,,,,]{}\\B[3,,,,,,,,,,]{}}}\r");
    EXPECT_EQ(select(kids[0], kids[2]), "\\CONTENT\r{\r\\B{\\B[2,,,,,,,,,,]{}\\B[3,,,,,,,,,,]{}}}\r");
    EXPECT_EQ(select(nullptr, kids[1]), "\\CONTENT\r{\r\\B{\\B[1,,,,,,,,,,]{}\\B[2,,,,,,,,,,]{}}}\r");
    // Null on both sides would be an empty run by position, but within one box it stands for the
    // whole box.
    EXPECT_EQ(select(nullptr, nullptr),
              "\\CONTENT\r{\r\\B{\\B[1,,,,,,,,,,]{}\\B[2,,,,,,,,,,]{}\\B[3,,,,,,,,,,]{}\\B[4,,,,,,,,,,]{}}}\r");
    // Equal boundaries leave nothing between them, yet the enclosing box is still written, empty.
    EXPECT_EQ(select(kids[1], kids[1]), "\\CONTENT\r{\r\\B{}}\r");
    qxf_selection none;
    ceqn_export_mgr writer;
    mystring out;
    // A selection left at its defaults is refused with false.
    EXPECT_FALSE(writer.WriteSelection(s, mystring(), none, out));
    ceq::DeleteTree(root);
}

TEST_F(QxfWriter, SelectionIsOrderedByPlaceWhateverTheEdgesSay) {
    // Negative spaces and negative line spacing put later elements and lines left of or above earlier ones; the
    // selection is still the run between the boundaries in sibling order.
    ceq* root = Box();
    ceq* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = Box();
        kids[i]->nudge.x = i + 1;
        kids[i]->box.left = 0;  // equal edges
        AddChild(root, kids[i]);
    }
    kids[2]->box.left = -40;  // the last one furthest left
    const qxf_settings s = FilledSettings();
    auto write = [&](ceq* startBox, ceq* a, ceq* endBox, ceq* b) {
        qxf_selection sel;
        sel.state = 2;
        sel.startBox = startBox;
        sel.endBox = endBox;
        sel.startBoundary = a;
        sel.endBoundary = b;
        ceqn_export_mgr writer;
        mystring out;
        EXPECT_TRUE(writer.WriteSelection(s, mystring(), sel, out));
        const std::string text = Str(out);
        // The 11 characters skipped are the eight of "\CONTENT", a return, the brace and another
        // return. The result starts at the first node and still ends with the closing "}\r" of the
        // content.
        return text.substr(text.find("\\CONTENT\r{\r") + 11);
    };
    // Ordered by left edge, the last child at -40 would come first. By sibling order the run goes
    // from before the first child up to the third, so all three are written.
    EXPECT_EQ(write(root, kids[2], root, nullptr), "\\B{\\B[1,,,,,,,,,,]{}\\B[2,,,,,,,,,,]{}\\B[3,,,,,,,,,,]{}}}\r");
    EXPECT_EQ(write(root, kids[0], root, kids[2]), "\\B{\\B[2,,,,,,,,,,]{}\\B[3,,,,,,,,,,]{}}}\r");
    EXPECT_EQ(write(root, kids[2], root, kids[0]), "\\B{\\B[2,,,,,,,,,,]{}\\B[3,,,,,,,,,,]{}}}\r");
    ceq::DeleteTree(root);

    // The two numbers given here come back in the written form as "\M(1,0)".
    ceq* block = celem_multibox::Create(1, 0);
    ASSERT_NE(block, nullptr);
    ceq* lines[2];
    for (int i = 0; i < 2; ++i) {
        lines[i] = Box();
        lines[i]->box.top = 20 - i * 20;  // the second line above the first
        ceq* item = Box();
        item->nudge.x = i * 10 + 1;
        AddChild(lines[i], item);
        AddChild(block, lines[i]);
    }
    EXPECT_EQ(write(lines[1], lines[1]->firstChild, lines[0], nullptr),
              "\\M(1,0){\\B{\\B[1,,,,,,,,,,]{}}\\B{\\B[11,,,,,,,,,,]{}}}}\r");
    ceq::DeleteTree(block);
}

TEST_F(QxfWriter, SelectionAcrossLinesOfAMultiLineBox) {
    ceq* block = celem_multibox::Create(1, 0);
    ASSERT_NE(block, nullptr);
    ceq* lines[4];
    for (int i = 0; i < 4; ++i) {
        lines[i] = Box();
        lines[i]->box.top = i * 20;
        for (int k = 0; k < 2; ++k) {
            ceq* item = Box();
            item->nudge.x = i * 10 + k + 1;
            AddChild(lines[i], item);
        }
        AddChild(block, lines[i]);
    }
    const qxf_settings s = FilledSettings();
    auto select = [&](ceq* startBox, ceq* startBoundary, ceq* endBox, ceq* endBoundary) {
        qxf_selection sel;
        sel.state = 2;
        sel.startBox = startBox;
        sel.startBoundary = startBoundary;
        sel.endBox = endBox;
        sel.endBoundary = endBoundary;
        ceqn_export_mgr writer;
        mystring out;
        EXPECT_TRUE(writer.WriteSelection(s, mystring(), sel, out));
        const std::string text = Str(out);
        return text.substr(text.find("\\CONTENT\r{\r") + 11);
    };
    // Lines 1 and 2 whole, picked from the lower line up: one "\M" with the block's numbers.
    EXPECT_EQ(select(lines[2], lines[2]->firstChild->next, lines[1], nullptr),
              "\\M(1,0){\\B{\\B[11,,,,,,,,,,]{}\\B[12,,,,,,,,,,]{}}\\B{\\B[21,,,,,,,,,,]{}\\B[22,,,,,,,,,,]{}}}}\r");
    // From the middle of line 0 to the first node of line 3: the lines between are written whole.
    EXPECT_EQ(select(lines[0], lines[0]->firstChild, lines[3], lines[3]->firstChild),
              "\\M(1,0){\\B{\\B[2,,,,,,,,,,]{}}\\B{\\B[11,,,,,,,,,,]{}\\B[12,,,,,,,,,,]{}}"
              "\\B{\\B[21,,,,,,,,,,]{}\\B[22,,,,,,,,,,]{}}\\B{\\B[31,,,,,,,,,,]{}}}}\r");
    // From the end of line 0 to the start of line 1: one (empty) piece, with no "\M" around it.
    EXPECT_EQ(select(lines[0], lines[0]->firstChild->next, lines[1], nullptr), "\\B{}}\r");
    ceq::DeleteTree(block);
}

TEST_F(QxfWriter, DocumentIsHeaderThenContentWhateverTheirLengths) {
    // No root, an empty row (a content shorter than the header), and a long row whose characters name a face of
    // their own (a content far longer than the header, and a font the header must list).
    ceq* empty = Box();
    ceq* row = Box();
    for (int i = 0; i < 3000; ++i) {
        ceq* c = celem_char::Create(0, 'a' + i % 26);
        if (i % 2 == 0) {
            c->flags |= ceq::kFlagOwnFace;
            c->own.face = "Own Face";
        }
        AddChild(row, c);
    }
    const qxf_settings s = FilledSettings();
    // The cast gives the null the same type as the other two, without which the braced list has no
    // common element type.
    for (ceq* root : {static_cast<ceq*>(nullptr), empty, row}) {
        // The content is first written alone, as the reference for the document's tail. Both
        // writers are new, so font ids start at 0 in each and the two texts can match byte for
        // byte.
        ceqn_export_mgr contentWriter;
        mystring content;
        contentWriter.WriteContent(root, content);
        ceqn_export_mgr writer;
        // The output starts with old text to show that WriteDocument replaces it; the check on
        // "\INFORMATION" at position 0 would fail if it appended.
        mystring out = "text of an earlier document";
        ASSERT_TRUE(writer.WriteDocument(s, mystring(), root, out));
        const std::string text = Str(out);
        const size_t at = text.find("\\CONTENT");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.substr(at), Str(content));
        const std::string head = text.substr(0, at);
        EXPECT_EQ(head.rfind("\\INFORMATION", 0), 0u);
        EXPECT_EQ(head.find("\\CONTENT"), std::string::npos);
        EXPECT_EQ(head.substr(head.size() - 2), "}\r");
        // The header stands before the content but has to list a face that only the content uses,
        // so it depends on the content's nodes. Only the long row uses this face.
        EXPECT_EQ(head.find("Own Face") != std::string::npos, root == row);
        if (root != nullptr) {
            ceqn_import_mgr reader{qxf_settings()};
            ceq* back = ImportText(text, reader);
            ASSERT_NE(back, nullptr);
            ceqn_export_mgr again;
            mystring backContent;
            again.WriteContent(back, backContent);
            EXPECT_EQ(Str(backContent), Str(content));
            DeleteList(back);
        }
    }
    // Writing leaves the trees with the caller, which is why the same roots served both writers in
    // the loop.
    ceq::DeleteTree(empty);
    ceq::DeleteTree(row);
}

TEST_F(QxfWriter, DocumentRoundTripAndPrefixes) {
    ceq* root = Box();
    ceq* inner = Box();
    inner->flags |= ceq::kFlagOwnColor | ceq::kFlagBackground;
    inner->color = 128;
    inner->background = 128;
    AddChild(root, inner);
    ceq* deep = Box();
    AddChild(deep, Box());
    AddChild(root, deep);
    qxf_settings s = FilledSettings();
    ceqn_export_mgr writer;
    mystring out;
    ASSERT_TRUE(writer.WriteDocument(s, mystring(), root, out));
    // The tree can go at this point, since everything below works from the text.
    ceq::DeleteTree(root);
    const std::string text = Str(out);
    EXPECT_EQ(text.substr(text.find("\\CONTENT")),
              "\\CONTENT\r{\r\\B{\\B[,,,,,,,,128,,128]{}\\B{\\B{}}}\r}\r");
    {
        ceqn_import_mgr reader{qxf_settings()};
        ceq* back = ImportText(text, reader);
        ASSERT_NE(back, nullptr);
        ceqn_export_mgr again;
        mystring out2;
        // The reader's own settings are used here, so the header has to survive the round trip as
        // well as the content.
        again.WriteDocument(reader.settings, mystring(), back, out2);
        EXPECT_EQ(Str(out2), text);
        DeleteList(back);
    }
    // Every text cut before the content's closing brace is refused, and nothing leaks.
    const size_t last = text.rfind('}');
    // Most of the text is cut in steps of 97 to save time, and the last 200 characters, which hold
    // the content, one by one. The subtraction is unsigned and relies on the text being longer
    // than 200. The first cut, at 0, is the empty text.
    for (size_t n = 0; n < last; n += (n < text.size() - 200 ? 97 : 1)) {
        ceqn_import_mgr reader{qxf_settings()};
        ceq* back = ImportText(text.substr(0, n), reader);
        EXPECT_EQ(back, nullptr) << n;
        // Null is the expected case here, so DeleteList has to accept it; otherwise it frees a
        // tree that should not have been returned.
        DeleteList(back);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
