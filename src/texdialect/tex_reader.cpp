#include "texdialect/tex_reader.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/mystring.h"
#include "model/ceq.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_lexer.h"

extern int yynerrs;  // the parser's count of syntax errors, kept across parses

namespace {

yy_rule_entry g_entries[kYyRuleCount + 1] = {};
yy_reset_entry g_reset = nullptr;
std::string g_failure;
bool g_failed = false;
// The first syntax error's token start and the end of the first text a recovery dropped.
bool g_syntaxError = false;
uint32_t g_errorAt = 0;
bool g_recovered = false;
uint32_t g_recoveredTo = 0;
std::string g_warning;

// Runs `fn`, turning whatever it throws into a recorded failure; false when it threw.
template <typename Fn>
bool Guarded(const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (uint32_t code) {
        yy_note_failure(static_cast<int32_t>(code), what);
    } catch (int code) {
        yy_note_failure(code, what);
    } catch (const std::bad_alloc&) {
        yy_note_failure(1, what);
    } catch (...) {
        yy_note_failure(-1, what);
    }
    return false;
}

// The index just past the "]" that closes the bracket opened before `p`; inner bracket pairs, braced groups,
// escaped bytes and double-byte characters are skipped. npos when the text ends first.
size_t ClosingBracket(const std::string& text, size_t p) {
    int64_t brackets = 0;
    int64_t braces = 0;
    for (size_t q = p; q < text.size(); ++q) {
        const unsigned char c = static_cast<unsigned char>(text[q]);
        if (c == '\\' || (c & 0x80) != 0) {
            ++q;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}') {
            braces = braces > 0 ? braces - 1 : 0;
        } else if (braces > 0) {
            continue;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (brackets == 0) {
                return q;
            }
            --brackets;
        }
    }
    return std::string::npos;
}

// The text with every comment blanked out: from a "%" that no backslash escapes to the end of its line.
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    bool comment = false;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '\r' || c == '\n') {
            comment = false;
        } else if (comment) {
            out[i] = ' ';
        } else if (c == '\\') {
            ++i;
        } else if (c == '%') {
            comment = true;
            out[i] = ' ';
        }
    }
    return out;
}

bool UsesOwnForms(const std::string& text, size_t first, size_t last);

// The inside of the group the text starts with ("" when it starts with none or the group does not close).
std::string_view GroupInside(std::string_view text) {
    if (!text.starts_with('{')) {
        return {};
    }
    int64_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return text.substr(1, i - 1);
        }
    }
    return {};
}

}  // namespace

bool tex_is_dialect_text(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || last < first + 3 || text.compare(first, 2, "$$") != 0 ||
        text.compare(last - 1, 2, "$$") != 0) {
        return false;
    }
    // The program's own text, whose comments carry what plain TeX cannot say.
    if (yy_is_signed_text(text)) {
        return true;
    }
    // In any other text a comment is a comment: the words in it do not count.
    return UsesOwnForms(WithoutComments(text), first, last);
}

