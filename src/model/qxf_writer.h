// The QXF writer: turns settings and a node tree into QXF text. Whole texts (a document, a selection, the
// settings alone, the user colour file) and the shared operations every handler's Write slot uses: node
// dispatch, children and the attribute block.
//
// One writer object serves one write: it owns the font list that the content's attribute blocks fill and that
// the settings then list as \FONT lines, and releases it when it is destroyed, also after a throw.
#pragma once

#include <cstdint>

#include "foundation/mystring.h"
#include "model/qxf_settings.h"

class ceq;
class ceqn;

// What the editing engine has selected, as the selection writer needs it. A boundary is the node before it, or
// null for the start of its box.
struct qxf_selection {
    uint32_t state = 0;        // 0 nothing selected
    ceq* caret = nullptr;      // the caret node (state 1)
    ceq* startBox = nullptr;
    ceq* startBoundary = nullptr;
    ceq* endBox = nullptr;
    ceq* endBoundary = nullptr;
};

class ceqn_export_mgr {
public:
    // Attribute masks of the elements this writer itself writes.
    static constexpr uint32_t kBoxMask = 0x7C0802;
    static constexpr uint32_t kTemplateMask = 0xA;  // own size and own spacing class
    static constexpr uint32_t kVariableMask = 0x400862;

    ceqn_export_mgr();
    ~ceqn_export_mgr();
    ceqn_export_mgr(const ceqn_export_mgr&) = delete;
    ceqn_export_mgr& operator=(const ceqn_export_mgr&) = delete;

    // ---- Whole texts; each empties `out` first except the selection, and returns true ----
    // Header, settings, content. The content is written first, so the settings can list its fonts.
    bool WriteDocument(const qxf_settings& settings, const mystring& title, ceq* root, mystring& out);
    // Header and settings; no content and no \FONT line.
    bool WriteSettingsOnly(const qxf_settings& settings, const mystring& title, mystring& out);
    // The user colour file: header and a settings block of the colours and the background only.
    bool WriteColors(const qxf_settings& settings, const mystring& title, mystring& out);
    // Header, settings and a content section holding the selection; false when nothing is selected. Appends to
    // `out`.
    bool WriteSelection(const qxf_settings& settings, const mystring& title, const qxf_selection& selection,
                        mystring& out);

    // The same for an equation: its tables, title and tree. The faces of the content's font positions are
    // resolved through the equation.
    bool WriteDocument(ceqn* equation, mystring& out);
    bool WriteSettingsOnly(ceqn* equation, mystring& out);
    bool WriteColors(ceqn* equation, mystring& out);
    bool WriteSelection(ceqn* equation, const qxf_selection& selection, mystring& out);

    // ---- Parts of a text ----
    void WriteInformation(const mystring& title, mystring& out);
    void WriteSettings(const qxf_settings& settings, mystring& out);
    // "\CONTENT", "{", the root (a box, multi-line or row box; any other root writes nothing), CR, "}", CR.
    bool WriteContent(ceq* root, mystring& out);

    // ---- For the handlers ----
    // Writes one node through the handler of its kind and returns the node to write next; null after `stop`
    // (when given) and at the end of the row. A node of a kind without a handler is skipped.
    ceq* WriteNode(mystring* out, ceq* node, ceq* stop = nullptr);
    // Every child of the node, in order.
    void WriteChildren(mystring* out, ceq* node);
    // The attribute block of the node for the mask, or nothing; true when a block was written. The fields of the
    // flags in `also` are written as though the node's flag word held them.
    bool WriteAttributes(mystring* out, ceq* node, uint32_t mask, uint32_t also = 0);
    // "\T" with its block, then the template handler's payload.
    ceq* WriteTemplate(mystring* out, ceq* node);
    // "\V" with its block, then the stretchy handler's payload.
    ceq* WriteVariable(mystring* out, ceq* node);

    // The id of a face in this write's font list; a face not yet listed gets the next id.
    uint32_t GetFontId(const mystring& face);
    // Appends the \FONT lines of the font list: chains 0 to 99, each from its head.
    void WriteFontLines(mystring& out) const;

    // Whether the short setting words are used ("CompactFormat", default on); read when a write starts.
    bool IsCompact() const { return compact_; }
    void SetCompact(bool compact) { compact_ = compact; }

private:
    struct font_t {
        uint32_t hash;
        uint32_t id;
        mystring face;
        font_t* next;
    };
    static constexpr uint32_t kFontBuckets = 100;

    void ResetFonts();
    // The face a node is drawn in (through the equation when the write has one, else the node's own face).
    void GetNodeFace(ceq* node, mystring& face);
    void WriteSelectionContent(const qxf_selection& selection, mystring& out);

    font_t* fontHeads_[kFontBuckets] = {};
    uint32_t nextFontId_ = 0;
    bool compact_ = true;
    ceqn* equation_ = nullptr;
};

// RGB of a colour (0-255 each) from its channels and model: RGB scaled, CMYK converted, grey for all three.
void QxfColorToRgb(const qxf_color& color, uint32_t* red, uint32_t* green, uint32_t* blue);
