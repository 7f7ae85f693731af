/*
 * Has the parser's top element write the equation as AsciiMath, Wolfram Alpha input or speech
 * under the parser's own export options; only the AsciiMath text is then delimited.
 */
#include "convert/export/ml_frontend_text.h"

bool CMlQxfAsciiMathFrontEnd::GetAsciiMath(std::string& out) const {
    CMlTopEquation* top = parser_.GetTopEquation();
    // Without a top element the text is empty but still gets its delimiters: option 2 then gives
    // "amath", two blanks and "endamath".
    const std::string text = top == nullptr ? std::string() : top->GenerateAsciiMath(parser_.ExportOptions);
    // The option is stored as 16 bits but meant as a signed value: 0xFFFF is -1, written bare.
    switch (static_cast<int16_t>(parser_.ExportOptions.Delimiter)) {
    case 1:
        out = "`" + text + "`";
        break;
    case 2:
        out = "amath " + text + " endamath";
        break;
    case 3:
        out = "amath " + text;
        break;
    default:
        out = text;
        break;
    }
    return true;
}

bool CMlQxfAsciiMathFrontEnd::GetWolframAlpha(std::string& out) const {
    CMlTopEquation* top = parser_.GetTopEquation();
    out = top == nullptr ? std::string() : top->GenerateWolframAlpha(parser_.ExportOptions);
    return true;
}

bool CMlQxfMathSpeechFrontEnd::GetSpeechText(std::string& out) const {
    CMlTopEquation* top = parser_.GetTopEquation();
    // A missing top element clears `out` rather than leaving its earlier text.
    out = top == nullptr ? std::string() : top->GenerateMathSpeech(parser_.ExportOptions);
    return true;
}
