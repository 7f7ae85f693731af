// The utilities of the MathML element readers: elements by position, texts of elements, symbols and fences.
#include <new>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_words.h"
#include "platform/codepage.h"

namespace {

constexpr uint32_t kInvisibleTimes = 0x2062;

// Where the first character above U+0020 of UTF-8 text starts; npos when there is none. Blanks and controls are
// single bytes in UTF-8.
size_t FirstNonBlank(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) > 0x20) {
            return i;
        }
    }
    return std::string::npos;
}

// The node's text children in document order, entity references read like the text they stand for; visit(value)
// returns true to stop.
template <class Visit>
bool VisitTexts(const CMlXMLNode& node, Visit& visit) {
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        const CMlXMLNode child = children.Item(i);
        const int32_t type = child.GetNodeType();
        if (type == CMlXMLNode::kElementNode || type == CMlXMLNode::kEntityReferenceNode) {
            if (VisitTexts(child, visit)) {
                return true;
            }
        } else if (type == CMlXMLNode::kTextNode) {
            if (visit(child.GetNodeValueUtf8())) {
                return true;
            }
        }
    }
    return false;
}

// The element nodes of the list from the start index, each with its 1-based position among them; visit(node,
// position) returns true to stop. True when it stopped.
template <class Visit>
bool VisitElements(const CMlXMLNodeList& list, uint32_t start, Visit visit) {
    int32_t position = 0;
    const uint32_t length = list.GetLength();
    for (uint32_t i = start; i < length; ++i) {
        const CMlXMLNode node = list.Item(i);
        if (node.GetNodeType() == CMlXMLNode::kElementNode && visit(node, ++position)) {
            return true;
        }
    }
    return false;
}

// The whole trimmed text of the first text piece of the node that holds a non-blank character.
std::string FirstTextPiece(const CMlXMLNode& node) {
    std::string piece;
    auto visit = [&piece](const std::string& value) {
        if (FirstNonBlank(value) == std::string::npos) {
            return false;
        }
        piece = CMlMathML::TrimText(value);
        return true;
    };
    VisitTexts(node, visit);
    return piece;
}

}  // namespace

int32_t CMlMathML::CountElements(const CMlXMLNodeList& list, uint32_t start) {
    int32_t count = 0;
    VisitElements(list, start, [&count](const CMlXMLNode&, int32_t position) {
        count = position;
        return false;
    });
    return count;
}

bool CMlMathML::GetElementAt(const CMlXMLNodeList& list, int32_t position, uint32_t start, CMlXMLNode& out) {
    return position > 0 && VisitElements(list, start, [&](const CMlXMLNode& node, int32_t at) {
               if (at != position) {
                   return false;
               }
               out = node;
               return true;
           });
}

int32_t CMlMathML::FindChildElement(const CMlXMLNodeList& list, const std::string& name, int32_t occurrence,
                                    uint32_t start, CMlXMLNode& out) {
    const int32_t wanted = occurrence == -1 ? 1 : occurrence;
    int32_t matches = 0;
    int32_t found = -1;
    if (wanted > 0) {
        VisitElements(list, start, [&](const CMlXMLNode& node, int32_t position) {
            if (!node.IsNamed(name) || ++matches != wanted) {
                return false;
            }
            out = node;
            found = position;
            return true;
        });
    }
    return found;
}

int32_t CMlMathML::CountBvars(const CMlXMLNodeList& list, uint32_t start) {
    int32_t count = 0;
    VisitElements(list, start, [&count](const CMlXMLNode& node, int32_t) {
        count += node.IsNamed("bvar") ? 1 : 0;
        return false;
    });
    return count;
}

bool CMlMathML::GetNodeText(const CMlXMLNode& node, std::string& text, uint32_t& character, int32_t& count) {
    auto visit = [&](const std::string& value) {
        const size_t at = FirstNonBlank(value);
        if (count == 0) {
            text.clear();
            if (at != std::string::npos) {
                size_t pos = at;
                character = NextUtf8(value, pos);
                if (character != kInvisibleTimes) {
                    text = value.substr(at, pos - at);
                }
            }
        }
        if (at != std::string::npos) {
            ++count;
        }
        // Callers tell none, one and several apart: the walk ends at the second text, so readers that ask this of
        // every nested base or operand cost no walk over the whole subtree at each level.
        return count >= 2;
    };
    VisitTexts(node, visit);
    return true;
}

