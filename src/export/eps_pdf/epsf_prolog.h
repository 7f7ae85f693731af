// The PostScript procedures the EPS body draws with, and the prolog texts that define them. Each text is written
// only when the body calls one of its procedures; the font procedures always are. Lines end with a carriage
// return and no text holds a line feed.
#pragma once

#include <cstdint>

#include "foundation/mystring.h"

// Prolog texts in the order they are written. kEllipse2 has no mark of its own: it goes before the texts that
// call it.
enum epsf_prolog_text : uint32_t {
    kPrologFonts = 0,
    kPrologEllipse,
    kPrologShow,
    kPrologGlyphShow,
    kPrologLine,
    kPrologSqr,
    kPrologAngle,
    kPrologEllipse2,
    kPrologOval,
    kPrologRrect,
    kPrologRRrect,
    kPrologSlash,
    kPrologRsqr,
    kPrologCircle,
    kPrologOvalFill,
    kPrologRrectFill,
    kPrologRRrectFill,
    kPrologOutlineShow,
    kPrologTextCount
};

// The text of one prolog entry; null past the table.
const char* epsf_prolog_text_of(uint32_t text);
// Clears every mark and sets the font procedures' mark (the start of every EPS export).
void epsf_reset_procedure_marks();
// Sets the mark of the text defining the procedure named (for instance "BUZ0line"); false for a name that is
// not a body procedure.
bool epsf_mark_procedure(const char* name);
void epsf_mark_text(uint32_t text);
// Appends, in table order, the texts whose marks are set, with the ellipse helpers before the first text that
// needs them.
bool epsf_append_prolog(mystring& out);
