/*
 * Reads a QXF text into a tree of elements and fills the settings record on the way. Import takes
 * the information block, the version question, the settings and then the content; ImportSettings
 * stops after the settings. The order matters, because the version and creator read first decide
 * how style and spacing lines are understood. Errors travel as thrown uint32_t codes and end at
 * these two functions, which answer with null or false. ReadElement dispatches on the next word or
 * mark through a table of readers that all managers share.
 */
#include "model/qxf_reader.h"

#include <cstring>
#include <string_view>

#include "elements/celem_box.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/qxf_elements.h"
#include "model/qxf_templates.h"
#include "model/qxf_tokens.h"
#include "platform/fonts/font_service.h"
#include "platform/import_switches.h"
#include "platform/messages.h"

namespace {

// Reports a malformed number in an item reader as a format error; other codes pass unchanged.
template <class F>
void AsFormatError(F&& f) {
    try {
        f();
    } catch (uint32_t code) {
        throw code == kQxErrBadNumber ? kQxErrFormat : code;
    }
}

int32_t Int(std::string_view item) { return qxf::ItemToInt(item); }
float Real(std::string_view item) { return qxf::ItemToFloat(item); }

bool Contains(std::string_view text, std::string_view part, size_t* at = nullptr) {
    const size_t pos = text.find(part);
    if (at != nullptr) {
        *at = pos;
    }
    return pos != std::string_view::npos;
}

// The creator's version as three digits ("v5.1" is 510): the first three digits of its last word, padded with
// zeros; 0 without a digit.
int32_t CreatorVersion(std::string_view creator) {
    const size_t blank = creator.rfind(' ');
    const std::string_view word = blank == std::string_view::npos ? creator : creator.substr(blank + 1);
    int32_t version = 0;
    int digits = 0;
    for (const char c : word) {
        if (c >= '0' && c <= '9' && digits < 3) {
            version = version * 10 + (c - '0');
            ++digits;
        }
    }
    // Padding starts only once a digit was seen, so a word without one stays 0; "v7" goes from 7
    // over 70 to 700.
    for (; digits > 0 && digits < 3; ++digits) {
        version *= 10;
    }
    return version;
}

uint16_t ClampChannel(int64_t v) {
    if (v < 0) {
        return 0;
    }
    if (v > 65535) {
        return 65535;
    }
    return static_cast<uint16_t>(v);
}

// The registered element readers: words such as "\T" and the one-byte marks '&', '|' and '#'.
struct reader_entry {
    // Room for 11 bytes and the closing NUL. An empty word marks a free slot.
    char word[12];
    size_t length;
    ceqn_import_mgr::element_reader reader;
};
constexpr uint32_t kMaxReaders = 48;

// Element words are a few bytes long: compared in place, without a call.
bool SameWordBytes(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}
reader_entry g_readers[kMaxReaders] = {};

}  // namespace

uint16_t QxfColorChannelFromItem(const std::string& item) {
    // The point alone decides the scale: "1.0" is a fraction and gives 65535, while "1" is a
    // channel value and gives 1.
    if (item.find('.') != std::string::npos) {
        const float fraction = qxf::ItemToFloat(item);
        return ClampChannel(RoundToInt(fraction * 65535.0f));
    }
    return ClampChannel(qxf::ItemToInt(item));
}

// ---- Construction ----

ceqn_import_mgr::ceqn_import_mgr(const qxf_settings& defaults) : settings(defaults) {
    RegisterContentReaders();
    RegisterTemplateReader();
}

ceqn_import_mgr::~ceqn_import_mgr() { ClearFonts(); }

void ceqn_import_mgr::ClearFonts() {
    // The manager owns the font records. Taking each head by reference leaves the chain null
    // afterwards, so a second call finds nothing to free.
    for (font_t*& head : fontHeads_) {
        while (head != nullptr) {
            font_t* next = head->next;
            delete head;
            head = next;
        }
    }
}

