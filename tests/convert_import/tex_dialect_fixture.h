// The window's "Plain TeX" text pasted back through the window, for the tests of the TeX dialect: the document a
// pasted text or an opened content gives, and the content compared with the attribute blocks the dialect leaves to
// the equation folded away.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "platform/text_routines.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_writer.h"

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

// The content the dialect's copy and the LaTeX paste share: a sign's size equal to the full size and an accent's
// point size and face, which the LaTeX reader states and the dialect leaves to the equation, are left out.
inline std::string SharedContentOf(const std::string& qxf) {
    return ContentWithout(qxf, {"\\V[,,,,,,012,,,,]", "\\A[,,,,,,012,1,,]"});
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

// The window's "Plain TeX" text of a document, in UTF-8, and the notes its export made ("message : detail").
struct plain_tex_copy {
    std::string text;
    std::vector<std::string> notes;
};

inline plain_tex_copy PlainTexCopyOf(const std::string& qxf) {
    plain_tex_copy c;
    std::string tex;
    testtools::window_detail::InWindow(qxf, [&](ceqn_editor& engine) {
        tex_export(tex, &engine);
        for (const tex_note& note : tex_export_notes()) {
            c.notes.push_back(note.message + " : " + note.detail);
        }
    });
    c.text = AnsiToUtf8(tex);
    return c;
}

// Whether each of the programs starts (each is asked its version, in the scratch folder).
inline bool ToolsStart(testtools::ScratchFolder& scratch, std::initializer_list<const char*> tools) {
    return std::all_of(tools.begin(), tools.end(), [&scratch](const char* tool) {
        return testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started;
    });
}

// Sets a text of plain TeX as a file of its own, <name>.tex in the scratch folder, with pdftex: the lines of its log
// that report an error ("! ") or a character its fonts lack ("Missing character"), and a line of its own when no
// page was written; "" when it set the text cleanly. Its PDF is <name>.pdf there.
inline std::string PdftexFaults(testtools::ScratchFolder& scratch, const std::string& name, const std::string& text) {
    const std::string file =
        scratch.Write(name + ".tex", "\\nopagenumbers\n\\tracinglostchars=1\n" + text + "\n\\bye\n");
    scratch.Run({"pdftex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
    std::ifstream log(scratch.Path() / (name + ".log"));
    std::string faults;
    bool written = false;
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("! ") || line.find("Missing character") != std::string::npos) {
            faults += line + "\n";
        }
        written = written || line.starts_with("Output written");
    }
    if (!written) {
        faults += "no page written\n";
    }
    return faults;
}

// Sets the window's "Plain TeX" text of a document with pdftex (<name>.tex in the scratch folder): the words on the
// page joined, and the right edge of the last word's ink, in PostScript points; 0 when nothing was set.
inline double PlainTexRightEdge(testtools::ScratchFolder& scratch, const std::string& qxf, const std::string& name,
                                std::string& words) {
    const std::string tex = PlainTexCopyOf(qxf).text;
    const std::string file = scratch.Write(name + ".tex", "\\nopagenumbers\n" + tex + "\n\\bye\n");
    const testtools::ToolResult run = scratch.Run(
        {"pdftex", "-interaction=nonstopmode", "-halt-on-error", "-output-directory=" + scratch.Path().string(), file});
    EXPECT_EQ(run.Exit, 0) << run.Output << tex;
    const testtools::ToolResult box =
        scratch.Run({"pdftotext", "-bbox", (scratch.Path() / (name + ".pdf")).string(), "-"});
    EXPECT_EQ(box.Exit, 0) << box.Output;
    static const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    double right = 0.0;
    words.clear();
    for (auto it = std::sregex_iterator(box.Output.begin(), box.Output.end(), word); it != std::sregex_iterator();
         ++it) {
        words += (*it)[3].str();
        right = std::max(right, std::stod((*it)[2].str()));
    }
    return right;
}

}  // namespace texpaste