std::string CMlMathML::TrimText(const std::string& text) {
    static constexpr const char* kBlanks = " \r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool CMlMathML::HoldsOneCharacter(const CMlTemplate& box) { return box.HoldsOneCharacter(); }

bool CMlMathML::CreateSymbol(int32_t id, const CMlAttribute& style, CMlTemplate* target, const std::string& detail) {
    if (id < 0 || static_cast<size_t>(id) >= MlSymbolTable.size()) {
        // No such symbol: a red question mark holds the place.
        MlReportWarning("The Tag is not supported. Converted to '?'", detail);
        auto* mark = new (std::nothrow) CMlCharacter("?", 0, 0);
        if (mark == nullptr) {
            MlReportError(MlErrMemory, "CMlMathML::CreateSymbol");
            return false;
        }
        target->AddChild(mark);
        CMlAttribute red = style;
        red.Set = 1;
        red.Color = 0xFF0000;
        red.ColorId = RedColorId();
        mark->SetStyle(red);
        return true;
    }
    auto* symbol = new (std::nothrow) CMlSymbol(id, 0);
    if (symbol == nullptr) {
        MlReportError(MlErrMemory, "CMlMathML::CreateSymbol");
        return false;
    }
    CMlAttribute own = style;
    if (own.Set == 1) {
        const int32_t styleId = MlInSymbolSetA(id) ? 4 : MlInSymbolSetB(id) ? 3 : 0;
        // Italic slants a Greek capital (TeX's "\\varGamma"), a letter of the variables' family there; a small
        // Greek letter keeps its own face, and in bold italic is the window's bold of its letter (TeX's bold
        // symbol), as the LaTeX reader reads it.
        constexpr int32_t kBoldItalic = 6;
        if (styleId == 3 && own.StyleFlags != -1 && own.StyleFlags != kBoldItalic) {
            own.StyleFlags &= ~4;
        }
        LeaveToDefault(own, DefaultStyles[static_cast<size_t>(styleId)]);
    }
    target->AddChild(symbol);
    symbol->SetStyle(own);
    return true;
}

CMlFence* CMlMathML::CreateFence(const std::string& openText, const std::string& closeText, uint32_t openCode,
                                 uint32_t closeCode, const CMlAttribute& style, CMlTemplate* target) {
    constexpr const char* kLocation = "CMlMathML::CreateFence";
    if (openText.empty() && closeText.empty()) {
        MlReportError(MlErrIllegalMathML, kLocation);
        return nullptr;
    }
    int32_t open = -1;
    int32_t close = -1;
    if (!openText.empty() && (open = GetFenceCode(openText, openCode)) == -1) {
        MlReportError(MlErrIllegalMathML, kLocation);
        return nullptr;
    }
    if (!closeText.empty() && (close = GetFenceCode(closeText, closeCode)) == -1) {
        MlReportError(MlErrIllegalMathML, kLocation);
        return nullptr;
    }
    const int32_t sides = !openText.empty() && !closeText.empty() ? 0 : !openText.empty() ? 1 : 2;
    auto* fence = new (std::nothrow) CMlFence(sides, open, close);
    if (fence == nullptr) {
        MlReportError(MlErrMemory, kLocation);
        return nullptr;
    }
    target->AddChild(fence);
    fence->SetStyle(style);
    return fence;
}

int32_t CMlMathML::GetFenceCode(const std::string& text, uint32_t code) {
    static const struct {
        const char* Text;
        int32_t Code;
    } kFences[] = {{"(", 3}, {")", 4}, {"[", 5}, {"]", 6}, {"{", 7},   {"}", 8},
                   {"<", 9}, {">", 10}, {"|", 22}, {"||", 24}, {"|||", 57}};
    for (const auto& fence : kFences) {
        if (text == fence.Text) {
            return fence.Code;
        }
    }
    // The bars of mathematics as delimiters (KaTeX writes "\\left|" with the divides sign, "\\left\\|" with the
    // parallel sign) and the angle brackets of East Asian text.
    switch (code) {
    case 0x2223: return 22;
    case 0x2225: return 24;
    case 0x3008: return 9;
    case 0x3009: return 10;
    default: break;
    }
    // Only the delimiters a fence draws: brackets, braces, angle brackets, floors, ceilings, bars, white square
    // brackets, tortoise-shell brackets and corners. Any other stretchy sign (an equals sign, an arrow, an integral)
    // is no delimiter of a fence: the window's fences draw no arrow, so a vertical arrow stands as its sign, as the
    // LaTeX paste of "\left\uparrow" gives.
    const int32_t found = MlFindSymbolByUnicode2(code);
    const bool delimiter = (found >= 3 && found <= 14) || found == 22 || found == 24 || found == 33 || found == 34 ||
                           found == 39 || found == 40 || found == 57 || (found >= 63 && found <= 68);
    return delimiter ? found : -1;
}

namespace {

// True when an element is a row MathJax writes around a bracket that opens or closes ("\\binom"'s brackets,
// "\\bigl(" and "\\bigr)"): one "mo" in a row of the opening or closing class (MathJax 3 names the class in
// "data-mjx-texclass", MathJax 2 in "class").
bool IsBracketAtomRow(const CMlXMLNode& node) {
    if (!node.IsNamed("mrow")) {
        return false;
    }
    const std::string texClass = node.GetAttribute("data-mjx-texclass");
    const std::string htmlClass = node.GetAttribute("class");
    if (texClass != "OPEN" && texClass != "CLOSE" && htmlClass != "MJX-TeXAtom-OPEN" &&
        htmlClass != "MJX-TeXAtom-CLOSE") {
        return false;
    }
    const std::vector<CMlXMLNode> inner = CMlMathML::GetElements(node.GetChildNodes(), 0);
    return inner.size() == 1 && inner.front().IsNamed("mo");
}

// Visits the bracket operators from the start index with their position among the elements, text and character;
// visit returns true to stop. True when it stopped.
template <class Visit>
bool VisitBracketOperators(const CMlXMLNodeList& list, uint32_t start, Visit visit) {
    return VisitElements(list, start, [&visit](const CMlXMLNode& node, int32_t position) {
        std::string text;
        uint32_t code = 0;
        return CMlMathML::BracketOperatorOf(node, text, code) && visit(position, text, code);
    });
}

}  // namespace

bool CMlMathML::IsBracketText(const std::string& text) {
    return text.size() == 1 && (text[0] == '(' || text[0] == ')' || text[0] == '{' || text[0] == '}' ||
                                text[0] == '[' || text[0] == ']');
}

bool CMlMathML::BracketOperatorOf(const CMlXMLNode& node, std::string& text, uint32_t& code) {
    if (!node.IsNamed("mo") && !IsBracketAtomRow(node)) {
        return false;
    }
    int32_t pieces = 0;
    GetNodeText(node, text, code, pieces);
    return IsBracketText(text);
}

int32_t CMlMathML::GetNumOfFenceCharacter(const CMlXMLNodeList& list, uint32_t start) {
    int32_t count = 0;
    VisitBracketOperators(list, start, [&count](int32_t, const std::string&, uint32_t) {
        ++count;
        return false;
    });
    return count;
}

int32_t CMlMathML::GetNumOfFenceCharacter(const CMlXMLNodeList& list, uint32_t start, int32_t n, std::string& text,
                                          uint32_t& code) {
    int32_t seen = 0;
    int32_t found = -1;
    VisitBracketOperators(list, start, [&](int32_t position, const std::string& moText, uint32_t moCode) {
        if (++seen != n) {
            return false;
        }
        text = moText;
        code = moCode;
        found = position;
        return true;
    });
    return found;
}

std::vector<CMlMathML::FenceCharacter> CMlMathML::GetFenceCharacters(const CMlXMLNodeList& list, uint32_t start) {
    std::vector<FenceCharacter> out;
    VisitBracketOperators(list, start, [&out](int32_t position, const std::string& text, uint32_t code) {
        out.push_back(FenceCharacter{position, text, code});
        return false;
    });
    return out;
}

std::vector<CMlXMLNode> CMlMathML::GetElements(const CMlXMLNodeList& list, uint32_t start) {
    std::vector<CMlXMLNode> out;
    VisitElements(list, start, [&out](const CMlXMLNode& node, int32_t) {
        out.push_back(node);
        return false;
    });
    return out;
}

bool CMlMathML::GetDegreeValue(const CMlXMLNodeList& list, uint32_t start, std::string& text, bool& found) {
    found = false;
    CMlXMLNode degree;
    if (FindChildElement(list, "degree", -1, start, degree) != -1) {
        text = FirstTextPiece(degree);
        found = true;
    }
    return true;
}

bool CMlMathML::GetDomainOfApplicationValue(const CMlXMLNodeList& list, uint32_t start, std::string& text,
                                            int32_t& position) {
    CMlXMLNode domain;
    position = FindChildElement(list, "domainofapplication", -1, start, domain);
    if (position != -1) {
        text = FirstTextPiece(domain);
    }
    return true;
}

std::string CMlMathML::GetTextPiece(const CMlXMLNode& node) { return FirstTextPiece(node); }

std::string CMlMathML::CodeDetail(uint32_t code) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "U+";
    for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        out += kHex[(code >> shift) & 0xF];
    }
    return out;
}
