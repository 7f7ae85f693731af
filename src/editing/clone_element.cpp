// Deep copies of nodes: the selection snapshots and the accent templates copy what they keep or wrap.
#include <new>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// Deletes an unlinked sibling list under construction.
void DeleteList(ceq* head) {
    while (head != nullptr) {
        ceq* next = head->next;
        head->next = nullptr;
        if (next != nullptr) {
            next->previous = nullptr;
        }
        ceq::DeleteTree(head);
        head = next;
    }
}

template <class Record>
Record* CopyOf(const ceq_info* source) {
    auto* copy = new (std::nothrow) Record();
    if (copy != nullptr) {
        copy->CopyFrom(static_cast<const Record*>(source));
    }
    return copy;
}

// A copy of the node's own record, without the nodes it owns (matrix lines, phantom content); `ok` false when the
// record exists but cannot be copied.
ceq_info* CopyRecord(const ceq* source, bool* ok) {
    *ok = true;
    const ceq_info* info = source->info;
    if (info == nullptr) {
        return nullptr;
    }
    ceq_info* copy = nullptr;
    if (info->IsKindOf(cinfo_box::kClassName)) {
        copy = CopyOf<cinfo_box>(info);
    } else if (info->IsKindOf(cinfo_multibox::kClassName)) {
        copy = CopyOf<cinfo_multibox>(info);
    } else if (info->IsKindOf(cinfo_align::kClassName)) {
        copy = CopyOf<cinfo_align>(info);
    } else if (info->IsKindOf(cinfo_boxstyle::kClassName)) {
        copy = CopyOf<cinfo_boxstyle>(info);
    } else if (info->IsKindOf(cinfo_stretch::kClassName)) {
        copy = CopyOf<cinfo_stretch>(info);
    } else if (info->IsKindOf(cinfo_largeop::kClassName)) {
        copy = CopyOf<cinfo_largeop>(info);
    } else if (info->IsKindOf(cinfo_accent::kClassName)) {
        auto* a = new (std::nothrow) cinfo_accent();
        if (a != nullptr) {
            a->kind = static_cast<const cinfo_accent*>(info)->kind;
        }
        copy = a;
    } else if (info->IsKindOf(cinfo_char::kClassName)) {
        copy = new (std::nothrow) cinfo_char();  // accents are attached afresh; recognition runs again
    } else if (info->IsKindOf(cinfo_phantom::kClassName)) {
        copy = new (std::nothrow) cinfo_phantom();
    } else if (info->IsKindOf(cinfo_matrix::kClassName)) {
        const auto* m = static_cast<const cinfo_matrix*>(info);
        auto* c = new (std::nothrow) cinfo_matrix();
        if (c != nullptr) {
            c->rows = m->rows;
            c->columns = m->columns;
            c->rowAlign = m->rowAlign;
            c->columnAlign = m->columnAlign;
            c->sameWidth = m->sameWidth;
            c->secondFlag = m->secondFlag;
            for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
                c->hlines[i].first = m->hlines[i].first;
                c->hlines[i].last = m->hlines[i].last;
                c->vlines[i].first = m->vlines[i].first;
                c->vlines[i].last = m->vlines[i].last;
            }
        }
        copy = c;
    } else {
        return nullptr;  // records of other kinds stay with their node
    }
    *ok = copy != nullptr;
    return copy;
}

// The node alone: its fields and a copy of its record.
ceq* CopyNode(const ceq* s) {
    ceq* c = ceq::Create(s->kind, s->subtype, s->param);
    if (c == nullptr) {
        return nullptr;
    }
    c->style = s->style;
    c->size = s->size;
    if (s->kind == ceq::kIntegral && (s->size == 3 || s->size == 4)) {
        c->size = ceq::GetSizeIndex(s);
    }
    c->spacingClass = s->spacingClass;
    c->color = s->color;
    c->background = s->background;
    c->box = s->box;
    c->paintedBox = s->paintedBox;
    c->paintStamp = s->paintStamp;
    c->ink = s->ink;
    c->nudge = s->nudge;
    c->paintedNudge = s->paintedNudge;
    c->baseline = s->baseline;
    c->flags = s->flags;
    c->visited = s->visited;
    c->value = s->value;
    c->own = s->own;
    c->glyph = s->glyph;
    bool ok = true;
    c->info = CopyRecord(s, &ok);
    if (!ok) {
        ceq::DeleteTree(c);
        return nullptr;
    }
    return c;
}

