/*
 * Keeps bytes in one block from GetVM() that the string owns, described by a pointer, a length and
 * a capacity. Assign, Append, Overwrite and Insert get room through Reserve, the one place that
 * allocates or resizes that block, and drop the cached hash when bytes change. Without a block,
 * length and capacity are both 0, and the code relies on that. The text may hold NULs until
 * SyncLength cuts it at the first one, which the non-const c_str, Detach and Insert trigger.
 */
#include "foundation/mystring.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <utility>

#include "foundation/myvm.h"

namespace {

const char kEmptyText[1] = {'\0'};

// a + n as a string length; a length a u32 cannot hold throws 1.
uint32_t CheckedSum(uint32_t a, size_t n) {
    if (n > UINT32_MAX || static_cast<uint64_t>(a) + n > UINT32_MAX) {
        throw kQxErrOutOfMemory;
    }
    return static_cast<uint32_t>(a + n);
}

}  // namespace

const char* const mystring::kClassName = "mystring";

mystring::mystring(const char* text) {
    SetString(text);
}

mystring::mystring(const mystring& other) {
    Assign(other);
}

mystring::mystring(mystring&& other) noexcept
    : text_(other.text_), length_(other.length_), capacity_(other.capacity_), hash_(other.hash_),
      hashValid_(other.hashValid_) {
    other.Reset();
}

mystring::~mystring() {
    Empty();
}

mystring& mystring::operator=(const mystring& other) {
    Assign(other);
    return *this;
}

mystring& mystring::operator=(mystring&& other) noexcept {
    if (this != &other) {
        Empty();
        text_ = other.text_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        hash_ = other.hash_;
        hashValid_ = other.hashValid_;
        other.Reset();
    }
    return *this;
}

mystring& mystring::operator=(const char* text) {
    SetString(text);
    return *this;
}

bool mystring::IsKindOf(const char* name) const {
    return MatchesClassName(name, kClassName) || myhash::IsKindOf(name);
}

bool mystring::IsEqual(const myobj* other) const {
    if (other == nullptr || !other->IsKindOf(kClassName)) {
        return false;
    }
    const auto* s = dynamic_cast<const mystring*>(other);
    return s != nullptr && Compare(*this, *s) == 0;
}

uint32_t mystring::Hash() const {
    if (hashValid_) {
        return hash_;
    }
    uint32_t h = 0;
    // Example: "ab" gives 98 first, then 98 * 31 + 97 = 3135. Sign extension makes a byte of 0xFF
    // add 0xFFFFFFFF, which lowers the wrapping sum by 1; an empty string hashes to 0.
    for (uint32_t i = length_; i-- > 0;) {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(text_[i])));
    }
    hash_ = h;
    hashValid_ = true;
    return h;
}

void mystring::Empty() {
    if (text_ != nullptr) {
        GetVM().Free(text_);
    }
    Reset();
}

// Used here only once the block has been freed or handed on; calling it on a string that still
// owns a block leaks that block.
void mystring::Reset() {
    text_ = nullptr;
    length_ = 0;
    capacity_ = 0;
    hash_ = 0;
    hashValid_ = false;
}

bool mystring::Reserve(size_t n) {
    const uint64_t need = CheckedSum(length_, n);
    if (need <= capacity_) {
        return true;
    }
    const uint64_t d = need - capacity_;
    // Rounds the shortfall up past the next multiple of 32, so the capacity stays a multiple of
    // 32: from 0, a need of 5 gives 32 and a need of 32 gives 64.
    const uint64_t newCapacity = capacity_ + ((d + 32) & ~uint64_t{31});
    // The block holds capacity + 1 bytes and the capacity is a u32.
    if (newCapacity >= UINT32_MAX) {
        throw kQxErrOutOfMemory;
    }
    const size_t blockSize = static_cast<size_t>(newCapacity) + 1;
    char* block = static_cast<char*>(text_ == nullptr ? GetVM().Alloc(blockSize) : GetVM().Realloc(text_, blockSize));
    if (block == nullptr) {
        return false;
    }
    // Also clears the byte after the capacity, so text that fills the block still ends in a NUL.
    std::memset(block + length_, 0, blockSize - length_);
    text_ = block;
    capacity_ = static_cast<uint32_t>(newCapacity);
    return true;
}

char* mystring::Detach(uint32_t* length) {
    if (length != nullptr) {
        *length = length_;
    }
    // Ends a non-empty text with a NUL before the block leaves; Reset then drops the pointer so
    // the destructor does not free what the caller now owns.
    SyncLength();
    char* block = text_;
    Reset();
    return block;
}

bool mystring::AliasesText(const void* bytes) const {
    const auto* p = static_cast<const char*>(bytes);
    // The std functors order pointers into unrelated blocks consistently, which the built-in
    // operators do not promise.
    return text_ != nullptr && std::greater_equal<const char*>()(p, text_) &&
           std::less_equal<const char*>()(p, text_ + capacity_);
}

