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

#include <array>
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
    // Forgets the colour, font, face and alphabet tables the data defined, once its body is read.
    void ForgetDataTables();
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
    // -1 with error 15 at the location when a read ran past the data, else `result`.
    int Checked(const char* location, int result);
    // Opens one nesting level; error 15 at `location` (and false, the level unchanged) above kMaxNesting.
    bool EnterLevel(const char* location);
    void LeaveLevel() { --nesting_; }
    // A level opened for the lifetime of the object; Entered() tells whether it was.
    class Level;

    // The element records of both versions. MTEF 3 keeps a record's options in the high four bits of its tag;
    // its readers take them as `options`. ReadElement reads one record of the version being read.
    bool IsV3() const { return !(version_ == 5 || version_ == 6); }
    int ReadElement(CMlAttribute& style, Parent* parent, int build);
    int ReadAttributes(CMlAttribute& style, int build);
    // Whether a tag byte is the record type `type` in the version being read.
    bool IsTag(uint8_t tag, uint8_t type) const { return (IsV3() ? (tag & 0x0F) : tag) == type; }
    int Read_v5_line(const CMlAttribute& style, Parent* parent, int build);
    int Read_v3_line(uint8_t options, const CMlAttribute& style, Parent* parent, int build);
    int ReadLineContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_char(const CMlAttribute& style, Parent* parent, int build);
    int Read_v3_char(uint8_t options, const CMlAttribute& style, Parent* parent, int build);
    int CreateV3Character(int32_t typeface, uint8_t options, uint8_t c, uint8_t h, CMlAttribute& style,
                          Parent* parent);
    // The box that receives an embellished character: the embellishments of its list are made around each other,
    // the last outermost; null on failure.
    Parent* Read_v5_EmbellFromCharOption(const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_tmpl(const CMlAttribute& style, Parent* parent, int build);
    int Read_v3_tmpl(uint8_t options, const CMlAttribute& style, Parent* parent, int build);
    int Read_v5_pile(const CMlAttribute& style, Parent* parent, int build);
    int Read_v3_pile(uint8_t options, const CMlAttribute& style, Parent* parent, int build);
    int ReadPileContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build,
                        const char* location);
    int Read_v5_matrix(const CMlAttribute& style, Parent* parent, int build);
    int Read_v3_matrix(uint8_t options, const CMlAttribute& style, Parent* parent, int build);
    int ReadMatrixContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build,
                          const char* location);
    int Read_v5_embell(const CMlAttribute& style, Parent* parent, int build, int placeholder);
    int Read_v3_embell(uint8_t options, const CMlAttribute& style, Parent* parent, int build, int placeholder);
    int ReadEmbellContent(uint8_t options, const CMlAttribute& style, Parent* parent, int build, int placeholder);
    // Reads the records of a character's embellishment list over, up to its END.
    int SkipEmbellishments(CMlAttribute& style);
    // The character of a CHAR record, by its typeface.
    int CreateCharacterOf(int32_t typeface, bool hasCode, uint16_t code, bool hasPosition, uint8_t position,
                          CMlAttribute& style, Parent* parent);
    // A character code from 0x100 up the target cannot hold: the symbol of that character, else a character of
    // the double-byte code page, else the warning.
    int CreateWideCharacter(uint16_t code, CMlAttribute& style, Parent* parent);
    // A character the target holds as Unicode text, in the text style (whose font the settings then name).
    int CreateTextUnicode(uint16_t code, CMlAttribute& style, Parent* parent, const char* location);
    // An alignment mark; a multi-line element it stands in learns that it has one.
    int CreateAlignMark(const CMlAttribute& style, Parent* parent, const char* location);
    bool CreateSymbol(int32_t id, int32_t characterClass, const CMlAttribute& style, Parent* parent);
    bool CreateCharacter(uint8_t c, int32_t unused, const CMlAttribute& style, Parent* parent);
    // Adds the element (made with new (std::nothrow)) with the style; error 1 at the location when it is null.
    template <class Element>
    Element* Add(Element* element, const CMlAttribute& style, Parent* parent, const char* location);

    // Templates. A template record holds its slots (normally lines) and then its template characters
    // (delimiters, arrows, signs), closed by an END that the header reader consumes. Read without building, a
    // template reads over exactly the records that building reads.
    struct TemplateCall {
        int32_t Level = 0;  // the nesting level before the template
        uint8_t Options = 0;
        int32_t Selector = 0;
        int32_t Variation = 0;
        int32_t TemplateOptions = 0;
        int32_t A = 0;  // the fixed arguments of the selector's row
        int32_t B = 0;
        Parent* Into = nullptr;
        int Build = 0;
        // The style the slots are read with: the template's without its nudge.
        CMlAttribute Content;
    };
    // `style` is the template's style (with its nudge), given to the elements it makes.
    using TemplateReader = int (CMlMathType::*)(const TemplateCall& call, CMlAttribute& style);
    struct TemplateRow {
        TemplateReader Read;
        int16_t A;
        int16_t B;
    };
    static const TemplateRow kV5Templates[38];
    static const TemplateRow kV3Templates[49];
    // A template record after its header: the template `selector` names in `table` (its records read over where it
    // names none), then the END that closes it, checked at `location`; 1, or -1.
    int ReadTemplate(std::span<const TemplateRow> table, const char* location, int32_t level, uint8_t options,
                     int32_t selector, int32_t variation, int32_t templateOptions, const CMlAttribute& given,
                     CMlAttribute& style, Parent* parent, int build);
    // One slot: a record read into the box, or over when the box is null; anything but a record read fails.
    int ReadSlot(CMlAttribute& style, Parent* box);
    // A template character: the attribute records before it applied to a copy of the style, which becomes the
    // element's style (element not null) and the record given (apply not null); the record is read over. These
    // two serve MTEF 3 as well, through ReadElement.
    int Read_v5_attributeOfElement(const CMlAttribute& style, CMlBase* element, CMlAttribute* apply);
    // Reads n records over.
    // Reads over the records of a template whose selector has no template, up to and including its END.
    int ReadOverTemplate();
    // A template handler's result when it read its template over, END included.
    static constexpr int kTemplateReadOver = 2;
    // Reads a template of a variation that has no template over (ReadOverTemplate): kTemplateReadOver, or -1.
    int RefuseVariation(const char* location);
    int Read_v5_SkipElements(int32_t n);
    // Element helpers of the readers.
    int ParBox(const TemplateCall& call, CMlAttribute& style, bool open, bool close, bool closeTakesTemplateStyle);
    int MakeFraction(const TemplateCall& call, CMlAttribute& style, int32_t variant, bool secondSlot,
                     const char* location);
    int MakeRoot(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, const char* location);
    int MakeBar(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                const char* location);
    int MakeLongArrow(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                      bool overSlot, bool underSlot, int32_t characters, const char* location);
    int MakeIntegral(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, uint8_t fixed,
                     int32_t kind, int32_t count, bool lowerSlot, bool upperSlot, int32_t extra,
                     const char* location);
    int MakeBigOp(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, bool lowerSlot,
                  bool upperSlot, const char* location);
    int MakeOpScript(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, bool lowerSlot,
                     bool upperSlot, const char* location);
    int MakeLimit(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, bool lowerSlot,
                  bool upperSlot, const char* location);
    int MakeHFence(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                   const char* location);
    int MakeScripts(const TemplateCall& call, CMlAttribute& style, bool before, int32_t kind, bool subSlot,
                    bool supSlot, const char* location);
    int MakeDirac(const TemplateCall& call, CMlAttribute& style, bool left, bool right, const char* location);
    int MakeUnderOver(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                      bool character, const char* location);
    // The MTEF 5 template readers.
    int Read_v5_ParBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_interval(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_root(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_fract(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_ubar(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_obar(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_arrow(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_integ(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_BigOpBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_intop(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_sumop(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_lim(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_HFenceBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_ldiv(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_sub(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_sup(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_subsup(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_dirac(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_vec(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_HatBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_strike(const TemplateCall& call, CMlAttribute& style);
    int Read_v5_templ_box(const TemplateCall& call, CMlAttribute& style);
    // The MTEF 3 template readers.
    int Read_v3_ParBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_root(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_fract(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_script(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_ubar(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_obar(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_arrow(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_integ(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_HFenceBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_BigOpBoxClass(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_lim(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_ldiv(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_slfract(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_intop(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_sumop(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_lscript(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_dirac(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_uarrow(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_oarrow(const TemplateCall& call, CMlAttribute& style);
    int Read_v3_templ_oarc(const TemplateCall& call, CMlAttribute& style);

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
    // The typefaces (as the stored byte minus 128) whose MTEF 3 font record names a font of the symbol character
    // set.
    std::array<bool, 256> symbolFaces_{};
    // The letter alphabet (33 double-struck, 34 script, 35 fraktur) of the font the latest font style definition
    // names, for the characters of an explicit font after it; 0 for another font and after a character of a
    // typeface, as the direct import keeps it.
    int32_t explicitAlphabet_ = 0;
    // The font definition of each typeface's style, as the equation preferences give them (0 for none).
    std::vector<uint8_t> styleFonts_;

public:
    const std::vector<ColorDef>& GetColorDefs() const { return colors_; }
};
