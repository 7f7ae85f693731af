/*
 * Moves the import/export options between memory and a profile section by walking one table,
 * kKeys, in which each row ties a key name to its kind, its default and the member that holds its
 * value. LoadKeys fills the members for the constructor, for Load and for the factory values; Save
 * walks the same rows in the same order, and the lookups by name search them. A new option
 * therefore needs a member, a row and a higher key count. Load without an argument also registers
 * the object in g_loaded, which Loaded hands out and the destructor clears.
 */
#include "platform/import_export_options.h"

#include <array>

#include "platform/folders.h"
#include "platform/profile.h"

namespace {

constexpr const char* kSection = "ImpExpOptions";

// Flags read as on only when the stored integer is exactly 1 and are written 1 or 0; the numbers are stored in
// their member's width; texts are kept as they stand.
enum class Kind : uint8_t { Flag, Int32, Int16, Text };

// One row of the table. Exactly one of the five member pointers is set, and it must fit the kind:
// a 16-bit one for Int16, a 32-bit one for Flag and Int32, a string one for Text. The value
// pointers reach into the value record, the member pointers into the options object itself.
struct OptionKey {
    const char* name;
    Kind kind;
    int32_t number;    // default of a flag or number
    const char* text;  // default of a text; null: the user's documents folder, looked up at each load
    int32_t ImpExpOptionValues::*value32;
    int16_t ImpExpOptionValues::*value16;
    std::string ImpExpOptionValues::*valueText;
    int32_t CImportExportOptions::*member32;
    std::string CImportExportOptions::*memberText;
};

// The macros turn the member's own name into the stored key, so renaming a member also renames its
// key, and values saved under the old name would no longer be found. That holds for odd spellings
// too, such as UseDafaultNameFormatSaveAs.
#define QX_FLAG(name, def) OptionKey{#name, Kind::Flag, def, nullptr, &ImpExpOptionValues::name, nullptr, nullptr, nullptr, nullptr}
#define QX_INT32(name, def) OptionKey{#name, Kind::Int32, def, nullptr, &ImpExpOptionValues::name, nullptr, nullptr, nullptr, nullptr}
#define QX_INT16(name, def) OptionKey{#name, Kind::Int16, def, nullptr, nullptr, &ImpExpOptionValues::name, nullptr, nullptr, nullptr}
#define QX_TEXT(name, def) OptionKey{#name, Kind::Text, 0, def, nullptr, nullptr, &ImpExpOptionValues::name, nullptr, nullptr}
#define QX_MEMBER_FLAG(name, def) OptionKey{#name, Kind::Flag, def, nullptr, nullptr, nullptr, nullptr, &CImportExportOptions::name, nullptr}
#define QX_MEMBER_INT32(name, def) OptionKey{#name, Kind::Int32, def, nullptr, nullptr, nullptr, nullptr, &CImportExportOptions::name, nullptr}
#define QX_MEMBER_TEXT(name, def) OptionKey{#name, Kind::Text, 0, def, nullptr, nullptr, nullptr, nullptr, &CImportExportOptions::name}

// Every key in the stored order: the value record's fields, then the members outside it.
const std::array<OptionKey, kImpExpOptionKeyCount> kKeys = {
    QX_FLAG(CompactFormat, 1),
    QX_FLAG(EPSRGBColor, 0),
    QX_FLAG(EPSByChar, 1),
    QX_FLAG(EPSIncludeTIFF, 1),
    QX_FLAG(EPSIncludeMathML, 0),
    QX_INT16(MathMLExpFormat, 2),
    QX_INT16(MathMLExpEntity, 0),
    QX_FLAG(MathMLExpQXFAnno, 1),
    QX_FLAG(MathMLExpTeXAnno, 0),
    QX_FLAG(MathMLExpContentMarkup, 0),
    QX_FLAG(MathMLExpHTMLHeader, 1),
    QX_FLAG(MathExpWarningComment, 1),
    QX_FLAG(MathMLImpUseMathBlockForMSWord, 0),
    QX_FLAG(MathMLImpIndentOutput, 1),
    QX_FLAG(MathMLImpMinimizeAttr, 1),
    QX_FLAG(MathMLImpAllMathtags, 1),
    QX_FLAG(MathMLImpQXFAnno, 1),
    QX_FLAG(MathMLImpTexAnno, 0),
    QX_FLAG(MathMLImpIgnoreDTDPath, 1),
    QX_FLAG(SVGExportEmbedQXFonts, 1),
    QX_FLAG(SVGExportXMLHeader, 1),
    QX_FLAG(EPSUseMinBoundingBox, 1),
    QX_FLAG(LaTeXExpQXFAnno, 1),
    QX_FLAG(LaTeXExpWarningComment, 1),
    QX_FLAG(LaTeXExpDocumentClass, 1),
    QX_INT16(LaTeXExpMathStyle, 0),
    QX_INT16(LaTeXExpNewLine, 0),
    QX_INT32(LaTeXExpPackages, 0),
    QX_FLAG(LaTeXImpAllBlocks, 1),
    QX_FLAG(LaTeXImpQXFAnno, 1),
    QX_FLAG(MathTypeImpMathML, 0),
    QX_FLAG(MathTypeImpMTEF, 1),
    QX_FLAG(ClipboardWMF, 1),
    QX_FLAG(ClipboardBITMAP, 1),
    QX_FLAG(PNGWhiteBackground, 0),
    QX_FLAG(ClipboardOLE, 0),
    QX_FLAG(ClipboardText, 0),
    QX_INT16(ClipboardTextIdx, 1),
    QX_INT16(OLE_Format2, 0),
    QX_INT16(AsciiMathDelimiter, 0),
    QX_FLAG(AsciiMathOmitAsterisk, 0),
    QX_INT16(MathSpeechReadByWord, 1),
    QX_INT16(MathSpeechReadByWholeNumber, 1),
    QX_INT16(MathSpeechAllEndClause, 0),
    QX_INT16(MathSpeechEndClause, 0),
    QX_INT16(MathSpeechDashBetween, 1),
    QX_INT16(MathSpeechUseLink, 0),
    QX_TEXT(SpeechDefaultLink, kDefaultSpeechLink),
    QX_MEMBER_FLAG(UseDafaultNameFormatSaveAs, 1),
    QX_MEMBER_TEXT(UserDefineNameFormatSaveAs, "{DOCNAME}"),
    QX_MEMBER_INT32(NextValueInNameSaveAs, 1),
    QX_MEMBER_FLAG(UseDefaultPathSaveAs, 0),
    QX_MEMBER_TEXT(DefaultPathSaveAs, nullptr),
    QX_MEMBER_FLAG(UseDefaultPathConvert, 0),
    QX_MEMBER_TEXT(DefaultPathConvert, nullptr),
    QX_MEMBER_FLAG(UseDefaultPathStyleSet, 0),
    QX_MEMBER_TEXT(DefaultPathStyleSet, nullptr),
    QX_MEMBER_INT32(ConvertFileSaveAsType, 0),
    QX_MEMBER_TEXT(ConvertFileMacroFormat, "{DOCNAME}"),
    QX_MEMBER_INT32(ConvertFileNextNumber, 1),
    QX_MEMBER_FLAG(ConvertFileSaveLog, 0),
};

#undef QX_FLAG
#undef QX_INT32
#undef QX_INT16
#undef QX_TEXT
#undef QX_MEMBER_FLAG
#undef QX_MEMBER_INT32
#undef QX_MEMBER_TEXT

// Not owned. It points at the object that last ran Load() without an argument, and is null when
// there is none or that object has been destroyed.
const CImportExportOptions* g_loaded = nullptr;

// Folds only A to Z, by adding 32 ('A' 65 becomes 'a' 97), so the result does not depend on the
// locale; other bytes must match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown name.
const OptionKey* FindKey(std::string_view name) {
    for (const OptionKey& key : kKeys) {
        if (SameNameIgnoringCase(key.name, name)) {
            return &key;
        }
    }
    return nullptr;
}

// Where a key's value lives: a 32-bit number, a 16-bit number or a text (exactly one is set).
struct Slot {
    int32_t* number32 = nullptr;
    int16_t* number16 = nullptr;
    std::string* text = nullptr;
};

// Gives LoadKeys a place to write, whichever object holds the value. The last branch takes the row
// to be a member text, so a row without a member pointer must not reach it.
Slot SlotOf(const OptionKey& key, ImpExpOptionValues& values, CImportExportOptions& options) {
    Slot slot;
    if (key.value32 != nullptr) {
        slot.number32 = &(values.*key.value32);
    } else if (key.value16 != nullptr) {
        slot.number16 = &(values.*key.value16);
    } else if (key.valueText != nullptr) {
        slot.text = &(values.*key.valueText);
    } else if (key.member32 != nullptr) {
        slot.number32 = &(options.*key.member32);
    } else {
        slot.text = &(options.*key.memberText);
    }
    return slot;
}

// The reading side of SlotOf, for const objects. 16-bit values are widened with their sign, and a
// text key yields 0, so callers check the kind first.
int32_t NumberOf(const OptionKey& key, const ImpExpOptionValues& values, const CImportExportOptions& options) {
    if (key.value32 != nullptr) {
        return values.*key.value32;
    }
    if (key.value16 != nullptr) {
        return values.*key.value16;
    }
    return key.member32 != nullptr ? options.*key.member32 : 0;
}

// Only for text keys: on a number row both string pointers are null and must not be followed. The
// reference points into the given objects and lives no longer than they do.
const std::string& TextOf(const OptionKey& key, const ImpExpOptionValues& values,
                          const CImportExportOptions& options) {
    return key.valueText != nullptr ? values.*key.valueText : options.*key.memberText;
}

// A null text in the row marks a folder key, whose default is the documents folder the caller
// passes in.
std::string TextDefault(const OptionKey& key, const std::string& documents) {
    return key.text != nullptr ? std::string(key.text) : documents;
}

// Fills every slot from the profile (or only the defaults when there is none).
void LoadKeys(const Profile* profile, ImpExpOptionValues& values, CImportExportOptions& options,
              const std::string& documents) {
    for (const OptionKey& key : kKeys) {
        const Slot slot = SlotOf(key, values, options);
        if (slot.text != nullptr) {
            const std::string fallback = TextDefault(key, documents);
            *slot.text = profile != nullptr ? profile->GetString(kSection, key.name, fallback) : fallback;
            continue;
        }
        int32_t number = profile != nullptr ? profile->GetInt(kSection, key.name, key.number) : key.number;
        if (key.kind == Kind::Flag) {
            // Anything but 1 counts as off, so a stored 2 or -1 loads as 0.
            number = number == 1 ? 1 : 0;
        }
        if (slot.number16 != nullptr) {
            *slot.number16 = static_cast<int16_t>(number);  // kept in the member's width
        } else {
            *slot.number32 = number;
        }
    }
    // The end clause of the last block is only said while all blocks get one.
    if (values.MathSpeechAllEndClause == 0) {
        // This has to wait until the loop has read both values. A profile with
        // MathSpeechAllEndClause 0 and MathSpeechEndClause 1 loads with both at 0, and the next
        // Save writes them so.
        values.MathSpeechEndClause = 0;
    }
}

}  // namespace

