// A compact dump of an equation tree for the TeX-dialect tests: kinds, subtypes, codes and nesting, and on
// request the size index of every node.
#pragma once

#include <sstream>
#include <string>

#include "model/ceq.h"
#include "model/info.h"

namespace textest {

// box {a b}, multi-line box M[line|line], matrix column R[cells], template T<n>(slot,slot,...), character: the
// letter, S<row> a symbol, D<code> a double-byte character; V<n> stretchy, L<row> large operator, I<form>x<count>
// integral, _<kind> space, & mark, ~ fill, | strut, P(...) phantom, W<n> wide symbol; accents follow their
// character as ^<kind>@<position>. With sizes, every node but a character's accent is followed by :<size index>.
inline void DumpNode(const ceq* n, std::ostringstream& out, bool sizes);
inline void DumpList(const ceq* n, std::ostringstream& out, const char* separator, bool sizes);

inline void DumpKind(const ceq* n, std::ostringstream& out, bool sizes) {
    switch (n->kind) {
        case ceq::kBox:
            out << "{";
            DumpList(n->firstChild, out, " ", sizes);
            out << "}";
            return;
        case ceq::kMultiBox:
            out << "M[";
            for (const ceq* line = n->firstChild; line != nullptr; line = line->next) {
                if (line != n->firstChild) {
                    out << "|";
                }
                if (line->kind == ceq::kBox) {
                    DumpList(line->firstChild, out, " ", sizes);
                } else {
                    out << "!";
                    DumpNode(line, out, sizes);
                }
            }
            out << "]";
            return;
        case ceq::kRowBox:
            out << "R[";
            DumpList(n->firstChild, out, " ", sizes);
            out << "]";
            return;
        case ceq::kTemplate:
            out << "T" << n->subtype << "(";
            DumpList(n->firstChild, out, ",", sizes);
            out << ")";
            return;
        case ceq::kChar: {
            if (n->subtype == 0) {
                out << static_cast<char>(n->param);
            } else {
                out << (n->subtype == 2 ? "S" : "D") << n->param;
            }
            const auto* info = static_cast<const cinfo_char*>(n->info);
            for (const ceq* a = info != nullptr ? info->accentChain : nullptr; a != nullptr; a = a->nextAccent) {
                const auto* record = static_cast<const cinfo_accent*>(a->info);
                out << "^" << (record != nullptr ? record->kind : 99) << "@" << a->subtype;
            }
            return;
        }
        case ceq::kAccent: out << "A"; return;
        case ceq::kStretchy: out << "V" << n->subtype; return;
        case ceq::kLargeOp: out << "L" << n->subtype; return;
        case ceq::kIntegral: {
            const auto* record = static_cast<const cinfo_largeop*>(n->info);
            out << "I" << n->subtype << "x" << (record != nullptr ? record->count : 0);
            return;
        }
        case ceq::kSpace: out << "_" << n->subtype; return;
        case ceq::kAlignMark: out << "&"; return;
        case ceq::kFill: out << "~"; return;
        case ceq::kStrut: out << "|"; return;
        case ceq::kWideSymbol: out << "W" << n->subtype; return;
        case ceq::kVPhantom: {
            out << "P(";
            const auto* record = static_cast<const cinfo_phantom*>(n->info);
            if (record != nullptr && record->content != nullptr) {
                DumpNode(record->content, out, sizes);
            }
            out << ")";
            return;
        }
        default: out << "?" << n->kind; return;
    }
}

inline void DumpNode(const ceq* n, std::ostringstream& out, bool sizes) {
    DumpKind(n, out, sizes);
    if (sizes) {
        out << ":" << n->size;
    }
}

inline void DumpList(const ceq* n, std::ostringstream& out, const char* separator, bool sizes) {
    for (; n != nullptr; n = n->next) {
        DumpNode(n, out, sizes);
        if (n->next != nullptr) {
            out << separator;
        }
    }
}

inline std::string Dump(const ceq* n, bool sizes = false) {
    std::ostringstream out;
    if (n != nullptr) {
        DumpNode(n, out, sizes);
    }
    return out.str();
}


}  // namespace textest
