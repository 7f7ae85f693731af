// Plain-text outputs of an equation: AsciiMath (optionally delimited) and Wolfram Alpha input from the AsciiMath
// parser variant, spoken words from the speech variant.
#pragma once

#include <string>

#include "convert/export/qxf_parser.h"

class CMlQxfAsciiMathFrontEnd {
public:
    // The parser must outlive the front end and must have read an equation before either call.
    explicit CMlQxfAsciiMathFrontEnd(const CMlQxfAsciiMath& parser) : parser_(parser) {}

    // Replaces `out` with the AsciiMath text wrapped by the delimiter option (read as a signed value): 1 backquotes,
    // 2 "amath " ... " endamath", 3 "amath " before it, anything else bare. Always true.
    bool GetAsciiMath(std::string& out) const;
    // Replaces `out` with the Wolfram Alpha text. Always true.
    bool GetWolframAlpha(std::string& out) const;

private:
    const CMlQxfAsciiMath& parser_;
};

class CMlQxfMathSpeechFrontEnd {
public:
    explicit CMlQxfMathSpeechFrontEnd(const CMlQxfMathSpeech& parser) : parser_(parser) {}

    // Replaces `out` with the speech text. Always true.
    bool GetSpeechText(std::string& out) const;

private:
    const CMlQxfMathSpeech& parser_;
};
