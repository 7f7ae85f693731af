#include "export/eps_pdf/pdf_haru_internals.h"

#include <hpdf_version.h>

#if HPDF_MAJOR_VERSION != 2 || HPDF_MINOR_VERSION != 3
#error "The PDF writer reaches into libharu 2.3's records: build it against libharu 2.3"
#endif

bool pdf_haru_add_to_unicode(HPDF_Doc doc, HPDF_Font font, const std::string& cmap) {
    if (doc == nullptr || font == nullptr) {
        return false;
    }
    HPDF_Dict stream = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (stream == nullptr || HPDF_Dict_Add(font, "ToUnicode", stream) != HPDF_OK) {
        return false;
    }
    return HPDF_Stream_WriteStr(stream->stream, cmap.c_str()) == HPDF_OK;
}

void pdf_haru_write_content(HPDF_Page page, const std::string& text) {
    const auto* attr = page != nullptr ? static_cast<HPDF_PageAttr>(page->attr) : nullptr;
    if (attr != nullptr && attr->stream != nullptr) {
        HPDF_Stream_WriteStr(attr->stream, text.c_str());
    }
}
