// The alignment values of the template around the caret, exchanged for new ones: the fence, template, script and
// operator alignment commands call these in Do with the new value and in Undo and Redo with the value they kept.
#include "editing/template_align.h"

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// The nearest template of the family from the caret element (or the caret box at the start of a box) upwards;
// null with a selection, without a caret, without such a template and for one without alignment record.
cinfo_align* FindAlignRecord(const ceqn_editor& e, const uint32_t* subtypes, uint32_t count, ceq** found) {
    if (e.hasSelection != 0) {
        return nullptr;
    }
    ceq* start = e.caretElement != nullptr ? e.caretElement : e.currentBox;
    ceq* t = ceq::FindTemplateOfSubtypes(start, subtypes, count);
    if (t == nullptr || t->info == nullptr || !t->info->IsKindOf(cinfo_align::kClassName)) {
        return nullptr;
    }
    *found = t;
    return static_cast<cinfo_align*>(t->info);
}

template <size_t N>
cinfo_align* FindAlignRecord(const ceqn_editor& e, const uint32_t (&subtypes)[N], ceq** found) {
    return FindAlignRecord(e, subtypes, static_cast<uint32_t>(N), found);
}

// Stores the old value, writes the new one.
void Exchange(uint32_t& field, uint32_t value, uint32_t* old) {
    if (old != nullptr) {
        *old = field;
    }
    field = value;
}

}  // namespace

bool ceqn_editor::ExchangeFenceAlign(uint32_t value, uint32_t* old) {
    ceq* t = nullptr;
    cinfo_align* record = FindAlignRecord(*this, tmpl_align::kFenceTemplates, &t);
    if (record == nullptr) {
        return false;
    }
    Exchange(record->mode, value, old);
    ceq::MarkDirtyUp(t);
    return true;
}

bool ceqn_editor::ExchangeTemplateAlign(uint32_t value, uint32_t* old) {
    ceq* t = nullptr;
    cinfo_align* record = FindAlignRecord(*this, tmpl_align::kAlignedTemplates, &t);
    if (record == nullptr) {
        return false;
    }
    Exchange(record->align, value, old);
    ceq::MarkDirtyUp(t);
    return true;
}

bool ceqn_editor::ExchangeScriptAlign(uint32_t first, uint32_t* oldFirst, uint32_t third, uint32_t* oldThird) {
    ceq* t = nullptr;
    cinfo_align* record = FindAlignRecord(*this, tmpl_align::kScriptTemplates, &t);
    if (record == nullptr) {
        return false;
    }
    Exchange(record->mode, first, oldFirst);
    uint32_t v = static_cast<uint32_t>(record->value);
    Exchange(v, third, oldThird);
    record->value = static_cast<int32_t>(v);
    ceq::MarkDirtyUp(t);
    return true;
}

bool ceqn_editor::ExchangeOperatorAlign(uint32_t value, uint32_t* old) {
    ceq* t = nullptr;
    cinfo_align* record = FindAlignRecord(*this, tmpl_align::kOperatorTemplates, &t);
    if (record == nullptr) {
        return false;
    }
    Exchange(record->align, value, old);
    ceq::MarkDirtyUp(t);
    return true;
}