// Version 5.1.1 folds to 511. Widening before the multiplication keeps large numbers in a text
// from overflowing, and a part above 9 carries over: 3.12.0 gives 420.
int64_t ceqn_import_mgr::GetFoldedVersion() const {
    return int64_t{major} * 100 + int64_t{minor} * 10 + int64_t{patch};
}

bool ceqn_import_mgr::GetFontName(int64_t id, mystring& face) const {
    // A negative id could give a negative remainder and so an index outside the table. When the id
    // is unknown, face keeps its old text.
    if (id < 0) {
        return false;
    }
    for (const font_t* f = fontHeads_[id % kFontBuckets]; f != nullptr; f = f->next) {
        if (f->id == id) {
            face.Assign(f->face);
            return true;
        }
    }
    return false;
}

void ceqn_import_mgr::AddFont(int64_t id, const std::string& face) {
    if (id < 0) {
        return;  // a negative id names no chain
    }
    font_t** head = &fontHeads_[id % kFontBuckets];
    for (const font_t* f = *head; f != nullptr; f = f->next) {
        if (f->id == id) {
            return;  // the first definition stays
        }
    }
    font_t* record = new font_t{id, mystring(), *head};
    record->face.Assign(face.data(), face.size());
    *head = record;
}

// The three switches are asked on first use and then answered from autoStyles_ for as long as
// autoStylesRead_ stays set, so changes to them in between are not seen.
const ceqn_import_mgr::auto_styles& ceqn_import_mgr::GetAutoStyles() {
    if (!autoStylesRead_) {
        autoStyles_.functions = AutoStyleFunctionEnabled();
        autoStyles_.variables = AutoStyleVariableEnabled();
        autoStyles_.numbers = AutoStyleNumberEnabled();
        autoStylesRead_ = true;
    }
    return autoStyles_;
}

// ---- Registry of element readers ----

bool ceqn_import_mgr::RegisterElementReader(const char* word, element_reader reader) {
    // Adds, replaces or removes a word's reader; a null reader removes, and removing an unknown
    // word counts as success. False means a null, empty or too long word, or a full table. The
    // whole table is searched before a free slot is used, because the word may sit behind a gap
    // left by an earlier removal.
    if (word == nullptr) {
        return false;
    }
    const size_t length = std::strlen(word);
    if (length == 0 || length >= sizeof(g_readers[0].word)) {
        return false;
    }
    reader_entry* free = nullptr;
    for (reader_entry& e : g_readers) {
        if (e.word[0] != '\0' && std::strcmp(e.word, word) == 0) {
            if (reader == nullptr) {
                // Resetting the length to 0 as well keeps the slot from matching, since a lookup
                // with length 0 is refused.
                e = reader_entry{};
            } else {
                e.reader = reader;
            }
            return true;
        }
        if (e.word[0] == '\0' && free == nullptr) {
            free = &e;
        }
    }
    if (reader == nullptr) {
        return true;
    }
    if (free == nullptr) {
        return false;
    }
    std::memcpy(free->word, word, length + 1);
    free->length = length;
    free->reader = reader;
    return true;
}

ceqn_import_mgr::element_reader ceqn_import_mgr::FindElementReader(const char* word, size_t length) {
    if (word == nullptr || length == 0) {
        return nullptr;
    }
    for (const reader_entry& e : g_readers) {
        if (e.length == length && SameWordBytes(e.word, word, length)) {
            return e.reader;
        }
    }
    return nullptr;
}

// ---- Entry points ----

