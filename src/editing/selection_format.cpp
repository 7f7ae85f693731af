// Format changes of the selection: one walk over the selected elements applies a per-node change to each of them
// and everything inside it; the alignment of multi-line boxes and matrices; the reset of selected content to the
// format of its place.
#include "editing/ceqn_editor.h"
#include "editing/selection_walk.h"
#include "editing/tree_walk.h"
#include "model/ceq.h"
#include "model/element.h"
#include "model/info.h"

#include <vector>

namespace {

using form = selection_shape::form;

void MarkNode(ceq* n) { n->flags = (n->flags & ~ceq::kLayoutMarks) | ceq::kFlagRelayoutPending; }

// Calls `change` on every node of the subtree, children before their parent, and marks each for layout.
template <class Change>
void ChangeTree(ceq* node, const Change& change) {
    if (node == nullptr) {
        return;
    }
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        ChangeTree(c, change);
    }
    change(node);
    MarkNode(node);
}

bool IsTextKind(const ceq* n) { return ceq::IsTextElement(n); }

// The size index a read of the saved equation gives the node when it holds none of its own: the one its place
// passes down from the top, which is read at full size.
uint32_t PlacedSizeIndex(const ceq* node) {
    std::vector<const ceq*> path;
    for (const ceq* n = node; n->parent != nullptr; n = n->parent) {
        path.push_back(n);
    }
    uint32_t size = 0;
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
        const ceq* parent = (*at)->parent;
        if (parent->kind == ceq::kTemplate) {
            if (const ceqn_element* handler = ceqn::GetTemplateHandler(parent->subtype)) {
                size = handler->ChildSize(parent, *at, size);
            }
        }
    }
    return size;
}

// Letters and upper-case letters of the C locale, whatever locale the process runs in.
bool IsAsciiLetter(uint32_t code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }
bool IsAsciiUpper(uint32_t code) { return code >= 'A' && code <= 'Z'; }

// The box-level work after a change in one box or multi-line box.
void FinishBox(ceq* box) {
    ceqn::SetFlagsRecursive(box, ceq::kLayoutMarks, false);
    ceqn::RecognizeFunctions(box);
    ceq::MarkDirtyUp(box);
}

// The selection walk shared by the six Apply operations. `change` applies to one element and its subtree.
template <class Change>
void WalkSelection(const ceqn_editor& e, Change&& change) {
    const selection_shape shape = GetSelectionShape(e);
    switch (shape.kind) {
        case form::part:
            ceq::MarkDirtyUp(shape.node->parent);
            change(shape.node);
            return;
        case form::wholeMultiBox:
            ceq::MarkDirtyUp(shape.node);
            change(shape.node);
            return;
        case form::wholeBox:
            change(shape.node);
            FinishBox(shape.node);
            return;
        case form::range:
            ForEachSelectedElement(shape, true, [&](ceq* n) {
                change(n);
                return true;
            });
            FinishBox(shape.node);
            return;
        case form::lines:
            ForEachSelectedElement(shape, true, [&](ceq* n) {
                change(n);
                return true;
            });
            shape.lower->flags = (shape.lower->flags & ~ceq::kFlagPaintValid) | ceq::kFlagRelayoutPending;
            // The function names of the two partly changed lines, then the rest of the box.
            ceqn::RecognizeFunctions(shape.upper);
            ceqn::RecognizeFunctions(shape.lower);
            FinishBox(shape.node);
            return;
        default:
            return;
    }
}

// Writes the alignment values of one multi-line box, or of a matrix with all its columns; false for any other
// node.
bool SetOwnAlignment(ceq* node, uint32_t mask, uint32_t horizontal, uint32_t vertical) {
    auto setRecord = [&](ceq* n) {
        if (n->info != nullptr && n->info->IsKindOf(cinfo_multibox::kClassName)) {
            auto* m = static_cast<cinfo_multibox*>(n->info);
            if ((mask & ceqn_editor::kAlignHorizontal) != 0) {
                m->first = horizontal;
            }
            if ((mask & ceqn_editor::kAlignVertical) != 0) {
                m->second = vertical;
            }
        }
    };
    if (node->kind == ceq::kMultiBox) {
        setRecord(node);
        return true;
    }
    if (node->kind != ceq::kTemplate || node->subtype != ceq::kMatrixTemplate) {
        return false;
    }
    for (ceq* column = node->firstChild; column != nullptr; column = column->next) {
        if (column->kind == ceq::kRowBox) {
            setRecord(column);
        }
    }
    if (node->info != nullptr && node->info->IsKindOf(cinfo_matrix::kClassName)) {
        auto* m = static_cast<cinfo_matrix*>(node->info);
        if ((mask & ceqn_editor::kAlignHorizontal) != 0) {
            m->columnAlign = horizontal;
        }
        if ((mask & ceqn_editor::kAlignVertical) != 0) {
            m->rowAlign = vertical;
        }
    }
    return true;
}

