// Finding the MTEF bytes: the five carriers the reader recognises and their extraction into the MTEF buffer.

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/tree/ml_error.h"
#include "foundation/mtef_records.h"
#include "foundation/sixbit.h"

namespace {

// Locates the MTEF bytes inside an input that may be encoded text, a PICT, a Windows metafile with
// or without a placeable header, or bare MTEF, and copies them into mtef_. ExtractMTEF is the
// entry point: it sets input_, lets DetectDataKind choose dataKind_ and then has ExtractMTData
// dispatch to the matching reader. The readers depend on both members, so detection must come
// first. Each failure is reported where it is found and ends with an empty mtef_.
constexpr const char* kExtractMTEF = "CMlMathType::ExtractMTEF";
constexpr const char* kExtractMTData = "CMlMathType::ExtractMTData";
constexpr const char* kReadEncoded = "CMlMathType::ReadEncoded";
constexpr const char* kReadPICT = "CMlMathType::ReadPICT";
constexpr const char* kReadWMF = "CMlMathType::ReadWMF";


// Where PICT data is searched for its MathType comment, in both layouts.
constexpr size_t kPictSearchStart = 512;
constexpr size_t kPlaceableHeader = 22;
constexpr size_t kMetafileHeader = 18;
constexpr uint16_t kEscapeFunction = 0x0626;

// Neither this nor the little-endian readers check bounds, so callers must first make sure that
// every byte read lies inside the data.
uint16_t Be16(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint16_t>((data[at] << 8) | data[at + 1]);
}

uint16_t Le16(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

uint32_t Le32(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint32_t>(Le16(data, at)) | (static_cast<uint32_t>(Le16(data, at + 2)) << 16);
}

// The size test must come first, because std::equal reads four bytes from data without knowing
// where it ends.
bool HasBareHeader(std::span<const uint8_t> data) {
    if (data.size() < 4) {
        return false;
    }
    return std::any_of(kMtefHeaders.begin(), kMtefHeaders.end(), [&data](const std::array<uint8_t, 4>& header) {
        return std::equal(header.begin(), header.end(), data.begin());
    });
}

// Comparing the text size with what remains after `at`, instead of adding the two, keeps a large
// offset from wrapping around.
bool BytesAre(std::span<const uint8_t> data, size_t at, std::string_view text) {
    return at <= data.size() && text.size() <= data.size() - at &&
           std::memcmp(data.data() + at, text.data(), text.size()) == 0;
}

}  // namespace

bool CMlMathType::ExtractMTEF(const uint8_t* data, size_t length) {
    mtef_.clear();
    if (data == nullptr && length > 0) {
        MlReportError(MlErrIllegalMathType, kExtractMTEF);
        return false;
    }
    // input_ only borrows the caller's memory, so it is reset once the reader has copied what it
    // needs.
    input_ = std::span<const uint8_t>(data, length);
    DetectDataKind();
    const bool ok = ExtractMTData();
    input_ = {};
    if (!ok) {
        // A reader can fail after filling mtef_, as ReadPICT does on a wrong checksum, so rejected
        // bytes are dropped here.
        mtef_.clear();
        mtef_.shrink_to_fit();
    }
    return ok;
}

// The first matching test wins, so the order matters. A text marker anywhere in the input outranks
// the binary layouts, and bare MTEF comes last.
void CMlMathType::DetectDataKind() {
    const std::span<const uint8_t> in = input_;
    const size_t n = in.size();
    const std::string_view text(reinterpret_cast<const char*>(in.data()), n);
    dataKind_ = kKindNone;
    if (text.find("MathType!MTEF!") != std::string_view::npos ||
        text.find("MathType@MTEF@") != std::string_view::npos) {
        // The leading 16-bit size holds only the low bits of the length. For example, 70000 bytes
        // after the 512-byte offset must show 70000 - 65536 = 4464.
        dataKind_ = kKindText;
    } else if (n >= kPictSearchStart + 2 && Be16(in, kPictSearchStart) == ((n - kPictSearchStart) & 0xFFFF)) {
        dataKind_ = kKindPict;
    } else if (n >= 2 && Be16(in, 0) == (n & 0xFFFF)) {
        // The header's checksum is the XOR of its first ten 16-bit words, stored in the eleventh
        // at offset 20.
        dataKind_ = kKindPict;
    } else if (n >= kPlaceableHeader && Le32(in, 0) == 0x9AC6CDD7u && [&in] {
                   uint16_t sum = 0;
                   for (size_t at = 0; at < 20; at += 2) {
                       sum ^= Le16(in, at);
                   }
                   return sum == Le16(in, 20);
               }()) {
        // The metafile header gives the file size in 16-bit words, hence the doubling, done in 64
        // bits so that it cannot overflow.
        dataKind_ = kKindPlaceableWmf;
    } else if (n >= kMetafileHeader && (Le16(in, 0) == 1 || Le16(in, 0) == 2) && Le16(in, 2) == 9 &&
               static_cast<uint64_t>(Le32(in, 6)) * 2 == n) {
        dataKind_ = kKindWmf;
    } else if (HasBareHeader(in)) {
        dataKind_ = kKindBare;
    }
}

bool CMlMathType::ExtractMTData() {
    switch (dataKind_) {
        case kKindText:
            return ReadEncoded();
        case kKindPict:
            return ReadPICT();
        case kKindPlaceableWmf:
        case kKindWmf:
            return ReadWMF();
        case kKindBare:
            return ReadRawMTEF();
        default:
            MlReportError(MlErrIllegalMathType, kExtractMTData);
            return false;
    }
}

// Copies a range of input_ into mtef_. The range is not checked here, so callers must have proved
// that offset + length stays within the input.
bool CMlMathType::TakeMtef(size_t offset, size_t length, const char* location) {
    try {
        mtef_.assign(input_.begin() + static_cast<std::ptrdiff_t>(offset),
                     input_.begin() + static_cast<std::ptrdiff_t>(offset + length));
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrMemory, location);
        return false;
    }
    return true;
}

