// The entry of the TeX-dialect reader: `tex_import` reads the text in `yy_input` with the lexer and the parser the
// grammar generates, and reports whether it was accepted. The caller's text is left as it was.
//
// A parse fails when the text has an error the grammar cannot recover from, when the nesting is too deep for the
// parser's 200 stack entries, when an action fails or when anything is thrown while it runs (an out-of-memory code,
// an empty environment stack, std::bad_alloc): nothing thrown leaves `tex_import`. After a failed parse every
// node and record it made is freed. The first failure is kept as a text for the caller's log.
#pragma once

#include <cstdint>
#include <string>

// Reads `yy_input`; true when the text was accepted and nothing failed.
bool tex_import();

// Reset before a parse and cleanup after it (the reset entry of the action table runs in both).
void yy_reader_init();
void yy_reader_cleanup(bool accepted);

// The first failure of the last import ("" when none): what failed, its code and the byte offset of the lexer.
const std::string& yy_reader_failure();
bool yy_reader_failed();
// Records a failure (only the first of a parse is kept).
void yy_note_failure(int32_t code, const char* what);

// The parser's notes of a syntax error (where its token starts) and of a recovery by the production given, which
// dropped the inside of the group or math segment just closed (production 3: the rest of the text).
void yy_note_syntax_error();
void yy_note_recovery(int rule);
// After an accepted parse in which a recovery dropped text: the warning naming the characters left out (1-based
// byte positions of the text read); "" otherwise.
const std::string& yy_reader_warning();

// Whether the text is the dialect's own display math, which the paste hands to the dialect's reader before any
// LaTeX reading: the `dialect` answer of tex_text_ownership (tex_lexer.h).
bool tex_is_dialect_text(const std::string& text);

// Rewrites each bracketed root "\sqrt[index]" as "\root{index}\of " for the parser.
void yy_rewrite_roots(std::string& text);
