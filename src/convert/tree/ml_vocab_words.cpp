#include "convert/tree/ml_vocab_words.h"

#include <array>
#include <span>
#include <string_view>
#include <unordered_map>

#include "convert/tree/ml_vocab_tables.h"

namespace {

// The words of a table by name, the first row of a name winning as in a search in table order. Asked for every
// character spoken, so the table is indexed once instead of compared row by row: a one-byte name is found by
// its byte, a longer one in a hash map, which a text whose first byte begins no name does not ask.
struct WordIndex {
    std::unordered_map<std::string_view, std::string_view> Longer;
    std::array<std::string_view, 256> OneByte{};
    std::array<bool, 256> HasOneByte{};
    std::array<bool, 256> BeginsLonger{};
};

WordIndex IndexWords(std::span<const MlWordRecord> table)
{
    WordIndex index;
    index.Longer.reserve(table.size());
    for (const MlWordRecord& row : table) {
        const std::string_view name(row.name);
        if (name.size() == 1) {
            const auto byte = static_cast<unsigned char>(name[0]);
            if (!index.HasOneByte[byte]) {
                index.HasOneByte[byte] = true;
                index.OneByte[byte] = row.word;
            }
        } else if (!name.empty()) {
            index.BeginsLonger[static_cast<unsigned char>(name[0])] = true;
            index.Longer.emplace(name, row.word);
        } else {
            index.Longer.emplace(name, row.word);
        }
    }
    return index;
}

std::string WordOf(const WordIndex& index, std::string_view text)
{
    if (text.size() == 1) {
        const auto byte = static_cast<unsigned char>(text[0]);
        return index.HasOneByte[byte] ? std::string(index.OneByte[byte]) : std::string();
    }
    if (!text.empty() && !index.BeginsLonger[static_cast<unsigned char>(text[0])]) {
        return std::string();
    }
    const auto it = index.Longer.find(text);
    return it == index.Longer.end() ? std::string() : std::string(it->second);
}

std::string MatchWord(std::span<const MlWordRecord> table, std::string_view text, std::size_t& position)
{
    if (position > text.size())
        return {};
    std::string_view rest = text.substr(position);
    for (const MlWordRecord& row : table) {
        std::string_view word(row.word);
        if (!rest.starts_with(word))
            continue;
        if (word.size() < rest.size() && rest[word.size()] != ' ')
            continue;
        position += word.size();
        return row.name;
    }
    return {};
}

} // namespace

std::string CMlCharacter::GetFunctionWord(std::string_view text)
{
    static const WordIndex index = IndexWords(MlFunctionWordTable);
    return WordOf(index, text);
}

std::string CMlCharacter::GetPunctuationWord(std::string_view text)
{
    static const WordIndex index = IndexWords(MlPunctuationWordTable);
    return WordOf(index, text);
}

std::string CMlCharacter::MatchFunctionWord(std::string_view text, std::size_t& position)
{
    return MatchWord(MlFunctionWordTable, text, position);
}

std::string CMlCharacter::MatchPunctuationWord(std::string_view text, std::size_t& position)
{
    return MatchWord(MlPunctuationWordTable, text, position);
}
