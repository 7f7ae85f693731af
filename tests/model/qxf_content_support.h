// Shared helpers of the QXF content tests: read a content element through the whole reader, write it back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "model/qxf_support.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace qxfcontent {

// Reads a text whose content is `content`; null when the reader refuses it.
inline ceq* Read(const std::string& content, uint32_t size = 0) {
    ceqn_import_mgr reader(QxfBuiltInSettings());
    return qxftest::ImportText(qxftest::Text("", content), reader, size);
}

// The root written back as one element.
inline std::string Write(ceq* root) { return qxftest::WriteElement(root); }

// Reads, writes back and frees; "<refused>" when the reader refuses the text.
inline std::string RoundTrip(const std::string& content) {
    ceq* root = Read(content);
    if (root == nullptr) {
        return "<refused>";
    }
    std::string out = Write(root);
    qxftest::DeleteList(root);
    return out;
}

// A box holding a character of the form `subtype` for each code, each with the style and the flags given.
inline ceq* CharBox(uint32_t subtype, const std::vector<uint32_t>& codes, uint32_t style, uint32_t flags = 0) {
    ceq* box = celem_box::Create(0, 0);
    ceq* last = nullptr;
    for (uint32_t code : codes) {
        ceq* n = celem_char::Create(subtype, code);
        n->style = style;
        n->flags |= flags;
        if (last == nullptr) {
            ceq::SetChildren(box, n);
        } else {
            ceq::AppendSiblings(last, n);
        }
        last = n;
    }
    return box;
}

inline std::vector<ceq*> Children(const ceq* box) {
    std::vector<ceq*> out;
    for (ceq* c = box != nullptr ? box->firstChild : nullptr; c != nullptr; c = c->next) {
        out.push_back(c);
    }
    return out;
}

inline cinfo_char* CharInfo(const ceq* node) {
    return node != nullptr && node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)
               ? static_cast<cinfo_char*>(node->info)
               : nullptr;
}

inline int AccentCount(const ceq* node) {
    int n = 0;
    if (const cinfo_char* info = CharInfo(node)) {
        for (const ceq* a = info->accentChain; a != nullptr; a = a->nextAccent) {
            ++n;
        }
    }
    return n;
}

// Every test reads with a scripted message sink and the automatic styles on.
class ContentTest : public ::testing::Test {
protected:
    void TearDown() override {
        AppProfile().DeleteKey("QXSetting", "AutoStyle_Variable");
        AppProfile().DeleteKey("QXSetting", "AutoStyle_Number");
        AppProfile().DeleteKey("QXSetting", "AutoStyle_Function");
    }
    ScriptedMessageSink sink_;
    ScopedMessageSink scope_{sink_};
};

}  // namespace qxfcontent
