#include "convert/tree/ml_vocab_words.h"

#include <span>
#include <string_view>
#include <unordered_map>

#include "convert/tree/ml_vocab_tables.h"

namespace {

// The words of a table by name, the first row of a name winning as in a search in table order. Asked for every
// character spoken, so the table is indexed once instead of compared row by row.
using WordIndex = std::unordered_map<std::string_view, std::string_view>;

WordIndex IndexWords(std::span<const MlWordRecord> table)
{
    WordIndex index;
    index.reserve(table.size());
    for (const MlWordRecord& row : table)
        index.emplace(row.name, row.word);
    return index;
}

std::string WordOf(const WordIndex& index, std::string_view text)
{
    const auto it = index.find(text);
    return it == index.end() ? std::string() : std::string(it->second);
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