ceq* ceqn_import_mgr::Import(myinputstream* stream, uint32_t size) {
    if (stream == nullptr) {
        return nullptr;
    }
    // The stream is borrowed for one read, so both returns below set it back to null. Settings
    // taken in before a failure stay changed.
    SetStream(stream);
    ceq* root = nullptr;
    try {
        ReadInformation();
        AskVersionQuestion();
        ReadSettings();
        std::string word;
        ReadControlWord(word);
        if (word != "\\CONTENT") {
            throw kQxErrFormat;
        }
        SkipBlanks();
        GetByte();  // the opening byte, whatever it is
        // root stays null until ReadElement returns, so a throw inside it leaves nothing here to
        // free. Null is also a proper result, for an element that makes no node, so callers cannot
        // take it as proof of an error.
        root = ReadElement(size);
        SkipBlanks();
        GetByte();  // the closing byte; nothing after it is read
    } catch (uint32_t) {
        while (root != nullptr) {
            ceq* next = root->next;
            ceq::DeleteTree(root);
            root = next;
        }
        SetStream(nullptr);
        return nullptr;
    }
    SetStream(nullptr);
    return root;
}

// Runs the same header and settings steps as Import but asks no version question and leaves the
// content unread. On false, entries read before the error may already have changed the settings.
bool ceqn_import_mgr::ImportSettings(myinputstream* stream) {
    if (stream == nullptr) {
        return false;
    }
    SetStream(stream);
    try {
        ReadInformation();
        ReadSettings();
    } catch (uint32_t) {
        SetStream(nullptr);
        return false;
    }
    SetStream(nullptr);
    return true;
}

// ---- Header ----

void ceqn_import_mgr::ReadInformation() {
    // Bytes before the first backslash are skipped.
    while (PeekByte() != '\\') {
        GetByte();
    }
    std::string word;
    ReadControlWord(word);
    if (word != "\\INFORMATION") {
        throw kQxErrFormat;
    }
    SkipBlanks();
    if (GetByte() != '{') {
        throw kQxErrFormat;
    }
    // Entries may come in any order and may be missing; without a version line major, minor and
    // patch keep their earlier values.
    for (;;) {
        SkipBlanks();
        if (PeekByte() == '}') {
            GetByte();
            return;
        }
        ReadControlWord(word);
        if (word == "\\CREATOR") {
            ReadGroup('(', ')', creator);
            const std::string_view named(creator.c_str(), creator.GetLength());
            // With "Mac" in the creator and "v5.1" as its last word both flags become 1, as 510
            // meets the limit; with "v5.0" only macCreator does. ReadStyleItem later relies on
            // macCreator.
            macCreator = Contains(named, "Mac") ? 1 : 0;
            columnPairSwapped = macCreator != 0 && CreatorVersion(named) >= 510 ? 1 : 0;
        } else if (word == "\\VERSION") {
            AsFormatError([&] {
                if (ReadList('(', ')', items_) < 3) {
                    throw kQxErrFormat;
                }
                major = Int(items_[0]);
                minor = Int(items_[1]);
                patch = Int(items_[2]);
            });
        } else if (word == "\\DATE") {
            AsFormatError([&] {
                if (ReadList('(', ')', items_) < 3) {
                    throw kQxErrFormat;
                }
                for (int i = 0; i < 3; ++i) {
                    // The date is only checked; its parts are not kept.
                    qxf::ValidateNumber(items_[i]);
                }
            });
        } else if (word == "\\EXPLAIN") {
            mystring dropped;
            // Read by the text rules, lead bytes and brace depth included, so a bracket in the
            // prose is judged as in the creator's text; the result is dropped.
            ReadGroup('(', ')', dropped);
        } else {
            SkipElement();
        }
    }
}

