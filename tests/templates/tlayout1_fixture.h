// Template layout tests: trees built with the element-layout makers, laid out whole on the fixture face.
#pragma once

#include <gtest/gtest.h>

#include "../elements/layout_fixture.h"
#include "model/layout_math.h"
#include "template_support.h"

namespace tlayout_test {

using namespace qxtest;

inline ceq* Stretchy(uint32_t number) { return ceq::Create(ceq::kStretchy, number, 0); }

// A template node with its mode and align fields.
inline ceq* Tmpl(uint32_t number, uint32_t align = 0, uint32_t mode = 0) {
    ceq* t = Template(number);
    auto* info = new cinfo_align();
    info->align = align;
    info->mode = mode;
    t->info = info;
    return t;
}

class TemplateLayout : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(&fake_); }
    // Lays the root out in full; the previous root is deleted.
    ceq* Lay(ceq* root) {
        if (eq.GetRoot() != nullptr && eq.GetRoot() != root) {
            ceq::Delete(eq.GetRoot());
        }
        eq.SetRoot(root);
        eq.ForceLayoutBox(root);
        return root;
    }
    // Reads the content elements of QXF text and lays them out whole; null when the text does not read.
    ceq* ReadLay(const std::string& text) {
        ceq* root = tmpltest::Read(text);
        if (root == nullptr) {
            return nullptr;
        }
        return Lay(root);
    }
    // A face whose metrics cannot be read for every name.
    void UseUnreadableFont() {
        fonts_.reset();
        auto fake = std::make_unique<FakeFontService>();
        FakeFace face = FixtureFace();
        face.textMetricsReadable = false;
        fake->AddFace(face);
        fake_ = fake.get();
        fonts_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
    }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
    FakeFontService* fake_ = nullptr;
    ceqn eq;
};

}  // namespace tlayout_test