bool CMlMathType::ReadEncoded() {
    const std::string_view text(reinterpret_cast<const char*>(input_.data()), input_.size());
    constexpr std::string_view kAnnotation = "annotation encoding='MathType-MTEF'";
    constexpr std::string_view kAnnotationPrefix = "MathType@MTEF@5@5@+=";
    bool firstLine = true;
    char terminator = '!';
    bool done = false;
    std::string collected;
    // Declared outside the loop because `line` may become a view of this string.
    std::string replaced;
    size_t start = 0;
    while (start < text.size() && !done) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Skips text until a line names MTEF. An annotation line leaves firstLine set, so lines
        // after it are still held to this test.
        if (firstLine && line.find("MTEF") == std::string_view::npos) {
            continue;
        }
        if (line.find(kAnnotation) != std::string_view::npos) {
            const size_t prefix = line.find(kAnnotationPrefix);
            if (prefix != std::string_view::npos) {
                replaced.assign(line.substr(prefix + kAnnotationPrefix.size()));
                // Maps the annotation's characters to those of the plain form, which also turns a
                // closing '@' into the default terminator '!'.
                std::replace(replaced.begin(), replaced.end(), '@', '!');
                std::replace(replaced.begin(), replaced.end(), '=', '-');
                line = replaced;
            }
        } else if (firstLine) {
            const size_t p = line.find("MTEF");
            // The character on both sides of "MTEF" ends the data: "MathType@MTEF@" makes it '@'.
            if (p > 0 && p + 4 < line.size() && line[p - 1] == line[p + 4]) {
                terminator = line[p - 1];
            }
            // The rest of the header line is not data. Lines are split at '\n' only, so text
            // broken by '\r' alone arrives as one line, and its data starts after the first '\r'.
            const size_t cut = line.find_first_of("\r\n", p);
            line = cut == std::string_view::npos ? std::string_view() : line.substr(cut);
            firstLine = false;
        }
        for (const char c : line) {
            // Six-bit characters are collected first, then the terminator is looked for; anything
            // else, such as a line break, is ignored.
            if (SixBitValue(c) >= 0) {
                collected.push_back(c);
            } else if (c == terminator) {
                done = true;
                break;
            }
        }
    }
    // Without a terminator the data counts as cut short and is refused, even if characters were
    // collected.
    if (!done) {
        MlReportError(MlErrNoMtef, kReadEncoded);
        return false;
    }
    // Every group of four characters, the last one too, makes three bytes; missing values count as 0.
    try {
        // Five characters, for example, round up to two groups and so to six bytes.
        mtef_.assign((collected.size() + 3) / 4 * 3, 0);
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrMemory, kReadEncoded);
        return false;
    }
    SixBitDecode(collected, mtef_);
    return true;
}

