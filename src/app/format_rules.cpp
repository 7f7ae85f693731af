// The rules by which the Format menu shows the commands that act on the structure around the caret: line and
// part alignment, fences, scripts and other templates, fence height, integrals, limits, line spacing, the rules
// between lines and the matrix items. A template is searched from the caret element (the current box at the start
// of a box) upwards, the start included; a box from the current box.
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <iterator>

#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "editing/template_align.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// The rule under a line as wide as the line itself, and as wide as the widest line.
constexpr uint32_t kRuleThisWide = 0x100000;
constexpr uint32_t kRuleMaxWide = 0x200000;

ceq* SearchStart(const ceqn_editor& e) { return e.caretElement != nullptr ? e.caretElement : e.currentBox; }

template <size_t N>
ceq* EnclosingTemplate(const ceqn_editor& e, const uint32_t (&subtypes)[N]) {
    return ceq::FindTemplateOfSubtypes(SearchStart(e), subtypes, static_cast<uint32_t>(N));
}

// The current box or its nearest ancestor of one of the kinds (the tree's search by kinds walks the parents).
template <size_t N>
ceq* EnclosingBox(const ceqn_editor& e, const uint32_t (&kinds)[N]) {
    return ceq::FindSiblingOfKinds(e.currentBox, kinds, static_cast<uint32_t>(N));
}

template <size_t N>
bool Contains(const uint32_t (&list)[N], uint32_t value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// A box of a matrix: its parent is one of the matrix's row boxes.
bool IsCell(ceq* node) {
    return node != nullptr && node->kind == ceq::kBox && node->parent != nullptr &&
           node->parent->kind == ceq::kRowBox &&
           ceq::FindTemplateOfSubtypes(node, tmpl_align::kMatrixTemplates, 1) != nullptr;
}

// The line of a multi-line box beside the current line (previous or next), or null.
ceq* NeighbourLine(const ceqn_editor& e, bool above) {
    ceq* box = e.currentBox;
    if (box == nullptr || box->kind != ceq::kBox || box->parent == nullptr || box->parent->kind != ceq::kMultiBox) {
        return nullptr;
    }
    ceq* other = above ? box->previous : box->next;
    return other != nullptr && other->kind == ceq::kBox ? other : nullptr;
}

// The integral sign of an integral template: its last child of 2, 3 or 4.
ceq* IntegralSign(ceq* t) {
    const int16_t last = t->subtype == 30 ? 1 : (t->subtype == 31 || t->subtype == 33 ? 2 : 3);
    return ceq::GetChildAt(t, last);
}

}  // namespace

