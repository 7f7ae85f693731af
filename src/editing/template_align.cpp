// The alignment values of the template around the caret, exchanged for new ones: the fence, template, script and
// operator alignment commands call these in Do with the new value and in Undo and Redo with the value they kept.
#include "editing/template_align.h"

#include <cstddef>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// Stores the old value, writes the new one.
void Exchange(uint32_t& field, uint32_t value, uint32_t* old) {
    if (old != nullptr) {
        *old = field;
    }
    field = value;
}

// Finds the nearest template of the family from the caret element (or the caret box at the start of a box)
// upwards, lets `change` exchange values in its alignment record and marks it for layout. False with a selection,
// without a caret, without such a template and for one without alignment record.
template <size_t N, class Change>
bool ExchangeAt(const ceqn_editor& e, const uint32_t (&subtypes)[N], Change&& change) {
    if (e.hasSelection != 0) {
        return false;
    }
    ceq* start = e.caretElement != nullptr ? e.caretElement : e.currentBox;
    ceq* t = ceq::FindTemplateOfSubtypes(start, subtypes, static_cast<uint32_t>(N));
    if (t == nullptr || t->info == nullptr || !t->info->IsKindOf(cinfo_align::kClassName)) {
        return false;
    }
    change(*static_cast<cinfo_align*>(t->info));
    ceq::MarkDirtyUp(t);
    return true;
}

}  // namespace

bool ceqn_editor::ExchangeFenceAlign(uint32_t value, uint32_t* old) {
    return ExchangeAt(*this, tmpl_align::kFenceTemplates, [&](cinfo_align& r) { Exchange(r.mode, value, old); });
}

bool ceqn_editor::ExchangeTemplateAlign(uint32_t value, uint32_t* old) {
    return ExchangeAt(*this, tmpl_align::kAlignedTemplates, [&](cinfo_align& r) { Exchange(r.align, value, old); });
}

bool ceqn_editor::ExchangeScriptAlign(uint32_t first, uint32_t* oldFirst, uint32_t third, uint32_t* oldThird) {
    return ExchangeAt(*this, tmpl_align::kScriptTemplates, [&](cinfo_align& r) {
        Exchange(r.mode, first, oldFirst);
        uint32_t v = static_cast<uint32_t>(r.value);
        Exchange(v, third, oldThird);
        r.value = static_cast<int32_t>(v);
    });
}

bool ceqn_editor::ExchangeOperatorAlign(uint32_t value, uint32_t* old) {
    return ExchangeAt(*this, tmpl_align::kOperatorTemplates, [&](cinfo_align& r) { Exchange(r.align, value, old); });
}
