// The settings-only text of a document's equation (information and settings blocks), as style sets and the
// default-settings file hold it.
#pragma once

#include <string>

#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/qxf_writer.h"

namespace apptest {

inline std::string SettingsOf(CQuintalexDoc* doc) {
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteSettingsOnly(doc->Engine(), out);
    return std::string(out.c_str(), out.GetLength());
}

}  // namespace apptest
