// The MathType reader: finds MTEF data in the bytes it is given (bare, written as text lines or inside a MathML
// annotation, in a PICT picture or a Windows metafile), reads its records into the conversion tree and writes the
// tree as QXF text.
//
// The input is untrusted throughout: the carriers and the records are read through a bounds-checked byte cursor,
// so no read leaves the data; a carrier that runs past its data fails with error 14 at the carrier, a record that
// does fails with error 15 at its reader. Container records (lines, templates, piles, matrices, embellished
// characters) nest at most kMaxNesting deep, which bounds the recursion of the record readers and of the tree's
// generators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import/common/ml_reader_frame.h"
#include "foundation/byte_cursor.h"

class CMlMathType : public CMlReaderFrame {
public:
    // Data longer than this is refused by the entry point before anything is copied.
    static constexpr size_t kMaxInput = 16u << 20;
    static constexpr int32_t kMaxNesting = 256;
    // Carrier kinds.
    enum : int32_t {
        kKindNone = 0,
        kKindText = 1,
        kKindPict = 2,
        kKindPlaceableWmf = 3,
        kKindWmf = 4,
        kKindBare = 6,
    };

    explicit CMlMathType(const MlConvertOptions& options);
    ~CMlMathType() override;

    // Finds the MTEF data in the bytes and reads it into the tree.
    bool ReadMTEF(const uint8_t* data, size_t length);
    // The QXF text of what was read; error 15 when the equation holds nothing.
    bool OutputQxf(std::string& out);

    // --- carriers (public for the tests) ---
    bool ExtractMTEF(const uint8_t* data, size_t length);
    int32_t GetDataKind() const { return dataKind_; }
    const std::vector<uint8_t>& GetMtef() const { return mtef_; }
    // The colours of the COLOR_DEF records read so far (emptied at the end of a body).
    struct ColorDef {
        uint32_t Ordinal = 0;
        uint32_t Color = 0;
    };

    // --- reading a record stream directly (public for the tests) ---
    // Reads MTEF bytes as extracted data; ReadMTEF without the carrier search.
    bool ReadMtefBytes(std::span<const uint8_t> bytes);
    // The size in points `GetPreferenceSize` gives for a size id in the given unit (2 points).
    double GetPreferenceSize(int32_t sizeId, int32_t wantedUnit, double reference) const;

private:
    using Parent = CMlTemplate;

    // Carriers.
    void DetectDataKind();
    bool ExtractMTData();
    bool ReadEncoded();
    bool ReadPICT();
    bool ReadWMF();
    bool ReadRawMTEF();
    // Takes `length` bytes of the input from `offset` as the MTEF data; error 1 at `location` when they cannot be
    // held.
    bool TakeMtef(size_t offset, size_t length, const char* location);

    // Core.
    bool Read_mt();
    bool Read_v5_body(CMlAttribute& style, Parent* root);
    bool Read_v3_body(CMlAttribute& style, Parent* root);
    void Read_v5_header();
    void Read_v3_header();
    int ReadRecordsToEnd(int32_t level, const CMlAttribute& style, Parent* parent, int build);
    int Read_v3_object_list(int32_t level, const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_attributes(CMlAttribute& style, int build);
    int Read_v5_attribute(CMlAttribute& style, int build);
    int Read_v3_attributes(CMlAttribute& style, int build);
    int Read_v3_attribute(CMlAttribute& style, int build);
    int Read_size(CMlAttribute& style);
    int Read_type_size(CMlAttribute& style, int32_t sizeId);
    int Read_v5_color(CMlAttribute& style);
    int Read_v5_color_def();
    int Read_v5_font_def();
    int Read_v5_font_style_def(CMlAttribute& style);
    int Read_v3_font_def();
    // The font name up to its zero byte, appended to the font definitions.
    int ReadFontName(const char* location);
    int Read_eqn_prefs();
    void ReadNudge(CMlAttribute& style);
    void SkipString();
    void SkipNibbleDimension();
    // -1 with error 15 at the location when a read ran past the data, else `result`.
    int Checked(const char* location, int result);
    // Opens one nesting level; error 15 at `location` (and false, the level unchanged) above kMaxNesting.
    bool EnterLevel(const char* location);
    void LeaveLevel() { --nesting_; }
    // A level opened for the lifetime of the object; Entered() tells whether it was.
    class Level;

    // MTEF 5 records.
    int Read_v5_element(CMlAttribute& style, Parent* parent, int build);
    int Read_v3_element(CMlAttribute& style, Parent* parent, int build);
    int Read_v5_line(const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_char(const CMlAttribute& style, Parent* parent, int build);
    Parent* Read_v5_EmbellFromCharOption(const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_tmpl(const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_pile(const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_matrix(const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_embell(const CMlAttribute& style, Parent* parent, int build, int placeholder);
    // Reads the records of a character's embellishment list over, up to its END.
    int SkipEmbellishments(CMlAttribute& style);
    // The character of a CHAR record, by its typeface.
    int CreateCharacterOf(int32_t typeface, bool hasCode, uint16_t code, bool hasPosition, uint8_t position,
                          CMlAttribute& style, Parent* parent);
    // A character code from 0x100 up the target cannot hold: the symbol of that character, else a character of
    // the double-byte code page, else the warning.
    int CreateWideCharacter(uint16_t code, CMlAttribute& style, Parent* parent);
    bool CreateSymbol(int32_t id, int32_t characterClass, const CMlAttribute& style, Parent* parent);
    bool CreateCharacter(uint8_t c, int32_t unused, const CMlAttribute& style, Parent* parent);
    // Adds the element (made with new (std::nothrow)) with the style; error 1 at the location when it is null.
    template <class Element>
    Element* Add(Element* element, const CMlAttribute& style, Parent* parent, const char* location);

    // The template reader of a selector: until the template readers are built every row is empty.
    using TemplateReader = int (CMlMathType::*)(int32_t level, uint8_t options, int32_t selector, int32_t variation,
                                                uint8_t templateOptions, CMlAttribute& style, Parent* parent,
                                                int build);
    static const TemplateReader kTemplateReaders[38];

    // Extraction.
    std::span<const uint8_t> input_;
    ByteCursor inputCursor_;
    int32_t dataKind_ = kKindNone;

    // Reading.
    std::vector<uint8_t> mtef_;
    ByteCursor cursor_;
    int32_t nesting_ = 0;
    int32_t version_ = 0;
    double baseSize_ = 0.0;
    std::vector<ColorDef> colors_;
    std::vector<std::string> fonts_;

public:
    const std::vector<ColorDef>& GetColorDefs() const { return colors_; }
};