constexpr uint32_t kAlignMaskBits = ceqn_editor::kAlignHorizontal | ceqn_editor::kAlignVertical;

}  // namespace

// ---- Per-node changes ----

void ceqn_editor::SetFaceInTree(ceq* node, const mystring& face) {
    ChangeTree(node, [this, &face](ceq* n) {
        if (n->kind == ceq::kChar) {
            bool plain = n->subtype == 0;
            if (n->subtype == 2) {
                // Only the symbols of the plus, minus and equals keys take a face, and then as plain characters.
                const uint16_t code = GetEffectiveSymbol(n->param).code;
                plain = code == '+' || code == '-' || code == '=';
            }
            if (plain) {
                n->own.face = face;
                n->flags = (n->flags | ceq::kFlagOwnFace) & ~ceq::kFlagOwnStyle;
                n->style = 0;
            } else if (n->subtype == 1 || n->subtype == 3) {
                n->own.face = face;
                n->flags |= ceq::kFlagOwnFace;
            }
        }
    });
}

void ceqn_editor::SetPointSizeInTree(ceq* node, float size, uint8_t relative) {
    ChangeTree(node, [this, size, relative](ceq* n) {
        if (IsTextKind(n)) {
            if (relative != 0) {
                const float effective = GetNodeSymbolPointSize(n);
                if (effective > 0.0f) {
                    n->own.pointSize = effective;
                }
            }
            const float result = relative != 0 ? n->own.pointSize + size : size;
            if (result > 0.0f) {
                n->own.pointSize = result;
            }
            if ((n->flags & ceq::kFlagOwnSize) != 0) {
                // The point size takes the place of the size index an earlier command gave, which the file does
                // not keep: the element's size index becomes the one its place gives, as a read of the file gives.
                n->size = PlacedSizeIndex(n);
            }
            n->flags = (n->flags | ceq::kFlagOwnPointSize) & ~ceq::kFlagOwnSize;
        }
    });
}

void ceqn_editor::SetStyleBitsInTree(ceq* node, uint32_t bits, uint8_t on) {
    ChangeTree(node, [this, bits, on](ceq* n) {
        if (IsTextKind(n)) {
            uint32_t request = bits;
            if (n->kind >= ceq::kStretchy) {
                request &= kFontStyleBold;  // symbols, operators, wide symbols and integrals are only bold or not
            }
            if (request != 0) {
                const uint32_t current = GetNodeFontStyle(n);
                n->own.styleBits = on != 0 ? (current | request) : (current & ~request);
                n->flags |= ceq::kFlagOwnStyleBits;
            }
        }
    });
}

void ceqn_editor::SetStyleInTree(ceq* node, uint32_t styleIndex) {
    ChangeTree(node, [styleIndex](ceq* n) {
        if (n->kind == ceq::kChar && n->subtype == 0 && (styleIndex != 33 || IsAsciiLetter(n->param)) &&
            (styleIndex != 34 || IsAsciiUpper(n->param))) {
            n->style = styleIndex;
            n->flags = (n->flags | ceq::kFlagOwnStyle) & ~(ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits);
            n->own.face.Empty();
            n->own.styleBits = 0;
        }
    });
}

void ceqn_editor::SetSizeInTree(ceq* node, uint32_t sizeIndex) {
    ChangeTree(node, [sizeIndex](ceq* n) {
        n->size = sizeIndex;
        n->flags = (n->flags | ceq::kFlagOwnSize) & ~ceq::kFlagOwnPointSize;
    });
}

// ---- The six Apply operations ----

void ceqn_editor::ApplyFaceToSelection(const mystring& face) {
    if (face.IsEmpty()) {
        return;
    }
    WalkSelection(*this, [this, &face](ceq* n) { SetFaceInTree(n, face); });
}

void ceqn_editor::ApplyPointSizeToSelection(float size, uint8_t relative) {
    if (size == 0.0f) {
        return;
    }
    WalkSelection(*this, [this, size, relative](ceq* n) { SetPointSizeInTree(n, size, relative); });
}

