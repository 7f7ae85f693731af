// What the MathType reader's record files share: the nesting level held for a scope, adding an element to its
// container, and the warning for what is not converted.
#pragma once

#include <cstdint>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/tree/ml_error.h"

namespace mathtype_detail {

// The option bit of a record that carries a nudge.
inline constexpr uint8_t kOptNudge = 0x08;

// The warning for something read but not converted; the record counts as read.
inline int Warn(const char* detail) {
    MlReportWarning(kNotConverted, detail);
    return 1;
}

// The style a container's content is read with: the container's own, without the nudge that moves the container
// as a whole (its content would otherwise move twice).
inline CMlAttribute ContentStyle(const CMlAttribute& own, const CMlAttribute& given) {
    CMlAttribute content = own;
    content.NudgeX = given.NudgeX;
    content.NudgeY = given.NudgeY;
    return content;
}

}  // namespace mathtype_detail

// One nesting level, open for the lifetime of the object when Entered().
class CMlMathType::Level {
public:
    Level(CMlMathType& reader, const char* location) : reader_(reader), entered_(reader.EnterLevel(location)) {}
    ~Level() {
        if (entered_) {
            reader_.LeaveLevel();
        }
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    bool Entered() const { return entered_; }

private:
    CMlMathType& reader_;
    bool entered_;
};

template <class Element>
Element* CMlMathType::Add(Element* element, const CMlAttribute& style, Parent* parent, const char* location) {
    if (element == nullptr) {
        MlReportError(MlErrMemory, location);
        return nullptr;
    }
    if (parent == nullptr) {
        delete element;
        MlReportError(MlErrLogic, location);
        return nullptr;
    }
    parent->AddChild(element);
    element->SetStyle(style);
    return element;
}
