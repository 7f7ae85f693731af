/*
 * Converts text between UTF-8, code page 1252 and one active double-byte code page. iconv runs
 * only while a page's tables are built; later lookups are array and hash reads through an atomic
 * pointer. SetDoubleByteCodePage finds or builds the tables and publishes them, while Active loads
 * them and builds the current page's on first use. Built tables stay for the whole process, so a
 * thread may go on reading the ones it loaded while another switches the page.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/helpers.h"

namespace {

// Doubles as the list of supported pages: IsSupportedDoubleByteCodePage only tests this result for
// null.
const char* IconvName(uint32_t codePage) {
    switch (codePage) {
        case 932:
            return "CP932";
        case 936:
            return "CP936";
        case 949:
            return "CP949";
        case 950:
            return "CP950";
        case 1361:
            return "CP1361";
        default:
            return nullptr;
    }
}

// Owns one iconv descriptor and cannot be copied, since two owners would close it twice. Check
// ok() before Convert.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts a whole input; false when iconv refuses any of it.
    bool Convert(const char* in, size_t inSize, char* out, size_t outCapacity, size_t& outSize) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        size_t inLeft = inSize;
        size_t outLeft = outCapacity;
        const size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        outSize = outCapacity - outLeft;
        // A positive result counts inexact conversions and is accepted. On failure errno must
        // reach the caller untouched, because BuildTables tells an incomplete sequence from an
        // invalid one by it.
        if (rc == static_cast<size_t>(-1) || inLeft != 0) {
            return false;
        }
        size_t flushLeft = outLeft;
        // Writes out anything the converter still holds back, so the final size is counted from
        // flushLeft.
        if (iconv(cd_, nullptr, nullptr, &outPtr, &flushLeft) == static_cast<size_t>(-1)) {
            return false;
        }
        outSize = outCapacity - flushLeft;
        return true;
    }

private:
    iconv_t cd_;
};

// Built by shifts, so neither the host's byte order nor alignment matters: 42 30 00 00 gives
// 0x3042.
uint32_t ReadUtf32Le(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) | (static_cast<uint32_t>(u[2]) << 16) |
           (static_cast<uint32_t>(u[3]) << 24);
}

// A single byte is indexed by its value, a pair by lead * 256 + trail: bytes 82 A0 are entry
// 0x82A0. With 65536 entries a 16-bit code cannot run past the end.
struct Tables {
    uint32_t codePage = 0;
    std::array<bool, 256> lead{};
    std::vector<uint32_t> toUnicode;  // 65536 entries; 0 = unassigned
    std::unordered_map<uint32_t, uint16_t> fromUnicode;
};

// Builds the tables of a page; null when the system has no converter for it.
std::unique_ptr<Tables> BuildTables(uint32_t codePage) {
    const char* name = IconvName(codePage);
    if (name == nullptr) {
        return nullptr;
    }
    // The byte order is named because plain "UTF-32" may put a byte order mark before the text,
    // and the size tests below expect exactly four bytes.
    Iconv decode("UTF-32LE", name);
    Iconv encode(name, "UTF-32LE");
    if (!decode.ok() || !encode.ok()) {
        return nullptr;
    }
    auto t = std::make_unique<Tables>();
    t->codePage = codePage;
    t->toUnicode.assign(65536, 0);
    char out[16];
    size_t outSize = 0;
    // Single bytes: a byte that converts alone is a character; one that iconv reports as an incomplete sequence
    // starts a two-byte character.
    for (uint32_t b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        if (decode.Convert(&in, 1, out, sizeof out, outSize)) {
            if (outSize == 4) {
                t->toUnicode[b] = ReadUtf32Le(out);
            }
        } else if (b >= 0x80 && errno == EINVAL) {
            // A byte that is invalid rather than incomplete gives EILSEQ and stays unassigned.
            t->lead[b] = true;
        }
    }
    for (uint32_t lead = 0x80; lead < 256; ++lead) {
        if (!t->lead[lead]) {
            continue;
        }
        // Starts after the control codes and the space; iconv refuses the pairs that do not exist.
        for (uint32_t trail = 0x21; trail < 256; ++trail) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (decode.Convert(in, 2, out, sizeof out, outSize) && outSize == 4) {
                t->toUnicode[(lead << 8) | trail] = ReadUtf32Le(out);
            }
        }
    }
    // The reverse direction takes the system encoder's choice where several codes give one character.
    for (uint32_t code = 1; code < 65536; ++code) {
        const uint32_t cp = t->toUnicode[code];
        if (cp == 0 || t->fromUnicode.count(cp) != 0) {
            continue;
        }
        const char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                            static_cast<char>((cp >> 16) & 0xFF), static_cast<char>(cp >> 24)};
        // The fallback when the encoder refuses the character. Codes are visited in ascending
        // order, so it is the lowest one.
        uint16_t chosen = static_cast<uint16_t>(code);
        if (encode.Convert(in, 4, out, sizeof out, outSize)) {
            const auto* u = reinterpret_cast<const unsigned char*>(out);
            if (outSize == 1) {
                chosen = u[0];
            } else if (outSize == 2) {
                chosen = static_cast<uint16_t>((u[0] << 8) | u[1]);
            }
        }
        // Later codes for the same character are skipped by the count test above.
        t->fromUnicode.emplace(cp, chosen);
    }
    return t;
}

std::mutex g_mutex;
std::map<uint32_t, std::unique_ptr<Tables>> g_built;  // guarded by g_mutex; kept for the whole process
// Null until a page is first used or set. The release store pairs with the acquire load in Active,
// so a thread that sees the pointer also sees filled tables.
std::atomic<const Tables*> g_active{nullptr};
std::atomic<uint32_t> g_page{kDefaultDoubleByteCodePage};

// The tables of a page, built on first use; null when the page is unavailable.
const Tables* TablesFor(uint32_t codePage) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_built.find(codePage);
    if (it == g_built.end()) {
        // A page that could not be built is kept as a null entry and not tried again. The lock is
        // held during the build, so threads asking together build it once.
        it = g_built.emplace(codePage, BuildTables(codePage)).first;
    }
    return it->second.get();
}

const Tables* Active() {
    const Tables* t = g_active.load(std::memory_order_acquire);
    if (t == nullptr) {
        t = TablesFor(g_page.load());
        if (t != nullptr) {
            g_active.store(t, std::memory_order_release);
        }
    }
    return t;
}

}  // namespace

bool IsSupportedDoubleByteCodePage(uint32_t codePage) { return IconvName(codePage) != nullptr; }

bool SetDoubleByteCodePage(uint32_t codePage) {
    if (!IsSupportedDoubleByteCodePage(codePage)) {
        return false;
    }
    const Tables* t = TablesFor(codePage);
    if (t == nullptr) {
        return false;
    }
    // Nothing is stored before the tables exist, so a refused page leaves the current one in use.
    g_page.store(codePage);
    g_active.store(t, std::memory_order_release);
    return true;
}

uint32_t GetDoubleByteCodePage() { return g_page.load(); }

bool IsDoubleByteLeadByte(uint8_t byte) {
    const Tables* t = Active();
    return t != nullptr && t->lead[byte];
}

uint32_t DoubleByteToUnicode(uint16_t code) {
    const Tables* t = Active();
    // Zero means unassigned, but code 0 gives it too; callers that accept zero bytes handle them
    // first.
    return t != nullptr ? t->toUnicode[code] : 0;
}

uint16_t UnicodeToDoubleByte(uint32_t codePoint) {
    const Tables* t = Active();
    if (t == nullptr || codePoint == 0) {
        return 0;
    }
    const auto it = t->fromUnicode.find(codePoint);
    return it != t->fromUnicode.end() ? it->second : 0;
}

uint16_t UnicodeToTwoByteCode(uint32_t codePoint) {
    const uint16_t code = UnicodeToDoubleByte(codePoint);
    // On page 932 "A" is 0x41 and gives 0, while U+3042 keeps its code 0x82A0.
    return code > 0xFF ? code : 0;
}

std::string DoubleByteTextToUtf8(std::string_view bytes) {
    std::string out;
    // Two bytes often become three in UTF-8, hence the factor 3/2.
    out.reserve(bytes.size() * 3 / 2 + 4);
    const Tables* t = Active();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b == 0) {
            out += '\0';
            continue;
        }
        uint32_t cp = 0;
        if (t != nullptr && t->lead[b] && i + 1 < bytes.size()) {
            const auto trail = static_cast<uint8_t>(bytes[i + 1]);
            cp = t->toUnicode[(static_cast<uint32_t>(b) << 8) | trail];
            // An unassigned pair uses up only the lead byte: a lead with an unassigned trail "A"
            // gives U+FFFD, then "A" on its own. A lead at the very end also gives U+FFFD.
            if (cp != 0) {
                ++i;
            }
        } else if (t != nullptr) {
            cp = t->toUnicode[b];
        } else if (b < 0x80) {
            cp = b;
        }
        AppendUtf8(out, cp != 0 ? cp : 0xFFFD);
    }
    return out;
}

std::string Utf8ToDoubleByteText(std::string_view utf8, bool* allMapped) {
    std::string out;
    out.reserve(utf8.size());
    bool all = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const uint32_t cp = NextUtf8(utf8, pos);
        uint16_t code = cp == 0 ? 0 : UnicodeToDoubleByte(cp);
        if (cp == 0) {
            out += '\0';
            continue;
        }
        if (code == 0) {
            all = false;
            code = '?';
        }
        if (code >= 0x100) {
            out += static_cast<char>(code >> 8);
        }
        out += static_cast<char>(code & 0xFF);
    }
    if (allMapped != nullptr) {
        *allMapped = all;
    }
    return out;
}

std::string Cp1252TextToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        const uint32_t cp = Cp1252ToUnicode(b);
        // A byte without a character goes out as the control code of the same number, which
        // Cp1252ByteOf can turn back.
        AppendUtf8(out, cp != 0 || b == 0 ? cp : b);
    }
    return out;
}

int32_t Cp1252ByteOf(uint32_t cp) {
    const uint32_t code = UnicodeToCp1252(cp);
    // The five unassigned bytes come back from their C1 controls; other C1 controls have no byte.
    const bool unassigned = code >= 0x80 && code <= 0x9F && Cp1252ToUnicode(code) == 0;
    // The euro sign U+20AC has byte 0x80, a different number, and is kept; the control U+0080
    // would collide with that byte and is refused.
    if (code > 0xFF || (code >= 0x80 && code <= 0x9F && !unassigned && cp == code)) {
        return -1;
    }
    return static_cast<int32_t>(code);
}

std::string Utf8ToCp1252Text(std::string_view utf8, bool* allMapped) {
    std::string out;
    out.reserve(utf8.size());
    bool all = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const int32_t code = Cp1252ByteOf(NextUtf8(utf8, pos));  // malformed input gives U+FFFD, which has no byte
        all = all && code >= 0;
        out += static_cast<char>(code >= 0 ? code : '?');
    }
    if (allMapped != nullptr) {
        *allMapped = all;
    }
    return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3042 becomes E3 81 82.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller must ensure pos < text.size(). Failures advance by one byte only, so loops still
// progress and reading can resume at the next valid character.
uint32_t NextUtf8(std::string_view text, size_t& pos) {
    const auto b0 = static_cast<uint8_t>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    size_t len = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + len > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(text[pos + k]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and gives U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}
