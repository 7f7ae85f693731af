// The fonts of a PDF file: every face the EPS header lists is found as a TrueType file and loaded into the PDF
// document with embedding. The program's own faces (names starting "QX") come from the program's font folder;
// every other face from the system's font configuration, by PostScript name, else by full name.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>

#include "export/eps_pdf/pdf_converter.h"
#include "platform/fonts/program_fonts.h"

namespace {

// A working name that can name a file: ASCII letters, digits, '-' and '_' only.
bool PlainName(const std::string& name) {
    // The loop below would let an empty name through without testing anything, so it is refused
    // first.
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        // The ranges are spelled out so that the locale has no say. With '/' and '.' refused, a
        // name joined to a folder and ".ttf" stays a single file name within that folder.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The bytes 00 01 00 00 give 0x00010000 on any machine, since the value is put together by shifts
// and not read through a cast.
uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A single TrueType font with glyph outlines (the PDF library loads no CFF outlines and no collections).
bool HasTrueTypeOutlines(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    // The font's header is 12 bytes: a four-byte version, a two-byte table count and three search
    // fields. Reading it whole leaves the file at the first table record.
    unsigned char head[12];
    bool found = false;
    if (std::fread(head, 1, sizeof head, f) == sizeof head) {
        const uint32_t version = Be32(head);
        // High byte first: 00 11 means 17 tables.
        const uint32_t tables = (uint32_t{head[4]} << 8) | head[5];
        if (version == 0x00010000u || version == 0x74727565u) {  // 1.0 or 'true'
            for (uint32_t i = 0; i < tables && !found; ++i) {
                // A table record has 16 bytes and starts with its four-letter tag. A file that
                // ends before its announced count leaves the loop with nothing found.
                unsigned char entry[16];
                if (std::fread(entry, 1, sizeof entry, f) != sizeof entry) {
                    break;
                }
                found = std::memcmp(entry, "glyf", 4) == 0;
            }
        }
    }
    std::fclose(f);
    return found;
}

// The file of a listed face that the PDF library can load: the first face of a TrueType file with glyph outlines;
// "" for any other.
std::string LoadableTrueTypeFile(FcPattern* face) {
    // Both strings stay the property of the pattern, so the path is copied into a std::string
    // before the caller destroys the font set.
    FcChar8* file = nullptr;
    FcChar8* format = nullptr;
    int index = 0;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return {};
    }
    // A nonzero index means another face of the file or a named instance of a variable font; a
    // load by path alone would not give that face. A pattern without an index passes.
    if (FcPatternGetInteger(face, FC_INDEX, 0, &index) == FcResultMatch && index != 0) {
        return {};
    }
    // A pattern that states no format passes too, as the look into the file's table list decides
    // in the end.
    if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) == FcResultMatch && format != nullptr &&
        std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0) {
        return {};
    }
    std::string path = reinterpret_cast<const char*>(file);
    return HasTrueTypeOutlines(path) ? path : std::string();
}

// The file of the first installed face whose property (PostScript or full name) is the name.
std::string SystemFontFile(const char* property, const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return {};
    }
    FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8*>(name.c_str()));
    // FcFontList fills its results with the listed properties only, so this must name the three
    // that LoadableTrueTypeFile reads. The null ends the argument list.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    FcFontSet* set = objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::string out;
    // A match that cannot be loaded does not end the search: the first one that gives a path does.
    // A null set skips the loop and leaves the result empty.
    for (int i = 0; set != nullptr && i < set->nfont && out.empty(); ++i) {
        out = LoadableTrueTypeFile(set->fonts[i]);
    }
    if (set != nullptr) {
        FcFontSetDestroy(set);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    FcPatternDestroy(pattern);
    return out;
}

