// The reader of MTEF data with the record layout of version 5: a whole tag byte per record, the definition
// records (colours, fonts, preferences, encodings) before the equation, 16-bit character codes and font
// positions, two-byte template variations. It writes the equation as QXF text with the same bounds as the
// version-3 reader (mtef_records.h); a failure is kept in the state with its byte offset.
#pragma once

#include <cstdint>

#include "foundation/mystring.h"

struct MtefReaderState;

class MtefV5Reader {
public:
    enum Tag : uint8_t {
        kEnd = 0,
        kLine = 1,
        kChar = 2,
        kTmpl = 3,
        kPile = 4,
        kMatrix = 5,
        kEmbell = 6,
        kRuler = 7,
        kFontStyleDef = 8,
        kSize = 9,
        kFull = 10,
        kSubsym = 14,
        kColor = 15,
        kColorDef = 16,
        kFontDef = 17,
        kEqnPrefs = 18,
        kEncodingDef = 19,
        // 100 and up: records of later versions, skipped by their length wherever they stand.
        kFuture = 100,
    };

    // A name's zero byte lies within this many bytes after it.
    static constexpr uint32_t kMaxName = 2047;

    explicit MtefV5Reader(MtefReaderState& state) : state_(state) {}

    // The header, the definitions, then the top-level list; on success the whole QXF text is appended to out.
    bool Read(mystring& out);

    // The modifier records before the next object record, then that record, its text appended to out: 1 for a
    // record read, 0 for an END, -1 for a failure. `tag` receives the tag read.
    int ReadRecord(mystring& out, uint8_t* tag = nullptr);
    // Records up to an END; 1 when the END was met at the given depth, else -1.
    int ReadObjectList(mystring& out, int32_t depth);
    // Reads and drops the records of the current list up to and including its END; 1, or -1 on a failure.
    int SkipToEnd();

    MtefReaderState& State() { return state_; }
    // Whether the next byte is an END record.
    bool NextIsEnd() const;

private:
    int ReadDefinition(uint8_t tag);
    int SkipFuture();
    int ReadModifiers();
    int ReadLine(mystring& out);
    int ReadChar(mystring& out);
    int ReadTmpl(mystring& out);
    int ReadPile(mystring& out);
    int ReadMatrix(mystring& out);
    int ReadEmbell(mystring& out);
    int ReadFontStyleDef();
    int ReadColorDef();
    int ReadFontDef();
    int ReadEqnPrefs();
    int ReadName(mystring* name);
    int Enter();
    int Nudge(uint8_t options);
    // The point size of the explicit-size state.
    int32_t PointSize() const;

    MtefReaderState& state_;
    int32_t nesting_ = 0;
    // What the last EMBELL record wraps around a character: the text before and after it.
    mystring embellBefore_;
    mystring embellAfter_;
};

// The template handlers of the 38 selectors: reads the template's slot and character records and writes the
// template: 1 when written, 0 when the variation is refused or the template's list ended early (`ended` set), -1
// when a record failed. Nothing is written unless the result is 1.
int mtef_read_template_v5(MtefV5Reader& reader, mystring& out, int32_t selector, int32_t variation, bool& ended);

// Reads the state's data as MTEF 5 into out (appended only on success).
bool mtef_read_v5(mystring& out);
