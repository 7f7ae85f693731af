/*
 * Turns a metafile's bytes into a list of enhanced metafile records and takes the equation out of
 * their comment records. An enhanced metafile is split record by record; an old Windows metafile
 * is walked for its comment escapes, which are rebuilt as enhanced comment records, so that one
 * scan serves both. ReadMetafileEquation runs the whole path: load and recognise the file, scan
 * the comments into a MetafileCapture, then unpack what was found.
 */
#include "exchange/metafile_reader.h"

#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "exchange/equation_metafile.h"
#include "exchange/qxf_text.h"
#include "platform/paths.h"

namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrComment = 70;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint16_t kWmrEscape = 0x0626;
constexpr uint16_t kMfComment = 15;
constexpr size_t kWmfHeaderBytes = 18;
constexpr std::string_view kMathTypeTag = "MathType";
constexpr uint32_t kPlainWmfExtent = 1000;

// The casts to uint8_t keep a byte such as 0x9A from being sign-extended into the higher bits. The
// caller must have made sure that four bytes exist at `at`.
uint32_t U32(std::string_view b, size_t at) {
    return uint32_t{static_cast<uint8_t>(b[at])} | uint32_t{static_cast<uint8_t>(b[at + 1])} << 8 |
           uint32_t{static_cast<uint8_t>(b[at + 2])} << 16 | uint32_t{static_cast<uint8_t>(b[at + 3])} << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// The Windows metafile records after the 18-byte header: their comment escapes as comment records.
bool ConvertWmfRecords(std::string_view bytes, EnhMetafile& out) {
    if (bytes.size() < kWmfHeaderBytes) {
        return false;
    }
    const uint16_t type = U16(bytes, 0);
    const uint16_t headerWords = U16(bytes, 2);
    if ((type != 1 && type != 2) || headerWords != 9) {
        return false;
    }
    const char* end = bytes.data() + bytes.size();
    size_t at = kWmfHeaderBytes;
    while (bytes.size() - at >= 6) {
        // Sizes are stored in 16-bit words; doubling in 64 bits keeps a huge count from wrapping
        // round to a small size.
        const uint64_t size = uint64_t{U32(bytes, at)} * 2;
        const uint16_t function = U16(bytes, at + 4);
        // A record below three words, or one reaching past the data, ends the walk.
        if (size < 6 || size > bytes.size() - at) {
            break;
        }
        const char* record = bytes.data() + at;
        if (U_WMRRECSAFE_get(record, end) == 0) {
            break;
        }
        if (function == 0) {
            break;  // the end record
        }
        if (function == kWmrEscape && size >= 10) {
            const uint16_t escape = U16(bytes, at + 6);
            const uint16_t length = U16(bytes, at + 8);
            // The comment's bytes start 10 bytes into the record, so at most size - 10 of them can
            // be there. A longer length skips this comment only; the walk goes on.
            if (escape == kMfComment && length <= size - 10) {
                std::string comment;
                // Enhanced records are multiples of four bytes long, so zeros pad the data while
                // the length field keeps the true count. A comment of 13 bytes is padded to 16 and
                // makes a record of 12 + 16 = 28 bytes.
                const uint32_t padded = (static_cast<uint32_t>(length) + 3) & ~3u;
                Put32(comment, kEmrComment);
                Put32(comment, 12 + padded);
                Put32(comment, length);
                comment.append(record + 10, length);
                comment.append(padded - length, '\0');
                out.records.push_back(std::move(comment));
            }
        }
        at += static_cast<size_t>(size);
    }
    // A metafile without comments still counts as one, with an empty record list.
    return true;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::string error;
    return ReadFileLimited(path, bytes, error, kMaxMetafileBytes);
}

}  // namespace

std::optional<EnhMetafile> ParseEnhMetafile(std::string_view bytes) {
    if (bytes.size() < 88 || U32(bytes, 0) != kEmrHeader || U32(bytes, 40) != kEmfSignature) {
        return std::nullopt;
    }
    EnhMetafile out;
    size_t at = 0;
    while (bytes.size() - at >= 8) {
        const uint32_t type = U32(bytes, at);
        const uint32_t size = U32(bytes, at + 4);
        // A size below 8 could not cover its own type and size fields, and a size of 0 would keep
        // the loop in place.
        if (size < 8 || size > bytes.size() - at) {
            break;
        }
        // The record in a block of its own, aligned for the checks.
        std::string record(bytes.substr(at, size));
        if (U_emf_record_safe(record.data()) == 0) {
            break;
        }
        out.records.push_back(std::move(record));
        if (type == kEmrEof) {
            break;
        }
        at += size;
    }
    if (out.records.empty()) {
        return std::nullopt;
    }
    return out;
}

std::optional<EnhMetafile> ParsePlainWmf(std::string_view bytes) {
    if (bytes.size() >= 4 && U32(bytes, 0) == kPlaceableMetafileKey) {
        return std::nullopt;
    }
    EnhMetafile out;
    if (!ConvertWmfRecords(bytes, out)) {
        return std::nullopt;
    }
    // A plain header states no picture size, so a fixed 1000 hundredths, 10 mm, is used each way.
    out.mode = 8;
    out.xExt = kPlainWmfExtent;
    out.yExt = kPlainWmfExtent;
    return out;
}

