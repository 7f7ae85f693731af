// The TeX-dialect writer: exact texts for characters, accents, templates, function words, attribute groups and
// piles; the faults it must not have; and round trips, where the text written reads back through the dialect
// reader into the tree it was written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "elements/celem_multibox.h"
#include "elements/celem_rowbox.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/unit.h"
#include "templates/template_common.h"
#include "tex_test_support.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_writer.h"
#include "tree_dump.h"

namespace QX_TEST_FILE {
namespace {

using textest::Dump;

// ---- Building trees ----

ceq* Kids(ceq* parent, std::initializer_list<ceq*> children) {
    ceq* list = nullptr;
    for (ceq* c : children) {
        if (list == nullptr) {
            list = c;
        } else {
            ceq::AppendSiblings(list, c);
        }
    }
    ceq::SetChildren(parent, list);
    return parent;
}

ceq* Box(std::initializer_list<ceq*> children = {}) { return Kids(celem_box::Create(0, 0), children); }
ceq* Pile(uint32_t alignment, std::initializer_list<ceq*> lines) {
    return Kids(celem_multibox::Create(alignment, 0), lines);
}
ceq* Column(std::initializer_list<ceq*> cells) { return Kids(celem_rowbox::Create(0, 0), cells); }
ceq* Tmpl(uint32_t number, std::initializer_list<ceq*> children) {
    return Kids(tmpl::MakeTemplate(number, tmpl::CarriesAlignRecord(number)), children);
}
ceq* Stretchy(uint32_t kind) { return tmpl::MakeStretchy(kind); }
ceq* Ch(char c) { return celem_char::Create(0, static_cast<unsigned char>(c)); }
ceq* Sym(uint32_t row) { return celem_char::Create(2, row); }
ceq* SymNamed(const char* name) { return Sym(static_cast<uint32_t>(yy_lookup_symbol(mystring(name)))); }

// A letter in the Function style.
ceq* Fn(char c) {
    ceq* n = Ch(c);
    n->style = 1;
    return n;
}

ceq* Accented(ceq* character, std::initializer_list<std::pair<uint32_t, uint32_t>> accents) {
    for (const auto& a : accents) {
        ceq::AttachAccentBySubtype(character, celem_accent::Create(a.first, a.second));
    }
    return character;
}

// A matrix of columns (each a list of cell boxes).
ceq* Matrix(std::initializer_list<ceq*> columns) {
    ceq* m = Kids(tmpl::MakeTemplate(ceq::kMatrixTemplate, false), columns);
    m->info = new cinfo_matrix();
    return m;
}

// The text of a root, written with the Function style's bits.
// The definition in front of a text that uses one of the dialect's words plain TeX lacks.
std::string DefinitionOf(std::string_view word) {
    for (const tex_definition& d : kTexDefinitions) {
        if (d.word == word) {
            return std::string(d.definition);
        }
    }
    ADD_FAILURE() << "no definition of " << word;
    return std::string();
}

// A matrix whose columns are set flush left or right: the word defined in front that takes the columns' letters
// (the reader takes it for "\\matrix", whose alignments follow in a mark), then the rest of the matrix.
std::string AlignedMatrix(const std::string& letters, const std::string& matrix) {
    return DefinitionOf("\\alignedmatrix") + "\\alignedmatrix{" + letters + "}" + matrix;
}

std::string Write(ceq* root, uint32_t functionBits = 0) {
    ceqn eq;
    eq.GetStyle(1)->bits = functionBits;
    eq.SetRoot(root);
    mystring out;
    tex_export(out, &eq);
    return std::string(out.c_str(), out.GetLength());
}

// The tree a text reads back as, sized, dumped with sizes; "<refused>" when the reader refuses it.
std::string ReadBack(const std::string& text) {
    yy_input.Assign(text.data(), text.size());
    ceq* root = tex_import_tree();
    if (root == nullptr) {
        return "<refused: " + yy_reader_failure() + ">";
    }
    yy_set_size(0, root);
    std::string dump = Dump(root, true);
    yy_free_siblings(root);
    return dump;
}

struct RootFormGuard {
    explicit RootFormGuard(uint8_t value) { tex_root_form = value; }
    ~RootFormGuard() { tex_root_form = 0; }
};

// ---- Characters ----

TEST(TexWriter, CharactersAndAccents) {
    EXPECT_EQ(Write(Box({Ch('x'), Sym(378), Ch('1')})), "$$x+1$$");
    EXPECT_EQ(Write(Box({Ch('a'), Sym(187), Ch('b'), Sym(291), Ch('c')})), "$$a=b-c$$");
    EXPECT_EQ(Write(Box({SymNamed("\\alpha"), Ch('x')})), "$$\\alpha x$$");
    EXPECT_EQ(Write(Box({SymNamed("\\alpha"), SymNamed("\\beta")})), "$$\\alpha\\beta$$");
    // The open phi is TeX's \varphi, the stroked phi TeX's \phi: each by TeX's name for its glyph, marked with the
    // row's own name, and read back as itself.
    EXPECT_EQ(Write(Box({SymNamed("\\phi"), Ch('x')})), "$$%Quintalex-TeX\n%@sign \\phi\n\\varphi x$$");
    EXPECT_EQ(Write(Box({SymNamed("\\varphi")})), "$$%Quintalex-TeX\n%@sign \\varphi\n\\phi$$");
    EXPECT_EQ(ReadBack(Write(Box({SymNamed("\\phi"), SymNamed("\\varphi"), SymNamed("\\ddagger")}))),
              ReadBack("$$\\varphi\\phi\\ddagger$$"));
    EXPECT_EQ(Write(Box({Ch('{')})), "$$\\{$$");
    // The circumflex by the text font's glyph: "\\^" is an accent of text, which stops TeX in maths.
    EXPECT_EQ(Write(Box({Ch('$'), Ch('&'), Ch('^'), Ch('_'), Ch('}')})), "$$\\$\\&\\hbox{\\^{}}\\_\\}$$");
    // The tilde, which TeX reads as a tie, by TeX's tilde sign, marked as the character.
    EXPECT_EQ(Write(Box({Ch('a'), Ch('~'), Ch('b')})), "$$%Quintalex-TeX\na%@code 007E\n{\\sim}b$$");
    // The double acute by the text font's glyph, of a word defined in front.
    EXPECT_EQ(Write(Box({Accented(Ch('H'), {{2, 19}})})), "$$" + DefinitionOf("\\dacute") + "\\dacute H$$");
    // The backslash and the blank, characters TeX would read as the start of a word and pass over, marked by their
    // codes: TeX's backslash sign and control space print them, and they read back as the characters.
    EXPECT_EQ(Write(Box({Ch('\\'), Ch('x')})), "$$%Quintalex-TeX\n%@code 005C\n{\\backslash}x$$");
    EXPECT_EQ(Write(Box({Ch('a'), Ch(' '), Ch('b')})), "$$%Quintalex-TeX\na%@code 0020\n{\\ }b$$");
    EXPECT_NE(ReadBack(Write(Box({Ch('\\'), Ch('x')}))), ReadBack("$$\\backslash x$$"));
    EXPECT_NE(ReadBack(Write(Box({Ch('a'), Ch(' '), Ch('b')}))), ReadBack("$$ab$$"));
    // Hat attached first, then dot: the later accent is the outer one.
    EXPECT_EQ(Write(Box({Accented(Ch('x'), {{0, 12}, {0, 8}})})), "$$\\dot{\\hat x}$$");
    // A prime follows its letter; a following-position hat is the dialect's own word.
    EXPECT_EQ(Write(Box({Accented(Ch('f'), {{1, 5}}), Ch('x')})), "$$f'x$$");
    // The following-position hat is a word plain TeX lacks: a definition in front makes it the text font's hat; a
    // letter after such a word stays apart from it.
    EXPECT_EQ(Write(Box({Accented(Ch('f'), {{1, 12}})})), "$$" + DefinitionOf("\\sphat") + "f\\sphat$$");
    EXPECT_EQ(Write(Box({Accented(Ch('f'), {{1, 4}}), Ch('x')})), "$$" + DefinitionOf("\\sptilde") + "f\\sptilde x$$");
    EXPECT_EQ(Write(Box({Accented(SymNamed("\\alpha"), {{0, 3}})})), "$$\\vec\\alpha$$");
    // A double-byte character, marked by its code (its two bytes would be two characters of code page 1252), then
    // TeX's form of its character in the double-byte page (U+3000, the ideographic space).
    EXPECT_EQ(Write(Box({celem_char::Create(3, 0x8140)})), "$$%Quintalex-TeX\n%@db 8140\n\\quad$$");
    // An accented letter before a superscript and a letter after a left script are braced.
    EXPECT_EQ(Write(Box({Accented(Ch('x'), {{0, 2}}), Tmpl(17, {Box({Ch('2')})})})), "$${\\bar x}^{2}$$");
    EXPECT_EQ(Write(Box({Tmpl(20, {Box({Ch('2')})}), Ch('X')})), "$${}^{2}{X}$$");
}

TEST(TexWriter, SpacesAndLeaves) {
    struct Case {
        uint32_t kind;
        const char* text;
    };
    // Each kind by the word of its nearest space that TeX sets: plain TeX's spaces, the dialect's "\\0" and "\\1"
    // (each defined in front for plain TeX),
    // "\\!" for the negative kinds, and a space of the font for a kind the model lacks. A kind the word reads back
    // otherwise stands in a comment after it, where TeX sets no digit of it, and so does the first space of an
    // equation that the LaTeX reader would read as another kind. Every kind of the model reads back as itself,
    // in TeX's display math and right after a big operator (where the space is dropped, its comment with it).
    for (const Case& c : {Case{0, "\\0"}, Case{27, "\\0%@space 27\n"}, Case{1, "\\1"}, Case{18, "\\1%@space 18\n"},
                          Case{2, "\\,%@space 2\n"}, Case{7, "\\,%@space 7\n"}, Case{9, "\\,%@space 9\n"}, Case{3, "\\>%@space 3\n"},
                          Case{8, "\\>%@space 8\n"}, Case{12, "\\>%@space 12\n"}, Case{4, "\\;%@space 4\n"}, Case{13, "\\;%@space 13\n"},
                          Case{29, "\\;%@space 29\n"}, Case{6, "\\quad%@space 6\n"}, Case{14, "\\quad%@space 14\n"}, Case{5, "\\ %@space 5\n"},
                          Case{30, "\\!%@space 30\n"}, Case{33, "\\!%@space 33\n"}, Case{39, "\\!%@space 39\n"}, Case{45, "\\ "}}) {
        const std::string text = Write(Box({Ch('a'), ceq::Create(ceq::kSpace, c.kind, 0), Ch('b')}));
        // A kind in a comment signs the text as the program's, so that the reader takes the comment.
        const bool commented = std::string_view(c.text).find('%') != std::string_view::npos;
        const std::string defined = c.text[1] == '0' ? "\\def\\0{}" : c.text[1] == '1' ? "\\def\\1{\\kern1pt}" : "";
        EXPECT_EQ(text, std::string(commented ? "$$%Quintalex-TeX\n" : "$$") + defined + "a" + c.text + "b$$") << c.kind;
        if (c.kind >= kSpaceKindCount) {
            continue;
        }
        yy_input.Assign(text.data(), text.size());
        ceq* back = tex_import_tree();
        ASSERT_NE(back, nullptr) << text;
        const ceq* space = back->firstChild != nullptr ? back->firstChild->next : nullptr;
        ASSERT_NE(space, nullptr) << text;
        EXPECT_EQ(space->kind, ceq::kSpace) << text;
        EXPECT_EQ(space->subtype, c.kind) << text;
        EXPECT_EQ(Write(back), text);
        const std::string afterSum = std::string("$$\\sum") + c.text + "b$$";
        EXPECT_EQ(ReadBack(afterSum), ReadBack("$$\\sum b$$")) << afterSum;
    }
    // Once a comment has made the text the dialect's, a word that reads back right stands alone.
    EXPECT_EQ(Write(Box({Ch('a'), ceq::Create(ceq::kSpace, 6, 0), Ch('2'), ceq::Create(ceq::kSpace, 6, 0), Ch('b'),
                         ceq::Create(ceq::kSpace, 7, 0), Ch('c')})),
              "$$%Quintalex-TeX\na\\quad%@space 6\n2\\quad b\\,c$$");
    // Faces are defined once, in front of the equation, in the order they are met; a face the definition's
    // quotation marks cannot hold is left out (its group stays).
    const auto faced = [](char c, const char* face) {
        ceq* n = Ch(c);
        n->own.face = mystring(face);
        n->flags |= ceq::kFlagOwnFace;
        return n;
    };
    EXPECT_EQ(Write(Box({faced('a', "One"), Ch('b'), faced('c', "Two"), faced('d', "One"), faced('e', "A\"B")})),
              "$$%Quintalex-TeX\n%@words \\font\\facea=\"One\"\n%@words \\font\\faceb=\"Two\"\n{%@words \\facea\na}b{%@words \\faceb\nc}{%@words \\facea\nd}{e}$$");
    EXPECT_EQ(Write(Box({ceq::Create(ceq::kAlignMark, 0, 0), ceq::Create(ceq::kFill, 0, 0)})), "$$&\\hfill$$");
}

// ---- Templates ----

// Every integral sign, of every count, in words plain TeX sets: the signs of the integral templates and those that
// grow with their integrand alike; the double, triple and contour signs TeX has no word for are joined signs, and
// the arrowed contour signs carry a small arrow drawn across the contour. Read back, each is the one sign.
TEST(TexWriter, IntegralSignsInWordsPlainTexSets) {
    const struct {
        uint32_t kind;
        uint32_t subtype;
        uint32_t count;
        const char* text;
        const char* tree;
    } cases[] = {
        {ceq::kIntegral, 0, 1, "$$\\int{f}$$", "{T30({f},I0x1)}"},
        {ceq::kIntegral, 0, 2, "$$\\int\\!\\!\\!\\int{f}$$", "{T30({f},I0x2)}"},
        {ceq::kIntegral, 0, 3, "$$\\int\\!\\!\\!\\int\\!\\!\\!\\int{f}$$", "{T30({f},I0x3)}"},
        {ceq::kIntegral, 1, 1, "$$\\oint{f}$$", "{T30({f},I1x1)}"},
        {ceq::kIntegral, 1, 2, "$$\\oint\\!\\!\\!\\int{f}$$", "{T30({f},I1x2)}"},
        {ceq::kIntegral, 1, 3, "$$\\oint\\!\\!\\!\\int\\!\\!\\!\\int{f}$$", "{T30({f},I1x3)}"},
        {ceq::kIntegral, 2, 1, "$$\\mathop{\\scriptscriptstyle\\rightarrow}\\mkern-18mu\\oint{f}$$", "{T30({f},I2x1)}"},
        {ceq::kIntegral, 3, 1, "$$\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint{f}$$", "{T30({f},I3x1)}"},
        {ceq::kIntegral, 3, 2, "$$\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint\\!\\!\\!\\int{f}$$",
         "{T30({f},I3x2)}"},
        {ceq::kStretchy, 1, 1, "$$\\int{f}$$", "{T30({f},I0x1)}"},
        {ceq::kStretchy, 1, 3, "$$\\int\\!\\!\\!\\int\\!\\!\\!\\int{f}$$", "{T30({f},I0x3)}"},
        {ceq::kStretchy, 2, 2, "$$\\oint\\!\\!\\!\\int{f}$$", "{T30({f},I1x2)}"},
        {ceq::kStretchy, 43, 1, "$$\\mathop{\\scriptscriptstyle\\rightarrow}\\mkern-18mu\\oint{f}$$", "{T30({f},I2x1)}"},
        {ceq::kStretchy, 44, 1, "$$\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint{f}$$", "{T30({f},I3x1)}"},
    };
    for (const auto& c : cases) {
        ceq* sign = c.kind == ceq::kIntegral ? celem_integral::Create(c.subtype, c.count) : tmpl::MakeStretchy(c.subtype, c.count);
        ASSERT_NE(sign, nullptr);
        const std::string written = Write(Box({Tmpl(30, {Box({Ch('f')}), sign})}));
        EXPECT_EQ(written, c.text) << c.kind << " " << c.subtype << " " << c.count;
        yy_input.Assign(written.data(), written.size());
        ceq* back = tex_import_tree();
        ASSERT_NE(back, nullptr) << written << ": " << yy_reader_failure();
        EXPECT_EQ(Dump(back), c.tree) << written;
        yy_free_siblings(back);
    }
}

TEST(TexWriter, Templates) {
    EXPECT_EQ(Write(Box({Tmpl(6, {Box({Ch('b')}), Box({Ch('a')}), Stretchy(23)})})), "$${{a}\\over{b}}$$");
    EXPECT_EQ(Write(Box({Tmpl(12, {Box({Ch('x')}), Box({Ch('3')})})})), "$$\\root{3}\\of{x}$$");
    EXPECT_EQ(Write(Box({Tmpl(0, {Box({Ch('x')}), Stretchy(3), Stretchy(4)})})),
              "$$%Quintalex-TeX\n\\left%@sizing 0\n({x}\\right)$$");
    EXPECT_EQ(Write(Box({Tmpl(0, {Box({Ch('x')}), Stretchy(7), Stretchy(15)})})),
              "$$%Quintalex-TeX\n\\left%@sizing 0\n\\{{x}\\right.$$");
    EXPECT_EQ(Write(Box({Tmpl(23, {Box({Ch('x')}), Box({Ch('a')})})})), "$$%Quintalex-TeX\n\\mathop%@tex\n{x}\\limits^{a}$$");
    EXPECT_EQ(Write(Box({Tmpl(56, {Box({Ch('x')})})})), "$$\\def\\unsupported_template{}\\unsupported_template{x}$$");
    EXPECT_EQ(Write(Box({Tmpl(15, {Box({Ch('i')}), Box({Ch('2')})})})), "$$_{i}^{2}$$");
    EXPECT_EQ(Write(Box({Tmpl(2, {Box({Ch('x')}), Stretchy(22)})})),
              "$$%Quintalex-TeX\n\\left%@sizing 0\n.{x}\\right|$$");
    EXPECT_EQ(Write(Box({Tmpl(35, {Box({Ch('x')}), celem_largeop::Create(450, 1)})})), "$$\\sum{x}$$");
    // A template before a script is braced.
    EXPECT_EQ(Write(Box({Tmpl(11, {Box({Ch('x')})}), Tmpl(16, {Box({Ch('i')})})})), "$${\\sqrt{x}}_{i}$$");

    // A matrix of the record's alignment and its columns' own.
    auto matrix = [](uint32_t record, uint32_t first, uint32_t second) {
        ceq* m = Matrix({Column({Box({Ch('a')}), Box({Ch('c')})}), Column({Box({Ch('b')}), Box({Ch('d')})})});
        static_cast<cinfo_matrix*>(m->info)->columnAlign = record;
        static_cast<cinfo_multibox*>(m->firstChild->info)->first = first;
        static_cast<cinfo_multibox*>(m->firstChild->next->info)->first = second;
        return m;
    };
    EXPECT_EQ(Write(Box({matrix(1, 1, 1)})), "$$\\matrix{\na&b\\cr\nc&d\\cr\n}$$");
    // Columns of alignments of their own name them one a column, after the matrix's.
    // Plain TeX sets them so by the word defined in front, which takes a letter a column.
    EXPECT_EQ(Write(Box({matrix(1, 2, 0)})),
              "$$%Quintalex-TeX\n" + AlignedMatrix("rl", "%@words \\eqcenter\\eqalign20\n{\na&b\\cr\nc&d\\cr\n}") +
                  "$$");
    EXPECT_EQ(Write(Box({matrix(2, 2, 0)})),
              "$$%Quintalex-TeX\n" + AlignedMatrix("rl", "%@words \\eqright\\eqalign20\n{\na&b\\cr\nc&d\\cr\n}") +
                  "$$");
}

TEST(TexWriter, RootForms) {
    RootFormGuard bracketed(1);
    EXPECT_EQ(Write(Box({Tmpl(12, {Box({Ch('x')}), Box({Ch('3')})})})), "$$\\sqrt[3]{x}$$");
    // A root in the index: the outer brackets enclose the inner root's whole text.
    const std::string nested =
        Write(Box({Tmpl(12, {Box({Ch('x')}), Box({Tmpl(12, {Box({Ch('y')}), Box({Ch('2')})})})})}));
    EXPECT_EQ(nested, "$$\\sqrt[\\sqrt[2]{y}]{x}$$");
    EXPECT_EQ(ReadBack(nested), "{T12({x:0}:0,{T12({y:1}:1,{2:2}:2,V0:1):1}:1,V0:0):0}:0");
}

// ---- Function words, groups and piles ----

TEST(TexWriter, FunctionWords) {
    EXPECT_EQ(Write(Box({Fn('s'), Fn('i'), Fn('n')})), "$$\\sin$$");
    EXPECT_EQ(Write(Box({Fn('s'), Fn('u'), Fn('m')})), "$$\\rm{sum}$$");
    EXPECT_EQ(Write(Box({Fn('s'), Fn('u'), Fn('m')}), 1), "$$\\bf{sum}$$");
    EXPECT_EQ(Write(Box({Fn('s'), Fn('u'), Fn('m')}), 3), "$$\\it{\\bf{sum}}$$");
    // Letters that spell no name: plain TeX's form of an operator (a backslash word would be no word of TeX's).
    EXPECT_EQ(Write(Box({Fn('a'), Fn('b'), Fn('c')})), "$$\\mathop{\\rm abc}\\nolimits$$");
    EXPECT_EQ(ReadBack(Write(Box({Fn('a'), Fn('b'), Fn('c')}))), ReadBack("$$\\abc$$"));
    EXPECT_EQ(Write(Box({Fn('s'), Fn('i'), Fn('n'), Ch('x')})), "$$\\sin x$$");
    EXPECT_EQ(Write(Box({Fn('s'), Fn('i'), Fn('n'), Fn('h'), Fn('x')})), "$$\\sinh\\mathop{\\rm x}\\nolimits$$");
    // An operator word (\\lcm), the longest name the letters begin with (arcsinh, not arcsin), one that is a word of
    // the dialect's own (\\diag), and one that sets its limits under it.
    EXPECT_EQ(Write(Box({Fn('l'), Fn('c'), Fn('m'), Ch('x')})), "$$\\mathop{\\rm lcm}\\nolimits x$$");
    EXPECT_EQ(Write(Box({Fn('a'), Fn('r'), Fn('c'), Fn('s'), Fn('i'), Fn('n'), Fn('h')})),
              "$$\\mathop{\\rm arcsinh}\\nolimits$$");
    EXPECT_EQ(Write(Box({Fn('d'), Fn('i'), Fn('a'), Fn('g')})), "$$\\mathop{\\rm diag}\\nolimits$$");
    EXPECT_EQ(Write(Box({Fn('p'), Fn('l'), Fn('i'), Fn('m')})), "$$\\mathop{\\rm plim}$$");
    // Inside a slot the word is followed by a blank.
    EXPECT_EQ(Write(Box({Tmpl(17, {Box({Fn('l'), Fn('o'), Fn('g')})})})), "$$^{\\log }$$");
    // An accented letter of a word is no part of a backslash word.
    EXPECT_EQ(Write(Box({Accented(Fn('a'), {{0, 12}})})), "$$\\hat a$$");
}

// Exports on several threads at once each write their own equation: the bold and the bold italic Function style
// never show in each other's text, nor the plain one when another export ends, and each root form stays with its
// thread.
TEST(TexWriter, ExportsOnSeveralThreadsKeepToTheirOwnEquation) {
    struct Export {
        uint32_t functionBits;
        uint8_t rootForm;
        std::string expected;
        ceqn eq;
    };
    Export exports[4];
    for (size_t i = 0; i < 4; ++i) {
        Export& e = exports[i];
        e.functionBits = i % 2 == 0 ? 1 : 3;
        e.rootForm = static_cast<uint8_t>(i / 2);
        e.eq.GetStyle(1)->bits = e.functionBits;
        ceq* row = Box();
        ceq* list = nullptr;
        const auto add = [&list](ceq* c) {
            if (list == nullptr) {
                list = c;
            } else {
                ceq::AppendSiblings(list, c);
            }
        };
        for (int word = 0; word < 150; ++word) {
            for (ceq* c : {Fn('s'), Fn('u'), Fn('m'), Tmpl(12, {Box({Ch('x')}), Box({Ch('3')})}), Ch('+')}) {
                add(c);
            }
        }
        ceq::SetChildren(row, list);
        e.eq.SetRoot(row);
        tex_root_form = e.rootForm;
        std::string text;
        tex_export(text, &e.eq);
        tex_root_form = 0;
        e.expected = text;
    }
    ASSERT_NE(exports[0].expected, exports[1].expected);
    ASSERT_NE(exports[0].expected, exports[2].expected);
    ASSERT_NE(exports[0].expected.find("\\bf{sum}"), std::string::npos);
    ASSERT_NE(exports[2].expected.find("\\sqrt[3]{x}"), std::string::npos);

    int wrong[4] = {};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < 4; ++i) {
        threads.emplace_back([&exports, &wrong, i] {
            Export& e = exports[i];
            tex_root_form = e.rootForm;
            for (int round = 0; round < 200; ++round) {
                std::string text;
                tex_export(text, &e.eq);
                wrong[i] += text != e.expected ? 1 : 0;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wrong[i], 0) << "export " << i;
    }
}

TEST(TexWriter, AttributeGroupsAndPiles) {
    ceq* root = Box({Ch('x')});
    root->flags |= ceq::kFlagOwnStyleBits;
    root->own.styleBits = 1;
    root->firstChild->flags |= ceq::kFlagOwnStyleBits;
    root->firstChild->own.styleBits = 1;
    EXPECT_EQ(Write(root), "$${\\bf x}$$");

    ceq* marked = Box({Ch('x')});
    marked->flags |= ceq::kFlagReaderMark;
    EXPECT_EQ(Write(marked), "$$x$$");

    // Runs inside a plain box: the longer-lasting attribute gets the outer group.
    ceq* a = Ch('a');
    ceq* b = Ch('b');
    ceq* c = Ch('c');
    for (ceq* n : {a, b}) {
        n->flags |= ceq::kFlagOwnStyleBits;
        n->own.styleBits = 2;
    }
    b->flags |= ceq::kFlagOwnSize;
    b->size = 1;
    EXPECT_EQ(Write(Box({a, b, c})), "$${\\it a}\\scriptstyle{\\it b}c$$");

    // A class word's group before a script is the script's base.
    ceq* n = Ch('n');
    ceq* x = Ch('x');
    for (ceq* node : {n, x}) {
        node->flags |= ceq::kFlagOwnSpacingClass;
        node->spacingClass = 4;
    }
    const std::string classed = Write(Box({n, x, Tmpl(16, {Box({Ch('i')})})}));
    EXPECT_EQ(classed, "$${\\mathrel{nx}}_{i}$$");
    EXPECT_EQ(ReadBack(classed), "{n:0 x:0 T16({i:1}:1):0}:0");

    EXPECT_EQ(Write(Pile(0, {Box({Ch('a')}), Box({Ch('b')})})), "$$\n\\eqalign{\n{a}\\cr\n{b}\\cr\n}$$");
    EXPECT_EQ(Write(Pile(1, {Box({Ch('a')}), Box({Ch('b')})})), "$$%Quintalex-TeX\n\\eqalign%@words \\eqcenter\n{{a}\\cr\n{b}\\cr\n}$$");
    EXPECT_EQ(ReadBack(Write(Pile(0, {Box({Ch('a')}), Box({Ch('b')})}))), "M[a:0|b:0]:0");
    // A pile in a row (an equation template's slot holds one) keeps its lines.
    EXPECT_EQ(Write(Box({Ch('x'), Tmpl(51, {Box({Pile(2, {Box({Ch('a')}), Box({Ch('b')})})})})})),
              "$$%Quintalex-TeX\nx{\n{%@tex\n\\eqalign%@words \\eqright\n{{a}\\cr\n{b}\\cr\n}}%@tex\n}$$");
}

// ---- Phantoms ----

// A node painted in a colour of the equation's table.
ceq* Painted(ceq* node, uint32_t color) {
    node->color = color;
    node->flags |= ceq::kFlagOwnColor;
    return node;
}
ceq* White(ceq* node) { return Painted(node, kYyPhantomColor); }

// The text of a root in an equation that holds the built-in colours (1 the grey "White", 2 red) and the white a
// phantom's content is given.
std::string WriteColored(ceq* root) {
    ceqn eq;
    eq.colors.AddDefaults();
    uint32_t added = 0;
    EXPECT_TRUE(tex_adopt_white(eq, root, &added));
    eq.SetRoot(root);
    mystring out;
    tex_export(out, &eq);
    return std::string(out.c_str(), out.GetLength());
}

// White content (a pasted phantom's, or of the table's grey white) is written as plain TeX's phantom, which keeps
// its room and shows nothing; structures whose signs are white go in whole, a script's content inside the script,
// what draws nothing between white members with them; other colours are not written. Read back and written again,
// each text is the same: the phantom reads back white.
TEST(TexWriter, WhiteContentIsAPhantomAndReadsBackWhite) {
    const auto whiteHat = [](ceq* character) {
        ceq::AttachAccentBySubtype(character, White(celem_accent::Create(0, 12)));
        return character;
    };
    const struct {
        ceq* root;
        const char* text;
        bool rewritten;  // read back, the tree writes the same text
    } cases[] = {
        {Box({Box({White(Ch('a')), White(Ch('b'))}), Sym(378), Ch('c')}), "$$\\phantom{ab}+c$$", true},
        {Box({White(Ch('a')), White(Ch('b')), Sym(378), Ch('c')}), "$$\\phantom{ab}+c$$", true},
        {Box({Ch('y'), Tmpl(17, {Box({White(Ch('2'))})})}), "$$y^{\\phantom{2}}$$", true},
        {Box({White(Ch('x')), Tmpl(17, {Box({White(Ch('2'))})}), Sym(378), Ch('c')}), "$$\\phantom{x^{2}}+c$$",
         true},
        {Box({Tmpl(11, {Box({White(Ch('x'))}), White(Stretchy(0))}), Sym(378), Ch('c')}),
         "$$\\phantom{\\sqrt{x}}+c$$", true},
        {Box({Tmpl(11, {Box({White(Ch('x'))}), Stretchy(0)})}), "$$\\sqrt{\\phantom{x}}$$", true},
        {Box({White(Ch('a')), ceq::Create(ceq::kSpace, 2, 0), White(Ch('b')), ceq::Create(ceq::kSpace, 2, 0),
              Ch('c')}),
         "$$%Quintalex-TeX\n\\phantom{a\\,%@space 2\nb}\\,%@space 2\nc$$", true},
        {Box({White(Accented(Ch('x'), {{0, 12}})), Ch('y')}), "$$\\hat xy$$", false},
        {Box({Ch('y'), whiteHat(Ch('x'))}), "$$y\\hat x$$", false},
        {Box({Ch('y'), whiteHat(White(Ch('x')))}), "$$y\\phantom{\\hat x}$$", true},
        {Box({Painted(Ch('a'), 1), Painted(Ch('b'), 2)}), "$$\\phantom{a}b$$", false},
        {Box({White(Fn('s')), White(Fn('i')), White(Fn('n')), Ch('x')}), "$$\\phantom{\\sin }x$$", true},
    };
    for (const auto& c : cases) {
        const std::string text = WriteColored(c.root);
        EXPECT_EQ(text, c.text);
        if (!c.rewritten) {
            continue;
        }
        yy_input.Assign(text.data(), text.size());
        ceq* back = tex_import_tree();
        ASSERT_NE(back, nullptr) << text << ": " << yy_reader_failure();
        EXPECT_EQ(WriteColored(back), text);
    }
}

// ---- Faults the writer must not have ----

TEST(TexWriter, FaultsMended) {
    // A Function style with further bits still gets a balanced wrapper.
    EXPECT_EQ(Write(Box({Fn('s'), Fn('u'), Fn('m')}), 4), "$$\\rm{sum}$$");
    EXPECT_EQ(Write(Box({Fn('s'), Fn('u'), Fn('m')}), 7), "$$\\it{\\bf{sum}}$$");

    // The mirrored roots write as the roots; the centred arrow as an unsupported template.
    EXPECT_EQ(Write(Box({Tmpl(61, {Box({Ch('x')})})})), "$$\\sqrt{x}$$");
    EXPECT_EQ(Write(Box({Tmpl(62, {Box({Ch('x')}), Box({Ch('3')})})})), "$$\\root{3}\\of{x}$$");
    EXPECT_EQ(Write(Box({Tmpl(63, {Box({Ch('x')})})})), "$$\\def\\unsupported_template{}\\unsupported_template{x}$$");

    // A short column leaves its cells empty; a wide matrix is held to 32 columns.
    ceq* shortColumn = Matrix({Column({Box({Ch('a')}), Box({Ch('c')})}), Column({Box({Ch('b')})})});
    EXPECT_EQ(Write(Box({shortColumn})),
              "$$%Quintalex-TeX\n" + AlignedMatrix("ll", "%@words \\eqleft\n{\na&b\\cr\nc&\\cr\n}") + "$$");
    ceq* wide = Matrix({});
    ceq* columns = Column({Box({Ch('x')})});
    for (int i = 1; i < 40; ++i) {
        ceq::AppendSiblings(columns, Column({Box({Ch('x')})}));
    }
    ceq::SetChildren(wide, columns);
    const std::string written = Write(Box({wide}));
    const std::string wideText = written.substr(written.rfind("\\matrix"));  // after plain TeX's template
    EXPECT_EQ(std::count(wideText.begin(), wideText.end(), '&'), 31) << wideText;
    // One is in "\\matrix", one in the signature of the text (the columns' alignments stand in a comment).
    EXPECT_EQ(std::count(wideText.begin(), wideText.end(), 'x'), 2 + 32) << wideText;

    // "%" would open a comment that swallows the closing "$$", "#" is TeX's parameter sign: both are escaped, and
    // read back as the signs.
    const std::string percent = Write(Box({Ch('5'), Ch('0'), Ch('%')}));
    EXPECT_EQ(percent, "$$50\\%$$");
    EXPECT_EQ(ReadBack(percent), "{5:0 0:0 %:0}:0");
    EXPECT_EQ(ReadBack(Write(Box({Ch('5'), Ch('%'), Ch('x')}))), "{5:0 %:0 x:0}:0");
    EXPECT_EQ(Write(Box({Ch('a'), Ch('#'), Ch('b')})), "$$a\\#b$$");
    EXPECT_EQ(ReadBack(Write(Box({Ch('#'), Ch('$'), Ch('%')}))), "{#:0 $:0 %:0}:0");

    // A plain apostrophe is no prime: the font's quote glyph, in a box of text.
    const std::string apostrophe = Write(Box({Ch('a'), Ch('\'')}));
    EXPECT_EQ(apostrophe, "$$a\\hbox{\\char39}$$");
    EXPECT_EQ(ReadBack(apostrophe), "{a:0 ':0}:0");

    // A node whose only own attribute is the model's flag gets a group of its own (and the writer ends).
    ceq* flagged = Ch('y');
    flagged->flags |= ceq::kFlagExplicitOther;
    EXPECT_EQ(Write(Box({Ch('x'), flagged, Ch('z')})), "$$x{y}z$$");

    // Children that lack their box's attribute are written all the same.
    ceq* box = Box({Ch('x'), Ch('y')});
    box->flags |= ceq::kFlagOwnStyleBits;
    box->own.styleBits = 1;
    EXPECT_EQ(Write(box), "$${\\bf xy}$$");
}

// A fence of a fixed height is TeX's size word nearest to it, which TeX sets at that height, with the height
// level in a mark where it lies between two words'; the text reads back as the fence at its level. A fixed fence
// at the text's size keeps the "\left" and its sizing mark, as earlier copies wrote it.
TEST(TexWriter, FencesOfAFixedHeightAreTexsSizeWords) {
    auto fence = [](uint32_t number, int32_t level) {
        ceq* t = number == 0 ? Tmpl(0, {Box({Ch('x')}), Stretchy(3), Stretchy(4)})
                             : Tmpl(2, {Box(), Stretchy(22)});
        cinfo_align* info = tmpl::AlignInfo(t);
        info->mode = 5;
        info->value = level;
        return t;
    };
    const struct {
        uint32_t Number;
        int32_t Level;
        const char* Text;
    } cases[] = {
        {0, 1, "$$\\bigl({x}\\bigr)$$"},
        {0, 3, "$$\\Bigl({x}\\Bigr)$$"},
        {0, 6, "$$\\biggl({x}\\biggr)$$"},
        {0, 8, "$$\\Biggl({x}\\Biggr)$$"},
        {2, 3, "$$\\Bigl.{}\\Bigr|$$"},
        {0, 2, "$$%Quintalex-TeX\n\\Bigl%@sizing 2\n({x}\\Bigr)$$"},
        {0, 5, "$$%Quintalex-TeX\n\\biggl%@sizing 5\n({x}\\biggr)$$"},
        {0, 12, "$$%Quintalex-TeX\n\\Biggl%@sizing 12\n({x}\\Biggr)$$"},
        {0, 0, "$$%Quintalex-TeX\n\\left%@sizing 5\n({x}\\right)$$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string written = Write(Box({fence(c.Number, c.Level)}));
        EXPECT_EQ(written, c.Text);
        yy_input.Assign(written.data(), written.size());
        ceq* root = tex_import_tree();
        ASSERT_NE(root, nullptr) << yy_reader_failure();
        const ceq* t = root->kind == ceq::kTemplate ? root : root->firstChild;
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->kind, ceq::kTemplate);
        EXPECT_EQ(t->subtype, c.Number);
        const cinfo_align* info = tmpl::AlignInfo(t);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->mode, 5u);
        EXPECT_EQ(info->value, c.Level);
        yy_free_siblings(root);
    }
    // In a text nobody signed a level mark is a comment: the word's own level. "\Bigg" is not "\Big".
    for (const auto& [text, level] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"$$\\Bigl%@sizing 12\n(x\\Bigr)$$", 3}, {"$$\\Biggl[x\\Biggr]$$", 8}, {"$$\\biggl\\{x\\biggr\\}$$", 6}}) {
        SCOPED_TRACE(text);
        const std::string source = text;
        yy_input.Assign(source.data(), source.size());
        ceq* root = tex_import_tree();
        ASSERT_NE(root, nullptr) << yy_reader_failure();
        const ceq* t = root->kind == ceq::kTemplate ? root : root->firstChild;
        ASSERT_NE(t, nullptr);
        const cinfo_align* info = tmpl::AlignInfo(t);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->mode, 5u);
        EXPECT_EQ(info->value, level);
        yy_free_siblings(root);
    }
}

