/*
 * Answers questions about what a row holds and turns a row into LaTeX, speech and Wolfram Alpha
 * input. The questions look at the children without changing them. The LaTeX and speech writers
 * append to a text the caller has already begun, so what stands at its end decides how the row
 * joins on, while the Wolfram Alpha writer builds a string of its own, letting one child change
 * how later ones are written.
 */
#include "convert/tree/ml_row_box.h"

#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"

// Looks at the direct child only; a character inside a nested box gives false here, though
// GetSoleElement would find it.
bool CMlTemplate::HasSingleScriptChild() const {
    if (GetChildCount() != 1) {
        return false;
    }
    const int32_t kind = GetChild(0)->Kind;
    return kind == MlKindCharacter || kind == MlKindSymbol;
}

// Goes down through boxes that each hold one child and stops at the first element of another kind.
// An empty box, or one with several children, gives null.
const CMlBase* CMlTemplate::GetSoleElement() const {
    const CMlTemplate* row = this;
    while (row->GetChildCount() == 1) {
        const CMlBase* child = row->GetChild(0);
        if (child->Kind != MlKindBox) {
            return child;
        }
        row = child->AsTemplate();
    }
    return nullptr;
}

bool CMlTemplate::HoldsOneCharacter() const {
    const CMlBase* sole = GetSoleElement();
    if (const auto* run = dynamic_cast<const CMlCharacter*>(sole); run != nullptr) {
        // Double-byte text takes two bytes a character, so a size of 2 is one character there but
        // two in a plain run.
        return run->Text.size() == (run->WideText != 0 ? 2u : 1u);
    }
    return dynamic_cast<const CMlSymbol*>(sole) != nullptr || dynamic_cast<const CMlUnicode*>(sole) != nullptr;
}

std::string CMlBox::GenerateLatex(const MlLatexOptions& options) {
    return GenerateLatexAttribute(CMlTemplate::GenerateLatex(options), options);
}

void CMlBox::WriteLatex(std::string& out, const MlLatexOptions& options) {
    // The children join as onto an empty text where nothing or an opening bracket stands before them (no joining
    // rule looks back past one); elsewhere the box's text is made on its own.
    if (!out.empty() && out.back() != '{' && out.back() != '[') {
        out += GenerateLatex(options);
        return;
    }
    const size_t start = out.size();
    AppendChildrenLatex(out, options);
    ApplyLatexAttributeAt(out, start, options);
}

void CMlBox::AppendLatex(std::string& out, const MlLatexOptions& options) {
    if (Style->Set != 0) {
        MlAppendLatex(out, GenerateLatex(options));
        return;
    }
    // Without a style of its own the box's text is its children's text as it stands, and the first child joins
    // onto `out` by the same rule the whole text would.
    AppendChildrenLatex(out, options);
}

void CMlBox::AppendMathSpeech(std::string& out, size_t start, const MlMathSpeechOptions& options) {
    const size_t before = out.size();
    if (before != start) {
        out += ' ';
    }
    // If the children add nothing, cutting back to `before` also removes the blank: "a" grows to
    // "a " and returns to "a".
    const size_t own = out.size();
    AppendChildrenSpeech(out, own, options);
    if (out.size() == own) {
        out.resize(before);
    }
}

std::string CMlBox::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string result;
    std::string limitBody;
    std::string limitRange;
    bool inLimit = false;
    bool bracket = false;
    bool parenthesiseNext = false;

    for (CMlBase* child : Children()) {
        FetchAhead(child);
        std::string text;
        if (child->Kind == MlKindScript) {
            std::string range;
            if (child->IsLimBase(options, range)) {
                // From here on, later children go to limitBody, and what came before stays in
                // front of "limit".
                inLimit = true;
                limitRange = range;
            } else {
                text = child->GenerateWolframAlpha(options);
            }
        } else {
            text = child->GenerateWolframAlpha(options);
        }

        if (parenthesiseNext) {
            if (!text.empty() && text[0] != '(') {
                text = "(" + text + ")";
            }
            parenthesiseNext = false;
        }
        (inLimit ? limitBody : result) += text;

        if (child->Kind == MlKindMultiScript) {
            parenthesiseNext = child->IsLogBase(options);
        } else if (child->Kind == MlKindFraction && text == "D") {
            // The bracket is closed only after the last child, so "D" followed by "x" and "y"
            // gives "D[xy]".
            result += "[";
            bracket = true;
        } else if (child->Kind == MlKindCharacter && text == " log ") {
            // The blanks belong to the comparison, since CMlCharacter pads text containing letters
            // on both sides.
            parenthesiseNext = true;
        }
    }

    if (inLimit) {
        return result + "limit " + limitBody + " as " + limitRange;
    }
    if (bracket) {
        result += "]";
    }
    return result;
}