bool IsAcceptableSpeechLink(std::string_view link) {
    if (link.size() > kMaxSpeechLinkLength) {
        return false;
    }
    for (const char c : link) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters; as unsigned values they pass, so UTF-8 text in a link is accepted.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return false;
        }
    }
    size_t schemeLength = 0;
    if (link.size() >= 7 && SameNameIgnoringCase(link.substr(0, 7), "http://")) {
        schemeLength = 7;
    } else if (link.size() >= 8 && SameNameIgnoringCase(link.substr(0, 8), "https://")) {
        schemeLength = 8;
    } else {
        return false;
    }
    // A host must follow the scheme.
    const std::string_view rest = link.substr(schemeLength);
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#' &&
           rest.front() != '@' && rest.front() != ':';
}

// Uses neither the profile nor the documents folder, so an object can be built without reading any
// settings.
CImportExportOptions::CImportExportOptions() { LoadKeys(nullptr, values_, *this, std::string()); }

CImportExportOptions::~CImportExportOptions() {
    // Copies have addresses of their own, so destroying a copy leaves the registered record in
    // place.
    if (g_loaded == this) {
        g_loaded = nullptr;
    }
}

void CImportExportOptions::Load() {
    Load(AppProfile());
    // Set only after the values have been read, so the registered record is a filled one. A later
    // Load() on another object takes its place.
    g_loaded = this;
}