namespace {

// Whether a text (its comments blanked) uses one of the dialect's own forms between `first` and `last`.
bool UsesOwnForms(const std::string& text, size_t first, size_t last) {
    // An accent by its glyph's code and the framed box with its definition before it (as earlier copies wrote it),
    // which the LaTeX readers do not take.
    if (text.find("\\mathaccent\"", first) < last || text.find(kBoxedDefinitionBefore, first) < last) {
        return true;
    }
    // The words the dialect writes whose meaning LaTeX does not share.
    static constexpr std::string_view kOwnWords[] = {
        "cr",         "matrix",      "eqleft",       "eqright",           "eqcenter",    "eqtop",
        "eqbase",     "eqbottom",    "of",           "mathstyle",         "fullstyle",   "symbolstyle",
        "scriptsymbolstyle", "size", "font",         "croot",             "csqrt",       "bleft",
        "bright",     "cleft",       "cright",       "midbar",            "cmid",        "bmid",
        "cparallel",  "bparallel",   "tover",        "dover",             "thickfrac",   "division",
        "rdivision",  "diag",        "tdiag",        "lopenbracket",      "ropenbracket", "lbbracket",
        "rbbracket",  "overeq",      "undereq",      "widetriangle",      "unsupported", "dvert",
        "bprime",     "xint",        "xiint",        "xiiint",            "xoint",       "xoiint",
        "xoiiint",    "gather",      "noalign",      "struct"};
    for (size_t at = text.find('\\', first); at != std::string::npos && at < last; at = text.find('\\', at + 1)) {
        const size_t begin = at + 1;
        if (begin < text.size() && (text[begin] == '0' || text[begin] == '1')) {
            return true;  // the dialect's own spaces
        }
        size_t end = begin;
        while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z'))) {
            ++end;
        }
        const std::string_view word(text.data() + begin, end - begin);
        const std::string_view after(text.data() + end, text.size() - end);
        if ((word == "int" || word == "oint") && after.starts_with(kJoinedIntegral)) {
            return true;  // integral signs joined into one
        }
        if (word == "mathop" && (std::string_view(text.data() + at, text.size() - at).starts_with(kClockwiseArrow) ||
                                 std::string_view(text.data() + at, text.size() - at).starts_with(kAnticlockwiseArrow))) {
            return true;  // the arrow of a contour sign
        }
        const std::string_view from(text.data() + at, text.size() - at);
        if (word == "def") {
            for (const tex_definition& d : kTexDefinitions) {
                if (from.starts_with(d.definition)) {
                    return true;  // the definition of one of the dialect's words for plain TeX
                }
            }
        }
        if (word == "hbox" && tex_text_form_point(GroupInside(after)) != 0) {
            return true;  // a character of code page 1252 as the text plain TeX prints it from ("\\hbox{\\'e}")
        }
        if (word == "rm" || word == "bf" || word == "it") {
            // A style word before a symbol's name ("{\rm \alpha}"): the dialect styles the symbol, LaTeX not.
            size_t next = end;
            while (next < text.size() && text[next] == ' ') {
                ++next;
            }
            if (next + 1 < text.size() && text[next] == '\\' &&
                ((text[next + 1] >= 'a' && text[next + 1] <= 'z') || (text[next + 1] >= 'A' && text[next + 1] <= 'Z'))) {
                return true;
            }
        }
        for (const std::string_view own : kOwnWords) {
            if (word == own) {
                return true;
            }
        }
        at = end > at ? end - 1 : at;
    }
    return false;
}

}  // namespace

void yy_set_rule_entry(int rule, yy_rule_entry entry) {
    if (rule >= 1 && rule <= kYyRuleCount) {
        g_entries[rule] = entry;
    }
}

yy_rule_entry yy_get_rule_entry(int rule) { return (rule >= 1 && rule <= kYyRuleCount) ? g_entries[rule] : nullptr; }

void yy_set_reset_entry(yy_reset_entry entry) { g_reset = entry; }

void yy_clear_entries() {
    for (yy_rule_entry& entry : g_entries) {
        entry = nullptr;
    }
    g_reset = nullptr;
}

int yy_run_rule(int rule, yy_value* result, yy_value* rhs, int withoutEntry) {
    const yy_rule_entry entry = yy_get_rule_entry(rule);
    if (entry == nullptr) {
        // The parser has already copied the first right-side value into the result.
        if (withoutEntry != YY_PASS_FIRST) {
            result->node = nullptr;
        }
        return 1;
    }
    // The failure's text is made only when there is one.
    auto noteFailure = [rule](int32_t code) {
        char what[48];
        std::snprintf(what, sizeof what, "the action of production %d failed", rule);
        yy_note_failure(code, what);
    };
    int status = -1;
    try {
        status = entry(rule, result, rhs);
    } catch (uint32_t code) {
        noteFailure(static_cast<int32_t>(code));
    } catch (int code) {
        noteFailure(code);
    } catch (const std::bad_alloc&) {
        noteFailure(1);
    } catch (...) {
        noteFailure(-1);
    }
    if (status < 0) {
        noteFailure(-1);
    }
    return status < 0 ? -1 : status;
}

void yy_run_reset(yy_reset_reason reason) {
    if (g_reset != nullptr) {
        Guarded("the reader's reset failed", [&] { g_reset(reason); });
    }
}

void yy_free_siblings(ceq* node) {
    if (node == nullptr) {
        return;
    }
    while (node->parent != nullptr) {
        node = node->parent;
    }
    for (node = ceq::FirstSibling(node); node != nullptr;) {
        ceq* next = node->next;
        ceq::DeleteTree(node);
        node = next;
    }
}