std::optional<EnhMetafile> ParsePlaceableWmf(std::string_view bytes) {
    if (bytes.size() < kPlaceableHeaderBytes || U32(bytes, 0) != kPlaceableMetafileKey) {
        return std::nullopt;
    }
    const uint16_t unitsPerInch = U16(bytes, 14);
    if (unitsPerInch == 0) {
        return std::nullopt;
    }
    const auto s16 = [&](size_t at) { return static_cast<int16_t>(U16(bytes, at)); };
    const int32_t left = s16(6), top = s16(8), right = s16(10), bottom = s16(12);
    EnhMetafile out;
    if (!ConvertWmfRecords(bytes.substr(kPlaceableHeaderBytes), out)) {
        return std::nullopt;
    }
    out.mode = 8;
    // An inch is 2540 hundredths of a millimetre: a box 2880 units wide at 1440 units per inch
    // gives 2880 * 2540 / 1440 = 5080. Edges of 16 bits keep the product inside 32 bits.
    out.xExt = (right - left) * 2540 / unitsPerInch;
    out.yExt = (bottom - top) * 2540 / unitsPerInch;
    return out;
}

std::optional<EnhMetafile> LoadEnhMetaFileFromPath(const std::string& path) {
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
        return std::nullopt;
    }
    // The first four bytes already separate the kinds: an enhanced file starts with the 32-bit
    // value 1, whose upper half is 0, where a plain Windows metafile needs 9.
    if (auto emf = ParseEnhMetafile(bytes)) {
        return emf;
    }
    if (auto plain = ParsePlainWmf(bytes)) {
        return plain;
    }
    return ParsePlaceableWmf(bytes);
}

std::optional<EnhMetafile> LoadPlainWmfAsEnh(const std::string& path) {
    std::string bytes;
    return ReadWhole(path, bytes) ? ParsePlainWmf(bytes) : std::nullopt;
}

std::optional<EnhMetafile> LoadPlaceableWmfAsEnh(const std::string& path) {
    std::string bytes;
    return ReadWhole(path, bytes) ? ParsePlaceableWmf(bytes) : std::nullopt;
}

bool EnumMetaFileCommentProc(std::string_view record, MetafileCapture& capture) {
    if (record.size() < 12 || U32(record, 0) != kEmrComment) {
        return true;
    }
    const uint32_t recordSize = U32(record, 4);
    if (recordSize < 12 || recordSize > record.size()) {
        return true;
    }
    // From the comment's length field on.
    const std::string_view data = record.substr(8, recordSize - 8);
    // recordSize is at least 12, so data holds at least the four bytes of the length field and
    // length - 4 below cannot wrap.
    const uint64_t length = data.size();
    const size_t p = data.find(kMetafileEquationTag);
    if (p != std::string_view::npos) {
        if (uint64_t{p} + kMetafileEquationHeader > length) {
            return false;  // no room for the length field
        }
        const uint64_t n = U32(data, p + kMetafileEquationTag.size());
        if (n > length - p - kMetafileEquationHeader) {
            return false;
        }
        // A later tagged comment overwrites an earlier one, since the scan goes on after a match.
        capture.equation.assign(data.substr(p, static_cast<size_t>(n) + kMetafileEquationHeader));
        return true;
    }
    if (capture.mathType.empty()) {
        // Reached only until a MathType comment has been kept. The declared length is cut to the
        // bytes the record really has.
        const uint64_t declared = U32(data, 0);
        const std::string_view body = data.substr(4, static_cast<size_t>(std::min<uint64_t>(declared, length - 4)));
        if (body.substr(0, kMathTypeTag.size()) == kMathTypeTag) {
            capture.mathType.assign(body);
        }
    }
    return true;
}

MetafileCapture ScanMetafileComments(const EnhMetafile& metafile) {
    MetafileCapture capture;
    for (const std::string& record : metafile.records) {
        if (!EnumMetaFileCommentProc(record, capture)) {
            break;
        }
    }
    // A tagged equation takes precedence, so the result never has both fields filled.
    if (!capture.equation.empty()) {
        capture.mathType.clear();
    }
    return capture;
}

bool ReadMetafileEquation(const std::string& path, std::string& qxf, std::string& error) {
    qxf.clear();
    const std::optional<EnhMetafile> metafile = LoadEnhMetaFileFromPath(path);
    if (!metafile) {
        error = "The file is not a metafile.";
        return false;
    }
    const MetafileCapture capture = ScanMetafileComments(*metafile);
    if (capture.equation.empty()) {
        error = "The metafile does not carry an equation.";
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(capture.equation.data());
    // A filled capture holds at least the 13 bytes of tag and length, so the subtraction cannot
    // wrap; only the n compressed bytes are handed on.
    if (!UnpackQXFContainer(std::span(data + kMetafileEquationHeader, capture.equation.size() - kMetafileEquationHeader),
                            qxf)) {
        error = "The equation data of the metafile is damaged.";
        return false;
    }
    return true;
}
