/*
 * Writes a root in each output notation from two boxes, the radicand and the index, which the
 * constructor creates together so that the writers can follow both pointers. IsSquare and HasIndex
 * choose the form; where neither holds, the writers leave the root out, except QXF, which still
 * writes its template. The order of the two boxes differs by notation, so each writer sets its
 * own. GenerateLatex and GenerateAsciiMath only collect what the appending methods write.
 */
#include "convert/tree/ml_root.h"

#include "convert/tree/ml_format.h"

CMlRoot::CMlRoot(int32_t templateNumber) : templateNumber_(templateNumber) {
    radicand_ = new CMlBox();
    AddChild(radicand_);
    index_ = new CMlBox();
    AddChild(index_);
}

bool CMlRoot::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup, uint8_t,
                             const MlMathMLOptions& options) {
    if (!IsSquare() && !HasIndex()) {
        return true;  // nothing to write
    }
    if (options.ContentMarkup != 0) {
        CMlXMLElement apply = document.CreateElement("apply");
        parent.AppendChild(apply);
        apply.AppendChild(document.CreateElement("root"));
        // Without a degree element the root operator of content MathML means a square root, so
        // only an index needs one.
        if (HasIndex()) {
            CMlXMLElement degree = document.CreateElement("degree");
            apply.AppendChild(degree);
            if (!index_->GenerateMathML(document, degree, 1, 1, options)) {
                return false;
            }
        }
        return radicand_->GenerateMathML(document, apply, 1, 1, options);
    }
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    // These two numbers are written right to left: the mrow carries the direction and becomes the
    // parent of the root.
    if (templateNumber_ == 61 || templateNumber_ == 62) {
        CMlXMLElement row = document.CreateElement("mrow");
        row.SetAttribute("dir", "rtl");
        target.AppendChild(row);
        target = row;
    }
    CMlXMLElement root = document.CreateElement(HasIndex() ? "mroot" : "msqrt");
    target.AppendChild(root);
    // mroot takes its children by position, base first and index second, so the radicand has to be
    // written before the index.
    if (!radicand_->GenerateMathML(document, root, 0, 1, options)) {
        return false;
    }
    return !HasIndex() || index_->GenerateMathML(document, root, 0, 1, options);
}

std::string CMlRoot::GenerateQxf(const MlConvertOptions& options) {
    // Both 61 and 62 close with 62, the other numbers with 0: 61 gives (61, 0) at the start and
    // (62) after \V.
    const int32_t mark = templateNumber_ == 61 || templateNumber_ == 62 ? 62 : 0;
    return "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(templateNumber_) + ", 0){" +
           radicand_->GenerateQxf(options) + (HasIndex() ? index_->GenerateQxf(options) : std::string()) + "\\V" +
           GenerateQxfAttribute(options, 1, true) + "(" + MlFormatInt(mark) + ")}";
}

void CMlRoot::WriteLatex(std::string& out, const MlLatexOptions& options) {
    // Marks where this root begins, since out may already hold earlier text that this root's
    // attributes must not touch.
    const size_t start = out.size();
    if (IsSquare()) {
        out += "\\sqrt";
        WriteLatexGroup(out, radicand_, '{', '}', options);
    } else if (HasIndex()) {
        out += "\\sqrt";
        WriteLatexGroup(out, index_, '[', ']', options);
        WriteLatexGroup(out, radicand_, '{', '}', options);
    }
    ApplyLatexAttributeAt(out, start, options);
}

std::string CMlRoot::GenerateLatex(const MlLatexOptions& options) {
    std::string text;
    WriteLatex(text, options);
    return text;
}

std::string CMlRoot::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlRoot::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    if (IsSquare()) {
        out += "sqrt";
        AppendAsciiMathArgument(out, radicand_, options);
    } else if (HasIndex()) {
        out += "root";
        AppendAsciiMathArgument(out, index_, options);
        AppendAsciiMathArgument(out, radicand_, options);
    }
}

std::string CMlRoot::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    if (IsSquare()) {
        return "sqrt" + WrapParenthesis(radicand_->GenerateWolframAlpha(options));
    }
    if (HasIndex()) {
        return WrapParenthesis(radicand_->GenerateWolframAlpha(options)) + "^1/" +
               WrapParenthesis(index_->GenerateWolframAlpha(options));
    }
    return std::string();
}

// GenerateMathSpeech hands a square root to this method, and this one hands the other roots back.
// Both must split on IsSquare, or the two would call each other without end.
void CMlRoot::WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) {
    // A root with an index decides its words by the index's text, as GenerateMathSpeech builds it.
    if (!IsSquare()) {
        out += GenerateMathSpeech(options);
        return;
    }
    AppendSpeechWords(out, "squareroot", options, 2);
    radicand_->WriteMathSpeech(out, options);
    AppendSpeechEnd(out, "end squareroot", options);
}

std::string CMlRoot::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string text;
    if (IsSquare()) {
        WriteMathSpeech(text, options);
        return text;
    }
    if (HasIndex()) {
        const std::string index = index_->GenerateMathSpeech(options);
        const std::string radicand = radicand_->GenerateMathSpeech(options);
        // The whole spoken index must be equal: "3" gives cuberoot and "4" quadroot, while "n" is
        // read as root index, n, root and then the radicand.
        if (index == "3") {
            text = JoinSpeechWords("cuberoot", options, 2) + radicand;
        } else if (index == "4") {
            text = JoinSpeechWords("quadroot", options, 2) + radicand;
        } else {
            text = JoinSpeechWords("root index", options, 2) + index + JoinSpeechWords("root", options, 3) + radicand;
        }
    } else {
        return std::string();
    }
    if (options.AllEndClause == 1) {
        return text + JoinSpeechWords("end root", options, 1);
    }
    return text + ",";
}
