// The lexer's tokens and values, its lookups and its limits on long values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ceqn_table.h"
#include "tex_test_support.h"

namespace QX_TEST_FILE {
namespace {

using textest::Import;
using textest::Lex;
using textest::Numbers;

TEST(TexLexer, TokenStreamsOfSmallTexts) {
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    const Case cases[] = {
        {"$$x+1$$", {TK_START, TK_MATHOPEN, TK_TEXT, TK_MATHCLOSE, TK_END, -1}},
        {"$a b$", {TK_START, TK_MATHOPEN, TK_TEXT, TK_MATHCLOSE, TK_END, -1}},
        {"$x^ab$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_sp, TK_CHAR, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"${^x}$", {TK_START, TK_MATHOPEN, TK_LBRACE, TK_LEADSUP, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        {"$_x$", {TK_START, TK_MATHOPEN, TK_LEADSUB, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"$\\sum\\,x$", {TK_START, TK_MATHOPEN, TK_sum, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"$\\sum\\quad x\\quad$", {TK_START, TK_MATHOPEN, TK_sum, TK_CHAR, TK_quad, TK_MATHCLOSE, TK_END, -1}},
        {"$\\left(x\\right)$",
         {TK_START, TK_MATHOPEN, TK_left, TK_lparen, TK_CHAR, TK_right, TK_rparen, TK_MATHCLOSE, TK_END, -1}},
        {"$\\left\\{x\\right.$",
         {TK_START, TK_MATHOPEN, TK_left, TK_lbrace, TK_CHAR, TK_right, TK_dot, TK_MATHCLOSE, TK_END, -1}},
        {"$\\left\\Vert x\\right\\vert$",
         {TK_START, TK_MATHOPEN, TK_left, TK_dvert, TK_CHAR, TK_right, TK_vert, TK_MATHCLOSE, TK_END, -1}},
        {"$\\left\\|$", {TK_START, TK_MATHOPEN, TK_left, TK_dvert, TK_MATHCLOSE, TK_END, -1}},
        {"$a\\|b$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_SYMBOL, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"$\\lparen$", {TK_START, TK_MATHOPEN, TK_SYMBOL, TK_MATHCLOSE, TK_END, -1}},
        // An accent after its base by the dialect's word is an accent of its own, as a prime is.
        {"$\\sin\\alpha\\xiiiint\\sptilde$",
         {TK_START, TK_MATHOPEN, TK_FUNCNAME, TK_SYMBOL, TK_CSNAME, TK_PRIME, TK_MATHCLOSE, TK_END, -1}},
        {"$x\\\\ y\\cr z$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_cr, TK_CHAR, TK_cr, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"${x\\\\ }$", {TK_START, TK_MATHOPEN, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        {"$\\{\\}\\$\\&\\_\\^\\'$",
         {TK_START, TK_MATHOPEN, TK_CHAR, TK_CHAR, TK_CHAR, TK_CHAR, TK_CHAR, TK_CHAR, TK_CHAR, TK_MATHCLOSE, TK_END,
          -1}},
        {"$a&b$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_AMP, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"$x''' y$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_PRIME, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"${\\limits x}\\limits$",
         {TK_START, TK_MATHOPEN, TK_LBRACE, TK_LEADLIMITS, TK_CHAR, TK_RBRACE, TK_limits, TK_MATHCLOSE, TK_END, -1}},
        // "\matrix" before its group is a word of its own; anywhere else, and "\eqalign" without alignment digits,
        // are dropped. "\eqalign" with digits carries them.
        {"$\\matrix{a}\\eqalign{b}$",
         {TK_START, TK_MATHOPEN, TK_matrix, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_MATHCLOSE,
          TK_END, -1}},
        {"$\\matrix x\\eqalign 31{b}$",
         {TK_START, TK_MATHOPEN, TK_CHAR, TK_eqalign, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        {"$a\\above 3pt b$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_above, TK_NUMBER, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"text $x$ more",
         {TK_START, TK_MATHOPEN, TK_CHAR, TK_MATHCLOSE, TK_TEXT, TK_END, -1}},
        // An escaped "%" is the sign, and starts no comment.
        {"$\\%comment\n x$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_TEXT, TK_MATHCLOSE, TK_END, -1}},
        {"$\\hat x\\def\\halign$", {TK_START, TK_MATHOPEN, TK_hat, TK_CHAR, TK_def, TK_halign, TK_MATHCLOSE, TK_END, -1}},
        // A text without "$" ends at once; one byte, a lone backslash and a word at the very end stop the scan.
        {"no math here", {TK_EOF}},
        {"$", {-1}},
        {"$x\\", {TK_START, TK_MATHOPEN, TK_CHAR, -1}},
        {"$x\\alpha", {TK_START, TK_MATHOPEN, TK_CHAR, -1}},
        {"$\\font\\x=y$", {TK_START, TK_MATHOPEN, -1}},
        {"$\\size x$", {TK_START, TK_MATHOPEN, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Numbers(Lex(c.text)), c.tokens) << c.text;
    }
}

TEST(TexLexer, TokenValues) {
    std::vector<textest::Token> t = Lex("$$x+1$$");
    EXPECT_EQ(t[2].Text(), "x+1");
    EXPECT_EQ(Lex("$a b$")[2].Text(), "ab");
    t = Lex("$x^ab$");
    EXPECT_EQ(t[2].value.text[0], 'x');
    EXPECT_EQ(t[4].value.text[0], 'a');
    EXPECT_EQ(t[5].value.text[0], 'b');

    t = Lex("$\\int\\!\\!\\!\\int x$");
    ASSERT_EQ(Numbers(t), (std::vector<int>{TK_START, TK_MATHOPEN, TK_int, TK_CHAR, TK_MATHCLOSE, TK_END, -1}));
    EXPECT_EQ(t[2].value.number, 2);
    t = Lex("$\\int \\int\\, \\quad\\int\\thinspace\\int \\sum$");
    EXPECT_EQ(t[2].token, TK_int);
    EXPECT_EQ(t[2].value.number, 4);
    EXPECT_EQ(t[3].token, TK_sum);

    EXPECT_EQ(Lex("$\\lparen$")[2].value.row, 282u);
    EXPECT_EQ(Lex("$\\dvert$")[2].value.row, static_cast<uint32_t>(yy_lookup_symbol(mystring("\\parallel"))));
    EXPECT_EQ(Lex("$\\sin$")[2].value.row, static_cast<uint32_t>(yy_lookup_function("sin")));
    EXPECT_EQ(Lex("$\\alpha$")[2].value.row, static_cast<uint32_t>(yy_lookup_symbol(mystring("\\alpha"))));
    EXPECT_EQ(Lex("$\\xiiiint$")[2].Text(), "xiiiint");
    EXPECT_EQ(Lex("$\\%x$")[2].Text(), "%");
    EXPECT_EQ(Lex("$\\#x$")[2].Text(), "#");

    t = Lex("$\\font\\x=\"Arial\" \\x y\\font \\x = \"Times {\\\"} New\"\\x$");
    ASSERT_EQ(Numbers(t),
              (std::vector<int>{TK_START, TK_MATHOPEN, TK_FONTNAME, TK_CHAR, TK_FONTNAME, TK_MATHCLOSE, TK_END, -1}));
    EXPECT_EQ(t[2].Text(), "Arial");
    EXPECT_EQ(t[4].Text(), "Times {\\\"} New");

    t = Lex("$x''' '$");
    EXPECT_EQ(t[3].value.number, 7);
    EXPECT_EQ(t[4].token, TK_PRIME);
    EXPECT_EQ(t[4].value.number, 5);

    t = Lex("$\\rm\\bf\\it\\size=12.7 x\\size -3q$");
    EXPECT_EQ(Numbers(t), (std::vector<int>{TK_START, TK_MATHOPEN, TK_rm, TK_bf, TK_it, TK_size, TK_CHAR, TK_size,
                                            TK_MATHCLOSE, TK_END, -1}));
    EXPECT_EQ(t[2].value.number, 1);
    EXPECT_EQ(t[3].value.number, 2);
    EXPECT_EQ(t[4].value.number, 4);
    EXPECT_EQ(t[5].value.number, 12);
    EXPECT_EQ(t[7].value.number, -3);
    EXPECT_EQ(Lex("$a\\above 25pt b$")[4].value.number, 25);

    // Bytes from 0x80 are characters of code page 1252 (the text's page) in runs with the others, one after a
    // script; in the program's signed text a double-byte character is marked by its code, and TeX's form after the
    // mark is passed over.
    t = Lex("$%Quintalex-TeX\n\x93x\x94^\xe9%@db 82A0\r\\mathord{\\hbox{\\tt x}}{\x82\xa0}$");
    ASSERT_EQ(Numbers(t), (std::vector<int>{TK_START, TK_MATHOPEN, TK_TEXT, TK_sp, TK_CHAR, TK_DBMARK, TK_MARKEDFORM,
                                            TK_LBRACE, TK_TEXT, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}));
    EXPECT_EQ(t[2].Text(), "\x93x\x94");
    EXPECT_EQ(t[4].Text(), "\xe9");
    EXPECT_EQ(t[5].value.code, 0x82A0);
    EXPECT_EQ(t[8].Text(), "\x82\xa0");
}

// In the program's signed text each mark is a token of its own, and the mark leaves the token before it in force
// (the delimiter after "\\left", the one character after a script); plain TeX's words for the ring, the stretched
// tilde and hat and the framed box are tokens of their own too. Unsigned, the same marks are comments.
TEST(TexLexer, MarksOfASignedTextAreTokensOfTheirOwn) {
    const std::string sign = "$$" + std::string(kTexSignature) + "\n";
    const struct {
        std::string text;
        std::vector<int> tokens;
    } cases[] = {
        {sign + "\\left%@sizing 3\n(a\\right)$$",
         {TK_START, TK_MATHOPEN, TK_left, TK_SIZINGMARK, TK_lparen, TK_CHAR, TK_right, TK_rparen, TK_MATHCLOSE, TK_END, -1}},
        {sign + "a\\,%@space 12\nb$$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_thinspace, TK_SPACEMARK, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {sign + "x^%@sign \\leq\n\\le y$$",
         {TK_START, TK_MATHOPEN, TK_CHAR, TK_sp, TK_SIGNMARK, TK_MARKEDFORM, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {sign + "%@code 2200\n\\mathord{\\hbox{\\tt U+2200}}$$",
         {TK_START, TK_MATHOPEN, TK_CODEMARK, TK_MARKEDFORM, TK_MATHCLOSE, TK_END, -1}},
        {sign + "%@alphabet \\mathbb R\n{\\bf R}$$", {TK_START, TK_MATHOPEN, TK_ALPHABETMARK, TK_MARKEDFORM, TK_MATHCLOSE, TK_END, -1}},
        // A mark whose argument is no sign, or a mark word the dialect does not know, is a comment.
        {sign + "a%@sign \\nosuchsign\nb$$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {sign + "a%@size 3\nb$$", {TK_START, TK_MATHOPEN, TK_TEXT, TK_MATHCLOSE, TK_END, -1}},
        // The alignments after "\\eqalign" follow the word as a mark token; digits alone, and only right after the
        // word: anywhere else, or with any other argument, the mark is a comment and the bare word is dropped.
        {sign + "\\eqalign%@align 30\n{a}$$",
         {TK_START, TK_MATHOPEN, TK_eqalign, TK_ALIGNMARK, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        {sign + "\\eqalign%@align 3 lines\n{a}\\eqalign %@align 3\n{b}c%@align 3\nd$$",
         {TK_START, TK_MATHOPEN, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_CHAR, TK_CHAR,
          TK_MATHCLOSE, TK_END, -1}},
        // Braces for TeX alone and an operator for TeX alone are tokens, which leave the token before them in force
        // (a script right after the opening brace is read as if the brace were not there); a marked closing brace
        // that closes no such brace is an ordinary one. An arrow in braces after the operator is the arrow's token.
        {sign + "x{%@tex\n^a}%@tex\n}%@tex\n$$",
         {TK_START, TK_MATHOPEN, TK_CHAR, TK_TEXONLYOPEN, TK_sp, TK_CHAR, TK_TEXONLYCLOSE, TK_RBRACE, TK_MATHCLOSE,
          TK_END, -1}},
        {sign + "{%@tex\n^a}%@tex\n$$",
         {TK_START, TK_MATHOPEN, TK_TEXONLYOPEN, TK_LEADSUP, TK_CHAR, TK_TEXONLYCLOSE, TK_MATHCLOSE, TK_END, -1}},
        {sign + "\\mathop%@tex\n{\\longrightarrow}\\limits_f\\mathop%@tex\n{x}$$",
         {TK_START, TK_MATHOPEN, TK_TEXONLYOP, TK_longrightarrow, TK_limits, TK_sb, TK_CHAR, TK_TEXONLYOP, TK_LBRACE,
          TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        // Unsigned: comments.
        {"$$\\eqalign%@align 3\n{a}{%@tex\nb}%@tex\n\\mathop%@tex\n{\\longrightarrow}$$",
         {TK_START, TK_MATHOPEN, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_mathop, TK_LBRACE,
          TK_longrightarrow, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        {"$$\\left%@sizing 3\n(a\\right)\\,%@space 12\nx%@sign \\leq\n+$$",
         {TK_START, TK_MATHOPEN, TK_left, TK_lparen, TK_CHAR, TK_right, TK_rparen, TK_thinspace, TK_TEXT, TK_MATHCLOSE, TK_END, -1}},
        {"$$\\mathaccent\"7017 x\\widetilde{y}\\widehat{z}\\boxed{w}$$",
         {TK_START, TK_MATHOPEN, TK_ring, TK_CHAR, TK_widetilde, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_stretchedhat,
          TK_LBRACE, TK_CHAR, TK_RBRACE, TK_boxed, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers(Lex(c.text)), c.tokens) << c.text;
    }
    const std::vector<textest::Token> t = Lex(sign + "\\left%@sizing 3\n(a\\right)\\,%@space 12\nx^%@sign \\leq\n\\le$$");
    EXPECT_EQ(t[3].value.number, 3);
    EXPECT_EQ(t[9].value.number, 12);
    EXPECT_EQ(t[12].value.row, static_cast<uint32_t>(yy_lookup_symbol(mystring("\\leq"))));
    EXPECT_EQ(Lex(sign + "\\eqalign%@align 210\n{a}$$")[3].Text(), "210");
    EXPECT_EQ(Lex(sign + "\\eqalign 42{a}$$")[2].Text(), "42");
}

// A line break before the closing "$$" closes the segment and leaves the lexer in math.
TEST(TexLexer, LineBreakBeforeTheClosingDollarsStaysInMath) {
    yy_input = "$$x\\\\ $$y$";
    yy_reader_init();
    std::vector<int> tokens;
    for (int i = 0; i < 4; ++i) {
        tokens.push_back(yylex());
    }
    EXPECT_EQ(tokens, (std::vector<int>{TK_START, TK_MATHOPEN, TK_CHAR, TK_MATHCLOSE}));
    EXPECT_EQ(yy_math_mode, TK_MATHOPEN);
    EXPECT_EQ(yylex(), TK_CHAR);  // "y" still in math
    EXPECT_EQ(yylex(), TK_MATHCLOSE);
    yy_reader_cleanup(true);
}

TEST(TexLexer, StyleKeywordsRaiseTheirRequestBits) {
    yy_style_request = 0;
    Lex("$\\mathstyle{x}$");
    EXPECT_EQ(yy_style_request, 1u);
    yy_style_request = 0;
    Lex("$\\scriptstyle{x}$");
    EXPECT_EQ(yy_style_request, 2u);
    yy_style_request = 0;
}

TEST(TexLexer, KeywordsAreSortedAndEachIsFoundAtItsRow) {
    ASSERT_EQ(yy_keyword_count(), 197);
    for (int32_t i = 0; i < yy_keyword_count(); ++i) {
        const mystring name(yy_keywords[i].name);
        EXPECT_EQ(yy_lookup_keyword(name), i) << yy_keywords[i].name;
        if (i > 0) {
            EXPECT_LT(std::strcmp(yy_keywords[i - 1].name, yy_keywords[i].name), 0) << yy_keywords[i].name;
        }
        // A proper prefix finds nothing but a keyword of exactly that name.
        const std::string text = yy_keywords[i].name;
        for (size_t cut = 2; cut < text.size(); ++cut) {
            const int32_t row = yy_lookup_keyword(mystring(text.substr(0, cut).c_str()));
            EXPECT_TRUE(row < 0 || text.substr(0, cut) == yy_keywords[row].name) << text << " cut " << cut;
        }
        const int32_t longer = yy_lookup_keyword(mystring((text + "x").c_str()));
        EXPECT_TRUE(longer < 0 || text + "x" == yy_keywords[longer].name) << text;
    }
    // TeX's largest size words are tokens of their own, not "\\Big"'s.
    EXPECT_EQ(yy_keywords[yy_lookup_keyword(mystring("\\Bigl"))].token, TK_Bigl);
    EXPECT_EQ(yy_keywords[yy_lookup_keyword(mystring("\\Biggl"))].token, TK_458);
    EXPECT_EQ(yy_keywords[yy_lookup_keyword(mystring("\\Bigg"))].token, TK_457);
    EXPECT_EQ(yy_keywords[yy_lookup_keyword(mystring("\\Biggr"))].token, TK_459);
    EXPECT_EQ(yy_keywords[yy_lookup_keyword(mystring("\\Biggm"))].token, TK_460);
    EXPECT_EQ(yy_keywords[yy_lookup_keyword(mystring("\\frac"))].token, TK_frac);
    EXPECT_EQ(yy_lookup_keyword(mystring("\\")), -1);
    EXPECT_EQ(yy_lookup_keyword(mystring("\\fra")), -1);
    EXPECT_EQ(yy_lookup_keyword(mystring("frac")), -1);
}

TEST(TexLexer, EverySymbolNameIsFoundAtItsRow) {
    ASSERT_EQ(yy_symbol_count(), 716);
    for (uint32_t row = 0; row < ceqn_table::kSymbolCount; ++row) {
        const std::string name = ceqn_table::GetSymbol(row).name;
        EXPECT_EQ(yy_lookup_symbol(mystring(name.c_str())), static_cast<int32_t>(row)) << name;
        const std::string prefix = name.substr(0, name.size() - 1);
        const int32_t found = yy_lookup_symbol(mystring(prefix.c_str()));
        EXPECT_TRUE(found < 0 || prefix == ceqn_table::GetSymbol(static_cast<uint32_t>(found)).name) << prefix;
    }
    EXPECT_EQ(yy_lookup_symbol(mystring("\\alphax")), -1);
    EXPECT_EQ(yy_lookup_symbol(mystring("\\")), -1);
    // Every fence keyword outside a delimiter position stands for a symbol row of its own name.
    for (const char* fence : {"\\lparen", "\\rparen", "\\lbracket", "\\rbracket", "\\lbrace", "\\rbrace", "\\langle",
                              "\\rangle", "\\vert", "\\lfloor", "\\rfloor", "\\lceil", "\\rceil"}) {
        EXPECT_GE(yy_lookup_symbol(mystring(fence)), 0) << fence;
        EXPECT_EQ(Lex(std::string("$") + fence + "$")[2].token, TK_SYMBOL) << fence;
    }
    EXPECT_EQ(yy_lookup_function("arcsin"), 4);
    EXPECT_EQ(yy_lookup_function("arcsi"), -1);
    EXPECT_EQ(yy_lookup_function(""), -1);
}

// Values hold 127 bytes and a NUL: longer runs come out in pieces of the same kind, definitions are cut.
TEST(TexLexer, LongRunsComeOutInPiecesThatJoinToTheRun) {
    std::string letters;
    for (int i = 0; i < 1000; ++i) {
        letters.push_back(static_cast<char>('a' + i % 26));
    }
    struct Case {
        std::string text;
        int token;
        std::string expected;
        size_t most;
    };
    std::string high;
    for (int i = 0; i < 400; ++i) {
        high.push_back(static_cast<char>(0xa0 + i % 20));
    }
    const Case cases[] = {
        {"$" + letters + "$", TK_TEXT, letters, 127},
        {"$\\" + letters.substr(0, 300) + " x$", TK_CSNAME, letters.substr(0, 300), 127},
        {"$" + high + "$", TK_TEXT, high, 127},
    };
    for (const Case& c : cases) {
        const std::vector<textest::Token> tokens = Lex(c.text);
        std::string joined;
        size_t pieces = 0;
        for (const textest::Token& t : tokens) {
            if (t.token == c.token) {
                const std::string piece = t.Text();
                EXPECT_LE(piece.size(), c.most);
                EXPECT_GT(piece.size(), 0u);
                joined += piece;
                ++pieces;
            }
        }
        EXPECT_GT(pieces, 1u);
        EXPECT_EQ(joined, c.expected);
        EXPECT_EQ(tokens.back().token, -1);
    }

    const std::string longText(500, 'F');
    const std::vector<textest::Token> t = Lex("$\\font\\f=\"" + longText + "\"\\f$");
    ASSERT_EQ(t[2].token, TK_FONTNAME);
    EXPECT_EQ(t[2].Text(), longText.substr(0, 127));
}

TEST(TexLexer, NumbersHoldToTheIntegerRange) {
    struct Case {
        const char* text;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"$\\size 99999999999$", 2, 2147483647},
        {"$\\size -99999999999$", 2, -2147483647 - 1},
        {"$\\size 1e400$", 2, 1},
        {"$\\size 2147483647.9$", 2, 2147483647},
        {"$a\\above 99999999999999999999999 b$", 4, 2147483647},
        {"$\\size "
         "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999$",
         2, 2147483647},
    };
    for (const Case& c : cases) {
        const std::vector<textest::Token> t = Lex(c.text);
        ASSERT_GT(t.size(), c.at) << c.text;
        EXPECT_EQ(t[c.at].value.number, c.value) << c.text;
    }
}

// Whose a text is: signed by the writer (its marks are read), the dialect's own display math (a word or form of its
// own outside comments, read by the dialect's reader before any LaTeX reading), or another reader's. A read of a
// signed text leaves nothing of its ownership behind: outside a read a mark is a comment again.
TEST(TexLexer, OneAnswerToWhoseTextItIs) {
    const std::string sign = std::string(kTexSignature);
    const struct {
        std::string text;
        bool signedText;
        bool dialect;
    } cases[] = {
        {"$$" + sign + "\nx$$", true, true},
        {" \r\n$$" + sign + "\r\nx$$\n", true, true},
        {"$" + sign + "\nx$", true, false},   // signed, but no display math
        {"$$" + sign + " x$$", false, false},  // the signature is a line of its own
        {"$$a\\eqright{b}$$", false, true},
        {"$$x\\0y$$", false, true},
        {"$$\\def\\tover{\\over}{{1}\\tover{2}}$$", false, true},
        {"$$\\hbox{\\'e}$$", false, true},
        {"$${\\rm \\alpha}$$", false, true},
        {"$$\\int\\!\\!\\!\\int x$$", false, true},
        {"$$\\frac{a}{b}+\\text{if}$$", false, false},
        // In a text nobody signed a comment is a comment, and an escaped "%" starts none.
        {"$$x % \\eqright\n+1$$", false, false},
        {"$$x \\% \\eqright+1$$", false, true},
        {"$$\\unsupported_template x$$", false, true},
        {"$$\\xiiiint x$$", false, false},
    };
    for (const auto& c : cases) {
        const tex_ownership owner = tex_text_ownership(c.text);
        EXPECT_EQ(owner.signedText, c.signedText) << c.text;
        EXPECT_EQ(owner.dialect, c.dialect) << c.text;
        EXPECT_EQ(tex_is_dialect_text(c.text), c.dialect) << c.text;
    }
    EXPECT_TRUE(Import("$$" + sign + "\nx\\,%@space 9\ny$$"));
    const mystring marked("%@tex\n x");
    EXPECT_EQ(yy_skip_blanks(marked, 0), marked.GetLength() - 1);
}

TEST(TexLexer, ScanningHelpers) {
    const mystring text("\\frac12 % note\r\n  x\\ \"a{\\\"}\"");
    mystring word;
    EXPECT_EQ(yy_read_control_word(text, 0, word), 5);
    EXPECT_TRUE(word == "\\frac");
    EXPECT_EQ(yy_read_control_word(text, 1, word), -1);
    EXPECT_EQ(yy_read_control_word(text, 19, word), 1);  // a backslash before a blank
    EXPECT_EQ(yy_alnum_length(text, 1), 6u);
    EXPECT_EQ(yy_skip_blanks(text, 7), 11u);
    EXPECT_EQ(yy_comment_length(text, 8), 6u);
    mystring inside;
    EXPECT_EQ(yy_read_delimited(text, 21, '"', '"', inside), 7u);
    EXPECT_TRUE(inside == "a{\\\"}");
    EXPECT_EQ(yy_read_delimited(mystring("\"open"), 0, '"', '"', inside), 0u);

    uint32_t p = 0;
    EXPECT_FLOAT_EQ(yy_read_number(mystring("  -1.5pica"), p), -1.5f);
    EXPECT_EQ(p, 10u);
    p = 0;
    EXPECT_FLOAT_EQ(yy_read_number(mystring(".25mm"), p), 0.25f);
    p = 0;
    EXPECT_FLOAT_EQ(yy_read_number(mystring("+x"), p), 0.0f);
    p = 0;
    EXPECT_EQ(yy_read_unit(mystring("in"), p), 5);
    p = 0;
    EXPECT_EQ(yy_read_unit(mystring("cm"), p), 2);
    EXPECT_EQ(p, 0u);

    EXPECT_TRUE(yy_takes_one_char(TK_sqrt));
    EXPECT_TRUE(yy_takes_one_char(TK_PRIME));
    EXPECT_FALSE(yy_takes_one_char(TK_frac));
    EXPECT_TRUE(yy_is_big_operator(TK_xoiiint));
    EXPECT_FALSE(yy_is_big_operator(TK_hfill));
}

// A negated character: the word and its class word are nothing to the dialect, the argument's braces TeX's alone,
// and its closing brace the combining long solidus after the character, in any text. A word without a class word
// and a brace after it is an unknown word.
TEST(TexLexer, NegatedCharacterIsTheCharacterAndTheSolidus) {
    const std::vector<textest::Token> t = Lex("$$x\\negated\\mathrel{=}_1\\negated \\mathord {\\alpha}$$");
    ASSERT_EQ(Numbers(t), (std::vector<int>{TK_START, TK_MATHOPEN, TK_CHAR, TK_CHAR, TK_CODEMARK, TK_MARKEDFORM, TK_sb,
                                            TK_CHAR, TK_SYMBOL, TK_CODEMARK, TK_MARKEDFORM, TK_MATHCLOSE, TK_END, -1}));
    EXPECT_EQ(t[3].Text(), "=");
    EXPECT_EQ(t[4].value.mark.point, 0x338u);
    EXPECT_EQ(t[9].value.mark.point, 0x338u);
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    const Case cases[] = {
        {"$$\\negated{R}$$", {TK_START, TK_MATHOPEN, TK_CSNAME, TK_LBRACE, TK_CHAR, TK_RBRACE, TK_MATHCLOSE, TK_END, -1}},
        {"$$\\negated\\mathrel R$$", {TK_START, TK_MATHOPEN, TK_CSNAME, TK_mathrel, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        // An argument that does not close is the character alone, nor does a brace after the maths close it.
        {"$$\\negated\\mathord{R$$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        {"$$\\negated\\mathord{R$$ $$}x$$", {TK_START, TK_MATHOPEN, TK_CHAR, TK_MATHCLOSE, TK_MATHOPEN, TK_RBRACE,
                                             TK_CHAR, TK_MATHCLOSE, TK_END, -1}},
        // A group inside the argument closes itself; a brace after the argument is a brace.
        {"$$\\negated\\mathord{\\hbox{}}}$$",
         {TK_START, TK_MATHOPEN, TK_CSNAME, TK_LBRACE, TK_RBRACE, TK_CODEMARK, TK_MARKEDFORM, TK_RBRACE, TK_MATHCLOSE,
          TK_END, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Numbers(Lex(c.text)), c.tokens);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
