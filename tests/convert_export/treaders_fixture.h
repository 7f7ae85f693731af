// Template-reader tests: whole QXF texts read by a parser variant and the tree written one line per element, with
// the numbers of every template element.
#pragma once

#include <string>

#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_wideaccent.h"
#include "convert_export/qxf_fixture.h"

// The sign command an integral writes for a Windows 8.42 target ("\I(0,2)" and the like), the numbers the
// element keeps.
inline std::string TreadersIntegralSign(CMlIntegral& integral) {
    // Platform is not set here, so it keeps the default of MlConvertOptions, while the target
    // version selects the 8.42 form of the sign.
    MlConvertOptions options;
    options.TargetVersion = 842;
    const std::string qxf = integral.GenerateQxf(options);
    // The sign is cut from the last command of the written text, which leaves the slots before it
    // out of the dump. Text ending in "\I(0,2)}" gives "\I(0,2)": the cut starts at the last
    // backslash and the + 1 keeps the closing parenthesis but not the brace. Without a parenthesis
    // the rest of the text is returned.
    const size_t at = qxf.find_last_of('\\');
    if (at == std::string::npos) {
        return "?";
    }
    const size_t end = qxf.find(')', at);
    return qxf.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

// Puts a type-specific head in front of the style fields of the generic dump, so a row can name
// the template, code or kind an element keeps. Elements without a branch here, such as boxes,
// characters and scripts, keep their generic line.
inline std::string TreadersLine(const CMlBase& element) {
    const std::string generic = QxfDumpElement(element);
    // The generic line must contain " k=" for every element, including those returned unchanged
    // below. This runs before the type is known, and substr throws std::out_of_range when find
    // returns npos.
    const std::string style = generic.substr(generic.find(" k="));
    // The const is cast away for the integral branch, which needs a mutable element because its
    // sign is obtained by running its QXF writer.
    auto* e = const_cast<CMlBase*>(&element);
    std::string head;
    // The first matching cast wins, so a class derived from another one in this chain has to be
    // tested before its base.
    if (const auto* f = dynamic_cast<const CMlFence*>(e)) {
        head = "Fence t=" + std::to_string(f->GetFenceKind()) + " open=" + std::to_string(f->GetOpenCode()) +
               " close=" + std::to_string(f->GetCloseCode());
    } else if (const auto* m = dynamic_cast<const CMlMid*>(e)) {
        head = "Mid code=" + std::to_string(m->GetMiddleCode());
    } else if (const auto* h = dynamic_cast<const CMlUpperLowerHorizontal*>(e)) {
        head = "HFence t=" + std::to_string(h->templateNumber) + " code=" + std::to_string(h->symbolCode);
    } else if (const auto* fr = dynamic_cast<const CMlFraction*>(e)) {
        head = "Fraction t=" + std::to_string(fr->GetVariant()) + " bar=" + std::to_string(fr->GetBarCode());
    } else if (const auto* t = dynamic_cast<const CMlThrough*>(e)) {
        head = "Through kind=" + std::to_string(t->strikeKind) + " code=" + std::to_string(t->strikeCode);
    } else if (const auto* r = dynamic_cast<const CMlRoot*>(e)) {
        head = "Root t=" + std::to_string(r->GetTemplateNumber());
    } else if (auto* in = dynamic_cast<CMlIntegral*>(e)) {
        head = "Integral t=" + std::to_string(in->GetVariant()) + " " + TreadersIntegralSign(*in);
    } else if (const auto* s = dynamic_cast<const CMlSum*>(e)) {
        head = "Sum t=" + std::to_string(s->GetTemplateNumber()) + " id=" + std::to_string(s->GetSymbolId());
    } else if (const auto* a = dynamic_cast<const CMlLongArrow*>(e)) {
        head = "Arrow t=" + std::to_string(a->variant) + " kind=" + std::to_string(a->arrow);
    } else if (const auto* u = dynamic_cast<const CMlUnderOver*>(e)) {
        head = "UnderOver t=" + std::to_string(u->TemplateNumber) + " kind=" + std::to_string(u->SymbolKind);
    } else if (const auto* mx = dynamic_cast<const CMlMatrix*>(e)) {
        // Rows come before columns, and neither the cell lines nor the alignments are printed, so
        // tests of those inspect the matrix itself.
        head = "Matrix " + std::to_string(mx->GetRows()) + "x" + std::to_string(mx->GetColumns());
    } else if (const auto* w = dynamic_cast<const CMlWide*>(e)) {
        head = "Wide code=" + std::to_string(w->accentSymbolId);
    } else if (const auto* b = dynamic_cast<const CMlTempBox*>(e)) {
        head = "Frame style=" + std::to_string(b->frameStyle);
    } else {
        return generic;
    }
    return head + style;
}

// Writes the element before its children, in child order, indented two spaces per level: a
// character three levels down starts after six spaces. The text is appended to out, so siblings
// can share one string.
inline void TreadersDump(const CMlBase& element, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += TreadersLine(element);
    out += '\n';
    // Elements that are not templates end the recursion. For the others GetChild must give an
    // element for every index below the child count.
    if (const auto* parent = dynamic_cast<const CMlTemplate*>(&element)) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            TreadersDump(*parent->GetChild(static_cast<uint32_t>(i)), depth + 1, out);
        }
    }
}

// The tree under the top element; a failed read starts with "FAIL <code> <location>" and goes on with whatever
// the readers had attached.
inline std::string TreadersRead(QxfVariant variant, const std::string& content, const std::string& creator = "") {
    // Tables call this many times within one test, so the context is reset before each parse. The
    // scope stays open until the tree has been dumped.
    MlResetConversionContext();
    MlConversionScope scope;
    auto parser = QxfMakeParser(variant);
    std::string text = QxfWithContent(content);
    if (!creator.empty()) {
        // The replaced literal has to match the creator command in the text from QxfWithContent,
        // or the requested creator does not get in.
        text = QxfReplace(text, "\\CREATOR(Quintalex Solo Win v8.42)", "\\CREATOR(" + creator + ")");
    }
    std::string out;
    if (!parser->ReadQxf(text)) {
        out = "FAIL " + std::to_string(CMlError::Instance().GetCode()) + " " + CMlError::Instance().GetDetail() +
              "\n";
    }
    const CMlTopEquation* top = parser->GetTopEquation();
    // The top element itself is not printed; its children start at depth 0. With no top element a
    // failed read yields the FAIL line alone.
    for (int32_t i = 0; top != nullptr && i < top->GetChildCount(); ++i) {
        TreadersDump(*top->GetChild(static_cast<uint32_t>(i)), 0, out);
    }
    return out;
}

// One table row: content, expected dump (or failure and partial tree), per variant where they differ.
struct TreadersCase {
    const char* Content;
    const char* Expected;  // "%C" stands for the variant's class name
};

inline std::string TreadersExpand(std::string expected, QxfVariant variant) {
    const std::string name = QxfClassName(variant);
    // The search resumes behind the inserted name, so the replacement is not scanned again, and an
    // expectation without "%C" comes back unchanged.
    for (size_t at = expected.find("%C"); at != std::string::npos; at = expected.find("%C", at + name.size())) {
        expected.replace(at, 2, name);
    }
    return expected;
}
