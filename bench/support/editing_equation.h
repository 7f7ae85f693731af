// The equation the editing benchmarks work on: a root box of repeated groups, each a run of letters and digits, a
// stacked fraction with two short rows and a superscript, about 20 nodes a group.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"

namespace qxbench {

// The root box of about `nodes` nodes as QXF content text.
inline std::string EditingEquationContent(uint32_t nodes) {
    std::string content = "\\B{";
    for (uint32_t made = 0; made < nodes; made += 20) {
        content += "\\C(ab+c2)\\T(6){\\B{\\C(xy1)}\\B{\\C(z-3)}\\V(23)}\\C(x)\\T(17){\\B{\\C(n2)}}";
    }
    return content + "}";
}

inline ceq* MakeEditingEquation(uint32_t nodes) {
    const std::string text = "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r" +
                             EditingEquationContent(nodes) + "\r}\r";
    ceqn_import_mgr reader(QxfBuiltInSettings());
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    return reader.Import(&stream, 0);
}

}  // namespace qxbench
