// PostScript names of installed faces: the "name" tables of the TrueType, TrueType collection and OpenType files
// of the program's font folder and of every folder fontconfig scans, read once on first use. Only the table
// directory and the name table of a file are read, every offset and length checked against the file and the
// table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/myarray.h"
#include "foundation/mystring.h"

// One set of names of a face in one language.
struct epsf_fontinfo_t {
    mystring family;          // name id 1
    mystring subfamily;       // name id 2
    mystring postScriptName;  // name id 6
    uint16_t language = 0;
};

// 2 for language 0 (the low 10 bits), 1 for 9, 0 for 43, else -1 (never chosen).
int epsf_language_rank(uint16_t language);

// One face found in a font file: its name records, one per language id, in the order first met.
class cepsf_fontinfo {
public:
    cepsf_fontinfo();
    virtual ~cepsf_fontinfo();
    cepsf_fontinfo(const cepsf_fontinfo&) = delete;
    cepsf_fontinfo& operator=(const cepsf_fontinfo&) = delete;

    // The family name of any record equals the name, byte for byte.
    bool HasFamily(const mystring& name) const;
    // The PostScript name of the best-ranked record; false when no record has a rank of 0 or more.
    bool GetPostScriptName(mystring& out) const;
    // From the best-ranked record's subfamily, lower-cased: 2 for "italic", plus 1 for "bold"; 0 without one.
    int GetStyle() const;
    // The record of the language, appended when missing; null only when memory runs out.
    epsf_fontinfo_t* GetRecord(uint16_t language);
    // Stores the name as family (1), subfamily (2) or PostScript name (6) of the language's record.
    void SetName(const mystring& name, uint16_t language, uint16_t nameId);
    uint32_t GetCount() const { return records_.GetCount(); }
    void RemoveAll() { records_.RemoveAll(); }

private:
    const epsf_fontinfo_t* Best() const;

    myarray<epsf_fontinfo_t*> records_;
};

class cepsf_fontfile;

// The resolver.
class cepsf_fontname {
public:
    // Collections contribute at most this many faces; at most this many name records are read per face.
    static constexpr uint32_t kMaxCollectionFonts = 10;
    static constexpr uint32_t kMaxNameRecords = 100;

    cepsf_fontname();
    virtual ~cepsf_fontname();
    cepsf_fontname(const cepsf_fontname&) = delete;
    cepsf_fontname& operator=(const cepsf_fontname&) = delete;

    // The PostScript name of the first face of the family whose style (1 bold, 2 italic) is exactly `style`.
    // Scans on first use. When the family has no answer, the family the font service draws it with is asked.
    bool Find(const mystring& family, int style, mystring& out);
    // Reads every font file of the folders (see SetFolders) once.
    void Scan();
    bool IsScanned() const { return scanned_; }
    void SetScanned(bool scanned) { scanned_ = scanned; }
    void AddFont(cepsf_fontinfo* face);
    void RemoveAll();

    // One file of each kind; false when it cannot be opened or is not of that kind.
    bool ReadTtf(const std::string& path);
    bool ReadTtc(const std::string& path);
    bool ReadOtf(const std::string& path);
    // The font whose offset table starts at `start`; a face is added when it yields names.
    bool ReadFontAt(cepsf_fontfile& file, uint32_t start);

    // The folders scanned, in order; empty (the default) means the program's font folder, then every folder
    // fontconfig scans.
    void SetFolders(std::vector<std::string> folders) { folders_ = std::move(folders); }
    uint32_t GetFaceCount() const { return faces_.GetCount(); }
    const cepsf_fontinfo* GetFace(uint32_t i) const { return i < faces_.GetCount() ? faces_.GetItems()[i] : nullptr; }
    // Files read by the last scan.
    uint32_t GetScannedFileCount() const { return filesRead_; }

private:
    std::vector<std::string> ScanFolders() const;

    myarray<cepsf_fontinfo*> faces_;
    bool scanned_ = false;
    std::vector<std::string> folders_;
    uint32_t filesRead_ = 0;
};

// The program's resolver.
cepsf_fontname& epsf_font_names();

// Big-endian UTF-16 name bytes as code page 1252 text ('?' for what it lacks), ended at the first zero.
std::string epsf_utf16be_to_cp1252(const uint8_t* bytes, size_t length);
