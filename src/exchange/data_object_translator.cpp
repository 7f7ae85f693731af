/*
 * Recognises an equation object by the UTF-16 type name in its descriptor, then searches the
 * object's raw bytes for the equation instead of parsing the storage around it. The program's own
 * objects go straight to the QXF text search. MathType and Microsoft objects go through the MTEF
 * search and converter first, with the QXF text search as the fallback. The helpers report a
 * missing match as npos, which the extractors turn into false.
 */
#include "exchange/data_object_translator.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "convert/import/ml_import_entry_points.h"
#include "foundation/mtef_records.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/profile.h"

namespace {

// The first occurrence of `needle` in the bytes at or after `from`; npos when none lies wholly inside.
size_t Find(const uint8_t* bytes, size_t length, std::string_view needle, size_t from) {
    // The test of `from` against the length comes before the subtraction, which would otherwise
    // wrap around to a huge unsigned value.
    if (needle.empty() || from > length || length - from < needle.size()) {
        return std::string_view::npos;
    }
    const std::string_view haystack(reinterpret_cast<const char*>(bytes), length);
    return haystack.find(needle, from);
}

// A type name as UTF-16 little-endian bytes, compared over its code units without a terminator.
template <size_t N>
struct Utf16Name {
    // N counts the code units without the terminator, so a literal of another length does not
    // compile. The low byte goes first: U+6570 is stored as 70 65.
    std::array<uint8_t, 2 * N> bytes{};
    constexpr explicit Utf16Name(const char16_t (&units)[N + 1]) {
        for (size_t i = 0; i < N; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
        }
    }
};

constexpr Utf16Name<18> kOwnName(u"Quintalex Equation");
constexpr Utf16Name<21> kMathTypeName(u"MathType 6.0 Equation");
constexpr Utf16Name<15> kJapaneseEquationName(u"Microsoft \u6570\u5f0f 3.");
constexpr Utf16Name<8> kStreamName(u"Equation");

// Compares a prefix only, so text after the name in the descriptor is ignored. The 18 units of
// kOwnName need 52 + 36 = 88 descriptor bytes; a shorter descriptor does not match.
template <size_t N>
bool NameMatches(const std::string& descriptor, const Utf16Name<N>& name) {
    const size_t need = CDataObjectTranslator::kDescriptorFixedBytes + name.bytes.size();
    return descriptor.size() >= need &&
           std::equal(name.bytes.begin(), name.bytes.end(),
                      reinterpret_cast<const uint8_t*>(descriptor.data()) + CDataObjectTranslator::kDescriptorFixedBytes);
}


// The third byte may be the signature's own or 0x01; the other three must match exactly. The
// length test in the loop condition keeps `length - 4` from wrapping on short input.
size_t FindSignature(const uint8_t* bytes, size_t length, const std::array<uint8_t, 4>& sig) {
    for (size_t i = 0; length >= 4 && i <= length - 4; ++i) {
        if (bytes[i] == sig[0] && bytes[i + 1] == sig[1] && (bytes[i + 2] == sig[2] || bytes[i + 2] == 0x01) &&
            bytes[i + 3] == sig[3]) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Where the stream's size stands after the stream name in the storage directory, and where its data begins.
constexpr uint64_t kStreamSizeOffset = 120;
constexpr uint64_t kStreamDataOffset = 512;

}  // namespace

bool CDataObjectTranslator::GetEquationFromDataObject(const ClipboardData* data, std::string& qxf) {
    if (data == nullptr || !data->HasFormat(kFormatObjectDescriptor)) {
        return false;
    }
    std::string descriptor;
    if (!data->GetData(kFormatObjectDescriptor, descriptor) || descriptor.empty()) {
        return false;
    }
    std::string object;
    auto bytesOf = [&object]() { return reinterpret_cast<const uint8_t*>(object.data()); };
    if (NameMatches(descriptor, kOwnName)) {
        if (!data->HasFormat(kFormatEmbeddedObject) || !data->GetData(kFormatEmbeddedObject, object)) {
            return false;
        }
        return ExtractNativeText(bytesOf(), object.size(), qxf);
    }
    if (NameMatches(descriptor, kMathTypeName) || NameMatches(descriptor, kJapaneseEquationName)) {
        bool got = false;
        // The second format is read only when the first is not offered; a failed read of the first
        // does not fall back to it.
        if (data->HasFormat(kFormatEmbeddedObject)) {
            got = data->GetData(kFormatEmbeddedObject, object);
        } else if (data->HasFormat(kFormatEmbedSource)) {
            got = data->GetData(kFormatEmbedSource, object);
        }
        if (!got) {
            return false;
        }
        return ExtractMathType(bytesOf(), object.size(), qxf) || ExtractNativeText(bytesOf(), object.size(), qxf);
    }
    return false;
}

bool CDataObjectTranslator::ExtractNativeText(const uint8_t* bytes, size_t length, std::string& qxf) {
    if (bytes == nullptr) {
        return false;
    }
    const size_t info = Find(bytes, length, "\\INFORMATION", 0);
    if (info == std::string_view::npos) {
        return false;
    }
    const size_t content = Find(bytes, length, "\\CONTENT", info + 1);
    if (content == std::string_view::npos) {
        return false;
    }
    int64_t depth = 0;
    bool opened = false;
    // Starts behind the 8 characters of "\CONTENT". In "}{a{b}}x" the first brace is skipped, the
    // depth then runs 1, 2, 1, 0, and the text ends with the last brace, leaving out the "x".
    for (size_t i = content + 8; i < length; ++i) {
        if (bytes[i] == '{') {
            ++depth;
            opened = true;
        } else if (bytes[i] == '}' && opened) {
            --depth;  // a brace closing before the group opened closes nothing
        }
        if (opened && depth == 0) {
            qxf.assign(reinterpret_cast<const char*>(bytes) + info, i + 1 - info);
            return true;
        }
    }
    return false;
}

bool CDataObjectTranslator::ExtractMathType(const uint8_t* bytes, size_t length, std::string& qxf) {
    if (bytes == nullptr) {
        return false;
    }
    size_t start = std::string_view::npos;
    // The order of the header table decides, not the position in the bytes: a later signature is
    // tried only when the earlier ones occur nowhere.
    for (const auto& sig : kMtefHeaders) {
        start = FindSignature(bytes, length, sig);
        if (start != std::string_view::npos) {
            break;
        }
    }
    if (start == std::string_view::npos) {
        return false;
    }
    const std::string_view streamName(reinterpret_cast<const char*>(kStreamName.bytes.data()), kStreamName.bytes.size());
    const size_t name = Find(bytes, length, streamName, start);
    std::string mtef;
    // Without a stream name behind the signature, everything from the signature to the end is
    // handed to the converter.
    if (name == std::string_view::npos) {
        mtef.assign(reinterpret_cast<const char*>(bytes) + start, length - start);
    } else {
        const uint64_t sizeAt = uint64_t{name} + kStreamSizeOffset;
        if (sizeAt + 2 > length) {
            return false;
        }
        // The size is read as two bytes, low byte first: 34 02 gives 0x0234 = 564.
        const uint64_t n = uint64_t{bytes[sizeAt]} | (uint64_t{bytes[sizeAt + 1]} << 8);
        const uint64_t dataAt = uint64_t{name} + kStreamDataOffset;
        // `dataAt` is checked first so that the subtraction cannot wrap when the data would begin
        // past the end.
        if (dataAt > length || n > length - dataAt) {
            return false;
        }
        // The equation is joined from two pieces: the bytes from the signature up to the stream
        // name, then the `n` bytes at the data offset. The directory bytes between them are
        // dropped.
        mtef.assign(reinterpret_cast<const char*>(bytes) + start, name - start);
        mtef.append(reinterpret_cast<const char*>(bytes) + dataAt, static_cast<size_t>(n));
    }
    const MlConvertOptions options =
        MlEditorImportOptions(static_cast<uint16_t>(GetImpExpOption("CompactFormat", 1) & 0xFFFF));
    // Converted into a local text, so that a failing converter cannot leave a partial result in
    // `qxf`.
    std::string out;
    if (!MlConvertMathTypeToQxf(mtef.data(), mtef.size(), out, options)) {
        return false;
    }
    qxf = std::move(out);
    return true;
}
