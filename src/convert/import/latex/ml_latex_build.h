// What the LaTeX command readers share when they build elements: appending a new element to its box with the
// style in force, and the argument texts of a token.
#pragma once

#include <new>
#include <string>

#include "convert/import/latex/ml_latex.h"
#include "convert/tree/ml_error.h"

inline constexpr const char* kMlLatexIgnored = "The Command was ignored";
// A command read as the nearest form the editor has of it.
inline constexpr const char* kMlLatexNearestForm = "The Command is not supported. Converted to the nearest form";

// A new element at the end of the parent box with the style record; null, reporting a memory error at
// `location`, when it cannot be made.
template <class T, class... Args>
T* MlLatexAppend(const char* location, const CMlAttribute& style, CMlTemplate* parent, Args... args) {
    T* element = new (std::nothrow) T(args...);
    if (element == nullptr) {
        MlReportError(MlErrMemory, location);
        return nullptr;
    }
    parent->AddChild(element);
    element->SetStyle(style);
    return element;
}

// True when the box holds one character or one symbol, the one element the editor's accent marks; an accent
// over anything else is an accent template over the box.
bool MlLatexHoldsOneCharacter(const CMlTemplate& box);

// The token's argument at the index; empty when it has none there.
inline const std::string& MlLatexArgument(const CMlLatexToken& token, size_t index) {
    static const std::string empty;
    return index < token.arguments.size() ? token.arguments[index] : empty;
}

// The token's optional argument at the index; empty when it has none there.
inline const std::string& MlLatexOption(const CMlLatexToken& token, size_t index) {
    static const std::string empty;
    return index < token.options.size() ? token.options[index] : empty;
}

// A space of the kind at the end of the parent box, without a style record of its own; false, reporting a
// memory error at `location`, when it cannot be made.
bool MlLatexAppendSpace(const char* location, CMlTemplate* parent, int32_t kind);
