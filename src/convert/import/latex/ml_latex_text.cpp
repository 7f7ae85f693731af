/*
 * Decodes UTF-8 and answers three symbol lookups: a name standing at a position in a text, an
 * exact name, and a key written with a backslash. The lookups share one index, built from
 * MlSymbolTable on first use and read-only afterwards. Its views point into the table's own
 * storage, so the table must outlive it. Decoding uses no shared state.
 */
#include "convert/import/latex/ml_latex_text.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "convert/tree/ml_vocab_tables.h"

namespace {

struct SymbolName {
    std::string_view Name;
    int32_t Id;
};

// The named rows of the symbol table that begin with a backslash, in table order, under the byte that follows
// the backslash (a name of the backslash alone stands under every byte); and the first id of every name.
struct SymbolIndex {
    std::array<std::vector<SymbolName>, 256> ByByte;
    std::unordered_map<std::string_view, int32_t> FirstId;
    // Key names of the rows: the preferred row of a key, else its first.
    std::unordered_map<std::string_view, int32_t> KeyId;

    SymbolIndex() {
        for (const MlSymbolRecord& row : MlSymbolTable) {
            const std::string_view key(row.key);
            if (!key.empty()) {
                const auto [at, added] = KeyId.emplace(key, row.id);
                // Without a preferred row the first id stays; a later preferred row replaces it,
                // so among several preferred rows the last wins.
                if (!added && row.preferred == 1) {
                    at->second = row.id;
                }
            }
        }
        for (const MlSymbolRecord& row : MlSymbolTable) {
            const std::string_view name(row.latex);
            if (name.empty() || name == "?") {
                continue;
            }
            // emplace leaves an existing entry alone, so a repeated name keeps its first row's id.
            // Names without a backslash are entered here too, but not in ByByte.
            FirstId.emplace(name, row.id);
            if (name[0] != '\\') {
                continue;
            }
            if (name.size() == 1) {
                for (auto& bucket : ByByte) {
                    bucket.push_back({name, row.id});
                }
            } else {
                ByByte[static_cast<unsigned char>(name[1])].push_back({name, row.id});
            }
        }
    }
};

const SymbolIndex& Index() {
    static const SymbolIndex index;
    return index;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

uint32_t MlLatexDecode(std::string_view text, size_t pos, size_t& length) {
    // Set before any check, so that every failing return leaves length 1 and a caller can step on
    // by one byte.
    length = 1;
    if (pos >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return lead;
    }
    size_t count = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes; both fall
    // through to the failing branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - pos < count) {
        return 0;
    }
    for (size_t i = 1; i < count; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
    // 80 80 to 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    length = count;
    return code;
}

std::string MlLatexMatchSymbolName(std::string_view text, size_t& pos) {
    if (pos >= text.size() || text[pos] != '\\') {
        return std::string();
    }
    const std::string_view rest = text.substr(pos);
    // A backslash that ends the text uses bucket 0, which also holds any name of the backslash
    // alone.
    const unsigned char second = rest.size() > 1 ? static_cast<unsigned char>(rest[1]) : 0;
    for (const SymbolName& row : Index().ByByte[second]) {
        if (!rest.starts_with(row.Name)) {
            continue;
        }
        // A row named "\\in" is passed over in "\\int", and the search goes on to later rows. On
        // failure pos stays unchanged.
        if (row.Name.size() < rest.size() && IsLetter(rest[row.Name.size()])) {
            continue;
        }
        pos += row.Name.size();
        return std::string(row.Name);
    }
    return std::string();
}

int32_t MlLatexFindSymbol(std::string_view name) {
    const auto& ids = Index().FirstId;
    const auto found = ids.find(name);
    return found == ids.end() ? -1 : found->second;
}

int32_t MlLatexFindSymbolByKey(std::string_view name) {
    // The key must have at least one byte after the backslash: "\\lfloor" is looked up as
    // "lfloor".
    if (name.size() < 2 || name[0] != '\\') {
        return -1;
    }
    const auto& ids = Index().KeyId;
    const auto found = ids.find(name.substr(1));
    return found == ids.end() ? -1 : found->second;
}
