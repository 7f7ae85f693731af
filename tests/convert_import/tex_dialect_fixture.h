// The window's "Plain TeX" text pasted back through the window, for the tests of the TeX dialect: the document a
// pasted text or an opened content gives, and the content compared with the attribute blocks the dialect leaves to
// the equation folded away.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"

namespace texpaste {

inline std::string WithoutLineEnds(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// The document's content, line ends dropped, each of the `stated` attribute blocks (one the LaTeX reader states
// and the dialect leaves to the equation, such as a sign's size equal to the full size) left out after its element.
inline std::string ContentWithout(const std::string& qxf, std::initializer_list<std::string_view> stated) {
    std::string content = WithoutLineEnds(LatexContentOf(qxf));
    for (const std::string_view block : stated) {
        for (size_t at = content.find(block); at != std::string::npos; at = content.find(block, at)) {
            content.replace(at, block.size(), block.substr(0, 2));
        }
    }
    return content;
}

// The document the window holds after pasting the text.
inline std::string Pasted(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    MlResetConversionContext();
    return window.Saved;
}

// The document the window holds: the text pasted, or for "Q:" and a document's content that document opened.
inline std::string WindowDocumentOf(const std::string& source) {
    return source.starts_with("Q:") ? testtools::OpenInWindow(QxfWithContent(source.substr(2))).Saved : Pasted(source);
}

}  // namespace texpaste