bool CMlMathType::ReadPICT() {
    const std::span<const uint8_t> in = input_;
    constexpr std::string_view kMath = "MATH";
    constexpr size_t kCommentHeader = 10;
    for (size_t at = kPictSearchStart; at + kMath.size() <= in.size(); ++at) {
        if (!BytesAre(in, at, kMath)) {
            continue;
        }
        // The comment header is the four-byte signature, then format, length and checksum of two
        // bytes each. The first "MATH" found decides the result; the search does not resume after
        // a bad one.
        if (in.size() - at < kCommentHeader) {
            MlReportError(MlErrNoMtef, kReadPICT);
            return false;
        }
        const uint16_t format = Be16(in, at + 4);
        const auto length = static_cast<int16_t>(Be16(in, at + 6));
        const uint16_t checkSum = Be16(in, at + 8);
        // The length is a signed 16-bit value, so 0x8000 and above are refused.
        if (length < 0) {
            MlReportError(MlErrMemory, kReadPICT);
            return false;
        }
        const size_t first = at + kCommentHeader;
        if (static_cast<size_t>(length) > in.size() - first) {
            MlReportError(MlErrNoMtef, kReadPICT);
            return false;
        }
        if (!TakeMtef(first, static_cast<size_t>(length), kReadPICT)) {
            return false;
        }
        // Only format 1 has its checksum verified: the sum of the data bytes modulo 65536.
        if (format == 1) {
            uint32_t sum = 0;
            for (const uint8_t byte : mtef_) {
                sum += byte;
            }
            if ((sum & 0xFFFF) != checkSum) {
                MlReportError(MlErrNoMtef, kReadPICT);
                return false;
            }
        }
        return true;
    }
    // Bare MTEF whose length happens to look like a PICT's.
    if (HasBareHeader(in)) {
        dataKind_ = kKindBare;
        return ReadRawMTEF();
    }
    MlReportError(MlErrNoMtef, kReadPICT);
    return false;
}

bool CMlMathType::ReadWMF() {
    const std::span<const uint8_t> in = input_;
    // Records start at offset 40 with a placeable header and at 18 without. Detection of the
    // placeable kind guarantees only 22 bytes, so the start is checked before the loop subtracts
    // it.
    size_t at = (dataKind_ == kKindPlaceableWmf ? kPlaceableHeader : 0) + kMetafileHeader;
    if (at > in.size()) {
        MlReportError(MlErrNoMtef, kReadWMF);
        return false;
    }
    constexpr size_t kRecordHeader = 6;
    constexpr std::string_view kMathTypeName = "MathTypeUU";
    constexpr std::string_view kMakerName = "Design Science, Inc.";
    while (in.size() - at >= kRecordHeader) {
        const uint64_t size = Le32(in, at);
        // Record sizes count 16-bit words including the six-byte record header, so 3 is the
        // smallest. Refusing less also keeps a zero size from looping forever.
        if (size < 3 || size * 2 > in.size() - at) {
            MlReportError(MlErrNoMtef, kReadWMF);
            return false;
        }
        const auto recordBytes = static_cast<size_t>(size * 2);
        if (Le16(in, at + 4) == kEscapeFunction) {
            const std::span<const uint8_t> parameters = in.subspan(at + kRecordHeader, recordBytes - kRecordHeader);
            int32_t length = 0;
            size_t first = 0;
            if (parameters.size() >= 16 && BytesAre(parameters, 4, kMathTypeName)) {
                length = static_cast<int16_t>(Le16(parameters, 14));
                first = 16;
            } else if (parameters.size() >= 42 && BytesAre(parameters, 22, kMakerName)) {
                length = static_cast<int16_t>(Le16(parameters, 18));
                // The 20-character name at 22 ends at 42, and one more byte is skipped before the
                // data. Parameters of exactly 42 bytes pass the test above, so `first` is compared
                // with the size below.
                first = 43;
            }
            // A zero or negative length does not fail the file; the scan moves on to the next
            // record.
            if (length > 0) {
                if (first > parameters.size() || static_cast<size_t>(length) > parameters.size() - first) {
                    MlReportError(MlErrNoMtef, kReadWMF);
                    return false;
                }
                return TakeMtef(at + kRecordHeader + first, static_cast<size_t>(length), kReadWMF);
            }
        }
        at += recordBytes;
    }
    MlReportError(MlErrNoMtef, kReadWMF);
    return false;
}

bool CMlMathType::ReadRawMTEF() {
    return TakeMtef(0, input_.size(), "CMlMathType::ReadRawMTEF");
}