void ceqn_import_mgr::AskVersionQuestion() {
    // No question is asked without a known version, in a quiet import or when the alert is off.
    // The answer does not stop the import; it only decides whether to ask again.
    if (!IsAlertDiffFormatOn() || major <= 0 || QuietImportFlag != 0) {
        return;
    }
    const int64_t folded = GetFoldedVersion();
    if (folded == qxf::kFormatVersion) {
        return;
    }
    const bool older = folded < qxf::kFormatVersion;
    // Bound by reference so that a No clears the very switch tested here, which silences later
    // questions of the same kind only.
    uint32_t& check = older ? CheckOlderFormats : CheckNewerFormats;
    if (check == 0) {
        return;
    }
    // The creator comes from the file: it is data, never a format, and only its first 256 bytes are shown.
    std::string who(creator.c_str(), creator.GetLength() < 256 ? creator.GetLength() : 256);
    const char* lead = older ? "This equation is created by an older version of Quintalex \n"
                             : "This equation is created by a newer version of Quintalex! \n";
    const char* question =
        older ? "Equation may not look the same as the original.\n\nWould you like Quintalex to check older "
                "formats continuously?"
              : "Equation may not be displayed correctly.\n\nWould you like Quintalex to check newer formats "
                "continuously?";
    const std::string text = FormatCLocale(1023, "%s   %s\n\n%s\n ", lead, who.c_str(), question);
    if (Messages().Ask(text, MessageButtons::YesNo) == kMessageNo) {
        check = 0;
    }
}

// ---- Settings ----

uint32_t qxf_settings::FileToEquationStyle(uint32_t i) {
    // File numbers 10 to 19 become 11 to 20, 20 to 29 become 22 to 31, and 30 and 31 fill the gaps
    // at 10 and 21; others stay. No two inputs share a result, which ReadSettings needs to turn
    // the table into file order and back without losing a style.
    if (i >= 10 && i <= 19) {
        return i + 1;
    }
    if (i >= 20 && i <= 29) {
        return i + 2;
    }
    if (i == 30) {
        return 10;
    }
    if (i == 31) {
        return 21;
    }
    return i;
}

void ceqn_import_mgr::ReadStyleItem(const std::vector<std::string>& items) {
    if (items.size() < 3) {
        throw kQxErrFormat;
    }
    const int32_t index = Int(items[0]);
    std::string face = items[1];
    uint32_t bits = static_cast<uint32_t>(Int(items[2]));
    // For Mac creators these faces carry their style in the name, and it replaces the listed bits:
    // "QXa One Bold Italic" becomes "QXa One" with bits 3. The combined ending is tried first, or
    // " Bold" would match it and the italic bit would be lost.
    if (macCreator != 0 && Contains(face, "QXa ")) {
        size_t at = 0;
        if (Contains(face, " Bold Italic", &at)) {
            face.resize(at);
            bits = 3;
        } else if (Contains(face, " Bold", &at)) {
            face.resize(at);
            bits = 1;
        } else if (Contains(face, " Italic", &at)) {
            face.resize(at);
            bits = 2;
        }
    }
    // The range is tested only after the numbers were converted, so a malformed one is an error
    // even on a line that would otherwise be ignored.
    if (index < 0 || index >= static_cast<int32_t>(qxf_settings::kStyles)) {
        return;
    }
    settings.styles[index].face.Assign(face.data(), face.size());
    settings.styles[index].bits = bits;
}

void ceqn_import_mgr::ReadUnitItem(const std::vector<std::string>& items, cunit* table, uint32_t count,
                                   bool spacing) {
    if (items.size() < 3) {
        throw kQxErrFormat;
    }
    const int32_t index = Int(items[0]);
    const int32_t unit = Int(items[1]);
    const float value = Real(items[2]);
    if (index < 0 || index >= static_cast<int32_t>(count)) {
        return;
    }
    // With version 5.1.0 the folded value 510 puts entry 129 at zero percent whatever the line
    // says; 5.1.1 keeps the listed value. A major of 0, as when no version is known, also takes
    // the line as written.
    if (spacing && index == 129 && major > 0 && GetFoldedVersion() < 511) {
        // Older texts meant something else by this entry.
        table[index] = cunit(cunit::kPercent, 0.0f);
        return;
    }
    table[index] = cunit(static_cast<uint32_t>(unit), value);
}

