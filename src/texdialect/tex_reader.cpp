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

}  // namespace

bool tex_is_dialect_text(const std::string& text) { return tex_text_ownership(text).dialect; }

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
    static constexpr std::string_view kWord = "\\sqrt";
    // The replacements keep every length, so the places of the insertions are gathered first and made in one pass.
    std::vector<size_t> inserts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(kWord, from);
        if (at == std::string::npos) {
            break;
        }
        // TeX passes the blanks after the word over: "\\sqrt [3] a" is "\\sqrt[3]a". The word becomes "\\root" and
        // its bracket a brace, the blanks between them staying where they stand.
        size_t open = at + kWord.size();
        while (open < text.size() && (text[open] == ' ' || text[open] == '\t' || text[open] == '\r' ||
                                      text[open] == '\n')) {
            ++open;
        }
        if (open >= text.size() || text[open] != '[') {
            from = at + kWord.size();
            continue;
        }
        text.replace(at, kWord.size(), "\\root");
        text[open] = '{';
        const size_t close = ClosingBracket(text, open + 1);
        if (close == std::string::npos) {
            break;
        }
        text[close] = '}';
        inserts.push_back(close + 1);
        from = open + 1;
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
    yy_lexer_finish();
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
