#include "export/eps_pdf/pdf_haru_internals.h"

#include <hpdf_version.h>

#if HPDF_MAJOR_VERSION != 2 || HPDF_MINOR_VERSION != 3
#error "The PDF writer reaches into libharu 2.3's records: build it against libharu 2.3"
#endif

bool pdf_haru_set_to_unicode(HPDF_Doc doc, HPDF_Font font, const std::string& cmap) {
    if (doc == nullptr || font == nullptr) {
        return false;
    }
    // The library gives a font of the UTF-8 form its encoding CMap as ToUnicode, which readers refuse: the same
    // stream object takes the map's text, without the entries of an encoding CMap.
    if (auto* const own = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
        own != nullptr) {
        if (own->stream == nullptr || own->stream->type != HPDF_STREAM_MEMORY) {
            return false;
        }
        for (const char* key : {"Type", "CMapName", "CIDSystemInfo", "WMode", "UseCMap"}) {
            HPDF_Dict_RemoveElement(own, key);
        }
        HPDF_MemStream_FreeData(own->stream);
        return HPDF_Stream_WriteStr(own->stream, cmap.c_str()) == HPDF_OK;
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