void CQuintalexDoc::AddFormatRules() {
    const ceqn_editor* e = engine_.get();

    // ---- Alignment of lines and parts ----
    const struct {
        uint32_t id;
        bool horizontal;
        uint32_t value;
    } aligns[] = {{32789, true, 0},  {32790, true, 1},  {32791, true, 2},  {32940, true, 3},
                  {32941, true, 4},  {32942, true, 5},  {32950, true, 6},  {32793, false, 0},
                  {32792, false, 1}, {32794, false, 2}};
    // Which of the two directions the caret or every selected part agrees on, once per update pass: the record's
    // bit 0x80 stands for either, and a direction that disagrees reads as 0 (left, base) there.
    struct Agreement {
        uint64_t pass = ~uint64_t{0};
        bool horizontal = false, vertical = false;
    };
    auto agreement = std::make_shared<Agreement>();
    for (const auto& a : aligns) {
        OnUpdate(a.id, [this, e, a, agreement](CmdUI& ui) {
            static constexpr uint32_t kLineBoxes[] = {ceq::kMultiBox, ceq::kRowBox};
            static constexpr uint32_t kRowBoxes[] = {ceq::kRowBox};
            const ceqn_current_format& format = FormatForUpdate(ui);
            if (ui.Pass() == 0 || ui.Pass() != agreement->pass) {
                agreement->pass = ui.Pass();
                uint32_t value = 0;
                uint8_t found = 0;
                agreement->horizontal = e->hasSelection != 0 ? e->GetSelectionHAlign(&found, &value)
                                                             : e->GetCaretHAlign(&value);
                agreement->vertical = e->hasSelection != 0 ? e->GetSelectionVAlign(&found, &value)
                                                           : e->GetCaretVAlign(&value);
            }
            const bool agreed = a.horizontal ? agreement->horizontal : agreement->vertical;
            const uint32_t value = a.horizontal ? format.alignH : format.alignV;
            ui.SetCheck((format.knownMask & ceqn_current_format::kKnownAlignment) != 0 && agreed && value == a.value
                            ? 1
                            : 0);
            ui.Enable(a.horizontal ? EnclosingBox(*e, kLineBoxes) != nullptr : EnclosingBox(*e, kRowBoxes) != nullptr);
        });
    }

    // ---- Template families: no selection and an enclosing template of the family ----
    auto family = [this, e](std::initializer_list<uint32_t> ids, auto& subtypes) {
        for (uint32_t id : ids) {
            OnUpdate(id, [e, &subtypes](CmdUI& ui) {
                ui.Enable(e->hasSelection == 0 && EnclosingTemplate(*e, subtypes) != nullptr);
            });
        }
    };
    family({32795u, 32918u}, tmpl_align::kFenceTemplates);
    family({33122u}, tmpl_align::kFenceTypeTemplates);
    family({32975u, 32976u}, tmpl_align::kScriptTemplates);
    family({32796u, 32919u}, tmpl_align::kAlignedTemplates);
    family({32977u, 32978u}, tmpl_align::kOperatorTemplates);

    // ---- Fence height ----
    for (uint32_t id : {32974u, 32971u, 32972u, 32973u}) {
        OnUpdate(id, [e, id](CmdUI& ui) {
            ui.Enable(false);
            ceq* fence = e->hasSelection == 0 ? EnclosingTemplate(*e, tmpl_align::kFenceTemplates) : nullptr;
            if (fence == nullptr) {
                return;
            }
            ceq_info* info = ceq::GetInfo(fence);
            const cinfo_align* record = info != nullptr && info->IsKindOf(cinfo_align::kClassName)
                                            ? static_cast<const cinfo_align*>(info)
                                            : nullptr;
            const int32_t height = record != nullptr ? record->value : 0;
            switch (id) {
            case 32974: ui.Enable(true); break;
            case 32971: ui.Enable(height < 10); break;
            case 32972: ui.Enable(height > -10); break;
            default:
                ui.Enable(height != 0);
                ui.SetText(height == 0 ? QString::asprintf("%s [%d]", "Reset Fence Height", height)
                                       : QString::asprintf("%s [%+d]", "Reset Fence Height", height));
                break;
            }
        });
    }

    // ---- Integral height and limit position ----
    OnUpdate(33120, [e](CmdUI& ui) {
        ceq* t = e->hasSelection == 0 ? EnclosingTemplate(*e, tmpl_align::kIntegralTemplates) : nullptr;
        ui.Enable(t != nullptr);
        const ceq* sign = t != nullptr ? IntegralSign(t) : nullptr;
        if (sign != nullptr) {
            ui.SetText(QString::fromLatin1(sign->kind == ceq::kStretchy ? "Change to Fixed Height Integral"
                                                                        : "Change to Variable Height Integral"));
        }
    });
    OnUpdate(33121, [e](CmdUI& ui) {
        ceq* t = e->hasSelection == 0 ? EnclosingTemplate(*e, tmpl_align::kLimitTemplates) : nullptr;
        ui.Enable(t != nullptr);
        if (t != nullptr) {
            ui.SetText(QString::fromLatin1(Contains(tmpl_align::kLimitScriptTemplates, t->subtype)
                                               ? "Change Limit Position to Under-Over"
                                               : "Change Limit Position to Sub-Super"));
        }
    });

    // ---- Lines ----
    OnUpdate(32937, [e](CmdUI& ui) { ui.Enable(e->currentBox != nullptr && e->currentBox->kind == ceq::kBox); });
    const struct {
        uint32_t id;
        bool above;
        uint32_t bit;  // 0: the add/delete item
    } lines[] = {{33101, true, 0},  {33102, true, kRuleThisWide},  {33103, true, kRuleMaxWide},
                 {33104, false, 0}, {33105, false, kRuleThisWide}, {33106, false, kRuleMaxWide}};
    for (const auto& l : lines) {
        OnUpdate(l.id, [e, l](CmdUI& ui) {
            ui.Enable(false);
            if (l.bit == 0) {
                ui.SetText(QString::fromLatin1(l.above ? "Add Line Above" : "Add Line Below"));
            } else {
                ui.SetCheck(0);
            }
            ceq* other = NeighbourLine(*e, l.above);
            if (other == nullptr) {
                return;
            }
            // The rule between the two lines hangs under the upper one.
            const uint32_t flags = l.above ? other->flags : e->currentBox->flags;
            ui.Enable(true);
            if (l.bit == 0) {
                if ((flags & (kRuleThisWide | kRuleMaxWide)) != 0) {
                    ui.SetText(QString::fromLatin1(l.above ? "Delete Line Above" : "Delete Line Below"));
                }
            } else {
                ui.SetCheck((flags & l.bit) != 0 ? 1 : 0);
            }
        });
    }

    // ---- Matrices ----
    for (uint32_t id : {32929u, 32930u, 32931u, 32934u, 32982u, 32983u}) {
        OnUpdate(id, [e](CmdUI& ui) {
            ui.Enable(e->hasSelection == 0 && (IsCell(e->caretElement) || IsCell(e->currentBox)));
        });
    }
    OnUpdate(32932, [e](CmdUI& ui) { ui.Enable(e->hasSelection == 0); });
    OnUpdate(32933, [e](CmdUI& ui) {
        ui.Enable(e->hasSelection == 0 &&
                  ceq::FindTemplateOfSubtypes(SearchStart(*e), tmpl_align::kMatrixTemplates, 1) != nullptr);
    });
}
