#include "convert/tree/ml_vocab_words.h"

#include <span>

#include "convert/tree/ml_vocab_tables.h"

namespace {

std::string WordOf(std::span<const MlWordRecord> table, std::string_view text)
{
    for (const MlWordRecord& row : table) {
        if (text == row.name)
            return row.word;
    }
    return {};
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
    return WordOf(MlFunctionWordTable, text);
}

std::string CMlCharacter::GetPunctuationWord(std::string_view text)
{
    return WordOf(MlPunctuationWordTable, text);
}

std::string CMlCharacter::MatchFunctionWord(std::string_view text, std::size_t& position)
{
    return MatchWord(MlFunctionWordTable, text, position);
}

std::string CMlCharacter::MatchPunctuationWord(std::string_view text, std::size_t& position)
{
    return MatchWord(MlPunctuationWordTable, text, position);
}
