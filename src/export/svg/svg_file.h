// Saving an equation as an SVG file and opening such a file again: the two entries of the file-kinds commands.
#pragma once

#include <cstddef>
#include <string>

class ceqn;

// Files the SVG open refuses at once: shorter than this, or longer than the equation-file limit.
inline constexpr size_t kSvgMinFileBytes = 100;

// The SVG document of the equation carrying its QXF text, as UTF-8 text: what svg_save_file writes. False, with
// the reason in `error`, when the equation cannot be written, compressed or drawn.
bool svg_equation_document(ceqn* equation, std::string& utf8, std::string& error);

// Writes the equation as an SVG file carrying its QXF text. The old file stays when anything fails; false then,
// with the reason in `error`.
bool svg_save_file(ceqn* equation, const std::string& path, std::string& error);

// The QXF text of the equation an SVG file carries. False, with the reason in `error`, when the file cannot be
// read, is too short or too long, carries no equation, or its equation data cannot be decoded.
bool svg_open_file(const std::string& path, std::string& qxf, std::string& error);