void ceqn_editor::ApplyStyleBitsToSelection(uint32_t bits, uint8_t on) {
    WalkSelection(*this, [this, bits, on](ceq* n) { SetStyleBitsInTree(n, bits, on); });
}

void ceqn_editor::ApplyStyleToSelection(uint32_t styleIndex) {
    WalkSelection(*this, [this, styleIndex](ceq* n) { SetStyleInTree(n, styleIndex); });
}

void ceqn_editor::ApplySizeToSelection(uint32_t sizeIndex) {
    WalkSelection(*this, [this, sizeIndex](ceq* n) { SetSizeInTree(n, sizeIndex); });
}

void ceqn_editor::ApplyColorToSelection(uint32_t colourId) {
    WalkSelection(*this, [this, colourId](ceq* n) { SetColorRecursive(n, colourId); });
}

// ---- Alignment ----

bool ceqn_editor::SetAlignmentInTree(ceq* node, uint32_t mask, uint32_t horizontal, uint32_t vertical) {
    if (node == nullptr || (mask & kAlignMaskBits) == 0) {
        return false;
    }
    bool below = false;
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        below = SetAlignmentInTree(c, mask, horizontal, vertical) || below;
    }
    if (SetOwnAlignment(node, mask, horizontal, vertical)) {
        ceq::MarkDirtyUp(node);
        return true;
    }
    if (below) {
        MarkNode(node);
    }
    return below;
}

bool ceqn_editor::SetSelectionAlignment(uint32_t mask, uint32_t horizontal, uint32_t vertical) {
    if ((mask & kAlignMaskBits) == 0) {
        return false;
    }
    const selection_shape shape = GetSelectionShape(*this);
    if (shape.kind == form::part || shape.kind == form::none) {
        return false;
    }
    if (shape.kind == form::wholeBox) {
        return SetAlignmentInTree(shape.node, mask, horizontal, vertical);
    }
    bool any = false;
    ForEachSelectedElement(shape, true, [&](ceq* n) {
        any = SetAlignmentInTree(n, mask, horizontal, vertical) || any;
        return true;
    });
    return any;
}

bool ceqn_editor::SetCaretAlignment(uint32_t mask, uint32_t horizontal, uint32_t vertical) {
    if (hasSelection != 0 || currentBox == nullptr || (mask & kAlignMaskBits) == 0) {
        return false;
    }
    ceq* owner = ceq_walk::FindAlignmentOwner(currentBox);
    if (owner == nullptr || !SetOwnAlignment(owner, mask, horizontal, vertical)) {
        return false;
    }
    ceq::MarkDirtyUp(owner);
    return true;
}

// ---- Reset to the format of the context ----

void ceqn_editor::ResetSelectionFormat() {
    const selection_shape shape = GetSelectionShape(*this);
    switch (shape.kind) {
        case form::part: {
            ceq* holder = shape.node->parent;
            ceq::MarkDirtyUp(holder);
            SetSizeRecursive(shape.node, ceq::GetSizeIndex(holder->parent));
            return;
        }
        case form::wholeMultiBox:
        case form::wholeBox: {
            ceq* box = shape.node;
            ceq* parent = box->parent;
            // A slot takes the size its template gives it, which it holds already; anything else the size of
            // what holds it.
            uint32_t size = 0;
            if (parent != nullptr) {
                size = parent->kind == ceq::kTemplate ? ceq::GetSizeIndex(box) : ceq::GetSizeIndex(parent);
            }
            ceq::MarkDirtyUp(box);
            SetSizeRecursive(box, size);
            return;
        }
        case form::range: {
            const uint32_t size = ceq::GetSizeIndex(shape.node);
            ceq::MarkDirtyUp(shape.first);
            ForEachSelectedElement(shape, true, [&](ceq* n) {
                SetSizeRecursive(n, size);
                return true;
            });
            FinishBox(shape.node);
            return;
        }
        case form::lines: {
            ceq::MarkDirtyUp(shape.upperBoundary != nullptr ? shape.upperBoundary : shape.upper);
            const uint32_t size = ceq::GetSizeIndex(shape.node);
            ForEachSelectedElement(shape, true, [&](ceq* n) {
                SetSizeRecursive(n, size);
                return true;
            });
            ceqn::RecognizeFunctions(shape.upper);
            ceqn::RecognizeFunctions(shape.lower);
            FinishBox(shape.node);
            return;
        }
        default:
            return;
    }
}
