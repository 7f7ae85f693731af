// The equation drawn as pictures for the clipboard and the picture file kinds: the enhanced metafile that carries
// the equation's compressed QXF text in its last comment record, and the bitmap with the equation's margins.
//
// Every routine draws the engine it is given (never the active document): zoom and the display switches Show
// Controls and Show Empty Slots are switched for the drawing and put back before it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/myrect.h"

class CairoCanvas;
class ceq;
class ceqn_editor;

// Switches an engine to the drawing state of a picture for a scope: the zoom given, Show Controls and Show Empty
// Slots off. The end of the scope puts back the engine's zoom and switches and, when any of them changed, lays
// the root out again.
class EquationPictureState {
public:
    EquationPictureState(ceqn_editor& engine, uint32_t zoom);
    ~EquationPictureState();
    EquationPictureState(const EquationPictureState&) = delete;
    EquationPictureState& operator=(const EquationPictureState&) = delete;

private:
    ceqn_editor& engine_;
    uint32_t zoom_;
    uint8_t controls_;
    uint8_t slots_;
    bool changed_;
};

// The tag that starts the comment record carrying the equation: "Quintalex", a 32-bit little-endian length n,
// then the n bytes of the compressed QXF text.
inline constexpr std::string_view kMetafileEquationTag = "Quintalex";
inline constexpr size_t kMetafileEquationHeader = 13;

// The equation's margins (spacing entries 57 to 60: left, right, top, bottom) in `unit` (cunit's codes), each
// truncated, then scaled by zoom / 100 and truncated again. All four are 0 without an engine.
myrect GetEquationMargins(const ceqn_editor* engine, uint32_t unit, uint32_t zoom);

// The equation as an enhanced metafile at the zoom (a percentage): the root with its margins in points, drawn
// with the display switches off, then the comment record of the whole equation's QXF text. False without an
// engine or root. With a path the bytes are also written there (through a temporary beside it; the old file stays
// when that fails, and the result is false).
bool WriteEmfWithEquation(ceqn_editor* engine, uint32_t zoom, const std::string* path, std::string& bytes);

// The root drawn at the zoom on a white image with the margins (in points) around it; the root's own area takes the
// equation's background colour when it has one. False without an engine or root, or when the image cannot be made.
bool MakeEquationBitmap(ceqn_editor* engine, ceq* root, uint32_t zoom, CairoCanvas& bitmap);

// An engine holding an equation read from QXF text with every setting the text carries, at a zoom, with Show
// Controls and Show Empty Slots off: what a copy draws and converts, apart from any open document.
class EquationSnapshot {
public:
    ~EquationSnapshot();
    EquationSnapshot(const EquationSnapshot&) = delete;
    EquationSnapshot& operator=(const EquationSnapshot&) = delete;

    // Null when the text holds no equation.
    static std::unique_ptr<EquationSnapshot> Read(std::string_view qxf, uint32_t zoom);

    ceqn_editor& Engine() { return *engine_; }
    ceq* Root() const;

private:
    EquationSnapshot();
    std::unique_ptr<ceqn_editor> engine_;
};
