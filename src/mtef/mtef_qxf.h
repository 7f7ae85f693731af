// The QXF text that the direct MathType import writes: the fixed information block, the settings block from the
// reader state's default tables, the nine-position attribute list, the integral sign of integral templates, the
// matrix text and the assembly of a whole text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/mystring.h"

struct MtefReaderState;

// The values of an attribute list, each given or not.
struct QxfAttributes {
    std::optional<int32_t> nudgeX, nudgeY, size, style, spacingClass, font, pointSize, styleBits;
    std::optional<uint32_t> color;
};

// The seven lines of the information block, each ended by CR LF.
bool qxf_write_information(mystring& out);
// The settings block from the styles, sizes, spacing values and font table of the state.
bool qxf_write_settings(const MtefReaderState& state, mystring& out);
// "[" nine positions "]"; nothing at all when no value is given.
void qxf_write_attributes(mystring& out, const QxfAttributes& attributes);
// "[,,size,,,,,,]" or "[,,size,style,,,,,]": the lists the readers write most.
void qxf_write_size_attributes(mystring& out, int32_t size, std::optional<int32_t> style = std::nullopt);
// The first attribute list of the text, brackets included; false (and out empty) when there is none.
bool qxf_extract_attributes(std::string_view text, mystring& out);
// Makes room for `more` bytes, at least doubling the block when it has to grow, so that a long text built by
// many appends costs linear time.
void qxf_reserve(mystring& out, size_t more);
// True for the characters QXF escapes with a backslash in a character element.
bool qxf_needs_escape(char c);
// The integral sign of an integral template from the text of its sign character: "\V" (expanding) or "\I"
// with that text's attribute list, the form number and the count. A count outside 1 to 3 gives false and
// leaves out as it was.
bool qxf_write_integral_sign(std::string_view signText, uint32_t count, bool expanding, bool contour,
                             mystring& out);

// A matrix of rows x columns cells (cells[row * columns + column]) with its rules: rowRules[i] and
// columnRules[j] are the 2-bit partition values of row line i and column line j, line 0 lying above the first
// row (left of the first column); only the inner lines 1 to rows - 1 (columns - 1) are written. Rows and
// columns must lie in 1..32.
struct QxfMatrix {
    uint32_t rows = 0;
    uint32_t columns = 0;
    int32_t vJust = 0;
    int32_t hJust = 0;
    std::vector<uint8_t> rowRules;
    std::vector<uint8_t> columnRules;
    std::vector<mystring> cells;
};
bool qxf_write_matrix(const QxfMatrix& matrix, mystring& out);

// Alignment codes of QXF from the pile and matrix fields of MTEF.
uint32_t qxf_pile_h_align(int32_t mtefAlign);
uint32_t qxf_pile_v_align(int32_t mtefAlign);
uint32_t qxf_matrix_v_align(int32_t vJust);
uint32_t qxf_matrix_h_align(int32_t hJust);

// True when the model's QXF reader reads the whole text into an equation, asking and showing nothing.
bool qxf_text_loads(const mystring& text);

// The whole text: information, settings, then "\CONTENT{" with the content (or "\B{}" when it is empty) and
// "}".
bool qxf_assemble(const MtefReaderState& state, const mystring& content, mystring& out);

// Writes a template from a form and the texts of its records: "%Bn" is record n in a slot read as a box (a line
// or pile as it stands, anything else inside "\B{...}"), "%Xn" record n as it stands, "%An" the attribute list of
// record n, "%Snc" the integral sign made from the last record with count n and contour c (0 none, 1 a contour,
// 2 a clockwise and 3 an anticlockwise contour), and "%L" "\L" with the last record's attribute list. Record
// numbers run from 1 to 9.
void qxf_render_template(const char* form, const mystring* records, int count, bool expanding, mystring& out);