bool mystring::Assign(const void* bytes, size_t n) {
    if (bytes != nullptr && n != 0 && AliasesText(bytes)) {
        // The source lives in this string's block, which Empty would free: copy it out first.
        mystring copy;
        copy.AppendRaw(bytes, n);
        *this = std::move(copy);
        return true;
    }
    // A capacity of 0 means no block, so text_ is not null here. Shorter text keeps the large
    // block, while an empty source goes on to Empty and frees it.
    if (bytes != nullptr && n != 0 && n <= capacity_) {
        // The block is big enough: keep it (layout assigns face names at every keystroke; no heap traffic). The
        // bytes past the new end are zeroed as a grown block's are.
        std::memcpy(text_, bytes, n);
        std::memset(text_ + n, 0, static_cast<size_t>(capacity_) + 1 - n);
        length_ = static_cast<uint32_t>(n);
        hashValid_ = false;
        return true;
    }
    Empty();
    if (bytes == nullptr || n == 0) {
        return true;
    }
    return AppendRaw(bytes, n);
}

bool mystring::Assign(const mystring& other) {
    if (&other == this) {
        return true;
    }
    return Assign(other.text_, other.length_);
}

bool mystring::SetString(const char* text) {
    if (text == nullptr) {
        Empty();
        return true;
    }
    return Assign(text, std::strlen(text));
}

bool mystring::AppendRaw(const void* bytes, size_t n) {
    if (text_ != nullptr && n <= static_cast<size_t>(capacity_ - length_)) {
        // Room enough: the block stays where it is, so even bytes of this string's own text are copied right.
        std::memmove(text_ + length_, bytes, n);
        length_ += static_cast<uint32_t>(n);
        hashValid_ = false;
        return true;
    }
    CheckedSum(length_, n);
    size_t offset = 0;
    // Reserve may move the block and leave a pointer into the old text dangling, so the offset is
    // kept to find the source again in the new one.
    const bool alias = AliasesText(bytes);
    if (alias) {
        offset = static_cast<size_t>(static_cast<const char*>(bytes) - text_);
    }
    if (!Reserve(n)) {
        return false;
    }
    const void* src = alias ? static_cast<const void*>(text_ + offset) : bytes;
    std::memmove(text_ + length_, src, n);
    length_ += static_cast<uint32_t>(n);
    hashValid_ = false;
    return true;
}

bool mystring::Append(const void* bytes, size_t n) {
    if (bytes == nullptr || n == 0) {
        return true;
    }
    return AppendRaw(bytes, n);
}

bool mystring::Append(const mystring& other) {
    return Append(other.text_, other.length_);
}

bool mystring::Append(const char* text) {
    if (text == nullptr) {
        return true;
    }
    return Append(text, std::strlen(text));
}

bool mystring::AppendChar(char c) {
    if (length_ < capacity_) {
        text_[length_++] = c;
        hashValid_ = false;
        return true;
    }
    return AppendRaw(&c, 1);
}

bool mystring::AppendInt(int32_t n) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    return Append(buffer, static_cast<size_t>(r.ptr - buffer));
}

bool mystring::AppendUInt(uint32_t n) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    return Append(buffer, static_cast<size_t>(r.ptr - buffer));
}

const char* mystring::c_str() {
    if (text_ == nullptr || length_ == 0) {
        return kEmptyText;
    }
    SyncLength();
    return text_;
}

const char* mystring::c_str() const {
    return (text_ == nullptr || length_ == 0) ? kEmptyText : text_;
}

bool mystring::SyncLength() {
    if (text_ == nullptr || length_ == 0) {
        return false;
    }
    // The block has one byte more than the capacity, so this write fits even when the string is
    // full. The bytes a, b, NUL, c with length 4 end up as length 2; the hash survives when
    // nothing is cut.
    text_[length_] = '\0';
    const auto cut = static_cast<uint32_t>(std::strlen(text_));
    if (cut != length_) {
        length_ = cut;
        hashValid_ = false;
    }
    return true;
}

bool mystring::SetAt(uint32_t i, char c) {
    if (length_ == 0 || i >= length_) {
        return false;
    }
    text_[i] = c;
    hashValid_ = false;
    return true;
}

bool mystring::Overwrite(uint32_t pos, const void* bytes, size_t n) {
    if (bytes == nullptr || n == 0) {
        return false;
    }
    const uint32_t end = CheckedSum(pos, n);
    if (end > length_) {
        size_t offset = 0;
        const bool alias = AliasesText(bytes);
        if (alias) {
            offset = static_cast<size_t>(static_cast<const char*>(bytes) - text_);
        }
        if (!Reserve(end - length_)) {
            return false;
        }
        if (alias) {
            bytes = text_ + offset;
        }
        // Writing beyond the end leaves a gap that may hold bytes from before an earlier cut, so
        // it is zeroed: length 2 and pos 5 clear bytes 2 to 4.
        if (pos > length_) {
            std::memset(text_ + length_, 0, pos - length_);
        }
        std::memmove(text_ + pos, bytes, n);
        length_ = end;
    } else {
        std::memmove(text_ + pos, bytes, n);
    }
    hashValid_ = false;
    return true;
}