// ---- Round trips ----

// Written from the tree a text reads as, the text must read back as the same tree, sizes included; and the
// tree read back writes the same text again.
void ExpectRoundTrip(const std::string& source, bool bracketedRoots = false) {
    RootFormGuard form(bracketedRoots ? 1 : 0);
    yy_input.Assign(source.data(), source.size());
    ceq* root = tex_import_tree();
    ASSERT_NE(root, nullptr) << source << ": " << yy_reader_failure();
    yy_set_size(0, root);
    const std::string expected = Dump(root, true);
    const std::string written = Write(root);
    EXPECT_EQ(ReadBack(written), expected) << source << "\nwritten: " << written;
    yy_input.Assign(written.data(), written.size());
    ceq* again = tex_import_tree();
    ASSERT_NE(again, nullptr) << written;
    yy_set_size(0, again);
    EXPECT_EQ(Write(again), written) << source;
}

// Left out, as the dialect cannot carry them back: matrices (the reader drops "\matrix" and builds its own record),
// integrals of more than three signs (a run of joined signs reads as one template per sign past three), "%", the
// templates 56 to 63, the "\sp..." accents, "\;", whose space kind is written as "\>", and the signs that grow
// with their integrand ("\xint"), written as the signs TeX sets.
const char* const kFixtures[] = {
    "$$a\\>b\\qquad c\\!d$$",
    "$$\\oint f + \\oint\\!\\!\\!\\int_S g + \\oint\\!\\!\\!\\int\\!\\!\\!\\int_V h$$",
    "$$\\mathop{\\scriptscriptstyle\\rightarrow}\\mkern-18mu\\oint_C f + "
    "\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint\\!\\!\\!\\int g$$",
    "$$x^{2} \\mid y \\parallel z + {p}\\mid{q} + {{a}\\over{b}}\\parallel{c}$$",
    "$$\\iint f + \\iiint g + \\int\\!\\!\\!\\int h$$",
    "$$\\font\\x=\"Face One\" \\font\\y=\"Face Two\" {\\x a}b{\\y c}{\\x \\bf d}$$",
    "$$x+1$$",
    "$$a=b-c$$",
    "$$\\frac{a}{b}$$",
    "$${a+1 \\over 2} y$$",
    "$$a \\tover b$$",
    "$$p \\mid q$$",
    "$$x_i^2 + y_{j k}$$",
    "$$x^{y^2}$$",
    "$${}_a^b X$$",
    "$$x\\limits^a$$",
    "$$\\mathop{x}\\limits_a^b$$",
    "$$\\overbrace{ab}^c$$",
    "$$\\left( x \\right)$$",
    "$$\\left[ x \\right.$$",
    "$$\\left. x \\right\\}$$",
    "$$\\left| x \\right\\|$$",
    "$$\\left\\lfloor x \\right\\rceil$$",
    "$$\\sum_{i=1}^n x_i$$",
    "$$\\prod {a b} c$$",
    "$$\\int_0^1 f\\,dx$$",
    "$$\\int\\limits_0^1 f$$",
    "$$\\int_D f & g$$",
    "$$\\int\\limits_D f + \\sum\\nolimits_i x + \\sum\\limits_i y + \\prod\\limits_i^n z$$",
    "$$\\hat{x} + \\dot{\\hat y} + f' + g'' + \\vec\\alpha$$",
    "$$\\bar x^2$$",
    "$$\\sqrt{x} + \\csqrt{y}$$",
    "$$\\root 3 \\of x + \\croot 3 \\of y$$",
    "$$a\\,b\\0c\\quad d\\ e\\>f\\1g$$",
    "$$\\sin x + \\cos^2 y + \\log z$$",
    "$$\\lim_{x} y$$",
    "$$a \\cr b$$",
    "$$\\eqcenter{a \\cr b c}$$",
    "$$x{a\\cr b}y$$",
    "$$a\\cr {b\\cr c}$$",
    "$$\\overline{x}\\underbracket{y}$$",
    "$$\\widehat{xy}$$",
    "$$\\buildrel a \\over b$$",
    "$${a \\atop b} + x{c+1 \\atop {d \\over e}}y$$",
    "$$\\division{a}^q$$",
    "$$\\longrightarrow^a_b$$",
    "$$\\alpha x \\beta\\gamma$$",
    "$$\\vphantom{x} y$$",
    "$$x \\hfill y$$",
    "$$\\{ x \\} \\backslash y$$",
    "$$\\dacute H + \\mathaccent\"707D o + \\mathaccent\"7017 a$$",
    "$$\\overleftharpoon{ab} + \\overrightharpoon{c} + \\underleftharpoondown{d}\\underrightharpoondown{e}$$",
    "$$\\binom{n}{k} + \\binom{n+1}{k}^2 + \\left({\\binomparts{a}\\over{b}}\\right) + \\buildrel a \\over b$$",
    "$${\\bf \\boldsign\\beta + \\boldsign\\nabla\\boldsign+ x}$$",
};