void ceqn_import_mgr::ReadGlyphItem(const std::vector<std::string>& items, ceqn_glyph& glyph) {
    if (items.size() < 14) {
        throw kQxErrFormat;
    }
    const int32_t count = Int(items[0]);
    const int32_t value = Int(items[1]);
    const int32_t width = Int(items[2]);
    const int32_t height = Int(items[3]);
    // Only the pairs the line holds are read; the count becomes the number read.
    uint32_t pairs = static_cast<uint32_t>((items.size() - 4) / 2);
    if (count < 0) {
        pairs = 0;
    } else if (static_cast<uint32_t>(count) < pairs) {
        pairs = static_cast<uint32_t>(count);
    }
    // The points are collected apart first, so a malformed coordinate throws while the glyph still
    // has its old contents.
    std::vector<mypoint> points;
    points.reserve(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        points.push_back(mypoint{Int(items[4 + 2 * i]), Int(items[5 + 2 * i])});
    }
    glyph.points.RemoveAll();
    for (const mypoint& p : points) {
        glyph.points.Append(new mypoint(p));
    }
    glyph.count = pairs;
    glyph.value = static_cast<uint32_t>(value);
    glyph.width = static_cast<uint32_t>(width);
    glyph.height = static_cast<uint32_t>(height);
}

bool ceqn_import_mgr::HasColor(uint32_t id) const {
    for (const qxf_color& c : settings.colors) {
        if (c.id == id) {
            return true;
        }
    }
    return false;
}

void ceqn_import_mgr::ReadColorItem(const std::vector<std::string>& items) {
    if (items.size() < 9) {
        throw kQxErrFormat;
    }
    qxf_color color;
    const int32_t id = Int(items[0]);
    color.name.Assign(items[1].data(), items[1].size() < qxf_settings::kColorNameBytes ? items[1].size()
                                                                                        : qxf_settings::kColorNameBytes);
    color.model = static_cast<uint16_t>(Int(items[2]));
    color.flag = static_cast<uint16_t>(Int(items[3]));
    for (int i = 0; i < 4; ++i) {
        color.channels[i] = ClampChannel(Int(items[4 + i]));
    }
    color.tint = Real(items[8]);
    color.extra = items.size() >= 10 ? Int(items[9]) : 1;
    // Set even if the id is refused below. From here on ReadSettings passes over \COLOR lines, so
    // this fuller form takes precedence over the RGB one; colours from \COLOR lines met earlier
    // remain.
    colorRecordFlag = 1;
    if (id < 0 || HasColor(static_cast<uint32_t>(id))) {
        return;  // no such id, or the first definition stays
    }
    color.id = static_cast<uint32_t>(id);
    settings.colors.push_back(std::move(color));
}

void ceqn_import_mgr::ReadColorRgbItem(const std::vector<std::string>& items) {
    if (items.size() < 6) {
        throw kQxErrFormat;
    }
    qxf_color color;
    const int32_t id = Int(items[0]);
    color.name.Assign(items[1].data(), items[1].size() < qxf_settings::kColorNameBytes ? items[1].size()
                                                                                        : qxf_settings::kColorNameBytes);
    for (int i = 0; i < 3; ++i) {
        color.channels[i] = QxfColorChannelFromItem(items[2 + i]);
    }
    // This form has three channels, which QxfColorChannelFromItem accepts as fractions or whole
    // values; the fourth channel, model, flag and extra get fixed values.
    color.channels[3] = 0;
    color.tint = Real(items[5]);
    color.model = 1;
    color.flag = 1;
    color.extra = 1;
    if (id < 0 || HasColor(static_cast<uint32_t>(id))) {
        return;
    }
    color.id = static_cast<uint32_t>(id);
    settings.colors.push_back(std::move(color));
}

