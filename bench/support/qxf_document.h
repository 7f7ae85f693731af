// QXF document text for the benchmarks that read or convert it.
#pragma once

#include <string>

#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/qxf_settings.h"
#include "model/qxf_writer.h"

namespace qxbench {

// Writes the tree under `root` as a whole document (header with `settings`, no title), then deletes the tree.
inline std::string DocumentTextOf(ceq* root, const qxf_settings& settings) {
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(settings, mystring(), root, out);
    std::string text(out.c_str(), out.GetLength());
    ceq::DeleteTree(root);
    return text;
}

}  // namespace qxbench
