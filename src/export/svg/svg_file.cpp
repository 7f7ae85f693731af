// The SVG save and open sequences around the document writer and the reader of its comment.
#include "export/svg/svg_file.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "exchange/qxf_text.h"
#include "export/svg/svg_writer.h"
#include "foundation/mystring.h"
#include "model/qxf_writer.h"
#include "platform/paths.h"
#include "platform/text_routines.h"

namespace {

// Fewer decoded bytes than this cannot be a compressed container.
constexpr size_t kMinEquationData = 10;

}  // namespace

// Works in three steps: the equation becomes QXF text, the text is packed, and the packed data
// goes into the drawing. `utf8` is cleared first and filled only after the last step, so a false
// return leaves it empty.
bool svg_equation_document(ceqn* equation, std::string& utf8, std::string& error) {
    error.clear();
    utf8.clear();
    mystring qxf;
    ceqn_export_mgr exporter;
    if (equation == nullptr || !exporter.WriteDocument(equation, qxf)) {
        error = "The equation could not be written as QXF text.";
        return false;
    }
    const std::string data = PackQXFText(std::string_view(qxf.c_str(), qxf.GetLength()));
    if (data.empty()) {
        error = "The equation could not be compressed.";
        return false;
    }
    std::string text;
    // svg_write_equation also returns true when the document writer stops early and leaves the
    // text empty, so the emptiness test is what turns that case into an error.
    if (!svg_write_equation(equation, data, text) || text.empty()) {
        error = "The SVG document of the equation could not be created.";
        return false;
    }
    // The writer's text is in code page 1252; a text of ASCII alone (the common case) is UTF-8 as it stands.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        utf8 = std::move(text);
    } else {
        utf8 = AnsiToUtf8(text);
    }
    return true;
}

bool svg_save_file(ceqn* equation, const std::string& path, std::string& error) {
    std::string utf8;
    // The whole document is built in memory before the path is touched, so an equation that cannot
    // be drawn leaves the old file alone. The reason is already in `error` here.
    if (!svg_equation_document(equation, utf8, error)) {
        return false;
    }
    if (!WriteFileReplacing(path, utf8)) {
        error = "The SVG file could not be written.";
        return false;
    }
    return true;
}

// Undoes the save from the outside in: comment text, packed bytes, QXF text. `qxf` is not cleared
// on entry, so it means something only after a true return.
bool svg_open_file(const std::string& path, std::string& qxf, std::string& error) {
    error.clear();
    std::string bytes;
    if (!ReadFileLimited(path, bytes, error, kEquationFileLimit)) {
        return false;
    }
    if (bytes.size() < kSvgMinFileBytes) {
        error = "The file is too short to be an SVG file with an equation.";
        return false;
    }
    std::string data;
    if (!svg_read_qxfdata(bytes, data)) {
        error = "The SVG file does not carry an equation.";
        return false;
    }
    const std::vector<uint8_t> packed = DecodeQXFData(data);
    // Nine bytes are refused and ten go on to be unpacked; an empty decoding result ends here too.
    if (packed.size() < kMinEquationData) {
        error = "The equation data of the SVG file is damaged.";
        return false;
    }
    if (!UnpackQXFContainer(packed, qxf)) {
        error = "The equation data of the SVG file is damaged.";
        return false;
    }
    return true;
}
