// Content MathML written without "apply": intervals, lambda expressions, piecewise definitions, vectors,
// matrices, "fn" and a "domainofapplication" standing alone.
#include <algorithm>
#include <memory>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_script.h"

namespace {

// These strings are the location argument of MlReportError, so each one names the reader that
// found the fault. AppendMatrix gets its location from the caller because three readers share it.
constexpr const char* kReadInterval = "CMlMathML::ReadInterval";
constexpr const char* kReadLambda = "CMlMathML::ReadLambda";
constexpr const char* kReadPiecewise = "CMlMathML::ReadPiecewise";
constexpr const char* kReadVector = "CMlMathML::ReadVector";
constexpr const char* kReadMatrix = "CMlMathML::ReadMatrix";
constexpr const char* kReadDomainOfApplication = "CMlMathML::ReadDomainOfApplication";

// The largest matrix the editor opens, in rows and in columns.
constexpr int32_t kMaxMatrixSize = 32;
// This is the number CreateSymbol takes for the sign, not its code point: 240 here, while U+03BB
// is 955 in decimal.
constexpr int32_t kLambda = 240;       // U+03BB

// A matrix of the size made for the target, or null with error 1 at `location`.
CMlMatrix* AppendMatrix(int32_t rows, int32_t columns, int32_t rowCode, int32_t columnCode,
                        const CMlAttribute& style, CMlTemplate* target, const char* location) {
    std::unique_ptr<CMlMatrix> made = CMlMatrix::Create(rows, columns, rowCode, columnCode);
    if (made == nullptr) {
        MlReportError(MlErrMemory, location);
        return nullptr;
    }
    // Ownership leaves the unique_ptr right before AddChild takes the raw pointer, so no early
    // return may come between the two lines. The returned pointer is for filling the cells and is
    // not the caller's to delete.
    CMlMatrix* matrix = made.release();
    target->AddChild(matrix);
    matrix->SetStyle(style);
    return matrix;
}

}  // namespace

// Checks for exactly two element children before it creates anything, so a wrong count leaves the
// target as it was. A failure later on leaves the fence, with what was written so far, in the
// target.
bool CMlMathML::ReadInterval(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNodeList children = node.GetChildNodes();
    if (CountElements(children, 0) != 2) {
        MlReportError(MlErrIllegalMathML, kReadInterval);
        return false;
    }
    // "closure" before "type"; a present attribute counts even when empty.
    const std::string closure = node.HasAttribute("closure") ? node.GetAttribute("closure")
                                : node.HasAttribute("type")  ? node.GetAttribute("type")
                                                             : std::string("closed");
    // Both strings stay empty when the value is none of the four below, for instance closure="",
    // and CreateFence then gets two empty delimiters. "open-closed" gives "(" and "]".
    std::string open;
    std::string close;
    if (closure == "open") {
        open = "(", close = ")";
    } else if (closure == "closed") {
        open = "[", close = "]";
    } else if (closure == "open-closed") {
        open = "(", close = "]";
    } else if (closure == "closed-open") {
        open = "[", close = ")";
    }
    CMlFence* fence = CreateFence(open, close, 0, 0, style, target);
    // Positions are 1-based. The && chain fixes the written order, first endpoint, comma, second
    // endpoint, and stops at the first step that fails.
    return fence != nullptr && ReadChildNode(children, style, fence->GetContent(), 1, 0) &&
           CreateCharacter(",", 0, style, fence->GetContent()) &&
           ReadChildNode(children, style, fence->GetContent(), 2, 0);
}