// The documents folder is looked up once per load, and that one result serves as the default of
// all three folder keys.
void CImportExportOptions::Load(const Profile& profile) { LoadKeys(&profile, values_, *this, GetDocumentsFolder()); }

bool CImportExportOptions::Save() const { return Save(AppProfile()); }

// Writes every key, including those still at their default, so a default is stored as a fixed
// value from then on. That also goes for the folder paths found at load time. The result is
// whatever the batch's Flush reports.
bool CImportExportOptions::Save(Profile& profile) const {
    Profile::Batch batch(profile);
    for (const OptionKey& key : kKeys) {
        if (key.kind == Kind::Text) {
            profile.WriteString(kSection, key.name, TextOf(key, values_, *this));
            continue;
        }
        int32_t number = NumberOf(key, values_, *this);
        if (key.kind == Kind::Flag) {
            // The same rule as in LoadKeys: a flag member holding 5 is written as 0, which is also
            // what a load would make of it.
            number = number == 1 ? 1 : 0;
        }
        profile.WriteInt(kSection, key.name, number);
    }
    return batch.Flush();
}

ImpExpOptionValues CImportExportOptions::GetFactoryValues() {
    ImpExpOptionValues values;
    // LoadKeys fills all rows, including those whose values live outside the value record. The
    // scratch object takes these and is dropped, so no live options object is changed.
    CImportExportOptions scratch;
    LoadKeys(nullptr, values, scratch, std::string());
    return values;
}

// Empty for an unknown name and for a text key, so a caller can tell a missing number from a
// stored 0.
std::optional<int32_t> CImportExportOptions::FindNumber(std::string_view name) const {
    const OptionKey* key = FindKey(name);
    if (key == nullptr || key->kind == Kind::Text) {
        return std::nullopt;
    }
    return NumberOf(*key, values_, *this);
}

// Hands out a copy, so the text stays valid when the options change or are destroyed later.
std::optional<std::string> CImportExportOptions::FindText(std::string_view name) const {
    const OptionKey* key = FindKey(name);
    if (key == nullptr || key->kind != Kind::Text) {
        return std::nullopt;
    }
    return TextOf(*key, values_, *this);
}

bool CImportExportOptions::IsKey(std::string_view name) { return FindKey(name) != nullptr; }

// The caller must allow for null and must not keep the pointer beyond the life of the registered
// object.
const CImportExportOptions* CImportExportOptions::Loaded() { return g_loaded; }

// An index from 61 up gives an empty name instead of reading past the table. The view refers to a
// string literal and does not expire.
std::string_view ImpExpOptionKeyName(size_t index) { return index < kKeys.size() ? kKeys[index].name : ""; }
