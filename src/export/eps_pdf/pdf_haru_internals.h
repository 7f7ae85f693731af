// The two things the PDF writer needs that libharu has no public call for: a ToUnicode stream on a font and raw
// operators in a page's content stream. Both reach into the library's own records (the document's memory manager
// and cross-reference table, the page's attribute record), whose layout is that of libharu 2.3 only: this file and
// its source are the only places that do, and the build stops on any other version of the library.
#pragma once

#include <hpdf.h>

#include <string>

// Gives the font a ToUnicode stream holding the CMap text: the stream the library made for the font gets the text
// in place of its own, else a new stream is added to the font's dictionary. False when the library refuses it.
bool pdf_haru_set_to_unicode(HPDF_Doc doc, HPDF_Font font, const std::string& cmap);
// Appends the text to the page's content stream, between the operators the library's calls write.
void pdf_haru_write_content(HPDF_Page page, const std::string& text);