TEST(TexWriter, RoundTripsKeepTheTree) {
    for (const char* source : kFixtures) {
        ExpectRoundTrip(source);
    }
    ExpectRoundTrip("$$\\sqrt[3]{x} + \\root{\\sqrt[2]{y}}\\of{z}$$", true);
}

// Random nestings of the fixtures' pieces round-trip too.
TEST(TexWriter, RandomTreesRoundTrip) {
    static const char* const kPieces[] = {"x", "+", "1", "\\alpha", "\\sin", "\\hat{a}", "f'", "\\,", "\\quad",
                                          "\\{", "\\backslash", "=", "\\cos"};
    static const char* const kWraps[][2] = {
        {"\\frac{", "}{y}"}, {"x^{", "}"},         {"x_{", "}"},          {"\\sqrt{", "}"},
        {"\\left(", "\\right)"}, {"\\sum_{k}^{n}{", "}"}, {"\\int_0^1{", "}"}, {"\\root{3}\\of{", "}"},
        {"\\overline{", "}"}, {"{", " \\over z}"},   {"{}^{", "}"},         {"\\mathop{", "}\\limits_a"},
    };
    std::mt19937 random(6601);
    for (int round = 0; round < 150; ++round) {
        std::string body;
        const int items = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < items; ++i) {
            std::string piece = kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
            for (int depth = static_cast<int>(random() % 4); depth > 0; --depth) {
                const auto& wrap = kWraps[random() % (sizeof kWraps / sizeof kWraps[0])];
                piece = std::string(wrap[0]) + piece + wrap[1];
            }
            body += piece + " ";
        }
        ExpectRoundTrip("$$" + body + "$$", round % 2 == 1);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