void ceqn_import_mgr::ReadSettings() {
    std::string word;
    ReadControlWord(word);
    if (word != "\\SETTING") {
        throw kQxErrFormat;
    }
    SkipBlanks();
    if (GetByte() != '{') {
        throw kQxErrFormat;
    }
    // From format 389 on, style lines count in file order. The table is turned into file order first, so that
    // styles a text does not list keep their own values, and back afterwards.
    const bool fileOrder = GetFoldedVersion() >= 389;
    ceqn_style equationOrder[qxf_settings::kStyles];
    if (fileOrder) {
        // A full copy is needed because the reordering would otherwise overwrite entries still to
        // be moved. File slot 10, for example, receives equation style 11.
        for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
            equationOrder[i] = settings.styles[i];
        }
        for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
            settings.styles[i] = equationOrder[qxf_settings::FileToEquationStyle(i)];
        }
    }
    for (;;) {
        SkipBlanks();
        if (PeekByte() == '}') {
            GetByte();
            break;
        }
        ReadControlWord(word);
        const std::string& w = word;
        AsFormatError([&] {
            if (w == "\\STYLE" || w == "\\st") {
                ReadList('(', ')', items_);
                ReadStyleItem(items_);
            } else if (w == "\\SIZE" || w == "\\sz") {
                ReadList('(', ')', items_);
                ReadUnitItem(items_, settings.sizes, qxf_settings::kSizes, false);
            } else if (w == "\\SPACING" || w == "\\sp") {
                ReadList('(', ')', items_);
                ReadUnitItem(items_, settings.spacing, qxf_settings::kSpacing, true);
            } else if (w == "\\GAP") {
                if (ReadList('(', ')', items_) != 12) {
                    throw kQxErrFormat;
                }
                // The first item is the row and the rest are its columns. All are converted before
                // any is stored, so a malformed number leaves the row as it was.
                int32_t values[12];
                for (int i = 0; i < 12; ++i) {
                    values[i] = Int(items_[i]);
                }
                if (values[0] >= 0 && values[0] < static_cast<int32_t>(qxf_settings::kGapRows)) {
                    for (uint32_t i = 0; i < qxf_settings::kGapColumns; ++i) {
                        settings.gaps[values[0]][i] = values[1 + i];
                    }
                }
            } else if (w == "\\FONT") {
                if (ReadList('(', ')', items_) < 2) {
                    throw kQxErrFormat;
                }
                const int32_t id = Int(items_[0]);
                AddFont(id, items_[1]);
                if (IsCheckMissingFontOn() && !IsFontInstalled(items_[1])) {
                    AddMissingFont(items_[1].data(), static_cast<uint32_t>(items_[1].size()));
                }
            } else if (w == "\\GLYPH") {
                // Only the number of items is checked; none of them is stored.
                if (ReadList('(', ')', items_) < 7) {
                    throw kQxErrFormat;
                }
            } else if (w == "\\ROOT") {
                if (ReadList('(', ')', items_) < 5) {
                    throw kQxErrFormat;
                }
                float values[5];
                for (int i = 0; i < 5; ++i) {
                    values[i] = Real(items_[i]);
                }
                std::memcpy(settings.root, values, sizeof values);
                rootRead = true;
            } else if (w == "\\QXFONTS" || w == "\\qf") {
                if (ReadList('(', ')', items_) < 2) {
                    throw kQxErrFormat;
                }
                const int32_t index = Int(items_[0]);
                if (index >= 0 && index < static_cast<int32_t>(qxf_settings::kFonts)) {
                    settings.fonts[index].Assign(items_[1].data(), items_[1].size());
                }
            } else if (w == "\\CLR") {
                ReadList('(', ')', items_);
                ReadColorItem(items_);
            } else if (w == "\\COLOR" && colorRecordFlag == 0) {
                ReadList('(', ')', items_);
                ReadColorRgbItem(items_);
            } else if (w == "\\BKCLR") {
                ReadList('(', ')', items_);
                // ReadList gives at least one item, so items_[0] exists even for "()". Values of 1
                // and below are stored as 0.
                const int32_t v = Int(items_[0]);
                settings.background = v > 1 ? static_cast<uint32_t>(v) : 0;
            } else if (w == "\\SUM") {
                ReadList('(', ')', items_);
                settings.sumStyle = Int(items_[0]);
            } else if (w == "\\INT") {
                ReadList('(', ')', items_);
                settings.integralStyle = Int(items_[0]);
            } else if (w == "\\ARROWLEFT" || w == "\\al") {
                ReadList('(', ')', items_);
                ReadGlyphItem(items_, settings.arrowLeft);
            } else if (w == "\\ARROWRIGHT" || w == "\\ar") {
                ReadList('(', ')', items_);
                ReadGlyphItem(items_, settings.arrowRight);
            } else {
                SkipElement();
            }
        });
    }
    if (fileOrder) {
        ceqn_style fileOrderStyles[qxf_settings::kStyles];
        // The same copy and mapping in the other direction: file slot 10 goes back to equation
        // style 11.
        for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
            fileOrderStyles[i] = settings.styles[i];
        }
        for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
            settings.styles[qxf_settings::FileToEquationStyle(i)] = fileOrderStyles[i];
        }
    }
}

