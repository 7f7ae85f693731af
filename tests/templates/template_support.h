// Reading and writing content elements for the template tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_support.h"
#include "model/qxf_writer.h"
#include "support/read_file.h"

namespace tmpltest {

// Reads one content element (normally "\B{...}"); null when the reader refuses the text.
inline ceq* Read(const std::string& content, uint32_t size = 0) {
    const std::string text = "\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{" + content + "}";
    ceqn_import_mgr reader(QxfBuiltInSettings());
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    return reader.Import(&stream, size);
}

inline std::string Write(ceq* node) { return qxftest::WriteElement(node); }

using qxftest::DeleteList;

// Reads and writes back; the read tree is deleted. "<refused>" when the text was refused.
inline std::string RoundTrip(const std::string& content) {
    ceq* root = Read(content);
    if (root == nullptr) {
        return "<refused>";
    }
    std::string out = Write(root);
    DeleteList(root);
    return out;
}

using testfiles::ReadFile;

}  // namespace tmpltest