void yy_free_value(yy_value* value) {
    if (value != nullptr) {
        yy_free_siblings(value->node);
        value->node = nullptr;
    }
}

const std::string& yy_reader_failure() { return g_failure; }
const std::string& yy_reader_warning() { return g_warning; }

void yy_note_syntax_error() {
    if (!g_syntaxError) {
        g_syntaxError = true;
        g_errorAt = yy_token_position();
    }
}

void yy_note_recovery(int rule) {
    if (g_recovered) {
        return;
    }
    g_recovered = true;
    uint32_t from = 0;
    uint32_t to = 0;
    if (rule != 3 && yy_last_closed_group(from, to)) {
        g_errorAt = from;
        g_recoveredTo = to;
    } else {
        g_recoveredTo = yy_position;
    }
}
bool yy_reader_failed() { return g_failed; }

void yy_note_failure(int32_t code, const char* what) {
    if (g_failed) {
        return;
    }
    g_failed = true;
    try {
        char text[160];
        std::snprintf(text, sizeof text, "%s (code %d) at byte %u", what, static_cast<int>(code), yy_position);
        g_failure = text;
    } catch (...) {
        g_failure.clear();
    }
}

void yy_rewrite_roots(std::string& text) {
    static const std::string kBracketed = "\\sqrt[";
    // The replacements keep every length, so the places of the insertions are gathered first and made in one pass.
    std::vector<size_t> inserts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kBracketed, from);
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, kBracketed.size(), "\\root{");
        const size_t close = ClosingBracket(text, at + kBracketed.size());
        if (close == std::string::npos) {
            break;
        }
        text[close] = '}';
        inserts.push_back(close + 1);
        from = at + kBracketed.size();
    }
    if (inserts.empty()) {
        return;
    }
    std::sort(inserts.begin(), inserts.end());
    // The blank ends the word, so a radicand written without braces stays a word of its own.
    static const std::string kOf = "\\of ";
    std::string out;
    out.reserve(text.size() + inserts.size() * kOf.size());
    size_t copied = 0;
    for (const size_t at : inserts) {
        out.append(text, copied, at - copied);
        out += kOf;
        copied = at;
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
}

void yy_reader_init() {
    g_failed = false;
    g_failure.clear();
    g_syntaxError = false;
    g_errorAt = 0;
    g_recovered = false;
    g_recoveredTo = 0;
    g_warning.clear();
    yynerrs = 0;
    yy_lexer_reset();
    yy_fontdefs.Reset();
    yy_run_reset(yy_reset_reason::Init);
}

void yy_reader_cleanup(bool accepted) {
    Guarded("the reader's cleanup failed", [] { yy_fontdefs.Reset(); });
    yy_run_reset(accepted ? yy_reset_reason::Accepted : yy_reset_reason::Failed);
}

bool tex_import() {
    g_failed = false;
    g_failure.clear();
    g_warning.clear();
    if (yy_input.IsEmpty()) {
        yy_note_failure(0, "the text is empty");
        return false;
    }
    mystring saved;
    if (!Guarded("no memory for a copy of the text", [&] { saved = yy_input; })) {
        return false;
    }
    bool accepted = false;
    const bool ran = Guarded("the parse stopped", [&] {
        // The const view: the text may hold NUL bytes, which the mutable view would cut at.
        std::string text(std::as_const(yy_input).c_str(), yy_input.GetLength());
        yy_rewrite_roots(text);
        yy_input.Assign(text.data(), text.size());
        yy_reader_init();
        const int result = yyparse();
        if (result == 2) {
            yy_note_failure(2, "the nesting is too deep");
        } else if (result != 0) {
            yy_note_failure(result, "a syntax error the grammar does not recover from");
        }
        accepted = result == 0 && !g_failed;
        if (accepted && g_recovered) {
            char text[128];
            const uint32_t from = g_errorAt + 1;
            std::snprintf(text, sizeof text,
                          "Part of the TeX text could not be read and was left out: characters %u to %u.", from,
                          std::max(from, g_recoveredTo));
            g_warning = text;
        }
    });
    yy_reader_cleanup(ran && accepted);
    yy_input = std::move(saved);
    return ran && accepted && !g_failed;
}