// ---- Elements ----

void ceqn_import_mgr::ReadAttributes(ceq_attrib& attrib, uint32_t mask) {
    // Everything is cleared before the list is read and mask is set last, so after a throw no
    // field is marked as given. Items are found by position and blank ones count as absent: "[,3]"
    // leaves nudgeX at 0 and sets nudgeY to 3. The mask parameter limits which later items are
    // looked at.
    attrib.nudgeX = 0;
    attrib.nudgeY = 0;
    attrib.sizeIndex = 0;
    attrib.styleIndex = 0;
    attrib.spacingClass = 0;
    attrib.fontIndex = 0;
    attrib.styleBits = 0;
    attrib.pointSize = 0.0f;
    attrib.color = 0;
    attrib.background = 0;
    attrib.mask = 0;
    // These views reach into the lexer's list storage, so no other list may be read until the
    // items have been converted.
    std::vector<std::string_view>& items = attributeItems_;
    ReadList('[', ']', items);
    uint32_t flags = 0;
    AsFormatError([&] {
        auto present = [&](size_t i) { return i < items.size() && !qxf::IsBlankItem(items[i]); };
        // A value that names nothing its field can hold reads as absent.
        auto inRange = [](int32_t v, int32_t last) { return v >= 0 && v <= last; };
        if (present(0)) {
            attrib.nudgeX = Int(items[0]);
        }
        if (present(1)) {
            attrib.nudgeY = Int(items[1]);
        }
        if ((mask & ceq::kFlagOwnSize) != 0 && present(2)) {
            const int32_t v = Int(items[2]);
            // The flag tells a given 0 from an absent item; 11 is out of range and leaves both
            // field and flag clear.
            if (inRange(v, 10)) {
                attrib.sizeIndex = static_cast<uint32_t>(v);
                flags |= ceq::kFlagOwnSize;
            }
        }
        if ((mask & ceq::kFlagOwnStyle) != 0 && present(3)) {
            const int32_t v = Int(items[3]);
            if (inRange(v, 37)) {
                attrib.styleIndex = static_cast<uint32_t>(v);
                flags |= ceq::kFlagOwnStyle;
            }
        }
        if ((mask & ceq::kFlagOwnSpacingClass) != 0 && present(4)) {
            const int32_t v = Int(items[4]);
            if (inRange(v, 11)) {
                attrib.spacingClass = static_cast<uint32_t>(v);
                flags |= ceq::kFlagOwnSpacingClass;
            }
        }
        if ((mask & ceq::kFlagOwnFace) != 0 && present(5)) {
            const int32_t v = Int(items[5]);
            if (v >= 0) {
                attrib.fontIndex = static_cast<uint32_t>(v);
                flags |= ceq::kFlagOwnFace;
            }
        }
        if ((mask & ceq::kFlagOwnPointSize) != 0 && present(6)) {
            attrib.pointSize = Real(items[6]);
            flags |= ceq::kFlagOwnPointSize;
        }
        if ((mask & ceq::kFlagOwnStyleBits) != 0 && present(7)) {
            const uint32_t v = static_cast<uint32_t>(Int(items[7]));
            // The lowest bit is dropped and the next five kept: 6 gives 3, and 1 gives 0 with the
            // flag still set.
            attrib.styleBits = (v >> 1) & 0x1Fu;
            flags |= ceq::kFlagOwnStyleBits;
        }
        if ((mask & ceq::kFlagOwnColor) != 0 && present(8)) {
            const int32_t v = Int(items[8]);
            if (v >= 0) {
                attrib.color = static_cast<uint32_t>(v);
                flags |= ceq::kFlagOwnColor;
            }
        }
        constexpr uint32_t kAlignBits = ceq::kFlagBoxAlignLow | ceq::kFlagBoxAlignHigh | ceq::kFlagRuleUnderLine |
                                        ceq::kFlagRuleUnderBlock;
        if ((mask & kAlignBits) != 0 && present(9)) {
            const uint32_t v = static_cast<uint32_t>(Int(items[9]));
            // One number carries two fields. For 6 the low two bits are 2, giving the high
            // alignment flag, and the next two are 4, giving the rule under the line. Any one of
            // the four mask bits admits the whole item, so flags beyond those asked for can be
            // set.
            switch (v & 3u) {
                case 1: flags |= ceq::kFlagBoxAlignLow; break;
                case 2: flags |= ceq::kFlagBoxAlignHigh; break;
                case 3: flags |= ceq::kFlagBoxAlignLow | ceq::kFlagBoxAlignHigh; break;
                default: break;
            }
            if ((v & 12u) == 4) {
                flags |= ceq::kFlagRuleUnderLine;
            } else if ((v & 12u) == 8) {
                flags |= ceq::kFlagRuleUnderBlock;
            }
        }
        if ((mask & ceq::kFlagBackground) != 0 && present(10)) {
            const int32_t v = Int(items[10]);
            if (v > 1) {
                attrib.background = static_cast<uint32_t>(v);
                flags |= ceq::kFlagBackground;
            }
        }
    });
    attrib.mask = flags;
}

