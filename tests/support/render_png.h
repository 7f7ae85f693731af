// Test utility: QXF text to a PNG picture through the layout and the drawing walk, and the comparison of a
// picture with its golden.
#pragma once

#include <cstdint>
#include <string>

// True when this build has the layout walk the pictures need.
bool RenderLayoutAvailable();

// Reads the QXF text, lays the equation out at the zoom (percent) on the reference font service and draws it with
// the full walk on a white image of the root's size plus a margin of 4 pixels, written as PNG. False with a
// message when the text cannot be read, nothing can be laid out or the file cannot be written.
bool RenderQxfToPng(const std::string& qxf, uint32_t zoom, const std::string& pngPath, std::string* error);

class ceqn_editor;
class CairoCanvas;

// Lays out the editor's equation at the zoom and draws it with the full walk on a new white image of the root's
// size plus a margin of 4 pixels. False with a message when nothing can be laid out or the image cannot be had.
bool RenderEquationToCanvas(ceqn_editor& editor, uint32_t zoom, CairoCanvas& canvas, std::string* error);

// Lays out the editor's equation at the zoom and draws it as above.
bool RenderEquationToPng(ceqn_editor& editor, uint32_t zoom, const std::string& pngPath, std::string* error);

struct PngComparison {
    bool match = false;
    double differingFraction = 1.0;  // pixels differing by more than the tolerance in any channel
    std::string message;
};

// The actual picture matches its golden when both have the same size and at most 0.5 % of the pixels differ by
// more than 48 in a channel. On a mismatch a difference picture (differing pixels red over a faded golden) is
// written to diffPath.
PngComparison ComparePng(const std::string& actualPath, const std::string& goldenPath, const std::string& diffPath);