// One FreeType library for the character checks, for the life of the process.
class PdfFreeType {
public:
    PdfFreeType() {
        if (FT_Init_FreeType(&library_) != 0) {
            // A failed start leaves null, which pdf_font_file_maps answers with false.
            library_ = nullptr;
        }
    }
    ~PdfFreeType() {
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    // A copy would release the same library a second time in its destructor.
    PdfFreeType(const PdfFreeType&) = delete;
    PdfFreeType& operator=(const PdfFreeType&) = delete;
    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

FT_Library PdfFreeTypeLibrary() {
    // Made at the first call, so a process that checks no characters never starts FreeType here.
    static PdfFreeType library;
    return library.Get();
}

}  // namespace

// True when one Windows Unicode character map of the file's first face has a glyph for all the
// characters together. Coverage spread over two maps does not count, and neither does an empty
// text.
bool pdf_font_file_maps(const std::string& path, const std::u32string& characters) {
    FT_Library library = PdfFreeTypeLibrary();
    FT_Face face = nullptr;
    // The order matters: FT_New_Face runs only with a live library, and when it fails there is no
    // face to release.
    if (library == nullptr || characters.empty() || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        return false;
    }
    bool maps = false;
    for (int i = 0; i < face->num_charmaps && !maps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        // Platform 3 with encoding 1 is the Windows map of 16-bit Unicode. It has to be selected
        // first, because FT_Get_Char_Index looks in the face's current map.
        if (map->platform_id == 3 && map->encoding_id == 1 && FT_Set_Charmap(face, map) == 0) {
            maps = true;
            for (const char32_t c : characters) {
                // Glyph 0 is the missing-glyph box. A character such as U+1D465 lies beyond 16
                // bits and fails without a lookup.
                if (c > 0xFFFF || FT_Get_Char_Index(face, c) == 0) {
                    maps = false;
                    break;
                }
            }
        }
    }
    FT_Done_Face(face);
    return maps;
}

// Asks fontconfig for serif faces in order of preference and takes the first single file that
// holds all the characters and that the PDF library can load; "" when there is none.
std::string pdf_fallback_font_file(const std::u32string& characters) {
    if (characters.empty()) {
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("serif"));
    FcCharSet* wanted = FcCharSetCreate();
    // Either allocation can fail alone, so the one that succeeded is released here.
    if (pattern == nullptr || wanted == nullptr) {
        if (pattern != nullptr) {
            FcPatternDestroy(pattern);
        }
        if (wanted != nullptr) {
            FcCharSetDestroy(wanted);
        }
        return {};
    }
    for (const char32_t c : characters) {
        FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
    }
    // The character set only influences the ranking and promises no coverage, which is why the
    // loop tests it again. `wanted` stays in use until after that loop.
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Fontconfig expects both substitutions before a sort: the configuration's rules turn "serif"
    // into real families, then the defaults fill what is still open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming drops faces that add no new characters to those before
    // them, yet such a face may be the first that can be loaded.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    std::string out;
    for (int i = 0; set != nullptr && i < set->nfont && out.empty(); ++i) {
        FcCharSet* has = nullptr;
        // This test needs no file access, so it comes before the two that open the font. A face
        // with only some of the characters is passed over.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            FcCharSetIsSubset(wanted, has) != FcTrue) {
            continue;
        }
        // Fontconfig's coverage may come from another character map, so the file itself is asked
        // as well.
        const std::string path = LoadableTrueTypeFile(set->fonts[i]);
        if (!path.empty() && pdf_font_file_maps(path, characters)) {
            out = path;
        }
    }
    if (set != nullptr) {
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(wanted);
    return out;
}

bool cpdf_converter::FindPdfFontsFolder() {
    // LocateFont later hands this folder on for the "QX" names, so it has to be found before such
    // fonts are loaded.
    pdfFontsFolder_ = GetProgramFontsFolder();
    if (pdfFontsFolder_.empty()) {
        pdf_set_error(4);
        return false;
    }
    return true;
}

bool cpdf_converter::FindSystemFontsFolder() {
    bool any = false;
    if (FcConfig* config = FcConfigGetCurrent(); config != nullptr) {
        if (FcStrList* dirs = FcConfigGetFontDirs(config); dirs != nullptr) {
            // One configured directory is enough; the list is not read further, and no font is
            // looked for in it.
            any = FcStrListNext(dirs) != nullptr;
            FcStrListDone(dirs);
        }
    }
    if (!any) {
        pdf_set_error(5);
    }
    return any;
}

std::string cpdf_converter::LocateFont(const std::string& workingName) const {
    // When locate_ is set, its answer stands alone, an empty one included, and neither the folder
    // nor fontconfig is consulted.
    if (locate_) {
        return locate_(workingName);
    }
    return pdf_font_file_of(workingName, pdfFontsFolder_);
}

std::string pdf_font_file_of(const std::string& workingName, const std::string& programFolder) {
    if (!PlainName(workingName)) {
        return {};
    }
    std::string path;
    // A name shorter than two characters simply compares unequal and goes to the system's fonts.
    if (workingName.compare(0, 2, "QX") == 0) {
        if (!programFolder.empty()) {
            // Nothing is put between folder and name, so the folder must come with its closing
            // separator.
            path = programFolder + workingName + ".ttf";
        }
    } else {
        path = SystemFontFile(FC_POSTSCRIPT_NAME, workingName);
        // The full name is tried also when the PostScript name matched only faces that cannot be
        // loaded.
        if (path.empty()) {
            path = SystemFontFile(FC_FULLNAME, workingName);
        }
    }
    // Only a file that opens for reading.
    if (FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb"); f != nullptr) {
        std::fclose(f);
        return path;
    }
    return {};
}

// The line must have exactly two tokens, of which the second is the font's name. Error 2 stands
// for a wrong count, error 3 for a font that no attempt could load.
bool cpdf_converter::AddDocumentFont(const std::vector<std::string>& tokens) {
    if (tokens.size() != 2) {
        pdf_set_error(2);
        return false;
    }
    if (!LoadFont(tokens[1])) {
        pdf_set_error(3);
        return false;
    }
    return true;
}

// Up to three attempts: the name, the name with one hyphen toggled before "Regular", "Roman", "Bold" or "Italic",
// and the name cut before "Regular" or "Roman". A library error of the first attempt stays set while the others
// are tried and is cleared when one of them loads.
bool cpdf_converter::LoadFont(const std::string& name) {
    std::string working = name;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt == 2) {
            size_t at = std::string::npos;
            // The words are searched in this order, not by their place in the name:
            // "Foo-BoldItalic" is changed before "Bold" and becomes "FooBoldItalic".
            for (const char* word : {"Regular", "Roman", "Bold", "Italic"}) {
                at = working.find(word);
                if (at != std::string::npos) {
                    break;
                }
            }
            if (at == std::string::npos) {
                return false;
            }
            // "Foo-Bold" becomes "FooBold", and "FooBold" becomes "Foo-Bold". The test of `at`
            // keeps a word at the very start from reading before the string.
            if (at > 0 && working[at - 1] == '-') {
                working.erase(at - 1, 1);
            } else {
                working.insert(at, "-");
            }
        } else if (attempt == 3) {
            // The name still carries the second attempt's change: "FooRegular" arrives as
            // "Foo-Regular", and the hyphen is cut along with the word, which leaves "Foo". Names
            // with only "Bold" or "Italic" end here.
            size_t at = working.find("Regular");
            if (at == std::string::npos) {
                at = working.find("Roman");
            }
            if (at == std::string::npos) {
                return false;
            }
            if (at > 0 && working[at - 1] == '-') {
                --at;
            }
            working.erase(at);
        }
        const int before = pdf_error_number();
        const std::string path = LocateFont(working);
        const char* loaded = nullptr;
        if (!path.empty()) {
            // Both the library's state and the converter's number are cleared, so that the test
            // after the load sees this attempt's error alone.
            if (attempt > 1 && before != 0) {
                page_->ResetError();
                pdf_set_error(0);
            }
            loaded = page_->LoadTrueTypeFont(path);
            // An error in the first attempt lets the variants have their turn; in a later one it
            // ends the search with its own number set. The first attempt clears nothing, so it can
            // succeed only if no error was pending on entry.
            if (pdf_error_number() != 0) {
                if (attempt > 1) {
                    return false;
                }
                loaded = nullptr;
            }
        }
        // This is the case where a file was found, the old number was cleared for it, and the
        // library returned null without an error of its own.
        if (attempt > 1 && loaded == nullptr && before != 0 && pdf_error_number() == 0) {
            pdf_set_error(before);  // the first attempt's number stays while no variant loads
        }
        if (loaded != nullptr) {
            // The pair is filed under the name asked for, not the spelling that loaded, so
            // FindPdfFont finds it by the header's name.
            fonts_.push_back(std::make_unique<pdf_font_pair_t>(pdf_font_pair_t{name, loaded, path}));
            return true;
        }
    }
    return false;
}

