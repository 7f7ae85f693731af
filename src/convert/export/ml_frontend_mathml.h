// MathML output of an equation read by the MathML parser variant: the document the top element writes, cleaned of
// the serialiser's second escaping, cut down to the math element and, as the options ask, wrapped in a comment line
// or a complete XHTML page with MathML.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/export/qxf_parser.h"

// The MathML namespace name.
inline constexpr const char* kMlMathMLNamespace = "http://www.w3.org/1998/Math/MathML";
// The web address the page title names after "Quintalex Equation - ".
inline constexpr const char* kMlMathMLPageAddress = "https://quintalex.example/";
// The XHTML namespace name, of the page's own elements.
inline constexpr const char* kMlXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// The tests' seam: a program that defines this function is asked, once each document has been serialised, whether
// the conversion fails there, as one that runs out of memory on the way to its result does (the tests check that
// such a failure lets the thread's large text go). The program itself defines none, and its conversions never fail
// there.
bool MlMathMLFailsAfterSerialisingForTests() __attribute__((weak));

class CMlQxfMathMLFrontEnd {
public:
    // The parser must outlive the front end and must have read an equation before GenerateMathMLDocument.
    explicit CMlQxfMathMLFrontEnd(const CMlQxf& parser) : parser_(parser) {}

    // Replaces `out` with the MathML text; false (with the error recorded, `out` untouched) when the document
    // cannot be built or an element fails to write its markup.
    bool GenerateMathMLDocument(std::string& out) const;

    // "&amp;#x" becomes "&#x" everywhere where a whole character reference follows (hexadecimal digits and ";",
    // naming a character XML allows); then "&amp;" becomes "&" before the first "annotation encoding=" (in the
    // whole text when there is none). Two linear passes; a replacement never takes part in another.
    static std::string UnescapeEntities(std::string_view text);

    // The text from the first "<math" (or "<m:math" with the prefix format) to the end of the first "</math>";
    // a side whose mark is missing stays as it is.
    std::string ExtractMathElement(std::string_view text) const;

    // Every byte above 0x7F becomes the hexadecimal character reference of its code page 1252 character, so that
    // the text is plain ASCII and needs no encoding declaration. The five unassigned bytes become "?".
    static std::string ReferenceHighBytes(std::string_view text);

    // Appends ReferenceHighBytes(ExtractMathElement(UnescapeEntities(xml))) to `out` in one pass over the text, with
    // the MathML namespace declared on the math start tag when `declareNamespace` is set (and the tag is there).
    void AppendMathElement(std::string& out, std::string_view xml, bool declareNamespace) const;

    // The comment line "<!-- text -->" and a line feed; "--" inside the text is split so the comment stays
    // well-formed.
    static std::string CommentLine(std::string_view text);

    // The document is built in the XML wrapper's light nodes; with true, on the library's DOM instead, which writes
    // the same text (the tests compare the two). Process-wide.
    static void BuildOnDom(bool dom);

    // The bytes the calling thread's serialised-document buffer holds on to between conversions.
    static size_t KeptDocumentTextCapacity();

private:
    const CMlQxf& parser_;
};
