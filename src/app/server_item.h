// The presentation of a document's equation as an embedded object would show it: a metafile picture of a fixed
// extent, and the document's native data. Linux has no object embedding (no container asks for an item, renders
// its data, edits it in place or updates it), so nothing in the program makes one; the class keeps the picture and
// the data the way such an item gives them, for the tests and a later bridge.
//
// The picture starts with a "MathType" comment: the 8 characters, a 16-bit 0 and the 16-bit depth value (the
// equation's height below the baseline x 16). The import/export option "OLE_Format2" chooses what follows: 0 the
// vector drawing in the program's faces (drawn for the object: lines in place of fills), 1 the bitmap picture, one
// pixel record per pixel that is not white.
#pragma once

#include <cstdint>

class ByteArchive;
class CQuintalexDoc;
class EmfCanvas;

class CQuintalexSrvrItem {
public:
    // The extent an embedded equation reports, in hundredths of a millimetre, whatever its size.
    static constexpr int32_t kExtentX = 529;
    static constexpr int32_t kExtentY = 317;
    // The content aspect, the only one drawn.
    static constexpr uint32_t kAspectContent = 1;

    explicit CQuintalexSrvrItem(CQuintalexDoc* document) : document_(document) {}

    CQuintalexDoc* GetDocument() const { return document_; }

    // Draws the equation at the copy rate into the canvas (which the caller makes of the size `width` x `height`
    // in pixels that MeasurePicture gives) and gives its size in hundredths of a millimetre. False without a
    // document or equation; the document's zoom and display switches are its own again afterwards.
    bool OnDraw(EmfCanvas* dc, int32_t& sizeX, int32_t& sizeY);
    // OnDraw for the content aspect; false for any other.
    bool OnDrawEx(EmfCanvas* dc, uint32_t aspect, int32_t& sizeX, int32_t& sizeY);
    // The content aspect's extent 529 x 317; false for any other aspect.
    bool OnGetExtent(uint32_t aspect, int32_t& sizeX, int32_t& sizeY) const;
    // The document's native data (storing and loading).
    bool Serialize(ByteArchive& archive);

    // The picture's size in pixels at the copy rate (what OnDraw's canvas should be); false without an equation.
    bool MeasurePicture(int32_t& width, int32_t& height);

private:
    CQuintalexDoc* document_;
};
