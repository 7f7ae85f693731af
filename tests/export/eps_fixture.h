// Equations for the EPS writer tests: QXF content read into an equation with the program's own fonts, a fixed
// clock and scripted messages, and the EPS text of it.
#pragma once

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "exchange/qxf_text.h"
#include "foundation/qxzip.h"
#include "export/eps_pdf/epsf_writer.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/clock.h"
#include "platform/fonts/program_fonts.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace epstest {

inline ceq* Letter(uint32_t code) { return celem_char::Create(0, code); }
// A box holding the nodes in order.
inline ceq* Row(std::initializer_list<ceq*> children) {
    ceq* box = celem_box::Create(0, 0);
    ceq* first = nullptr;
    for (ceq* c : children) {
        if (first == nullptr) {
            first = c;
        } else {
            ceq::AppendSiblings(first, c);
        }
    }
    ceq::SetChildren(box, first);
    return box;
}

// The character with accents of these kinds attached.
inline ceq* WithAccents(ceq* c, std::initializer_list<uint32_t> kinds) {
    for (uint32_t k : kinds) {
        ceq::AttachAccentAt2(c, celem_accent::Create(2, k));
    }
    return c;
}

// Adds the built-in grey as colour id 150.
inline void AddGrey(ceqn& e) {
    color_unit_t grey = ceqn_color_table::BuiltIn(8);
    grey.id = 150;
    e.colors.Add(&grey);
}

// The QXF text of a content with the default settings.
inline std::string QxfOf(const std::string& content) {
    return "\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{" + content + "}";
}

// Reads the QXF text into the equation; false when it cannot be read.
inline bool LoadQxf(ceqn& eq, const std::string& qxf) {
    ceqn_import_mgr reader;
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, &eq);
    if (root == nullptr) {
        return false;
    }
    QxfAdoptSettings(reader.settings, eq);
    ceq::DeleteTree(eq.root);
    eq.SetRoot(root);
    eq.zoom = 100;
    eq.ForceLayoutBox(root);
    return true;
}

// Nudges the root's first child by whole points (x right, y down) and lays the equation out again.
inline void NudgeFirstNode(ceqn& eq, int32_t dxPoints, int32_t dyPoints) {
    ceq* node = eq.root->firstChild;
    node->nudge.x = dxPoints * 32;
    node->nudge.y = dyPoints * 32;
    eq.nudges.Set(node);
    eq.ForceLayoutBox(eq.root);
}

// Sets an import/export option for the life of the object, back to 1 (the default of the EPS options) after.
class ScopedOption {
public:
    ScopedOption(const char* key, int32_t value) : key_(key) { AppProfile().WriteInt("ImpExpOptions", key_, value); }
    ~ScopedOption() { AppProfile().WriteInt("ImpExpOptions", key_, 1); }
    ScopedOption(const ScopedOption&) = delete;
    ScopedOption& operator=(const ScopedOption&) = delete;

private:
    const char* key_;
};

// The page box of the document and the equation read back from its block.
struct PageBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
inline PageBox PageBoxOf(const std::string& full) {
    PageBox b;
    const size_t at = full.find("%%QXPageBox: ");
    if (at != std::string::npos) {
        std::istringstream in(full.substr(at + 13, full.find('\r', at) - at - 13));
        in >> b.left >> b.top >> b.right >> b.bottom;
    }
    return b;
}
// The text with its font resources ("%%BeginResource: font <name>" to "%%EndResource" and the line end after it)
// taken out: the font data comes from the installed font files, so the golden texts hold everything else.
inline std::string WithoutFontResources(const std::string& full) {
    static const std::string kBegin = "%%BeginResource: font ";
    static const std::string kEnd = "%%EndResource\r";
    std::string out;
    size_t from = 0;
    for (size_t at = full.find(kBegin); at != std::string::npos; at = full.find(kBegin, from)) {
        const size_t end = full.find(kEnd, at);
        if (end == std::string::npos) {
            break;
        }
        out.append(full, from, at - from);
        from = end + kEnd.size();
    }
    out.append(full, from, std::string::npos);
    return out;
}
inline std::string ReadBack(const std::string& full) {
    std::string data;
    if (!ExtractQXFDataFromText(full, data)) {
        return "";
    }
    const std::vector<uint8_t> packed = DecodeQXFData(data);
    size_t length = 0;
    qxzip_holder* h = qxzip_decompress(packed.data(), packed.size(), &length);
    if (h == nullptr) {
        return "";
    }
    std::string text(reinterpret_cast<const char*>(h->data), length - 10);
    qxzip_free(h);
    return text;
}

class EpsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { RegisterProgramFonts(std::string(QX_FONT_DIR) + "/"); }
    void SetUp() override {
        LocalTime t;
        t.year = 2026;
        t.month = 12;
        t.day = 11;
        clock_.SetTime(t);
    }

    // Loads the content and writes its EPS text; fails the test when either step fails.
    bool Write(const std::string& content) {
        if (!LoadQxf(eq, QxfOf(content))) {
            ADD_FAILURE() << "cannot read " << content;
            return false;
        }
        return WriteLoaded();
    }
    // A render case's equation: its QXF content, or the tree `build` makes, which goes through its QXF text
    // first, so that every drawing of it starts from the same equation. `prepare` changes the settings first.
    bool LoadCase(const char* content, ceq* (*build)(), void (*prepare)(ceqn&)) {
        if (!LoadQxf(eq, QxfOf(content != nullptr ? content : "\\B{}"))) {
            ADD_FAILURE() << "cannot read " << (content != nullptr ? content : "the default settings");
            return false;
        }
        if (prepare != nullptr) {
            prepare(eq);
        }
        if (content != nullptr) {
            return true;
        }
        ceq::DeleteTree(eq.root);
        eq.SetRoot(build());
        eq.ForceLayoutBox(eq.root);
        mystring text;
        ceqn_export_mgr writer;
        if (!writer.WriteDocument(&eq, text) || !LoadQxf(eq, std::string(text.c_str(), text.GetLength()))) {
            ADD_FAILURE() << "the tree does not go through its QXF text";
            return false;
        }
        return true;
    }
    // The default settings with this tree as the content.
    bool WriteTree(ceq* root, void (*prepare)(ceqn&) = nullptr) { return LoadTree(root, prepare) && WriteLoaded(); }
    // Loads the default settings, lets `prepare` change them, and lays the tree out as the content.
    bool LoadTree(ceq* root, void (*prepare)(ceqn&) = nullptr) {
        if (!LoadQxf(eq, QxfOf("\\B{}"))) {
            ADD_FAILURE() << "no default settings";
            ceq::DeleteTree(root);
            return false;
        }
        if (prepare != nullptr) {
            prepare(eq);
        }
        ceq::DeleteTree(eq.root);
        eq.SetRoot(root);
        eq.ForceLayoutBox(root);
        return true;
    }
    bool WriteLoaded() {
        mystring f;
        mystring b;
        const bool ok = epsf_write_equation(&eq, f, b);
        full.assign(f.c_str(), f.GetLength());
        body.assign(b.c_str(), b.GetLength());
        EXPECT_TRUE(ok);
        return ok;
    }

    ceqn eq;
    std::string full;
    std::string body;
    FixedClock clock_;
    ScopedClock useClock_{clock_};
    ScriptedMessageSink sink;
    ScopedMessageSink useSink_{sink};
};

}  // namespace epstest
