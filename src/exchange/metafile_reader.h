// Reading metafiles for the equation they carry. Any enhanced metafile, and any old Windows metafile (plain or
// with the 22-byte placeable header), is turned into a list of enhanced metafile records; the comment scan then
// finds the comment record that carries the equation (equation_metafile.h: "Quintalex", a 32-bit length n, n bytes
// of the compressed QXF text).
//
// Everything read is untrusted: a record shorter than its header, one that claims more bytes than remain, or one
// the record checks refuse ends the walk; what was read before it is kept. An old metafile's records are not
// drawn: its comment escapes (MFCOMMENT) become comment records with the same data, as a conversion to an
// enhanced metafile makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EnhMetafile {
    std::vector<std::string> records;  // whole records, each at least 8 bytes, in file order
    // The picture description a converted Windows metafile gets: mapping mode 8 and the extents in hundredths of a
    // millimetre. Mode 0 for a file that was an enhanced metafile already.
    uint32_t mode = 0;
    int32_t xExt = 0;
    int32_t yExt = 0;
};

inline constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;
inline constexpr size_t kPlaceableHeaderBytes = 22;
// Metafiles larger than this are not read.
inline constexpr size_t kMaxMetafileBytes = size_t{64} << 20;

// The bytes as each kind; nothing when they are not of that kind.
std::optional<EnhMetafile> ParseEnhMetafile(std::string_view bytes);
std::optional<EnhMetafile> ParsePlainWmf(std::string_view bytes);
std::optional<EnhMetafile> ParsePlaceableWmf(std::string_view bytes);

// The file as an enhanced metafile, else as a plain Windows metafile, else as a placeable one; nothing when it is
// none of them or cannot be read.
std::optional<EnhMetafile> LoadEnhMetaFileFromPath(const std::string& path);
std::optional<EnhMetafile> LoadPlainWmfAsEnh(const std::string& path);
std::optional<EnhMetafile> LoadPlaceableWmfAsEnh(const std::string& path);

// What the comment scan found.
struct MetafileCapture {
    // From the tag on: "Quintalex", the length n and the n bytes (n + 13 bytes); empty when none was found.
    std::string equation;
    // When no comment carries the tag: the data of the first comment that begins with "MathType", from the tag to
    // the end of the comment, for the MathType readers.
    std::string mathType;
};

// One record of the scan; false stops it. A comment whose data holds the tag replaces the capture with the n + 13
// bytes from the tag; one whose length field does not fit the record stops the scan with nothing taken from it.
bool EnumMetaFileCommentProc(std::string_view record, MetafileCapture& capture);

// Runs the comment scan over every record.
MetafileCapture ScanMetafileComments(const EnhMetafile& metafile);

// The QXF text a metafile file carries. False, with the reason in `error`, when the file is no metafile, carries
// no equation, or its data cannot be decompressed.
bool ReadMetafileEquation(const std::string& path, std::string& qxf, std::string& error);