// The line nodes of a matrix's two tables, each copied once (an entry sharing a node with an earlier one shares
// its copy too).
bool CopyMatrixLines(const ceq* source, ceq* copy) {
    if (source->info == nullptr || !source->info->IsKindOf(cinfo_matrix::kClassName) || copy->info == nullptr ||
        !copy->info->IsKindOf(cinfo_matrix::kClassName)) {
        return true;
    }
    const auto* m = static_cast<const cinfo_matrix*>(source->info);
    auto* c = static_cast<cinfo_matrix*>(copy->info);
    auto copyTable = [&](const cinfo_matrix::line* from, cinfo_matrix::line* to) {
        for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
            const ceq* line = from[i].node;
            if (line == nullptr) {
                continue;
            }
            ceq* made = nullptr;
            for (uint32_t j = 0; j < i && made == nullptr; ++j) {
                if (from[j].node == line) {
                    made = to[j].node;
                }
            }
            if (made == nullptr) {
                made = ceqn_editor::CloneElement(line);
                if (made == nullptr) {
                    return false;
                }
                made->parent = copy;
            }
            to[i].node = made;
        }
        return true;
    };
    if (!copyTable(m->hlines, c->hlines)) {
        return false;
    }
    // Entries of one table that share a node share its copy; the two tables never share a copy.
    return copyTable(m->vlines, c->vlines);
}

bool CopyAccents(const ceq* source, ceq* copy) {
    if (source->kind != ceq::kChar || source->info == nullptr || !source->info->IsKindOf(cinfo_char::kClassName) ||
        copy->info == nullptr || !copy->info->IsKindOf(cinfo_char::kClassName)) {
        return true;
    }
    for (const ceq* a = static_cast<const cinfo_char*>(source->info)->accentChain; a != nullptr; a = a->nextAccent) {
        ceq* accent = ceqn_editor::CloneElement(a);
        if (accent == nullptr) {
            return false;
        }
        accent->nextAccent = nullptr;
        ceq::AttachAccentBySubtype(copy, accent);
    }
    return true;
}

}  // namespace

ceq* ceqn_editor::CloneElement(const ceq* source) {
    if (source == nullptr) {
        return nullptr;
    }
    const bool phantom = source->kind == ceq::kVPhantom || source->kind == ceq::kHPhantom;
    const ceq* content = nullptr;
    if (phantom) {
        if (source->info == nullptr || !source->info->IsKindOf(cinfo_phantom::kClassName) ||
            (content = static_cast<const cinfo_phantom*>(source->info)->content) == nullptr) {
            return nullptr;
        }
    }
    ceq* copy = CopyNode(source);
    if (copy == nullptr) {
        return nullptr;
    }
    bool ok = CopyMatrixLines(source, copy) && CopyAccents(source, copy);
    if (ok && content != nullptr && copy->info != nullptr && copy->info->IsKindOf(cinfo_phantom::kClassName)) {
        ceq* box = CloneElement(content);
        if (box == nullptr) {
            ok = false;
        } else {
            box->parent = copy;
            static_cast<cinfo_phantom*>(copy->info)->content = box;
        }
    }
    ceq* head = nullptr;
    ceq* tail = nullptr;
    for (const ceq* child = source->firstChild; ok && child != nullptr; child = child->next) {
        ceq* c = CloneElement(child);
        if (c == nullptr) {
            ok = false;
            break;
        }
        // Linked by hand: appending through the list's start would make long rows quadratic.
        if (tail == nullptr) {
            head = c;
        } else {
            tail->next = c;
            c->previous = tail;
        }
        tail = c;
    }
    if (!ok) {
        DeleteList(head);
        ceq::DeleteTree(copy);
        return nullptr;
    }
    if (head != nullptr) {
        ceq::SetChildren(copy, head);
    }
    return copy;
}