// Chooses between two layouts by whether a bound variable was found. With variable x, domain D and
// body B it writes the lambda sign and (x:D,B); without a variable it writes B with D as its
// subscript.
bool CMlMathML::ReadLambda(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNodeList children = node.GetChildNodes();
    if (CountElements(children, 0) < 2) {
        MlReportError(MlErrIllegalMathML, kReadLambda);
        return false;
    }
    std::string variable;
    std::string degree;
    uint32_t code = 0;
    bool found = false;
    // Of the results only the found flag steers the code below. The variables themselves are
    // written later by WriteBoundVariables, which handles all of them and not just one.
    if (!GetBvarValue(children, 0, 1, variable, code, degree, found)) {
        return false;
    }
    CMlXMLNode domain;
    // The index is -1 when there is no domain, and each later use of the domain node depends on
    // that test.
    const int32_t domainAt = FindChildElement(children, "domainofapplication", -1, 0, domain);
    // The body is the first element that is neither a bound variable nor the domain.
    CMlXMLNode body;
    // The body is found by name, not position, so the domain may stand before or after it. For
    // bvar, bvar, domainofapplication, apply the loop stops at the apply; elements after the body
    // are not read.
    for (const CMlXMLNode& element : GetElements(children, 0)) {
        const std::string name = element.GetNodeName();
        if (name != "bvar" && name != "domainofapplication") {
            body = element;
            break;
        }
    }
    // Two children pass the count check above and can still be unusable: two bvar elements leave
    // the body null. Past this line a missing variable implies that a domain exists, which the
    // next branch relies on.
    if ((!found && domainAt == -1) || body.IsNull()) {
        MlReportError(MlErrIllegalMathML, kReadLambda);
        return false;
    }

    if (!found) {
        // No variable: the body with its domain below.
        CMlMultiScript* scripts = AppendPostScript(16, style, target, kReadLambda);
        return scripts != nullptr && ReadNode(body, style, scripts->GetBase(), nullptr, nullptr, 0) &&
               ReadNode(domain, style, scripts->GetPostSubscript(0), nullptr, nullptr, 0);
    }

    if (!CreateSymbol(kLambda, style, target)) {
        return false;
    }
    CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    CMlTemplate* content = fence->GetContent();
    // Every bound variable, "," between them.
    if (!WriteBoundVariables(GetElements(children, 0), style, content)) {
        return false;
    }
    // The colon is tied to the domain, so without one the variables are followed directly by the
    // comma and the body.
    if (domainAt != -1 &&
        !(CreateCharacter(":", 0, style, content) && ReadNode(domain, style, content, nullptr, nullptr, 0))) {
        return false;
    }
    return CreateCharacter(",", 0, style, content) && ReadNode(body, style, content, nullptr, nullptr, 0);
}

