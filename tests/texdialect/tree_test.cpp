// The trees the TeX-dialect reader builds: infix operators, big operators and scripts, constructs, leaves and
// environments, the size pass, and the faults it must not repeat. Every result must also be written as QXF text,
// read back by the editor's reader and laid out.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/layout_fixture.h"  // tests/
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/color_table.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "convert/tree/ml_fence.h"
#include "templates/template_common.h"
#include "tex_test_support.h"
#include "tree_dump.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"

namespace QX_TEST_FILE {
namespace {

using textest::Dump;

ceq* Child(ceq* n, int i) {
    ceq* c = n != nullptr ? n->firstChild : nullptr;
    for (; c != nullptr && i > 0; --i) {
        c = c->next;
    }
    return c;
}

// The nodes of a tree in walk order (children after their node), for searches by kind.
void Collect(ceq* n, std::vector<ceq*>& out) {
    for (; n != nullptr; n = n->next) {
        out.push_back(n);
        Collect(n->firstChild, out);
    }
}

ceq* FindChar(ceq* root, uint32_t code) {
    std::vector<ceq*> all;
    Collect(root, all);
    for (ceq* n : all) {
        if (n->kind == ceq::kChar && n->subtype == 0 && n->param == code) {
            return n;
        }
    }
    return nullptr;
}

// The tree of a text (the caller's text checked unchanged), owned by the test.
struct Tree {
    ceq* root = nullptr;
    explicit Tree(const std::string& text) {
        yy_input.Assign(text.data(), text.size());
        root = tex_import_tree();
        EXPECT_EQ(std::string(std::as_const(yy_input).c_str(), yy_input.GetLength()), text);
    }
    ~Tree() { yy_free_siblings(root); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    std::string Text() const { return Dump(root); }
};

std::string DumpOf(const std::string& text) {
    Tree t(text);
    return t.root != nullptr ? t.Text() : "<refused>";
}

// Writes a tree as QXF text, reads it back and lays the read tree out; the text read back must write the same.
void ExpectRoundTrip(ceq* root, const std::string& what) {
    ceqn_export_mgr writer;
    mystring out;
    ASSERT_TRUE(writer.WriteDocument(QxfBuiltInSettings(), mystring("TeX"), root, out)) << what;
    const std::string written(out.c_str(), out.GetLength());
    ceqn_import_mgr reader;
    mybufferinputstream stream(written.data(), static_cast<uint32_t>(written.size()));
    ceq* back = reader.Import(&stream, 0);
    ASSERT_NE(back, nullptr) << what << "\n" << written;
    mystring again;
    writer.WriteDocument(QxfBuiltInSettings(), mystring("TeX"), back, again);
    // The information block carries the time of writing: the content is compared.
    const std::string rewritten(again.c_str(), again.GetLength());
    const size_t at = written.find("\\CONTENT");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(rewritten.size() >= at && rewritten.compare(rewritten.find("\\CONTENT"), std::string::npos, written, at) == 0)
        << what << "\n" << written.substr(at) << "\n" << rewritten.substr(rewritten.find("\\CONTENT"));
    yy_free_siblings(back->next);
    back->next = nullptr;
    auto fonts = qxtest::UseFixtureFonts();
    ceqn eq;
    qxtest::LayOutAsRoot(eq, back);
    EXPECT_GE(back->box.Width(), 0) << what;
}

struct Case {
    const char* text;
    const char* tree;
};

void ExpectTrees(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        Tree t(c->text);
        ASSERT_NE(t.root, nullptr) << c->text << ": " << yy_reader_failure();
        EXPECT_EQ(t.Text(), c->tree) << c->text;
        ExpectRoundTrip(t.root, c->text);
    }
}

// ---- Infix operators ----

TEST(TexTree, InfixOperatorsTakeTheRunsAroundThem) {
    const Case cases[] = {
        {"$$a \\over b c$$", "{T6({b c},{a},V23)}"},
        {"$$a \\over b & c$$", "{T6({b},{a},V23) & c}"},
        {"$$\\frac{a}{b}$$", "{T6({b},{a},V23)}"},
        {"$$a \\over b \\over c$$", "{T6({c},{T6({b},{a},V23)},V23)}"},
        {"$$x = {a+1 \\over 2} y$$", "{x S187 T6({2},{a S378 1},V23) y}"},
        {"$$a \\over & b$$", "{T6({},{a},V23) & b}"},
        {"$$a \\choose b$$", "{T0(M[a|b],V3,V4)}"},
        // TeX's fraction without a rule: the two parts stacked at one size.
        {"$$a \\atop b$$", "{T52({a},{b})}"},
        {"$$x = {a+1 \\atop 2} y$$", "{x S187 T52({a S378 1},{2}) y}"},
        {"$${p}\\mid{q}$$", "{T5({p},{q},V22)}"},
        {"$$a{b}\\parallel{c}d$$", "{a T5({b},{c},V24) d}"},
        // Anywhere but right after a group they are the relations of those names, as TeX reads them.
        {"$$p \\mid q$$", "{p S289 q}"},
        {"$$P(A\\mid B)={a\\over b}$$", "{P ( A S289 B ) S187 T6({b},{a},V23)}"},
        {"$$x^{2} \\mid y\\parallel z$$", "{x T17({2}) S289 y S366 z}"},
        {"$$a \\tover b$$", "{T7({b},{a},V23)}"},
        {"$$\\sum x \\over y$$", "{T6({y},{T35({x},L450)},V23)}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

// ---- Operators and scripts ----

// A big operator takes one element after it as its operand, as the LaTeX reader takes its body: a group, one
// element with its scripts, a number, a function word, a bracket or bar with what stands up to its partner, a
// further operator with its own operand; a relation, a punctuation sign or a closing bracket stays outside. In
// display maths a big operator sets its scripts under and over it (TeX's display style) unless "\\nolimits" says
// otherwise; in a fraction, a script or in-line maths beside it.
TEST(TexTree, BigOperatorsTakeTheirOperandAndScriptsTheirTemplates) {
    const Case cases[] = {
        {"$$\\sum_{i=1}^n x_i$$", "{T39({x T16({i})},{i S187 1},{n},L450)}"},
        {"$$\\sum\\nolimits_{i=1}^n x_i$$", "{T37({x T16({i})},{i S187 1},{n},L450)}"},
        {"$\\sum_{i=1}^n x_i$", "{T37({x T16({i})},{i S187 1},{n},L450)}"},
        {"$${\\sum_i a\\over 2}+\\prod_i b+x^{\\sum_j c}+\\sqrt{\\sum_k d}$$",
         "{T6({2},{T36({a},{i},L450)},V23) S378 T38({b},{i},L389) S378 x T17({T36({c},{j},L450)}) S378 "
         "T11({T38({d},{k},L450)},V0)}"},
        {"$$\\int_0^1 x\\,dx$$", "{T32({x},{0},{1},I0x1) _9 d x}"},
        {"$$\\sum_i 2.5 a_i b_i+\\sum_j (a+b)^2 c=\\sum_k |x_k| y$$",
         "{T38({2 . 5},{i},L450) a T16({i}) b T16({i}) S378 T38({( a S378 b ) T17({2})},{j},L450) c S187 "
         "T38({| x T16({k}) |},{k},L450) y}"},
        {"$$\\sum_i\\sum_j a_{ij} b+\\int\\sin x+\\sum_k =0$$",
         "{T38({T38({a T16({i j})},{j},L450)},{i},L450) b S378 T30({s i n},I0x1) x S378 T38({},{k},L450) S187 0}"},
        {"$$\\int\\limits_0^1 f$$", "{T34({f},{0},{1},I0x1)}"},
        {"$$\\int_0 f & g$$", "{T31({f},{0},I0x1) & g}"},
        {"$$\\prod {a b} c$$", "{T35({a b},L389) c}"},
        {"$$\\xint f$$", "{T30({f},V1)}"},
        {"$$\\lim_{x} y$$", "{T22({l i m},{x}) y}"},
        {"$$\\sin^2 x$$", "{s i n T17({2}) x}"},
        {"$${}_a^b X$$", "{T18({a},{b}) X}"},
        {"$$x^{y^2}$$", "{x T17({y T17({2})})}"},
        {"$$x\\limits^a$$", "{T23({x},{a})}"},
        {"$$x^\\4 y$$", "{x T17({}) 4 y}"},
        {"$$\\mathop{x}\\limits_a^b$$", "{T27({x},{a},{b})}"},
        {"$$\\operatorname{f}_a y$$", "{f T16({a}) y}"},
        {"$$\\longrightarrow^a_b$$", "{T40({b},{a},V30)}"},
        {"$$a\\longrightarrow b$$", "{a S278 b}"},
        {"$$\\overbrace{ab}^c$$", "{T3({a b},{c},V15)}"},
        {"$$\\division{a}^q$$", "{T14({a},{q},V32)}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

TEST(TexTree, AJoinedRunOfIntegralSignsIsOneIntegral) {
    const Case cases[] = {
        {"$$\\int\\!\\!\\!\\int f$$", "{T30({f},I0x2)}"},
        {"$$\\int\\!\\!\\!\\int\\!\\!\\!\\int_D f$$", "{T31({f},{D},I0x3)}"},
        {"$$\\int\\!\\!\\!\\int\\!\\!\\!\\int\\!\\!\\!\\int f$$",
         "{T30({},I0x1) T30({},I0x1) T30({},I0x1) T30({f},I0x1)}"},
        {"$$\\iint f$$", "{T30({f},I0x2)}"},
        // A contour sign with signs joined to it is one contour integral of up to three signs; the arrow drawn
        // across it before makes it the clockwise or anticlockwise sign.
        {"$$\\oint\\!\\!\\!\\int_S f$$", "{T31({f},{S},I1x2)}"},
        {"$$\\oint\\!\\!\\!\\int\\!\\!\\!\\int f$$", "{T30({f},I1x3)}"},
        {"$$\\oiint f+\\oiiint g$$", "{T30({f},I1x2) S378 T30({g},I1x3)}"},
        {"$$\\mathop{\\scriptscriptstyle\\rightarrow}\\mkern-18mu\\oint_C f$$", "{T31({f},{C},I2x1)}"},
        {"$$\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint\\!\\!\\!\\int f$$", "{T30({f},I3x2)}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

// ---- Constructs ----

TEST(TexTree, ConstructsBuildTheirTemplates) {
    const Case cases[] = {
        {"$$\\pmatrix{a&b\\cr c&d}$$", "{T0({T47(R[{a} {c}],R[{b} {d}])},V3,V4)}"},
        {"$$\\bordermatrix{a&b\\cr &d&e}$$", "{T47(R[{a} {}],R[{b} {d}],R[{} {e}])}"},
        {"$$\\left( x \\right.$$", "{T1({x},V3)}"},
        {"$$\\left. x \\right]$$", "{T2({x},V6)}"},
        {"$$\\bleft[ x \\bright]$$", "{T0({x},V5,V6)}"},
        {"$$\\binom{n}{k}$$", "{T0({T52({n},{k})},V3,V4)}"},
        {"$$\\vphantom{}$$", "{}"},
        {"$$\\vphantom{x}$$", "{P({x})}"},
        {"$$\\sqrt[3]{x}$$", "{T12({x},{3},V0)}"},
        {"$$\\csqrt x$$", "{T11({x},V0)}"},
        {"$$\\cases{a\\cr b}$$", "{T1(M[a|b],V7)}"},
        {"$$\\overline{x}\\underbracket{y}$$", "{T46({x},V23) T45({y},V18)}"},
        // The stretched hat over its argument, as the window holds a pasted \\widehat.
        {"$$\\widehat{xy}$$", "{T46({x y},V42)}"},
        {"$$\\widetilde{xy}+\\widetriangle{z}$$", "{T46({x y},V41) S378 T53({z},W525)}"},
        {"$$\\buildrel a \\over b$$", "{T52({a},{b})}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));

    Tree matrix("$$\\pmatrix{a&b\\cr c&d}$$");
    ceq* m = Child(Child(Child(matrix.root, 0), 0), 0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->subtype, 47u);
    const auto* record = static_cast<const cinfo_matrix*>(m->info);
    EXPECT_EQ(record->rows, 2u);
    EXPECT_EQ(record->columns, 2u);
    EXPECT_EQ(record->rowAlign, 0u);
    EXPECT_EQ(record->columnAlign, 1u);

    struct Kind {
        const char* text;
        uint32_t mode;
        uint32_t align;
    };
    for (const Kind& k : {Kind{"$$\\bleft[ x \\bright]$$", 1, 0}, Kind{"$$\\bleft( x \\right)$$", 0, 0},
                          Kind{"$$\\cleft( x \\cright)$$", 2, 0}, Kind{"$$\\sqrt[3]{x}$$", 0, 0},
                          Kind{"$$\\croot 3 \\of x$$", 0, 1}, Kind{"$$\\csqrt x$$", 0, 1}}) {
        Tree t(k.text);
        ceq* node = Child(t.root, 0);
        ASSERT_NE(node, nullptr) << k.text;
        const auto* info = static_cast<const cinfo_align*>(node->info);
        ASSERT_NE(info, nullptr) << k.text;
        EXPECT_EQ(info->mode, k.mode) << k.text;
        EXPECT_EQ(info->align, k.align) << k.text;
    }
}

// "\\phantom" holds its content in a box of its own in the row it stands in, wherever it stands (a script, a matrix
// cell, an operand), its letters, signs and accents in the phantom's colour and nothing else; "\\vphantom" stays
// the phantom element. The equation the tree goes into gives that colour its white.
TEST(TexTree, APhantomsContentIsWhiteInABoxOfItsOwn) {
    const Case cases[] = {
        {"$$\\phantom{ab}+c$$", "{{a b} S378 c}"},
        {"$$x^{\\phantom{2}}\\phantom y$$", "{x T17({{2}}) {y}}"},
        {"$$\\phantom{\\sqrt{x}\\hat y}\\,z$$", "{{T11({x},V0) y^12@2} _9 z}"},
        {"$$\\matrix{{a&\\phantom{b}}\\cr}$$", "{T47(R[{a}],R[{{b}}])}"},
        {"$${\\phantom{a}\\over b}$$", "{T6({b},{{a}},V23)}"},
        {"$$\\phantom{}x$$", "{x}"},
        {"$$\\vphantom{x}y$$", "{P({x}) y}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));

    // Each letter, sign and accent of the phantoms is in the phantom's colour; rows, slots, templates, spaces and
    // what stands outside keep none.
    Tree t("$$\\phantom{\\sqrt{x}\\hat y}\\,z\\vphantom{v}$$");
    ASSERT_NE(t.root, nullptr);
    std::vector<ceq*> all;
    Collect(t.root, all);
    std::string colored;
    for (const ceq* n : all) {
        if (n->color != 0) {
            EXPECT_EQ(n->color, kYyPhantomColor);
            EXPECT_NE(n->flags & ceq::kFlagOwnColor, 0u);
            colored += n->kind == ceq::kChar ? static_cast<char>(n->param) : n->kind == ceq::kStretchy ? 'V' : '?';
        }
        EXPECT_EQ(n->flags & (kYyPhantomFirst | kYyPhantomLast), 0u);
    }
    EXPECT_EQ(colored, "xVy");
    const ceq* hat = static_cast<const cinfo_char*>(FindChar(t.root, 'y')->info)->accentChain;
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->color, kYyPhantomColor);

    // The equation's white: the colour the LaTeX reader gives a phantom, added under the first free id from 128 on
    // where the table lacks it, the table's own where it has it; a tree without phantoms changes nothing.
    ceqn eq;
    color_unit_t taken{};
    taken.id = 128;
    taken.SetName("Color 128");
    taken.model = color_unit_t::kModelRgb;
    taken.channels[0] = 0xFFFF;
    ASSERT_TRUE(eq.colors.Add(&taken));
    const uint32_t count = eq.colors.GetCount();
    uint32_t added = 7;
    {
        Tree plain("$$x+\\vphantom{v}$$");
        EXPECT_TRUE(tex_adopt_white(eq, plain.root, &added));
        EXPECT_EQ(added, 0u);
        EXPECT_EQ(eq.colors.GetCount(), count);
    }
    EXPECT_TRUE(tex_adopt_white(eq, t.root, &added));
    EXPECT_EQ(added, 129u);
    color_unit_t white{};
    ASSERT_TRUE(eq.GetColor(129, &white));
    EXPECT_STREQ(white.name, "Color 128");
    int32_t r = 0, g = 0, b = 0;
    ceqn_color_table::GetRgb(white, &r, &g, &b);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(FindChar(t.root, 'x')->color, 129u);
    Tree again("$$\\phantom{q}$$");
    EXPECT_TRUE(tex_adopt_white(eq, again.root, &added));
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(FindChar(again.root, 'q')->color, 129u);
}

// ---- Leaves and environments ----

TEST(TexTree, LeavesGetTheirStylesAndTheEnvironment) {
    {
        Tree t("$$x+y$$");
        EXPECT_EQ(t.Text(), "{x S378 y}");
        EXPECT_EQ(Child(t.root, 0)->style, 2u);
        EXPECT_EQ(Child(t.root, 2)->style, 2u);
        ExpectRoundTrip(t.root, "x+y");
    }
    {
        Tree t("$${\\bf ab}c$$");
        EXPECT_EQ(t.Text(), "{a b c}");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Child(t.root, i)->own.styleBits, 1u);
            EXPECT_NE(Child(t.root, i)->flags & ceq::kFlagOwnStyleBits, 0u);
        }
        EXPECT_EQ(Child(t.root, 2)->own.styleBits, 0u);
        EXPECT_EQ(Child(t.root, 2)->flags & ceq::kFlagOwnStyleBits, 0u);
        ExpectRoundTrip(t.root, "bold");
    }
    {
        Tree t("$$\\font\\g=\"Symbol\" {\\g \\bf a {b}}$$");
        ASSERT_NE(t.root, nullptr) << yy_reader_failure();
        ceq* a = FindChar(t.root, 'a');
        ceq* b = FindChar(t.root, 'b');
        ASSERT_TRUE(a != nullptr && b != nullptr) << t.Text();
        EXPECT_EQ(std::string(a->own.face.c_str()), "Symbol");
        EXPECT_EQ(a->own.styleBits, 1u);
        EXPECT_EQ(std::string(b->own.face.c_str()), "Symbol");
        EXPECT_NE(b->flags & ceq::kFlagOwnFace, 0u);
        EXPECT_EQ(b->own.styleBits, 0u);
        ExpectRoundTrip(t.root, "font");
    }
    for (const auto& [text, points] : {std::pair{"$$\\size 1 x$$", 12.0f}, std::pair{"$$\\size 14 x$$", 14.0f}}) {
        Tree t(text);
        ceq* x = FindChar(t.root, 'x');
        ASSERT_NE(x, nullptr) << text;
        EXPECT_EQ(x->own.pointSize, points) << text;
        EXPECT_NE(x->flags & ceq::kFlagOwnPointSize, 0u) << text;
    }
    const Case cases[] = {
        {"$$\\not{a}$$", "{a^0@4}"},
        {"$$\\not{ab}$$", "{a b}"},
        {"$${ab}'$$", "{T50({a b},A)}"},
        {"$$x''$$", "{x^6@1}"},
        // The accents after a character by the dialect's words, as the writer writes them.
        {"$$x\\sptilde y\\spdot z\\spddot a\\spdddot b\\spcheck c\\sphat d\\spacute$$",
         "{x^4@1 y^8@1 z^9@1 a^10@1 b^11@1 c^12@1 d^14@1}"},
        {"$$\\hat{x}\\bar y$$", "{x^12@2 y^2@2}"},
        {"$$\\hat{xy}$$", "{T49({x y},A)}"},
        {"$$\\sin x$$", "{s i n x}"},
        // TeX's spaces in a text the writer did not sign are the kinds the LaTeX reader gives them; in a signed
        // text the kinds the writer means by them.
        {"$$a\\,b\\quad c\\qquad d$$", "{a _9 b _13 c _14 d}"},
        {"$$%Quintalex-TeX\na\\,b\\quad c\\qquad d$$", "{a _7 b _6 c _6 _6 d}"},
        // "\\space" is a space of the font, and digits after it are digits, as TeX prints them; right after a big
        // operator it is dropped like every other space.
        {"$$a\\space13 b\\space 12c\\space0d$$", "{a _12 1 3 b _12 1 2 c _12 0 d}"},
        {"$$\\sum\\space9 x\\int\\space3 y\\sum\\,z$$", "{T35({9},L450) x T30({3},I0x1) y T35({z},L450)}"},
        {"$$a\\!b\\>c\\;d$$", "{a _0 b _11 c _12 d}"},
        {"$$%Quintalex-TeX\na\\!b\\>c\\;d$$", "{a _0 b _8 c _3 d}"},
        // A pile as an operand is the slot itself; a group around a pile is the pile in an equation template.
        {"$${{a}\\cr{b}\\cr}\\over\\eqright{{c}\\cr{d}\\cr}$$", "{T6(M[c|d],M[a|b],V23)}"},
        {"$${{{a}\\cr{b}\\cr}}\\over{c}$$", "{T6({c},{T51({M[a|b]})},V23)}"},
        {"$$\\matrix{{\\eqcenter{{a}\\cr{b}\\cr}&c}\\cr{d&{{e}\\cr{f}\\cr}}\\cr}$$", "{T47(R[M[a|b] {d}],R[{c} M[e|f]])}"},
        {"$$\\matrix{{{{a}\\cr{b}\\cr}}\\cr{{{{{c}\\cr{d}\\cr}}}}\\cr}$$", "{T47(R[M[a|b] {T51({M[c|d]})}])}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));

    Tree word("$$\\foo x$$");
    ceq* f = FindChar(word.root, 'f');
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->style, 1u);
    EXPECT_NE(f->flags & ceq::kFlagOwnStyle, 0u);
    EXPECT_EQ(static_cast<const cinfo_char*>(f->info)->function, -1);
    Tree fn("$$\\sin x$$");
    ceq* s = FindChar(fn.root, 's');
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->style, 1u);
    EXPECT_GE(static_cast<const cinfo_char*>(s->info)->function, 0);
    // Letters typed as variables that spell a function name keep their style.
    Tree typed("$$sin$$");
    EXPECT_NE(FindChar(typed.root, 's')->flags & ceq::kFlagOwnStyle, 0u);
    // Bytes from 0x80 are characters of code page 1252, the text's page, after a letter and before a brace too; a
    // double-byte character is marked by its code.
    EXPECT_EQ(DumpOf("$$a$$\xE9"), "{a \xE9}");
    EXPECT_EQ(DumpOf("$$\x93{a}\x94\xE9$$"), "{\x93 a \x94 \xE9}");
    EXPECT_EQ(DumpOf("$$%Quintalex-TeX\n a%@db 8140\r\\quad$$"), "{a D33088}");
}

// ---- Sizes ----

TEST(TexTree, TheSizePassGivesSlotsTheSizeOfTheirRole) {
    {
        Tree t("$$x^{y^2}$$");
        yy_set_size(0, t.root);
        EXPECT_EQ(FindChar(t.root, 'x')->size, 0u);
        EXPECT_EQ(FindChar(t.root, 'y')->size, 1u);
        EXPECT_EQ(FindChar(t.root, '2')->size, 2u);
    }
    {
        Tree t("$$\\scriptstyle{x^2}$$");
        yy_set_size(0, t.root);
        std::vector<ceq*> all;
        Collect(t.root->firstChild, all);
        ASSERT_FALSE(all.empty());
        for (ceq* n : all) {
            EXPECT_EQ(n->size, 1u) << n->kind;
            EXPECT_NE(n->flags & ceq::kFlagOwnSize, 0u) << n->kind;
        }
    }
    {
        Tree t("$$a \\over b \\quad x^{c \\over d} \\quad y^{e \\tover f}$$");
        yy_set_size(0, t.root);
        EXPECT_EQ(FindChar(t.root, 'a')->size, 0u);
        EXPECT_EQ(FindChar(t.root, 'b')->size, 0u);
        EXPECT_EQ(FindChar(t.root, 'c')->size, 1u);
        EXPECT_EQ(FindChar(t.root, 'd')->size, 1u);
        EXPECT_EQ(FindChar(t.root, 'e')->size, 2u);
        EXPECT_EQ(FindChar(t.root, 'f')->size, 2u);
    }
    {
        Tree t("$$\\sum_i^n x \\quad z^{\\sum_j y}$$");
        yy_set_size(0, t.root);
        ceq* outer = Child(t.root, 0);
        ASSERT_EQ(outer->subtype, 39u);
        EXPECT_EQ(Child(outer, 3)->size, 3u);  // the sign at the symbol size
        EXPECT_EQ(FindChar(t.root, 'i')->size, 1u);
        EXPECT_EQ(FindChar(t.root, 'n')->size, 1u);
        EXPECT_EQ(FindChar(t.root, 'x')->size, 0u);
        EXPECT_EQ(FindChar(t.root, 'j')->size, 2u);
        EXPECT_EQ(FindChar(t.root, 'y')->size, 1u);
        std::vector<ceq*> all;
        Collect(t.root, all);
        int inner = 0;
        for (ceq* n : all) {
            if (n->kind == ceq::kLargeOp && n != Child(outer, 3)) {
                EXPECT_EQ(n->size, 4u);  // symbol size of a script
                ++inner;
            }
        }
        EXPECT_EQ(inner, 1);
    }
    {
        Tree t("$$\\xint_a f$$");
        yy_set_size(0, t.root);
        EXPECT_EQ(Child(Child(t.root, 0), 2)->size, 0u);  // a stretchy integral keeps the template's size
    }
}

// ---- Faults ----

TEST(TexTree, APileInARowStandsInAnEquationTemplate) {
    const Case cases[] = {
        {"$$x{a\\cr b}y$$", "{x T51({M[a|b]}) y}"},
        {"$${a\\cr b}y$$", "{T51({M[a|b]}) y}"},
        {"$$x{a\\cr b}$$", "{x T51({M[a|b]})}"},
        {"$${a\\cr b}$$", "M[a|b]"},
        {"$$a\\cr\\cr b$$", "M[a||b]"},
        {"$$\\cr a$$", "M[|a]"},
        {"$$a\\cr b\\cr\\cr c\\cr d$$", "M[a|b||c|d]"},
        {"$$\\cr a\\cr b$$", "M[|a|b]"},
        {"$${a\\cr b}\\cr c$$", "M[a|b|c]"},
        {"$$a\\cr {b\\cr c}$$", "M[a|T51({M[b|c]})]"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
}

std::string MatrixOfLines(int lines) {
    std::string text = "$$a+\\pmatrix{";
    for (int i = 0; i < lines; ++i) {
        text += i == 0 ? "x&y" : "\\cr x&y";
    }
    return text + "}+b$$";
}

TEST(TexTree, FailuresInTheMiddleOfAFormulaLeaveNothingBehind) {
    // LeakSanitizer checks at exit that nothing built before the failure was kept.
    EXPECT_NE(DumpOf(MatrixOfLines(31)), "<refused>");
    EXPECT_EQ(DumpOf(MatrixOfLines(32)), "<refused>");
    EXPECT_EQ(DumpOf("$$\\bordermatrix{a}$$"), "<refused>");
    std::string wide = "$$\\pmatrix{a";
    for (int i = 0; i < 31; ++i) {
        wide += "&a";
    }
    EXPECT_EQ(DumpOf(wide + "}$$"), "<refused>");
    EXPECT_NE(DumpOf(wide.substr(0, wide.size() - 2) + "}$$"), "<refused>");

    // A syntax error inside a group: the group becomes an empty box, which the row then drops.
    EXPECT_EQ(DumpOf("$${x^a^b} y$$"), "{y}");
    EXPECT_EQ(DumpOf("$$z {x^a^b} \\frac{1}{2}$$"), "{z T6({2},{1},V23)}");
    EXPECT_EQ(DumpOf("$$x^a^b"), "<refused>");
    EXPECT_EQ(yy_take_parse_result(), nullptr);
}

TEST(TexTree, ATakenResultBelongsToTheCaller) {
    yy_input.Assign("$$x$$", 5);
    ceq* first = tex_import_tree();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(yy_take_parse_result(), nullptr);
    yy_input.Assign("$$y$$", 5);
    ceq* second = tex_import_tree();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Dump(first), "{x}");  // the second import left the first tree alone
    yy_free_siblings(first);
    yy_free_siblings(second);
    // An unclaimed result goes with the next import.
    yy_input.Assign("$$z$$", 5);
    yy_install_tree_actions();
    EXPECT_TRUE(tex_import());
    yy_input.Assign("$$w$$", 5);
    ceq* third = tex_import_tree();
    EXPECT_EQ(Dump(third), "{w}");
    yy_free_siblings(third);
}

TEST(TexTree, LongRowsAndChainsStayFlatEnoughToWalk) {
    std::string text = "$$";
    for (int i = 0; i < 400; ++i) {
        text += "\\sum ";
    }
    text += "x";
    for (int i = 0; i < 400; ++i) {
        text += " \\over y";
    }
    text += "$$";
    Tree t(text);
    ASSERT_NE(t.root, nullptr);
    yy_set_size(0, t.root);
    ExpectRoundTrip(t.root, "chains");
}

}  // namespace

namespace {

// ---- Fractions with delimiters, recoveries and unknown words ----

// Each `\...withdelims` takes the two delimiters after it, so that nothing of the group is lost.
TEST(TexTree, WithDelimsTakeTheirTwoDelimiters) {
    const Case cases[] = {
        {"$$x + {a \\atopwithdelims ( ) b} + y$$", "{x S378 T0({T6({b},{a},V23)},V3,V4) S378 y}"},
        {"$$x+y \\atopwithdelims [ ] z$$", "{T0({T6({z},{x S378 y},V23)},V5,V6)}"},
        {"$$a \\overwithdelims | | b$$", "{T0({T0({T51({M[a|b]})},V3,V4)},V22,V22)}"},
        {"$$a \\abovewithdelims ( ) 2pt b$$", "{T0({T0({T51({M[a|b]})},V3,V4)},V3,V4)}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
    for (const Case& c : cases) {
        Tree t(c.text);
        EXPECT_EQ(yy_reader_warning(), "") << c.text;
    }
}

// A recovery that drops part of the text is accepted, but not silently: the warning names the characters left out.
TEST(TexTree, ARecoveryThatDropsTextLeavesAWarning) {
    Tree t("$$x + {a \\atopwithdelims x y b} + y$$");
    ASSERT_NE(t.root, nullptr) << yy_reader_failure();
    EXPECT_EQ(t.Text(), "{x S378 S378 y}");
    // The inside of the group, "a \\atopwithdelims x y b", stands at characters 8 to 30.
    EXPECT_EQ(yy_reader_warning(), "Part of the TeX text could not be read and was left out: characters 8 to 30.");
    Tree clean("$$x + {a \\over b} + y$$");
    EXPECT_EQ(yy_reader_warning(), "");
}

// The first control word the dialect does not know is kept with its place; known words leave nothing.
// A function word keeps the Function style as its own where the equation's name matching would not give it back
// (a letter after a name that begins with a capital, attributes of the letters' own), and the Function style's
// wrapper the writer puts around a word that would be a keyword or a symbol ("\rm{Im}") reads as that word.
TEST(TexTree, FunctionWordsKeepTheirStyleWhereTheEquationWouldNotFindThem) {
    const struct {
        const char* Text;
        uint32_t Letter;  // the name's first letter
        int32_t Function;  // its function-name index: 0 a name's, -1 none
        bool Own;          // the Function style its own
    } cases[] = {
        {"$$\\Pr z$$", 'P', 0, true},
        {"$$a\\Pr xy$$", 'P', 0, true},
        {"$${\\rm \\Pr }$$", 'P', 0, true},
        {"$$\\Pr X$$", 'P', 0, false},
        {"$$\\Pr(A)$$", 'P', 0, false},
        {"$$\\Pr$$", 'P', 0, false},
        {"$$\\ker z$$", 'k', 0, false},
        {"$${\\rm \\rm{Im} }z$$", 'I', 0, true},
        {"$$\\rm{Im}$$", 'I', 0, false},
        {"$$\\rm{sum}$$", 's', -1, true},
        {"$$\\bf{alpha}$$", 'a', -1, true},
        {"$$\\bf{int}$$", 'i', 0, false},
        {"$$\\it{\\bf{Im}}z$$", 'I', 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Tree t(c.Text);
        ASSERT_NE(t.root, nullptr) << yy_reader_failure();
        EXPECT_EQ(yy_unknown_word(), "");
        ceq* first = FindChar(t.root, c.Letter);
        ASSERT_NE(first, nullptr) << t.Text();
        EXPECT_EQ(first->style, 1u);
        const int32_t function = static_cast<const cinfo_char*>(first->info)->function;
        EXPECT_EQ(function >= 0 ? 0 : -1, c.Function);
        for (ceq* n = first; n != nullptr && n->style == 1; n = n->next) {
            EXPECT_EQ((n->flags & ceq::kFlagOwnStyle) != 0, c.Own) << static_cast<char>(n->param);
        }
        ExpectRoundTrip(t.root, c.Text);
    }
    // Elsewhere the style words switch the font: the letters after them are variables.
    for (const char* text : {"$$\\rm{abc}$$", "$$\\rm {sum}$$", "$$\\rm{sum x}$$"}) {
        Tree t(text);
        ceq* a = t.root != nullptr ? t.root->firstChild : nullptr;
        while (a != nullptr && a->kind != ceq::kChar) {
            a = a->firstChild;
        }
        ASSERT_NE(a, nullptr) << text;
        EXPECT_EQ(a->style, 2u) << text;
    }
}

// The argument of "\\text" is plain text, read word by word as every reader reads it: each character in the Text
// style as its own (a function name inside a word stays letters of that word, a digit and a hyphen stay characters
// of the text, "+" and "=" the signs), the blanks between two words one word space, a comment nothing.
TEST(TexTree, TheArgumentOfTextIsWordsOfText) {
    const Case cases[] = {
        {"$$\\text{constant}$$", "{c o n s t a n t}"},
        {"$$\\text{using the  maximal\ntangent}$$", "{u s i n g _12 t h e _12 m a x i m a l _12 t a n g e n t}"},
        {"$$\\text{a+b=2-c}-c$$", "{a S378 b S187 2 - c S291 c}"},
        {"$$\\text{co%note\nsine {of} x}$$", "{c o s i n e _12 o f _12 x}"},
        {"$$\\text{into}\\int$$", "{i n t o T30({},I0x1)}"},
        // A function name alone is the name's letters, upright in the face of the Function style.
        {"$$\\text{sin}x$$", "{s i n x}"},
        // A no-break space is a word space, a control byte nothing; neither stops the reading.
        {"$$\\eqleft\\text{a\xA0""b}$$", "{a _12 b}"},
        {"$$\\eqleft\\text{a\x01""b\x7F}$$", "{a b}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
    // Every letter of the text is a character of the Text style of its own.
    for (const char* text :
         {"$$\\text{constant}$$", "$$\\text{using the maximal tangent}$$", "$$\\text{co%x\nsine {of} x}$$"}) {
        Tree t(text);
        ASSERT_NE(t.root, nullptr);
        std::vector<const ceq*> pending{t.root->firstChild};
        while (!pending.empty()) {
            const ceq* n = pending.back();
            pending.pop_back();
            for (; n != nullptr; n = n->next) {
                if (n->kind == ceq::kChar) {
                    EXPECT_EQ(n->style, 7u) << text << " " << static_cast<char>(n->param);
                    EXPECT_NE(n->flags & ceq::kFlagOwnStyle, 0u) << text;
                }
                pending.push_back(n->firstChild);
            }
        }
    }
}

// In a signed text the alignments after "\\eqalign" and what the writer puts for TeX alone (braces round a pile in a
// slot, round a matrix with its column template, "\\mathop" before a base of limits) are read where the writer puts
// them: a slot's pile keeps its alignment, and the braces and operator leave what they hold as it stands.
TEST(TexTree, MarksForTexAloneLeaveWhatTheyHoldAsItStands) {
    const std::string sign = "$$%Quintalex-TeX\n";
    const std::string rootPile = sign + "\\sqrt{%@tex\n\\eqalign%@align 3\n{{x}\\cr{y}\\cr}}%@tex\n$$";
    const std::string basePile =
        sign + "\\mathop%@tex\n{%@tex\n\\eqalign%@align 5\n{{1.5}\\cr{10.25}\\cr}}%@tex\n\\limits_{n}$$";
    const std::string matrix =
        sign + "x+{%@tex\n\\def\\matrix#1{\\ialign{##\\crcr#1}}\\matrix%@words \\eqleft\n{a&b\\cr c&d\\cr}}%@tex\n$$";
    const std::string texts[] = {
        rootPile,
        sign + "{{%@tex\n\\eqalign{{a}\\cr{b}\\cr}}%@tex\n\\over{c}}$$",
        sign + "\\mathop%@tex\n{x}\\limits^{a}+B\\mathop%@tex\n{\\longrightarrow}\\limits_{f}^{g}A$$",
        basePile,
        matrix,
    };
    const Case cases[] = {
        {texts[0].c_str(), "{T11(M[x|y],V0)}"},
        {texts[1].c_str(), "{T6({c},M[a|b],V23)}"},
        {texts[2].c_str(), "{T23({x},{a}) S378 B T40({f},{g},V30) A}"},
        {texts[3].c_str(), "{T22(M[1 . 5|1 0 . 2 5],{n})}"},
        {texts[4].c_str(), "{x S378 T47(R[{a} {c}],R[{b} {d}])}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));

    // The piles keep the alignments of their marks, the matrix the alignment of its words.
    for (const auto& [text, align] : {std::pair{rootPile, 3u}, std::pair{basePile, 5u}}) {
        Tree t(text);
        std::vector<ceq*> all;
        Collect(t.root, all);
        const auto pile = std::find_if(all.begin(), all.end(), [](const ceq* n) { return n->kind == ceq::kMultiBox; });
        ASSERT_NE(pile, all.end()) << text;
        EXPECT_EQ(static_cast<const cinfo_multibox*>((*pile)->info)->first, align) << text;
    }
    Tree m(matrix);
    std::vector<ceq*> all;
    Collect(m.root, all);
    const auto t47 = std::find_if(all.begin(), all.end(), [](const ceq* n) { return n->kind == ceq::kTemplate && n->subtype == 47; });
    ASSERT_NE(t47, all.end());
    EXPECT_EQ(static_cast<const cinfo_matrix*>((*t47)->info)->columnAlign, 0u);
}

TEST(TexTree, TheFirstUnknownWordIsKept) {
    {
        Tree t("$$a \\le b \\foo c$$");
        EXPECT_EQ(yy_unknown_word(), "\\le");
    }
    {
        Tree t("$$\\alpha + \\sin x$$");
        EXPECT_EQ(yy_unknown_word(), "");
    }
    {
        // The words the writer puts where the dialect has no form are its own.
        Tree t("$$\\unsupported_template{x} + a\\sptilde + \\xiiiint f + \\foo$$");
        EXPECT_EQ(yy_unknown_word(), "\\foo");
    }
}

// What the Plain TeX copy writes for what plain TeX has a word or a glyph for reads back as it: the arrows at a
// fence's sides (after "\\left" and "\\right" only; an arrow elsewhere is the symbol, and the delimiters after it
// are their own), the hyphen by its glyph's code (with the blank that ends the code; a minus sign stays the sign),
// and the circle round a content (the frame of the circle's shape, the framed box's of none).
TEST(TexTree, PlainTexWordsAndGlyphsReadBackAsWhatTheyStandFor) {
    const Case cases[] = {
        {"$$\\left\\uparrow x\\right\\downarrow$$", "{T0({x},V26,V27)}"},
        {"$$\\left\\updownarrow x\\right.\\left.y\\right\\uparrow$$", "{T1({x},V28) T2({y},V26)}"},
        {"$$\\left\\uparrow x\\right\\uparrow\\left( y\\right|\\left\\lfloor z\\right\\rfloor$$",
         "{T0({x},V26,V26) T0({y},V3,V22) T0({z},V11,V12)}"},
        {"$$\\uparrow x\\downarrow$$", "{S493 x S177}"},
        {"$$a\\mathchar\"702D b-c\\mathchar\"702D E$$", "{a - b S291 c - E}"},
        {"$$\\mathchar\"702D {}\\mathchar\"702D {}\\mathchar\"702D$$", "{- - -}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
    // The hyphen is the character, the minus sign the symbol.
    Tree hyphen("$$a\\mathchar\"702D b$$");
    ASSERT_NE(FindChar(hyphen.root, '-'), nullptr) << hyphen.Text();

    for (const auto& [text, shape] : {std::pair{"$$\\circled{1}$$", 7u}, std::pair{"$$\\boxed{1}$$", 0u}}) {
        Tree t(text);
        ASSERT_NE(t.root, nullptr) << text;
        EXPECT_EQ(t.Text(), "{T57({1},V38)}") << text;
        const ceq* frame = Child(Child(t.root, 0), 1);
        ASSERT_NE(frame, nullptr) << text;
        const ceq_info* info = ceq::GetInfo(frame);
        ASSERT_TRUE(info != nullptr && info->IsKindOf(cinfo_boxstyle::kClassName)) << text;
        EXPECT_EQ(static_cast<const cinfo_boxstyle*>(info)->style, shape) << text;
        ExpectRoundTrip(t.root, text);
    }
}

// Display math of a LaTeX file reads as TeX sets it: the tie is the no-break space in maths (the character the
// LaTeX reader gives it) and a word space in text, a root's index may stand after blanks, and each name is the glyph
// TeX gives it (the stroked phi for \\phi, the open one for \\varphi, the double dagger for \\ddagger).
TEST(TexTree, TextOfLatexReadsAsTexSetsIt) {
    const Case cases[] = {
        {"$$a~b$$", "{a \xA0 b}"},
        {"$$a ~ b~~c$$", "{a \xA0 b \xA0 \xA0 c}"},
        {"$$x_~$$", "{x T16({\xA0})}"},
        {"$$\\int~dx$$", "{T30({\xA0},I0x1) d x}"},
        {"$$\\phi$$", "{S503}"},
        {"$$\\varphi$$", "{S375}"},
        {"$$\\ddagger\\dagger\\ddag\\dag$$", "{S159 S155 S158 S154}"},
        // TeX's letters for the real and imaginary parts (not the function words of the same letters), and the
        // rows the window's palettes insert for the glyphs the table holds twice; the other row by its mark.
        {"$$\\Re z+x\\Im(w)$$", "{S35 z S378 x S15 ( w )}"},
        {"$$a\\notin B\\to C\\rightarrow D$$", "{a S603 B S401 C S401 D}"},
        {"$$%Quintalex-TeX\na%@sign \\notin\n\\notin B%@sign \\to\n\\to C$$", "{a S321 B S465 C}"},
        // A lone delimiter after a size word is a fence of that height with nothing inside; an opening one and the
        // next closing one of the same height join round what stands between them.
        {"$$F(x)\\Big|_a^b$$", "{F ( x ) T2({},V22) T15({a},{b})}"},
        {"$$\\Big( a \\big( b \\big) c\\Big)+\\big|x\\big|$$",
         "{T0({a T0({b},V3,V4) c},V3,V4) S378 T0({x},V22,V22)}"},
        {"$$\\big(x\\Big)\\big\\langle$$", "{T1({},V3) x T2({},V4) T1({},V9)}"},
        // The relation forms: the delimiter alone at that height, as a closing fence; what follows keeps its class.
        {"$$a\\bigm|b\\Bigm(c$$", "{a T2({},V22) b T2({},V3) c}"},
    };
    ExpectTrees(std::begin(cases), std::end(cases));
    // The heights the size words ask for.
    {
        Tree t("$$\\big(x\\Big)\\Bigg|$$");
        ASSERT_NE(t.root, nullptr) << yy_reader_failure();
        uint32_t levels[3] = {};
        for (uint32_t i = 0, k = 0; i < 5 && k < 3; ++i) {
            const ceq* n = Child(t.root, i);
            if (n != nullptr && n->kind == ceq::kTemplate) {
                const cinfo_align* info = tmpl::AlignInfo(n);
                ASSERT_NE(info, nullptr);
                EXPECT_EQ(info->mode, 5u);
                levels[k++] = info->value;
            }
        }
        EXPECT_EQ(levels[0], static_cast<uint32_t>(MlFenceLevelOfTexSize("\\big")));
        EXPECT_EQ(levels[1], static_cast<uint32_t>(MlFenceLevelOfTexSize("\\Big")));
        EXPECT_EQ(levels[2], static_cast<uint32_t>(MlFenceLevelOfTexSize("\\Bigg")));
    }
    // The function words of those letters as the writer writes them (plain TeX's operator form) are the words.
    {
        Tree t("$$%Quintalex-TeX\n\\mathop{\\rm Re}\\nolimits z+\\mathop{\\rm Im}\\nolimits w$$");
        ASSERT_NE(t.root, nullptr) << yy_reader_failure();
        EXPECT_EQ(t.Text(), "{R e z S378 I m w}");
        for (const char letter : {'R', 'e', 'I', 'm'}) {
            const ceq* c = FindChar(t.root, letter);
            ASSERT_NE(c, nullptr) << letter;
            EXPECT_EQ(c->style, 1u) << letter;
        }
    }
    const std::pair<const char*, const char*> same[] = {
        {"$$\\sqrt [3] a$$", "$$\\sqrt[3]a$$"},
        {"$$\\sqrt\n[n]{x+1}$$", "$$\\sqrt[n]{x+1}$$"},
        // In plain text the tie is a word space, as a blank is.
        {"$$\\text{a~b}$$", "$$\\text{a b}$$"},
    };
    for (const auto& [text, as] : same) {
        EXPECT_EQ(DumpOf(text), DumpOf(as)) << text;
    }
    // The writer's tilde sign stays the character.
    Tree tilde("$$%Quintalex-TeX\na%@code 007E\n{\\sim}b$$");
    EXPECT_NE(FindChar(tilde.root, '~'), nullptr) << tilde.Text();
}

// A word of italic letters that holds a function name keeps its style as its own, every letter of it, so that the
// window does not take the name out of it and the word stays one run of letters; a function word stays a function.
TEST(TexTree, AnItalicWordThatHoldsAFunctionNameStaysOneWord) {
    const struct {
        const char* Text;
        const char* Word;
    } cases[] = {
        {"$$second+x$$", "second"},
        {"$$x_{cost}$$", "cost"},
        {"$$a\\over asinh$$", "asinh"},
        {"$$second\\over b$$", "second"},
        {"$$\\sum_{k} {cost}$$", "cost"},
        {"$$\\sin second$$", "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Tree t(c.Text);
        ASSERT_NE(t.root, nullptr) << yy_reader_failure();
        const std::string word = c.Word;
        // The letter the word starts at.
        std::vector<ceq*> all;
        Collect(t.root, all);
        const ceq* first = nullptr;
        for (const ceq* candidate : all) {
            const ceq* n = candidate;
            size_t k = 0;
            while (k < word.size() && n != nullptr && n->kind == ceq::kChar &&
                   n->param == static_cast<uint32_t>(word[k])) {
                ++k;
                n = n->next;
            }
            if (k == word.size()) {
                first = candidate;
                break;
            }
        }
        ASSERT_NE(first, nullptr) << t.Text();
        const ceq* n = first;
        for (const char letter : word) {
            ASSERT_NE(n, nullptr) << t.Text();
            EXPECT_EQ(n->param, static_cast<uint32_t>(letter));
            EXPECT_EQ(n->style, 2u) << letter;
            EXPECT_NE(n->flags & ceq::kFlagOwnStyle, 0u) << letter;
            n = n->next;
        }
        ExpectRoundTrip(t.root, c.Text);
    }
    Tree function("$$\\sin x$$");
    const ceq* s = FindChar(function.root, 's');
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->style, 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
