// Helpers of the TeX-dialect reader's tests: the token stream of a text, and small tree-building entries.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/ceq.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"

namespace textest {

struct Token {
    int token;
    yy_value value;
    std::string Text() const { return std::string(value.text, strnlen(value.text, sizeof value.text)); }
};

// The tokens of a text, up to and including the first 0 or -1 (at most `limit`).
inline std::vector<Token> Lex(const std::string& text, size_t limit = 100000) {
    yy_input.Assign(text.data(), text.size());
    yy_reader_init();
    std::vector<Token> tokens;
    while (tokens.size() < limit) {
        std::memset(&yylval, 0, sizeof yylval);
        const int t = yylex();
        tokens.push_back({t, yylval});
        if (t <= 0) {
            break;
        }
    }
    yy_reader_cleanup(true);
    return tokens;
}

inline std::vector<int> Numbers(const std::vector<Token>& tokens) {
    std::vector<int> out;
    for (const Token& t : tokens) {
        out.push_back(t.token);
    }
    return out;
}

// Reads a text through tex_import, checking that the caller's text comes back byte for byte.
inline bool Import(const std::string& text, bool* unchanged = nullptr) {
    yy_input.Assign(text.data(), text.size());
    const bool accepted = tex_import();
    const bool same = std::string(std::as_const(yy_input).c_str(), yy_input.GetLength()) == text;
    if (unchanged != nullptr) {
        *unchanged = same;
    }
    return accepted;
}

// Puts every production back to its pass-through when a test ends.
struct EntriesGuard {
    EntriesGuard() { yy_clear_entries(); }
    ~EntriesGuard() { yy_clear_entries(); }
};

// A stand-in for the tree-building actions: a character per atom, and every other production joins the nodes of its
// right side into one list; the document's productions free that list (counting its nodes into `freed` when given).
// It lets a test or a fuzz run see nodes go through recovery, aborts and the parser's destructors.
inline int JoinNodes(int rule, yy_value* result, yy_value* rhs, int* freed = nullptr) {
    if (rule >= 66 && rule <= 73) {
        result->node = ceq::Create(ceq::kChar, 0, 'x');
        return result->node != nullptr ? 1 : -1;
    }
    ceq* joined = nullptr;
    const yy_rule_shape shape = yy_rule_shapes[rule];
    for (int i = 0; i < shape.length; ++i) {
        if ((shape.nodeMask & (1u << i)) != 0 && rhs[i].node != nullptr) {
            if (joined == nullptr) {
                joined = rhs[i].node;
            } else {
                ceq::AppendSiblings(joined, rhs[i].node);
            }
        }
    }
    if (rule <= 3) {
        if (freed != nullptr && joined != nullptr) {
            *freed += static_cast<int>(ceq::CountSiblings(joined));
        }
        yy_free_siblings(joined);
        joined = nullptr;
    }
    result->node = joined;
    return 1;
}

}  // namespace textest
