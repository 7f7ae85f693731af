/*
 * Turns a conversion tree into text that tests can compare line by line. Dump walks the tree depth
 * first, writing an element before its children, and descends into those elements that are a
 * CMlTemplate. The words of each line come from QxfDumpElement, which finds the class by trying
 * casts in turn and then adds the kind and style shared by all elements. Tests compare these lines
 * literally and search them for marks such as Char ", so a change of wording here changes what
 * they expect.
 */
#include "convert_export/qxf_tree_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_slot.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

// Works on the element's dynamic type, so a derived class is named even through a CMlBase
// reference.
std::string Demangled(const CMlBase& element) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free and not with
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(element).name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw type name still identifies the class.
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(element).name());
}

// Writes the kinds in stored order, for example [19,18], and [] when that side has no scripts.
std::string Kinds(const CMlMultiScript& scripts, bool before) {
    std::string out = "[";
    const int32_t count = before ? scripts.GetPreCount() : scripts.GetPostCount();
    for (int32_t i = 0; i < count; ++i) {
        out += (i ? "," : "") +
               std::to_string(before ? scripts.GetPreScriptKind(i) : scripts.GetPostScriptKind(i));
    }
    return out + "]";
}

// Appends to one string shared by the whole recursion. Children are dereferenced unchecked, so
// none may be null.
void Dump(const CMlBase& element, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += QxfDumpElement(element);
    out += '\n';
    if (const auto* parent = dynamic_cast<const CMlTemplate*>(&element)) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            Dump(*parent->GetChild(static_cast<uint32_t>(i)), depth + 1, out);
        }
    }
}

}  // namespace

// The first cast that succeeds decides the text. A class therefore has to be tried before any
// class it derives from, or its own numbers would be lost behind the base's line; keep to this
// when adding a branch.
std::string QxfDumpElement(const CMlBase& element) {
    std::string out;
    if (dynamic_cast<const CMlTopEquation*>(&element)) {
        out = "Top";
    } else if (const auto* slot = dynamic_cast<const CMlSlot*>(&element)) {
        out = "Slot n=" + std::to_string(slot->SlotKind);
    } else if (dynamic_cast<const CMlBox*>(&element)) {
        out = "Box";
    } else if (const auto* c = dynamic_cast<const CMlCharacter*>(&element)) {
        // The text is written as it is, with no escaping of quotes. The word wide appears just for
        // characters that have WideText set.
        out = "Char \"" + c->Text + "\"" + (c->WideText ? " wide" : "") + " strut=" + std::to_string(c->Padding);
    } else if (const auto* s = dynamic_cast<const CMlSymbol*>(&element)) {
        out = "Symbol " + std::to_string(s->SymbolId) + " strut=" + std::to_string(s->StrutKind);
    } else if (const auto* u = dynamic_cast<const CMlUnicode*>(&element)) {
        out = "Unicode " + std::to_string(u->Code) + " strut=" + std::to_string(u->StrutKind);
    } else if (const auto* sp = dynamic_cast<const CMlSpace*>(&element)) {
        out = "Space " + std::to_string(sp->spaceKind);
    } else if (dynamic_cast<const CMlAlign*>(&element)) {
        out = "Align";
    } else if (const auto* comment = dynamic_cast<const CMlComment*>(&element)) {
        out = "Comment \"" + comment->Text + "\"";
    } else if (const auto* accent = dynamic_cast<const CMlAccent*>(&element)) {
        out = "Accent pos=" + std::to_string(accent->GetPosition()) + " code=" +
              std::to_string(accent->GetAccentCode()) + " t=" + std::to_string(accent->GetTemplateNumber());
    } else if (const auto* lines = dynamic_cast<const CMlMultiLine*>(&element)) {
        out = "MultiLine h=" + std::to_string(lines->horizontalAlign) + " v=" + std::to_string(lines->verticalAlign) +
              " lines=" + std::to_string(lines->GetLineCount()) + " align=" + std::to_string(lines->hasAlignment);
    } else if (const auto* through = dynamic_cast<const CMlThrough*>(&element)) {
        out = "Through kind=" + std::to_string(through->strikeKind) + " code=" + std::to_string(through->strikeCode);
    } else if (const auto* scripts = dynamic_cast<const CMlMultiScript*>(&element)) {
        // A base with pre-script 20 and post-script 17 starts as MultiScript pre=[20] post=[17].
        // The base and the slots are not part of this line.
        out = "MultiScript pre=" + Kinds(*scripts, true) + " post=" + Kinds(*scripts, false);
    } else if (const auto* script = dynamic_cast<const CMlScript*>(&element)) {
        out = "Script t=" + std::to_string(script->GetTemplateNumber());
    } else {
        // A class without a branch above still gets a line with its name, kind and style, but none
        // of its own numbers.
        out = Demangled(element);
    }
    const CMlAttribute& style = element.Style;
    out += " k=" + std::to_string(element.GetKind());
    out += " set=" + std::to_string(style.Set) + " f=" + std::to_string(style.StyleFlags) +
           " si=" + std::to_string(style.StyleIndex);
    // Left out when both offsets are zero, so ordinary lines stay short. If one is set both are
    // written: 0 and 5 give nudge=0,5.
    if (style.NudgeX != 0 || style.NudgeY != 0) {
        out += " nudge=" + std::to_string(style.NudgeX) + "," + std::to_string(style.NudgeY);
    }
    return out;
}

std::string QxfDumpTree(const CMlBase& element) {
    std::string out;
    Dump(element, 0, out);
    return out;
}