// Lays the pieces out as rows of a two-column matrix behind a left brace, value first, then
// condition. The pieces (x, x>0) and otherwise(0) give the rows "x | x>0" and "0 | otherwise".
bool CMlMathML::ReadPiecewise(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNodeList children = node.GetChildNodes();
    const std::vector<CMlXMLNode> pieces = GetElements(children, 0);
    // The size is capped before the cast, since a huge count could otherwise turn negative and
    // slip under the limit below.
    const auto count = static_cast<int32_t>(std::min<size_t>(pieces.size(), INT32_MAX));
    if (count > kMaxMatrixSize) {
        MlReportError(MlErrIllegalMathML, kReadPiecewise);
        return false;
    }
    // The empty closing string asks for a fence with a left brace only.
    CMlFence* fence = CreateFence("{", "", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    // Without pieces the brace stands alone: the editor opens no matrix of no rows.
    if (count == 0) {
        return true;
    }
    // The element's own style attributes go to the matrix alone; the cells are read with the style
    // passed in.
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    CMlMatrix* matrix = AppendMatrix(count, 2, 0, 0, own, fence->GetContent(), kReadPiecewise);
    if (matrix == nullptr) {
        return false;
    }
    for (int32_t k = 0; k < count; ++k) {
        const CMlXMLNode& piece = pieces[static_cast<size_t>(k)];
        const CMlXMLNodeList parts = piece.GetChildNodes();
        if (!ReadChildNode(parts, style, matrix->GetCell(k, 0), 1, 0)) {
            return false;
        }
        // The second column depends on the element name: a "piece" must have a second child, its
        // condition, or ReadChildNode reports an error. An element of another name gets the word
        // "otherwise".
        const bool written = piece.IsNamed("piece")
                                 ? ReadChildNode(parts, style, matrix->GetCell(k, 1), 2, 0)
                                 : CreateCharacter("otherwise", 0, style, matrix->GetCell(k, 1));
        if (!written) {
            return false;
        }
    }
    return true;
}

// Places each element in a cell of its own, within parentheses. The size limit is tested before
// the fence is created, so a vector of 33 elements is refused without touching the target.
bool CMlMathML::ReadVector(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNodeList children = node.GetChildNodes();
    const int32_t count = CountElements(children, 0);
    if (count > kMaxMatrixSize) {
        MlReportError(MlErrIllegalMathML, kReadVector);
        return false;
    }
    CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    // An empty vector is its parentheses alone.
    if (count == 0) {
        return true;
    }
    // A column vector stands in one column, any other in one row.
    const bool column = node.GetAttribute("type") == "column";
    // Three elements make a matrix of 3 by 1 with type="column" and of 1 by 3 otherwise.
    CMlMatrix* matrix = AppendMatrix(column ? count : 1, column ? 1 : count, 1, 0, style, fence->GetContent(),
                                     kReadVector);
    if (matrix == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        CMlTemplate* cell = column ? matrix->GetCell(i, 0) : matrix->GetCell(0, i);
        // Cells count from 0 and child positions from 1, hence i + 1.
        if (!ReadChildNode(children, style, cell, i + 1, 0)) {
            return false;
        }
    }
    return true;
}

// Collects the entries of the rows first and creates the fence and matrix afterwards, because the
// column count is known only once the rows have been counted.
bool CMlMathML::ReadMatrix(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const std::vector<CMlXMLNode> rows = GetElements(node.GetChildNodes(), 0);
    std::vector<std::vector<CMlXMLNode>> entries;
    entries.reserve(std::min<size_t>(rows.size(), kMaxMatrixSize + 1));
    // Starts at the largest value so that the first row sets it. The shortest row then decides:
    // rows of 3 and 2 entries give 2 columns.
    size_t columns = SIZE_MAX;
    for (const CMlXMLNode& row : rows) {
        // Collection stops at 33 rows, one more than the limit, so an oversized matrix costs
        // little before it is refused.
        if (entries.size() > kMaxMatrixSize) {
            break;
        }
        entries.push_back(GetElements(row.GetChildNodes(), 0));
        columns = std::min(columns, entries.back().size());
    }
    // A single row without entries brings the column count to 0 and makes the whole matrix
    // illegal.
    if (rows.empty() || columns == 0) {
        MlReportError(MlErrIllegalMathML, kReadMatrix);
        return false;
    }
    // This tests the full row count, not the collected one. Past it the collected rows are all the
    // rows, and both casts below fit.
    if (rows.size() > kMaxMatrixSize || columns > kMaxMatrixSize) {
        MlReportError(MlErrIllegalMathML, kReadMatrix);
        return false;
    }
    CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    const auto columnCount = static_cast<int32_t>(columns);
    CMlMatrix* matrix =
        AppendMatrix(static_cast<int32_t>(rows.size()), columnCount, 0, 1, style, fence->GetContent(), kReadMatrix);
    if (matrix == nullptr) {
        return false;
    }
    for (size_t r = 0; r < entries.size(); ++r) {
        for (size_t j = 0; j < entries[r].size(); ++j) {
            // A row's entries beyond the column count join its last cell.
            const int32_t c = std::min(static_cast<int32_t>(std::min<size_t>(j, INT32_MAX)), columnCount - 1);
            // With 2 columns, the third entry of a row has j = 2 and c = 1, so it is appended to
            // the second cell with nothing between the two entries.
            if (!ReadNode(entries[r][j], style, matrix->GetCell(static_cast<int32_t>(r), c), nullptr, nullptr, 0)) {
                return false;
            }
        }
    }
    return true;
}

bool CMlMathML::ReadFn(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNodeList children = node.GetChildNodes();
    const int32_t count = CountElements(children, 0);
    CMlXMLNode first;
    // Parentheses are added when the content is more than one element or a single "apply"; a lone
    // identifier is written bare. The lookup of the first element runs only when there is exactly
    // one.
    if (count > 1 || (count == 1 && GetElementAt(children, 1, 0, first) && first.IsNamed("apply"))) {
        CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
        return fence != nullptr && ReadChildren(children, style, fence->GetContent(), 0, 0);
    }
    return ReadChildren(children, style, target, 0, 0);
}

// Writes the domain's content, with the element sign before it when the domain belongs to a union
// or intersection. Inside an "apply" the operator is the first element child; under another parent
// the parent's own name is tested, so a lambda's domain gets no sign.
bool CMlMathML::ReadDomainOfApplication(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNode parent = node.GetParentNode();
    std::string name = parent.IsNull() ? std::string() : parent.GetNodeName();
    if (name == "apply") {
        CMlXMLNode op;
        if (!GetElementAt(parent.GetChildNodes(), 1, 0, op)) {
            MlReportError(MlErrIllegalMathML, kReadDomainOfApplication);
            return false;
        }
        name = op.GetNodeName();
    }
    if ((name == "union" || name == "intersect") && !CreateSymbol(kElementSign, style, target)) {
        return false;
    }
    return ReadChildren(node.GetChildNodes(), style, target, 0, 0);
}
