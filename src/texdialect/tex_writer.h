// The TeX-dialect writer: an equation's node tree as "$$" ... "$$" text of the program's own dialect, which the
// dialect reader (texdialect/tex_reader.h) reads back into the same structure. It serves the dialect's file kind,
// the "Plain TeX" clipboard flavour and the TeX annotation of MathML output.
//
// The text is bytes of the program's code page: double-byte characters are written high byte first, and the
// callers convert for the clipboard. Lines end with a line feed (the reader takes a CR as well).
//
// The writer walks the tree directly. Its state is process-wide and lives for one export: it is not re-entrant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/myrbtree.h"
#include "foundation/mystring.h"
#include "texdialect/tex_lexer.h"

class ceq;
class ceqn;

// Appends the equation's text to `out`; nothing for a null equation or a root that is neither a box nor a
// multi-line box.
void tex_export(mystring& out, ceqn* equation);
// The same into a standard string.
void tex_export(std::string& out, ceqn* equation);

// A form the last export on this thread chose for plain TeX's sake where the equation holds something plain TeX
// has no word for (a symbol, a character above the code page): "For better output" and what became what. The
// dialect's reader takes each such form back as what it stood for.
struct tex_note {
    std::string message;
    std::string detail;
};
const std::vector<tex_note>& tex_export_notes();
// Notes, during an export, that `what` is written `form`.
void tex_note_form(const std::string& what, const std::string& form);

// Set: roots with an index are written in the bracketed form "\sqrt[index]{radicand}". Only the clipboard writer
// sets it, before each export of its flavour; it keeps its value for the thread, so an export on another thread
// never sees it change halfway.
extern thread_local uint8_t tex_root_form;

// The face definitions the writer may name, keyed by their text, one set per thread. Created empty for every
// export and emptied at its end; nothing fills it, so face commands write nothing.
extern thread_local myrbtree<yyfontdef_t> tex_fontdefs;

// ---- Pieces shared by the element and template writers (valid only during an export) ----

// The end of every line the writer writes.
inline constexpr char kTexLineEnd = '\n';

// A mark of what plain TeX cannot say, in the one form the reader takes from a signed text: "%@", the mark's word,
// a blank and its argument (nothing for a mark without one), the line end.
void tex_write_mark(std::string& out, tex_mark_kind kind, std::string_view argument = {});

// A box: its attribute commands and group, then its children. `top` writes it as if it had no parent; `braces`
// asks for an enclosing group.
void tex_write_box(std::string& out, const ceq* box, bool top, bool braces);
// A multi-line box: its lines, each in braces and followed by "\cr", inside its alignment command.
void tex_write_pile(std::string& out, const ceq* pile, bool top, bool braces);
// The TeX length of the extra space after a line of a pile or a row of a matrix (the box's line spacing below it:
// "6pt", "0.5em", "3mm"), as the reader takes it back to the same length; "" for none.
std::string tex_space_after_length(const ceq* line);
// The same for the gap between two lines or rows: the space after the upper one and the space above the lower one,
// which TeX has no place for but below the line before it (with the note).
std::string tex_space_between(const ceq* upper, const ceq* lower);
// TeX's rule thickness of a fraction bar at a point size that is the equation's script or script-script size, in
// proportion to the rule at the full size ("0.28pt"); "" for any other size.
std::string tex_rule_at_point_size(float pointSize);
// A template slot: a box or pile in braces; any other node writes nothing.
void tex_write_slot(std::string& out, const ceq* node);
// One node of a row by its kind.
void tex_write_element(std::string& out, const ceq* node);
// An accent's command by its position and accent kind.
void tex_write_accent(std::string& out, const ceq* accent);
// The integral sign of an integral template: a stretchy sign by its count, or an integral element.
void tex_write_template_integral(std::string& out, const ceq* sign);
// The writer of a template's subtype (0-63).
void tex_write_template(std::string& out, const ceq* node);
