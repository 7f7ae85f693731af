// The parser over the lexer with the grammar's pass-through actions and with small tree-building entries:
// recognition and error recovery, the depth limit, the bracketed-root rewrite, and failures of every kind.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "tex_test_support.h"

// Runs whole texts through the reader with test actions installed on chosen grammar productions,
// then judges the outcome by several signals. Import's result says whether the text was accepted,
// yynerrs counts syntax errors, and yy_reader_failure() holds the reason of a failed import. The
// installed actions report through file-level counters and flags, because an entry is a plain
// function pointer and carries no state. Those globals outlive a test, so counters are zeroed
// before the import they measure, and flags are lowered again after it.
extern int yynerrs;

namespace QX_TEST_FILE {
namespace {

using textest::Import;

int g_recoveries = 0;

// Production 8 (a formula with a syntax error) counted; it gives no node, as the pass-through would.
int CountRecovery(int, yy_value* result, yy_value*) {
    // Returning 1 lets the parse go on after the error; a negative result, as Refuse gives, would
    // end the import.
    ++g_recoveries;
    result->node = nullptr;
    return 1;
}

TEST(TexParser, PassThroughActionsRecogniseTheDialect) {
    textest::EntriesGuard guard;
    yy_set_rule_entry(8, &CountRecovery);
    struct Case {
        const char* text;
        bool accepted;
        int syntaxErrors;
    };
    // Acceptance and the error count are independent. "$$x^a^b$$" has one error and is still
    // accepted, since the parser recovers at the closing dollars; "$$x^a^b" has the same error and
    // nothing to close it, so the import fails.
    const Case cases[] = {
        {"$$$$", true, 0},
        {"${}$", true, 0},
        {"$$\\frac{a}{b}$$", true, 0},
        {"$$x^a_b + \\sum_{i=1}^n x_i \\over \\sqrt 2$$", true, 0},
        {"$$\\left( x \\right] + \\left. y \\right\\} \\bleft[ a \\bright.$$", true, 0},
        {"$$\\int\\limits_0^1 f(x)\\,dx = \\root 3 \\of x \\quad \\hat{a} b'$$", true, 0},
        {"before $a$ between $$b\\cr c$$ after", true, 0},
        {"$$\\font\\g=\"Symbol\" \\g a \\rm b \\size 12 c \\mathstyle{d} \\eqleft{e \\\\ f}$$", true, 0},
        {"$$a \\above 2pt b$$", true, 0},
        {"$$x^a^b$$", true, 1},
        {"$$\\sum^n$$", true, 1},
        {"$$\\left. x\\right.$$", true, 1},
        {"$$x^a^b", false, 1},
        {"$$\\matrix{a & b}$$", true, 0},
        {"$$\\def x$$", true, 1},
        {"no formula", false, 1},
    };
    for (const Case& c : cases) {
        g_recoveries = 0;
        // Starts false, so the check below fails unless Import sets it.
        bool unchanged = false;
        EXPECT_EQ(Import(c.text, &unchanged), c.accepted) << c.text;
        EXPECT_TRUE(unchanged) << c.text;
        EXPECT_EQ(yynerrs, c.syntaxErrors) << c.text;
    }
    for (const char* recovered : {"$$x^a^b$$", "$$\\sum^n$$", "$$\\left. x\\right.$$"}) {
        g_recoveries = 0;
        EXPECT_TRUE(Import(recovered)) << recovered;
        EXPECT_EQ(g_recoveries, 1) << recovered;
        EXPECT_TRUE(yy_reader_failure().empty()) << recovered;
    }
    EXPECT_FALSE(Import("$$x^a^b"));
    EXPECT_NE(yy_reader_failure().find("syntax"), std::string::npos);
}

// Levels must not be negative, since the cast to size_t would turn the value into a huge count.
// Nested(2) gives "$${{x}}$$".
std::string Nested(int levels) {
    return "$$" + std::string(static_cast<size_t>(levels), '{') + "x" + std::string(static_cast<size_t>(levels), '}') +
           "$$";
}

TEST(TexParser, NestingStopsAtTheStackLimit) {
    textest::EntriesGuard guard;
    bool unchanged = false;
    // 195 and 196 are neighbours on purpose: together they pin the exact depth. A change to the
    // parser's stack size, or to how much of it one brace level takes, moves this boundary.
    EXPECT_TRUE(Import(Nested(195), &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_FALSE(Import(Nested(196), &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_NE(yy_reader_failure().find("nesting"), std::string::npos);
    EXPECT_FALSE(Import(Nested(5000)));
}

TEST(TexParser, BracketedRootsAreRewrittenForTheParserOnly) {
    struct Case {
        const char* text;
        const char* rewritten;
    };
    // The "[" becomes "{" and its matching "]" becomes "}\of ". A "]" inside braces or after a
    // backslash does not match, and nested roots are paired by depth. Without a match only the "["
    // is replaced, and the text after it stays as it was, inner roots included.
    const Case cases[] = {
        {"\\sqrt[3]{x}", "\\root{3}\\of {x}"},
        {"\\sqrt[3]x", "\\root{3}\\of x"},
        {"\\sqrt[\\sqrt[3]{2}]{x}", "\\root{\\root{3}\\of {2}}\\of {x}"},
        {"\\sqrt[n]{a}+\\sqrt[m]{b}", "\\root{n}\\of {a}+\\root{m}\\of {b}"},
        {"\\sqrt[{]}]x", "\\root{{]}}\\of x"},
        {"\\sqrt[a\\]]x", "\\root{a\\]}\\of x"},
        {"\\sqrt[3 x \\sqrt[2]{y}", "\\root{3 x \\sqrt[2]{y}"},
        {"\\sqrt[3]x \\sqrt[2", "\\root{3}\\of x \\root{2"},
        {"\\sqrt{x}", "\\sqrt{x}"},
        // TeX passes blanks after the word over, before its bracket too.
        {"\\sqrt [3] a", "\\root {3}\\of  a"},
        {"\\sqrt\t\n[n]{a}+\\sqrt  [m]x", "\\root\t\n{n}\\of {a}+\\root  {m}\\of x"},
        {"\\sqrt {x}[2]", "\\sqrt {x}[2]"},
        {"\\sqrtx[2]", "\\sqrtx[2]"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        yy_rewrite_roots(text);
        EXPECT_EQ(text, c.rewritten) << c.text;
    }

    textest::EntriesGuard guard;
    for (const char* text : {"$$\\sqrt[3]{x}$$", "$$\\sqrt[3]x$$", "$$\\sqrt[\\sqrt[3]{2}]{x}$$",
                             "$$\\sqrt[n]{a}+\\sqrt[m]x$$", "$$\\sqrt [3] a$$"}) {
        bool unchanged = false;
        EXPECT_TRUE(Import(text, &unchanged)) << text;
        EXPECT_EQ(yynerrs, 0) << text;
        EXPECT_TRUE(unchanged) << text;
    }
    bool unchanged = false;
    // NUL bytes are blanks to the lexer and come back with the rest of the text.
    const std::string withNul("$$a\0b\\sqrt[2]x\0$$", 18);
    // The length is passed because construction from a plain C string would stop at the first NUL.
    // 18 is the 17 characters written plus the literal's own terminator, so three NULs go through
    // the reader.
    EXPECT_TRUE(Import(withNul, &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(yy_input.GetLength(), 18u);
    // The unmatched bracket turns into a brace that nothing closes, so this text must fail in the
    // parser, and the caller's text must still come back as it was.
    EXPECT_FALSE(Import("$$\\sqrt[3 x$$", &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_FALSE(Import("", &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_TRUE(yy_input.IsEmpty());
}

// ---- Failures ----

int ThrowOutOfMemory(int, yy_value*, yy_value*) { throw uint32_t{1}; }
// An int, where the action above throws a uint32_t: the reader has to catch both types and report
// either one's value as the code.
int ThrowEmptyStack(int, yy_value*, yy_value*) { throw 6; }
// Expected to be reported as code 1, just like the thrown uint32_t 1.
int ThrowBadAlloc(int, yy_value*, yy_value*) { throw std::bad_alloc(); }
int Refuse(int, yy_value*, yy_value*) { return -1; }

int g_resets[3] = {0, 0, 0};
// The reason's numeric value is the index, so it has to stay within the three slots of g_resets.
void CountReset(yy_reset_reason reason) { ++g_resets[static_cast<int>(reason)]; }

TEST(TexParser, ThrownCodesAndFailingActionsEndTheImportWithFalse) {
    struct Case {
        int rule;
        yy_rule_entry entry;
        const char* code;
    };
    const Case cases[] = {
        {66, &ThrowOutOfMemory, "(code 1)"},
        {66, &ThrowEmptyStack, "(code 6)"},
        {66, &ThrowBadAlloc, "(code 1)"},
        {38, &Refuse, "production 38"},
        {2, &Refuse, "production 2"},
    };
    // The text has to reduce by productions 66, 38 and 2, or the entry installed for a case would
    // never run.
    const std::string text = "$$\\frac{x}{y} z \\alpha$$";
    for (const Case& c : cases) {
        textest::EntriesGuard guard;
        yy_set_rule_entry(c.rule, c.entry);
        yy_set_reset_entry(&CountReset);
        g_resets[0] = g_resets[1] = g_resets[2] = 0;
        bool unchanged = false;
        EXPECT_FALSE(Import(text, &unchanged)) << c.rule;
        EXPECT_TRUE(unchanged) << c.rule;
        EXPECT_NE(yy_reader_failure().find(c.code), std::string::npos) << yy_reader_failure();
        // A failed import resets twice, once on starting and once on failing, and must not also
        // report acceptance.
        EXPECT_EQ(g_resets[static_cast<int>(yy_reset_reason::Init)], 1);
        EXPECT_EQ(g_resets[static_cast<int>(yy_reset_reason::Failed)], 1);
        EXPECT_EQ(g_resets[static_cast<int>(yy_reset_reason::Accepted)], 0);
        // The reader reads the next text normally.
        yy_clear_entries();
        EXPECT_TRUE(Import(text));
        EXPECT_TRUE(yy_reader_failure().empty());
    }
}

// ---- A small tree builder: a character per atom, every production joining the nodes of its right side ----

int g_made = 0;
int g_freed = 0;
bool g_refuseRows = false;
bool g_throwInRows = false;

// The flags are tested before any joining, so a refused or throwing production 38 leaves its right
// side's nodes unjoined, for the parser to free.
int Build(int rule, yy_value* result, yy_value* rhs) {
    if (rule == 38 && g_refuseRows) {
        return -1;
    }
    if (rule == 38 && g_throwInRows) {
        throw uint32_t{1};
    }
    // Counts reductions by productions 66 to 73, the ones that make an atom's node.
    g_made += (rule >= 66 && rule <= 73) ? 1 : 0;
    return textest::JoinNodes(rule, result, rhs, &g_freed);
}

void InstallBuilder() {
    // Productions are numbered from 1, so the last one is kYyRuleCount itself.
    for (int rule = 1; rule <= kYyRuleCount; ++rule) {
        yy_set_rule_entry(rule, &Build);
    }
}

// Nodes popped in recovery and nodes left on the stack by an abort are freed (LeakSanitizer watches the rest).
TEST(TexParser, NodesOfRecoveredAndAbortedParsesAreFreed) {
    textest::EntriesGuard guard;
    InstallBuilder();
    g_made = g_freed = 0;
    EXPECT_TRUE(Import("$$a b \\alpha {c d} e$$"));
    // Four atoms, not six: the lexer drops the blanks and joins "a b" and "c d" into one text
    // token each, leaving ab, \alpha, cd and e.
    EXPECT_EQ(g_made, 4);
    EXPECT_EQ(g_freed, 4);

    for (const char* text : {"$$x^a^b$$", "$$y + {x^a^b} z$$", "$${\\frac{a}{b} c {d^e^f}} g$$", "$$x^a^b"}) {
        g_made = g_freed = 0;
        // The result is ignored because the texts end differently: those with closing dollars
        // recover, the last one does not.
        Import(text);
        EXPECT_GT(g_made, 0) << text;
    }
    g_refuseRows = true;
    EXPECT_FALSE(Import("$$\\frac{a}{b} c \\alpha {x y z}$$"));
    g_refuseRows = false;
    g_throwInRows = true;
    EXPECT_FALSE(Import("$$\\frac{a}{b} c \\alpha {x y z}$$"));
    g_throwInRows = false;
    EXPECT_FALSE(Import(Nested(196)));
}

// The indices are built once per process: by the first engine when the hook is registered, else on first use.
TEST(TexParser, TheFirstEngineBuildsTheIndicesOnce) {
    // Earlier tests in the same process may already have built the indices on first use. Then this
    // is 1 and the two engines must add nothing; when the test runs alone it is 0 and the first
    // engine must bring it to 1.
    const int before = yy_index_builds();
    ceqn_editor::RegisterStartupHook(&yy_startup_hook);
    ceqn_editor::ResetStartupForTests();
    {
        ceqn_editor first;
        ceqn_editor second;
    }
    EXPECT_EQ(yy_index_builds(), 1);
    if (before == 0) {
        EXPECT_TRUE(ceqn_editor::StartupDone());
    }
    EXPECT_TRUE(Import("$\\alpha$"));
    EXPECT_EQ(yy_index_builds(), 1);
}

}  // namespace
}  // namespace QX_TEST_FILE
