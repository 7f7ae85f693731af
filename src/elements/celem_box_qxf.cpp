// The box in QXF text: creation, "\B" [block] "{" elements "}" writing and reading.
#include <cstdint>

#include "elements/celem_box.h"
#include "elements/qxf_element_io.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "model/qxf_writer.h"

// Converts box nodes to QXF text and back. Create gives each box a cinfo_box record with both line
// spaces at zero points, and the other functions keep the spacing there. Write puts the token and
// attribute block first, then the non-zero line spaces and the children between braces. ReadBox
// takes the same order, sending line-space elements to the record and linking everything else as
// children.
ceq* celem_box::Create(uint32_t subtype, uint32_t sizeIndex) {
    ceq* node = qxelem::CreateWithRecord<cinfo_box>(ceq::kBox, subtype, 0, [](cinfo_box& info) {
        info.spaceBefore = cunit(cunit::kPoint, 0.0f);
        info.spaceAfter = cunit(cunit::kPoint, 0.0f);
    });
    if (node != nullptr) {
        node->size = sizeIndex;
    }
    return node;
}

// The next sibling is returned even when there is nowhere to write, so a caller walking a row
// still moves on.
ceq* celem_box::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    if (writer == nullptr || out == nullptr) {
        return node->next;
    }
    out->Append("\\B");
    writer->WriteAttributes(out, node, ceqn_export_mgr::kBoxMask);
    out->AppendChar('{');
    WriteLineSpaces(out, node, true, true);
    writer->WriteChildren(out, node);
    out->AppendChar('}');
    return node->next;
}

void celem_box::WriteLineSpaces(mystring* out, const ceq* node, bool before, bool after) {
    if (out == nullptr || node == nullptr || node->info == nullptr || !node->info->IsKindOf(cinfo_box::kClassName)) {
        return;
    }
    const auto* info = static_cast<const cinfo_box*>(node->info);
    const cunit* settings[2] = {before ? &info->spaceBefore : nullptr, after ? &info->spaceAfter : nullptr};
    for (int i = 0; i < 2; ++i) {
        // Zero is what Create sets, so leaving it out loses nothing on reading. The number i + 1
        // is the subtype ReadBox tests: a spaceAfter of 3 in unit 0 gives "\LS(2,0,3)".
        if (settings[i] != nullptr && settings[i]->value != 0.0f) {
            qxf::AppendFormat(*out, "\\LS(%d,%d,%g)", i + 1, static_cast<int32_t>(settings[i]->unit),
                              static_cast<double>(settings[i]->value));
        }
    }
}

ceq* celem_box::ReadBox(ceqn_import_mgr* reader, uint32_t subtype, uint32_t sizeIndex) {
    if (reader == nullptr) {
        return nullptr;
    }
    // Declared outside the try so that the handler can free the box together with the children
    // already linked to it.
    ceq* node = nullptr;
    try {
        const ceq_attrib attrib = qxelem::ReadOptionalBlock(reader, ceqn_export_mgr::kBoxMask);
        node = Create(subtype, sizeIndex);
        if (node == nullptr) {
            throw kQxErrOutOfMemory;
        }
        node->nudge.x = attrib.nudgeX;
        node->nudge.y = attrib.nudgeY;
        if ((attrib.mask & ceq::kFlagOwnSize) != 0) {
            node->size = attrib.sizeIndex;
        }
        if ((attrib.mask & ceq::kFlagOwnColor) != 0) {
            node->color = attrib.color;
        }
        // A background of 0 or 1 is stored as 0, as is one whose flag is missing from the block;
        // only values from 2 up are kept.
        node->background = (attrib.mask & ceq::kFlagBackground) != 0 && attrib.background >= 2 ? attrib.background : 0;
        node->flags |= attrib.mask & ceqn_export_mgr::kBoxMask;

        qxelem::ExpectByte(reader, '{');
        qxf_lexer::BodyScope body(reader);
        ceq* last = nullptr;
        for (;;) {
            if (qxelem::AtBodyEnd(reader)) {
                return node;
            }
            ceq* list = reader->ReadElement(sizeIndex);
            // An element may build no node; reading goes on until the body ends or an error is
            // thrown.
            if (list == nullptr) {
                continue;
            }
            if (list->kind == ceq::kLineSpace) {
                // A line-spacing element sets one of the box's two settings and is not kept as a child.
                auto* info = static_cast<cinfo_box*>(node->info);
                const cunit value(list->spacingClass, list->value);
                if (list->subtype == 1) {
                    info->spaceBefore = value;
                } else if (list->subtype == 2) {
                    info->spaceAfter = value;
                }
                qxelem::DeleteList(list);
                continue;
            }
            // Link the new list after the last child, walking only the new nodes.
            ceq* head = list;
            // The returned pointer need not be the first node of its list, and AppendChildren is
            // handed the head.
            while (head->previous != nullptr) {
                head = head->previous;
            }
            last = qxelem::AppendChildren(node, last, head);
        }
    } catch (uint32_t code) {
        ceq::DeleteTree(node);
        // A bad number is reported as a format error, while other codes, such as out of memory,
        // pass on unchanged.
        throw (code == kQxErrFormat || code == kQxErrBadNumber) ? kQxErrFormat : code;
    }
}