bool mystring::Insert(uint32_t pos, const char* text) {
    if (text == nullptr || pos > length_) {
        return false;
    }
    const size_t n = std::strlen(text);
    if (n != 0) {
        CheckedSum(length_, n);
        mystring copy;
        // Both the resize and the shift of the tail would disturb a source inside this block, so
        // it is copied first.
        if (AliasesText(text)) {
            copy.AppendRaw(text, n);
            text = copy.text_;
        }
        if (!Reserve(n)) {
            return false;
        }
        std::memmove(text_ + pos + n, text_ + pos, length_ - pos);
        std::memcpy(text_ + pos, text, n);
        length_ += static_cast<uint32_t>(n);
        hashValid_ = false;
    }
    // The shift does not carry the closing NUL along, so it is written here. This also drops
    // whatever follows a NUL inside the text, even when nothing was inserted.
    SyncLength();
    return true;
}

void mystring::Mid(uint32_t from, uint32_t to, mystring& out) const {
    // Emptying out would free the very bytes to be copied, so the part is built aside and moved
    // in.
    if (&out == this) {
        mystring part;
        Mid(from, to, part);
        out = std::move(part);
        return;
    }
    out.Empty();
    const uint32_t end = to < length_ ? to : length_;
    if (from >= end) {
        return;
    }
    out.Append(text_ + from, end - from);
}

void mystring::CopyTo(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) {
        return;
    }
    size_t n = length_;
    if (n > size - 1) {
        n = size - 1;
    }
    if (n != 0) {
        std::memcpy(buffer, text_, n);
    }
    buffer[n] = '\0';
}

bool mystring::Find(const void* pattern, size_t n, int32_t* pos) const {
    int32_t dummy = 0;
    int32_t& result = pos != nullptr ? *pos : dummy;
    result = -1;
    if (pattern == nullptr || n == 0 || length_ == 0 || n > length_) {
        return false;
    }
    const auto* pat = static_cast<const unsigned char*>(pattern);
    const auto* text = reinterpret_cast<const unsigned char*>(text_);
    int32_t* fail = nullptr;
    try {
        fail = static_cast<int32_t*>(GetVM().Alloc(MulSize(n, sizeof(int32_t))));
    } catch (uint32_t) {
        return false;
    }
    if (fail == nullptr) {
        return false;
    }
    // Knuth-Morris-Pratt: fail[i] = length of the longest proper border of pat[0..i], minus one.
    fail[0] = -1;
    // k is the index of the last pattern byte matched, -1 for none. The pattern "abab" gives the
    // table -1, -1, 0, 1.
    int32_t k = -1;
    for (size_t i = 1; i < n; ++i) {
        while (k >= 0 && pat[k + 1] != pat[i]) {
            k = fail[k];
        }
        if (pat[k + 1] == pat[i]) {
            ++k;
        }
        fail[i] = k;
    }
    int32_t q = -1;
    bool found = false;
    // q does for the text what k did for the pattern, so i never moves back. Finding "aab" in
    // "aaab": at i = 2 the mismatch drops q from 1 to 0, the byte then matches and q is 1 again,
    // and i = 3 completes the pattern at 3 + 1 - 3 = 1.
    for (uint32_t i = 0; i < length_; ++i) {
        while (q >= 0 && pat[q + 1] != text[i]) {
            q = fail[q];
        }
        if (pat[q + 1] == text[i]) {
            ++q;
        }
        if (static_cast<size_t>(q) + 1 == n) {
            result = static_cast<int32_t>(i + 1 - n);
            found = true;
            break;
        }
    }
    GetVM().Free(fail);
    return found;
}

void mystring::MakeLower() {
    // Walks from the start because only the position tells a trail byte from a letter: in 0x83
    // 0x41 the second byte equals 'A' and must not change. A lead byte at the very end just ends
    // the loop.
    for (uint32_t i = 0; i < length_; ++i) {
        const auto b = static_cast<unsigned char>(text_[i]);
        if (b >= 0x80) {
            ++i;  // lead byte of a double-byte character: skip it and its trail byte
        } else if (b >= 'A' && b <= 'Z') {
            text_[i] = static_cast<char>(b + ('a' - 'A'));
        }
    }
    hashValid_ = false;
}

int16_t mystring::Compare(const mystring& a, const mystring& b) {
    const uint32_t n = a.length_ < b.length_ ? a.length_ : b.length_;
    // An empty string may have a null text_, so memcmp is skipped for it.
    if (n != 0) {
        const int c = std::memcmp(a.text_, b.text_, n);
        if (c != 0) {
            return c > 0 ? 1 : -1;
        }
    }
    if (a.length_ == b.length_) {
        return 0;
    }
    return a.length_ > b.length_ ? 1 : -1;
}

bool mystring::operator==(const char* text) const {
    // Null counts as the empty text. A string with a NUL inside equals no text here, because
    // strlen stops before one.
    const size_t n = text == nullptr ? 0 : std::strlen(text);
    return n == length_ && (n == 0 || std::memcmp(text_, text, n) == 0);
}
