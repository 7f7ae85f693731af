// The QXF reader: the header, the settings into a record of its own, and the content into a new node tree. It is
// also the token reader every element, template and stretchy-symbol handler reads its payload with.
//
// Use: make one, call Import (a whole text) or ImportSettings (header and settings only) on a stream, read the
// fields, destroy it. Failures inside a read are the program's plain uint32_t codes; the two entry points catch
// them, so a bad text gives null (or false) and leaks nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/mystring.h"
#include "model/qxf_lexer.h"
#include "model/qxf_settings.h"

class ceq;
class ceqn;
class ceq_attrib;
class myinputstream;

class ceqn_import_mgr : public qxf_lexer {
public:
    // The tables start from the program's built-in settings.
    ceqn_import_mgr();
    // The tables start from the given record (the program's defaults, or another equation's settings).
    explicit ceqn_import_mgr(const qxf_settings& defaults);
    ~ceqn_import_mgr() override;

    // Reads a whole text and returns the root of its content, or null (a null stream, a malformed or cut text).
    // `size` is the size index every element without a size of its own gets.
    ceq* Import(myinputstream* stream, uint32_t size);
    // Reads the header and the settings only. True when the settings were read to their closing brace; after a
    // failure the tables hold what was read before it, and the caller must not adopt them.
    bool ImportSettings(myinputstream* stream);
    // ImportSettings, and when the settings were read whole, every table of them (colours included) copied into
    // the equation; after a failure the equation is left as it was.
    bool ImportSettings(myinputstream* stream, ceqn* equation);
    // Import, then the equation's automatic styles over the root (function names).
    ceq* Import(myinputstream* stream, uint32_t size, ceqn* equation);

    // ---- What a read leaves ----
    qxf_settings settings;
    mystring creator;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    uint8_t macCreator = 0;
    // A Mac creator from version 5.10 on writes a matrix column's row alignment before its column alignment.
    uint8_t columnPairSwapped = 0;
    uint8_t colorRecordFlag = 0;  // set once a \CLR item was read
    bool rootRead = false;        // a \ROOT item was read

    // major * 100 + minor * 10 + patch.
    int64_t GetFoldedVersion() const;

    // The face of a font id of this text's \FONT list; false when the id is not there.
    bool GetFontName(int64_t id, mystring& face) const;

    // ---- Element reading, for the handlers ----
    // Reads one element and returns its node (or sibling list), or null for text that makes no node.
    ceq* ReadElement(uint32_t size);
    // Reads an attribute block "[...]" into `attrib`, taking the positions the mask asks for (nudges always).
    void ReadAttributes(ceq_attrib& attrib, uint32_t mask);

    // A reader for one element word ("\B", "\T", ...) or one of the bytes '&', '|' and '#'. It is called after
    // the word (or with the byte still unread) and returns the node or null.
    using element_reader = ceq* (*)(ceqn_import_mgr* reader, uint32_t size);
    // Registers (or, with null, removes) the reader of a word; words without a reader are skipped with their
    // groups. Returns false when the table is full.
    static bool RegisterElementReader(const char* word, element_reader reader);
    static element_reader FindElementReader(const char* word, size_t length);

    // The automatic style switches of characters, looked up once per read.
    struct auto_styles {
        bool functions = false;
        bool variables = false;
        bool numbers = false;
    };
    const auto_styles& GetAutoStyles();

    // List storage the character readers reuse (they do not nest); the items view the lexer's list bytes.
    std::vector<std::string_view>& CharacterItems() { return characterItems_; }

    // Parts of a read, exposed for tests.
    void ReadInformation();
    void ReadSettings();

protected:
    void StreamChanged() override { autoStylesRead_ = false; }

private:
    struct font_t {
        int64_t id;
        mystring face;
        font_t* next;
    };
    static constexpr uint32_t kFontBuckets = 100;

    void ClearFonts();
    void AddFont(int64_t id, const std::string& face);
    void AskVersionQuestion();
    void ReadStyleItem(const std::vector<std::string>& items);
    void ReadUnitItem(const std::vector<std::string>& items, cunit* table, uint32_t count, bool spacing);
    void ReadGlyphItem(const std::vector<std::string>& items, ceqn_glyph& glyph);
    void ReadColorItem(const std::vector<std::string>& items);
    void ReadColorRgbItem(const std::vector<std::string>& items);
    bool HasColor(uint32_t id) const;
    void FinishRead();

    font_t* fontHeads_[kFontBuckets] = {};
    std::vector<std::string> items_;            // reused by the settings item readers
    std::vector<std::string_view> attributeItems_;  // reused by ReadAttributes
    std::vector<std::string_view> characterItems_;
    auto_styles autoStyles_;
    bool autoStylesRead_ = false;
};

// Converts an RGB item of a \COLOR line: an integer 0-65535, or with a '.' a fraction of 1 scaled to 65535.
uint16_t QxfColorChannelFromItem(const std::string& item);
