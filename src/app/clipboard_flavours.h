// The flavours a copied or dragged equation travels in, built without a window: each a MIME type and its bytes.
// The window's clipboard and the drag place them in one data object; tests read them directly.
//
// From the flavour mask (platform/clipboard.h):
//   kClipQxf       application/x-quintalex-qxf  the QXF text
//   kClipPng       image/png                    a PNG carrying the compressed QXF text
//   kClipBitmap    image/bmp                    the picture as a BMP, and a plain image/png when kClipPng is not
//                                               asked
//   kClipMetafile  image/emf                    the enhanced metafile carrying the equation, and image/svg+xml,
//                                               the SVG document carrying it
//   text bits      text/plain;charset=utf-8     one text: a later text flavour replaces an earlier one; also as
//                                               text/plain, UTF8_STRING and STRING (Latin-1); MathML also as
//                                               application/mathml+xml (the bare math element, without the
//                                               page and the comment line the options may add) and text/html
//                                               (the text as the options make it) while it is the text
// kClipOleObject places nothing (there is no embedding on this system) and does not fail the copy. The PNG and BMP
// pictures are drawn for print: 300 pixels an inch, as their headers say.
//
// The equation is read from the text into an engine of its own, with the settings the text carries, at the copy
// rate and with Show Controls and Show Empty Slots off; no open document is used or changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/mystring.h"

struct ClipboardFlavour {
    std::string mime;
    std::string bytes;
};

inline constexpr std::string_view kMimeClipboardText = "text/plain;charset=utf-8";
// The same text under the names X programs ask for: UTF-8, and Latin-1 with "?" for what it cannot hold.
inline constexpr std::string_view kMimeClipboardUtf8String = "UTF8_STRING";
inline constexpr std::string_view kMimeClipboardString = "STRING";
inline constexpr std::string_view kMimeClipboardBmp = "image/bmp";
inline constexpr std::string_view kMimeClipboardEmf = "image/emf";
inline constexpr std::string_view kMimeClipboardSvg = "image/svg+xml";
inline constexpr std::string_view kMimeClipboardHtml = "text/html";

// Builds the asked flavours into `out` (emptied first), in the order above. True when every asked flavour was
// built. Unreadable QXF text or a metafile that cannot be drawn gives false and no flavour; any later failure
// gives false with the flavours built before it. Converter warnings, the failure "Error while Exporting!!\n%s from
// %s." and the note on long Google Docs texts go to the message sink.
bool BuildEquationFlavours(const mystring& qxf, uint32_t mask, std::vector<ClipboardFlavour>& out);

// The text of UTF-8 `utf8` in Latin-1: a character above U+00FF (or a broken sequence) becomes "?".
std::string Latin1OfUtf8(std::string_view utf8);

// The creator text handed to the converters: "Quintalex Solo Win v8.42" + phrase + the local date and time.
std::string ClipboardCreatorText(std::string_view phrase);