ceq* ceqn_import_mgr::ReadElement(uint32_t size) {
    // Null means that the element made no node; failures are thrown. Each branch that returns has
    // consumed at least one byte, so a caller that loops over elements moves forward.
    SkipBlanks();
    const unsigned char c = PeekByte();
    if (c == '\\') {
        std::string word;
        ReadControlWord(word);
        // "\B" goes straight to the box reader and is not looked up, so a reader registered for
        // that word would not be called from here.
        if (word.size() == 2 && word[1] == 'B') {
            return celem_box::ReadBox(this, 0, size);
        }
        if (element_reader reader = FindElementReader(word.data(), word.size())) {
            return reader(this, size);
        }
        // Any other word, "\VP" and "\HP" among them, makes no node; its groups are skipped with it so that a
        // body after it cannot spill into the enclosing box.
        SkipElement();
        return nullptr;
    }
    if (c == '&' || c == '|' || c == '#') {
        const char mark[2] = {static_cast<char>(c), '\0'};
        ceq* node = nullptr;
        if (element_reader reader = FindElementReader(mark, 1)) {
            // The reader runs while the mark is still the next byte; the mark is consumed below,
            // so the reader must leave it unread.
            node = reader(this, size);
        }
        try {
            GetByte();
        } catch (uint32_t) {
            // The nodes already made have not been handed to the caller yet, so the whole chain is
            // freed before the error goes on.
            while (node != nullptr) {
                ceq* next = node->next;
                ceq::DeleteTree(node);
                node = next;
            }
            throw;
        }
        return node;
    }
    GetByte();
    return nullptr;
}
