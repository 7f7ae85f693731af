// A small laid-out equation built by hand on the fake font service, for the drawing tests.
#pragma once

#include <memory>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/fonts/fake_font_service.h"

inline std::vector<uint8_t> ImageBytes(const CairoCanvas& c) {
    const uint8_t* d = c.Data();
    return d == nullptr ? std::vector<uint8_t>{}
                        : std::vector<uint8_t>(d, d + static_cast<size_t>(c.Stride()) * static_cast<size_t>(c.Height()));
}

// Clears the paint-valid flag on a node and all its ancestors, as an edit does.
inline void Invalidate(ceq* node) {
    for (ceq* n = node; n != nullptr; n = n->parent) {
        n->flags &= ~ceq::kFlagPaintValid;
    }
}

// Every font of the equation resolves to one fake face.
class DrawTest : public ::testing::Test {
protected:
    DrawTest() : fonts_(std::make_unique<FakeFontService>()) {
        fake().AddFace(FakeFace::Standard("Fake"));
    }
    FakeFontService& fake() { return static_cast<FakeFontService&>(fonts_.service()); }

    // A node with its box (relative to its parent), its ink (relative to its box) and baseline.
    static ceq* Node(uint32_t kind, uint32_t subtype, uint32_t param, myrect box, myrect ink, int32_t baseline = 0) {
        ceq* n = ceq::Create(kind, subtype, param);
        n->box = box;
        n->ink = ink;
        n->baseline = baseline;
        return n;
    }
    static ceq* Char(uint32_t code, int32_t left, int32_t width) {
        ceq* n = Node(ceq::kChar, 0, code, {left, 0, left + width, 20}, {0, 0, width, 20}, 16);
        n->info = new cinfo_char();
        return n;
    }
    static void Link(ceq* parent, std::vector<ceq*> children) {
        for (size_t i = 0; i < children.size(); ++i) {
            children[i]->parent = parent;
            children[i]->next = i + 1 < children.size() ? children[i + 1] : nullptr;
            children[i]->previous = i > 0 ? children[i - 1] : nullptr;
        }
        parent->firstChild = children.empty() ? nullptr : children[0];
    }

    ScopedReferenceFonts fonts_;
};