std::string cpdf_converter::FindPdfFont(const std::string& name) const {
    // If a name was loaded twice, the first pair answers. An unknown name gives "".
    for (const auto& pair : fonts_) {
        if (pair->postScriptName == name) {
            return pair->pdfName;
        }
    }
    return {};
}

std::string cpdf_converter::FindPdfFontFile(const std::string& name) const {
    for (const auto& pair : fonts_) {
        if (pair->postScriptName == name) {
            return pair->file;
        }
    }
    return {};
}

// Prefers the current font if its file maps all the characters, else a fallback face. Null means
// that neither serves; the errors of the loads and lookups made here are cleared, so null is the
// caller's only sign.
pdf_font cpdf_converter::UnicodeFontFor(const std::u32string& characters) {
    std::string name;
    bool ownFace = false;
    if (!fontFile_.empty()) {
        // The key is file and text together, and a negative answer is kept too, so a font file is
        // opened once for the same question.
        auto known = faceMaps_.find({fontFile_, characters});
        if (known == faceMaps_.end()) {
            known = faceMaps_.emplace(std::make_pair(fontFile_, characters), pdf_font_file_maps(fontFile_, characters)).first;
        }
        ownFace = known->second;
    }
    if (ownFace) {
        name = fontName_;
    } else {
        // An empty path is remembered as well: the costly fontconfig sort is not repeated for
        // characters that no face holds.
        auto found = fallbackFiles_.find(characters);
        if (found == fallbackFiles_.end()) {
            found = fallbackFiles_.emplace(characters, pdf_fallback_font_file(characters)).first;
        }
        const std::string& file = found->second;
        if (file.empty()) {
            return nullptr;
        }
        // Different texts can lead to the same file, so loaded faces are kept by file and embedded
        // once.
        auto it = fallbackFaces_.find(file);
        if (it == fallbackFaces_.end()) {
            const char* loaded = page_->LoadTrueTypeFont(file);
            if (!Ok() || loaded == nullptr) {
                // A face the library refuses leaves the characters to their outlines.
                page_->ResetError();
                pdf_set_error(0);
                // The empty name marks the file as refused; later calls find it in the map and do
                // not load it again.
                loaded = "";
            }
            it = fallbackFaces_.emplace(file, loaded).first;
        }
        name = it->second;
    }
    // Covers a refused fallback face as well as a current font without a name.
    if (name.empty()) {
        return nullptr;
    }
    const pdf_font font = page_->GetFont(name, "UTF-8");
    if (!Ok() || font == nullptr) {
        page_->ResetError();
        pdf_set_error(0);
        return nullptr;
    }
    return font;
}
