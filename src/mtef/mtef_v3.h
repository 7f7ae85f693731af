// The reader of MTEF data with the record layout of version 3 (version bytes 1, 2, 3, 4 and 101): it walks the
// record tree from the state's cursor and writes the equation as QXF text. Every length, count and nesting level
// of the data is checked; a failure is kept in the state with its byte offset.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/mystring.h"

struct MtefReaderState;

// Record types: the low four bits of a record's tag.
enum MtefV3Record : uint8_t {
    kMtefEnd = 0,
    kMtefLine = 1,
    kMtefChar = 2,
    kMtefTmpl = 3,
    kMtefPile = 4,
    kMtefMatrix = 5,
    kMtefEmbell = 6,
    kMtefRuler = 7,
    kMtefFont = 8,
    kMtefSize = 9,
    kMtefFull = 10,
    kMtefSubsym = 14,
};

// Option bits: the high four bits of a tag.
inline constexpr uint8_t kMtefOptNudge = 8;
inline constexpr uint8_t kMtefOptRuler = 2;     // LINE, PILE; on a CHAR: an embellishment list follows
inline constexpr uint8_t kMtefOptNullLine = 1;  // LINE (options exactly 1); on a CHAR: no style index

class MtefV3Reader {
public:
    // A font name's zero byte lies within this many bytes.
    static constexpr uint32_t kMaxFontName = 2047;

    explicit MtefV3Reader(MtefReaderState& state) : state_(state) {}

    // The header, then the top-level list; on success the whole QXF text is appended to out.
    bool Read(mystring& out);

    // The modifier records before the next object record, then that record, its text appended to out: 1 for a
    // record read, 0 for an END, -1 for a failure. `type` receives the record type read.
    int ReadRecord(mystring& out, uint8_t* type = nullptr);
    // Records up to an END; 1 when the END was met at the given depth, else -1.
    int ReadObjectList(mystring& out, int32_t depth);
    // Reads and drops the records of the current list up to and including its END; 1, or -1 on a failure.
    int SkipToEnd();

    MtefReaderState& State() { return state_; }
    // Whether the next byte is an END record.
    bool NextIsEnd() const;

private:
    int ReadModifiers();
    int ReadLine(mystring& out, uint8_t options);
    int ReadChar(mystring& out, uint8_t options);
    int ReadTmpl(mystring& out, uint8_t options);
    int ReadPile(mystring& out, uint8_t options);
    int ReadMatrix(mystring& out, uint8_t options);
    int ReadEmbell(mystring& out, uint8_t options);
    int ReadFont();
    int Enter();
    int Nudge(uint8_t options);
    int Overrun(const char* what);

    MtefReaderState& state_;
    int32_t nesting_ = 0;
    // The MTEF version of the header: an MTEF 3 EMBELL carries one more byte after its type.
    uint8_t version_ = 0;
    // The accent prefix of the last EMBELL record read, for the character whose list holds it.
    // What the last EMBELL record wraps around a character: the text before and after it.
    mystring embellBefore_;
    mystring embellAfter_;
    // The typefaces (the stored byte minus 128) whose font record names a font of the symbol character set.
    std::array<bool, 256> symbolFaces_{};
};

// The template handlers of the 49 selectors. Reads the template's slot and character records and writes the
// template: 1 when written, 0 when the variation is refused or the template's list ended early (`ended` set), -1
// when a record failed. Nothing is written unless the result is 1.
int mtef_read_template_v3(MtefV3Reader& reader, mystring& out, int32_t selector, int32_t variation,
                          uint8_t templateOptions, bool& ended);

// Reads the state's data as MTEF 3 into out (appended only on success).
bool mtef_read_v3(mystring& out);
