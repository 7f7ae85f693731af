// LaTeX output of an equation read by the LaTeX parser variant: the bare text, a MediaWiki math element, or inline
// or display math with its comment lines, optionally inside a complete document with the chosen packages and those
// the commands written need.
#pragma once

#include <cstdint>
#include <string>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_line_string.h"

class CMlQxfLtxFrontEnd {
public:
    // The flavour asked for by the caller when it wants the bare text.
    static constexpr uint16_t kBareFlavour = 4;

    // The parser must outlive the front end and must have read an equation before GetLatex.
    explicit CMlQxfLtxFrontEnd(const CMlQxfLtx& parser) : parser_(parser) {}

    // Replaces `out`; `flavour` is the caller's request (4 the bare text), the wrapping otherwise follows the
    // parser's options. Every line, the last included, ends with the options' line end. Always true.
    bool GetLatex(std::string& out, uint16_t flavour) const;

    // The "\usepackage" lines of the package bits, in bit order.
    static void AddPackageLines(uint32_t packages, CMlLineString& lines);

private:
    const CMlQxfLtx& parser_;
};
