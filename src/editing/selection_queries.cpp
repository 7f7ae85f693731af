// What the selected elements share: face, point size, style bits, style, size, colour and the alignment of the
// multi-line boxes and matrices inside them.
#include <string>
#include <utility>

#include "editing/ceqn_editor.h"
#include "editing/selection_walk.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

using form = selection_shape::form;

// The value every looked-at element shares. `get` reads one element's value; with `textOnly` any element that is
// not a text element ends the query with false. A part selection gives the part's own value.
template <class Value, class Get>
bool SharedValue(const ceqn_editor& e, bool textOnly, Get&& get, Value* out) {
    const selection_shape shape = GetSelectionShape(e);
    if (shape.kind == form::none) {
        return false;
    }
    // This returns before the textOnly test, so a part gives its value whatever kind of element it
    // is.
    if (shape.kind == form::part) {
        if (out != nullptr) {
            *out = get(shape.node);
        }
        return true;
    }
    bool seen = false;
    Value reference{};
    const bool agree = ForEachSelectedElement(shape, false, [&](ceq* n) {
        if (textOnly && !ceq::IsTextElement(n)) {
            return false;
        }
        Value v = get(n);
        // The first element only sets the reference and the later ones are compared with it: point
        // sizes 12, 12, 10 pass twice and fail at the third.
        if (!seen) {
            reference = std::move(v);
            seen = true;
            return true;
        }
        return v == reference;
    });
    // A walk that looked at no element has no shared value, so agreement alone is not enough. On
    // false, out keeps what the caller had in it.
    if (!agree || !seen) {
        return false;
    }
    if (out != nullptr) {
        *out = std::move(reference);
    }
    return true;
}

// One alignment value found below a node, children first; false at the first value that differs from the one
// found before.
bool CollectAlignment(const ceq* node, bool horizontal, bool* found, uint32_t* value) {
    for (const ceq* c = node->firstChild; c != nullptr; c = c->next) {
        if (!CollectAlignment(c, horizontal, found, value)) {
            return false;
        }
    }
    bool has = false;
    uint32_t v = 0;
    // The static_cast checks nothing itself, so the record's class is tested first; a box without
    // such a record counts as having no alignment.
    if (node->kind == ceq::kMultiBox && node->info != nullptr && node->info->IsKindOf(cinfo_multibox::kClassName)) {
        const auto* m = static_cast<const cinfo_multibox*>(node->info);
        v = horizontal ? m->first : m->second;
        has = true;
    } else if (node->kind == ceq::kTemplate && node->subtype == ceq::kMatrixTemplate && node->info != nullptr &&
               node->info->IsKindOf(cinfo_matrix::kClassName)) {
        // Only the matrix's own record is read. SetOwnAlignment writes the same value to the row
        // boxes of its columns, and those match neither case here.
        const auto* m = static_cast<const cinfo_matrix*>(node->info);
        v = horizontal ? m->columnAlign : m->rowAlign;
        has = true;
    }
    // A node without alignment is no disagreement, so characters between two matrices do not end
    // the walk.
    if (!has) {
        return true;
    }
    // With 1 found before and 2 here, the walk stops, leaving found true and value at 1.
    if (*found && v != *value) {
        return false;
    }
    *found = true;
    *value = v;
    return true;
}

bool SelectionAlignment(const ceqn_editor& e, bool horizontal, uint8_t* found, uint32_t* value) {
    if (found != nullptr) {
        *found = 0;
    }
    const selection_shape shape = GetSelectionShape(e);
    if (shape.kind == form::none || shape.kind == form::part) {
        return false;
    }
    bool any = false;
    uint32_t v = 0;
    const bool agree = ForEachSelectedElement(shape, true, [&](ceq* n) {
        return CollectAlignment(n, horizontal, &any, &v);
    });
    // Written before the result is decided, so a false return can be told apart: found 1 means the
    // values differ, found 0 means there was none to read.
    if (found != nullptr) {
        *found = any ? 1 : 0;
    }
    if (!agree || !any) {
        return false;
    }
    if (value != nullptr) {
        *value = v;
    }
    return true;
}

}  // namespace

bool ceqn_editor::GetSelectionFace(mystring& out) {
    // The name is copied into a std::string because SharedValue needs a value it can
    // default-construct, move and compare.
    auto face = [this](const ceq* n) {
        mystring name;
        GetNodeFontName(n, name);
        return std::string(name.c_str(), name.GetLength());
    };
    std::string shared;
    if (!SharedValue(*this, true, face, &shared)) {
        return false;
    }
    out.Assign(shared.data(), static_cast<uint32_t>(shared.size()));
    return true;
}

bool ceqn_editor::GetSelectionPointSize(float* out) {
    // Sizes are compared exactly, without tolerance.
    return SharedValue(*this, true, [this](const ceq* n) { return GetNodeSymbolPointSize(n); }, out);
}

bool ceqn_editor::GetSelectionStyleBits(uint32_t* out) {
    // The whole bit set must match: 1 and 3 give false although they have a bit in common.
    return SharedValue(*this, true, [this](const ceq* n) { return GetNodeFontStyle(n); }, out);
}

bool ceqn_editor::GetSelectionStyle(uint32_t* out) const {
    // This reads the stored index, which SetFaceInTree sets to 0 on a plain character given its
    // own face.
    return SharedValue(*this, true, [](const ceq* n) { return n->style; }, out);
}

bool ceqn_editor::GetSelectionSize(uint32_t* out) const {
    // Elements that are not text count here too, so a template among characters does not end the
    // query.
    return SharedValue(*this, false, [](const ceq* n) { return ceq::GetSizeIndex(n); }, out);
}

bool ceqn_editor::GetSelectionColor(uint32_t* out) const {
    return SharedValue(*this, false, [](const ceq* n) { return n->color; }, out);
}

bool ceqn_editor::GetSelectionHAlign(uint8_t* found, uint32_t* value) const {
    return SelectionAlignment(*this, true, found, value);
}

bool ceqn_editor::GetSelectionVAlign(uint8_t* found, uint32_t* value) const {
    return SelectionAlignment(*this, false, found, value);
}
