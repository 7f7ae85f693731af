#include "convert/tree/ml_multiline.h"

#include "convert/tree/ml_format.h"

std::unique_ptr<CMlMultiLine> CMlMultiLine::Create(int32_t horizontalAlign, int32_t verticalAlign,
                                                   int32_t lineCount) {
    if (lineCount < 0 || lineCount > kMaxLines) {
        return nullptr;
    }
    return std::unique_ptr<CMlMultiLine>(new CMlMultiLine(horizontalAlign, verticalAlign, lineCount));
}

CMlMultiLine::CMlMultiLine(int32_t horizontalAlign_, int32_t verticalAlign_, int32_t lineCount)
    : horizontalAlign(horizontalAlign_), verticalAlign(verticalAlign_), lineCount_(lineCount) {
    Kind = MlKindMultiLine;
    AdoptIntoStorage();
    lines_.reserve(static_cast<size_t>(lineCount));
    for (int32_t i = 0; i < lineCount; ++i) {
        auto* line = new CMlBox();
        AddChild(line);
        lines_.push_back(line);
    }
}

CMlMultiLine::~CMlMultiLine() {
    // The lines are deleted as children.
    lines_.clear();
}

void CMlMultiLine::CollectLines() {
    const auto children = Children();
    lines_.assign(children.begin(), children.end());
    lineCount_ = static_cast<int32_t>(lines_.size());
}

CMlBase* CMlMultiLine::GetLine(int32_t index) const {
    return index >= 0 && index < lineCount_ ? lines_[static_cast<size_t>(index)] : nullptr;
}

bool CMlMultiLine::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                  uint8_t, const MlMathMLOptions& options) {
    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    CMlXMLElement table = document.CreateElement("mtable");
    root.AppendChild(table);
    for (CMlBase* line : lines_) {
        CMlXMLElement tr = document.CreateElement("mtr");
        table.AppendChild(tr);
        CMlXMLElement td = document.CreateElement("mtd");
        tr.AppendChild(td);
        if (horizontalAlign == 0) {
            td.SetAttribute("columnalign", "left");
        } else if (horizontalAlign == 2) {
            td.SetAttribute("columnalign", "right");
        }
        if (verticalAlign == 1) {
            td.SetAttribute("rowalign", "top");
        } else if (verticalAlign == 2) {
            td.SetAttribute("rowalign", "bottom");
        }
        if (hasAlignment != 0) {
            td.AppendChild(document.CreateElement("maligngroup"));
        }
        if (!line->GenerateMathML(document, td, 0, 0, options)) {
            return false;
        }
        if (hasAlignment != 0) {
            td.AppendChild(document.CreateElement("maligngroup"));
        }
    }
    return true;
}

std::string CMlMultiLine::GenerateQxf(const MlConvertOptions& options) {
    std::string text;
    AppendQxf(text, options);
    return text;
}

void CMlMultiLine::AppendQxf(std::string& out, const MlConvertOptions& options) {
    out += "\\M(";
    out += MlFormatInt(horizontalAlign);
    out += ',';
    out += MlFormatInt(verticalAlign);
    out += "){";
    for (CMlBase* line : lines_) {
        line->AppendQxf(out, options);
    }
    out += '}';
}

std::vector<std::string> CMlMultiLine::SplitAlignedLine(const std::string& latex) {
    std::vector<std::string> pieces;
    size_t start = 0;
    int64_t braces = 0;
    int64_t environments = 0;
    for (size_t i = 0; i < latex.size(); ++i) {
        const char c = latex[i];
        if (c == '\\') {
            if (latex.compare(i + 1, 6, "begin{") == 0) {
                ++environments;
            } else if (latex.compare(i + 1, 4, "end{") == 0) {
                if (environments > 0) --environments;
            }
            // An escaped character ("\&", "\{", "\\") is never a cut and never a brace.
            ++i;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}') {
            if (braces > 0) --braces;
        } else if (c == '&' && i > 0 && braces == 0 && environments == 0) {
            pieces.push_back(latex.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(latex.substr(start));
    return pieces;
}

std::string CMlMultiLine::GenerateLatex(const MlLatexOptions& options) {
    std::string body;
    size_t columns = 1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string latex = lines_[i]->GenerateLatex(options);
        if (hasAlignment != 0) {
            const std::vector<std::string> pieces = SplitAlignedLine(latex);
            for (size_t p = 0; p + 1 < pieces.size(); ++p) {
                body += "{" + pieces[p] + "} & ";
            }
            body += "{" + pieces.back() + "}";
            if (pieces.size() > columns) {
                columns = pieces.size();
            }
        } else {
            if (options.Flavour == 1 && horizontalAlign == 2) {
                body += " \\hfill";
            } else if (options.Flavour == 2 && horizontalAlign == 0) {
                body += "& ";
            }
            body += "{" + latex + "}";
            if (options.Flavour == 1 && horizontalAlign == 0) {
                body += " \\hfill";
            }
        }
        if (i + 1 < lines_.size()) {
            body += "\\\\" + options.NewLine;
        }
    }

    const std::string& nl = options.NewLine;
    if (options.Flavour == 0) {
        const char letter = horizontalAlign == 0 ? 'l' : horizontalAlign == 2 ? 'r' : 'c';
        return "\\begin{array}{" + std::string(columns, letter) + "}" + nl + body + nl + "\\end{array}";
    }
    if (options.Flavour == 1) {
        const char* environment = hasAlignment != 0 ? "aligned" : "gathered";
        return std::string("\\begin{") + environment + "}" + nl + body + nl + "\\end{" + environment + "}";
    }
    return "\\begin{align}" + nl + body + nl + "\\end{align}";
}

std::string CMlMultiLine::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    if (Parent != nullptr && Parent->Kind == MlKindTop) {
        // Each line is a formula of its own.
        const char* separator = options.Delimiter == 1 ? "`\n\n`" : options.Delimiter == 2 ? "endamath\n\namath" : "";
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) text += separator;
            text += lines_[i]->GenerateAsciiMath(options);
        }
        return text;
    }
    text = "{:";
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += ",";
        text += "(" + lines_[i]->GenerateAsciiMath(options) + ")";
    }
    return text + ":}";
}

std::string CMlMultiLine::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += ",";
        text += lines_[i]->GenerateWolframAlpha(options);
    }
    return text;
}

std::string CMlMultiLine::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string text;
    if (Parent != nullptr && Parent->Kind == MlKindTop) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) text += JoinSpeechWords("newline", options, 3) + "\n";
            text += lines_[i]->GenerateMathSpeech(options);
        }
        return text;
    }
    text = "table " + MlFormatInt(lineCount_) + " by 1";
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += " row " + MlFormatInt(static_cast<int64_t>(i) + 1) + " column 1 ";
        text += lines_[i]->GenerateMathSpeech(options);
    }
    if (options.AllEndClause == 1) {
        text += JoinSpeechWords("end table", options, 1);
    } else {
        text += ",";
    }
    return text;
}
