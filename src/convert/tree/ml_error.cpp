/*
 * Records how a conversion went: one error, where a later report replaces the earlier one, and a
 * list of warnings kept in the order they came. A warning is stored either with its own texts, cut
 * to the limit, or as a pointer and a shared detail that are not copied. GetText reads the stored
 * entries directly, while GetRecords turns them into plain records on demand.
 */
#include "convert/tree/ml_error.h"

#include "convert/tree/ml_format.h"

namespace {

// Indexed by error code, so the order must match the MlErr values: code 5 gives "Illegal MathML
// format".
const char* const kMessages[] = {
    "Empty file or No error",
    "memory allocation error",
    "Parse error",
    "Illegal Qxf format",
    "export parameter is not correct",
    "Illegal MathML format",
    "import parameter is not correct",
    "The qxf version is not supported",
    "Illegal Latex format",
    "Math data is not found",
    "Qxf data is not found",
    "Illigal Parameter",
    "Logic error",
    "Illegal MathType data",
    "Can not extract MTEF",
    "Illegal MTEF format",
    "This MathType Version is not supported",
    "Not an ascii math data",
    "Not a math speech data",
};

std::string Cut(const std::string& text) {
    return text.size() > CMlWarning::kMaxText ? text.substr(0, CMlWarning::kMaxText) : text;
}

}  // namespace

void CMlError::Clear() {
    code_ = 0;
    location_.clear();
}

void CMlError::Set(int32_t code, std::string location) {
    code_ = code;
    location_ = std::move(location);
}

const char* CMlError::MessageOf(int32_t code) {
    // The bound follows the table's size: 18 is the last code with a text, and 19 gives "Unknown
    // error".
    if (code < 0 || code >= static_cast<int32_t>(sizeof kMessages / sizeof kMessages[0])) {
        return "Unknown error";
    }
    return kMessages[code];
}

std::string CMlError::GetErrorText() const { return MessageOf(code_); }

void CMlWarning::Clear() {
    // Both lists are emptied together, because GetRecords takes the number of records as the place
    // to resume; leftover records would hide new warnings.
    entries_.clear();
    records_.clear();
}

void CMlWarning::Add(const std::string& message, const std::string& detail) {
    entries_.push_back(Entry{Record{Cut(message), Cut(detail)}, nullptr, nullptr});
}

void CMlWarning::Add(std::string&& message, std::string&& detail) {
    if (message.size() > kMaxText) {
        message.resize(kMaxText);
    }
    if (detail.size() > kMaxText) {
        detail.resize(kMaxText);
    }
    entries_.push_back(Entry{Record{std::move(message), std::move(detail)}, nullptr, nullptr});
}

void CMlWarning::AddShared(const char* message, std::shared_ptr<const std::string> detail) {
    // Shared texts cannot be cut, so an overlong one goes through Add as a copy. A null detail
    // goes there too, since a set Detail is what marks an entry as shared.
    if (message == nullptr || detail == nullptr || std::char_traits<char>::length(message) > kMaxText ||
        detail->size() > kMaxText) {
        Add(message != nullptr ? std::string(message) : std::string(), detail != nullptr ? *detail : std::string());
        return;
    }
    entries_.push_back(Entry{Record{}, message, std::move(detail)});
}

void CMlWarning::AddNumber(const std::string& message, int32_t number) {
    entries_.push_back(Entry{Record{Cut(message), MlFormatInt(number)}, nullptr, nullptr});
}

const std::vector<CMlWarning::Record>& CMlWarning::GetRecords() const {
    // Converts only the entries added since the last call: with 3 records and 5 entries, it builds
    // those at indexes 3 and 4. This relies on entries only being appended between clears.
    for (size_t n = records_.size(); n < entries_.size(); ++n) {
        const Entry& entry = entries_[n];
        records_.push_back(entry.Detail != nullptr ? Record{entry.Message, *entry.Detail} : entry.Own);
    }
    return records_;
}

std::string CMlWarning::GetText() const {
    std::string text;
    for (const Entry& entry : entries_) {
        if (entry.Detail != nullptr) {
            text += entry.Message;
            text += " : ";
            text += *entry.Detail;
        } else {
            text += entry.Own.Message;
            text += " : ";
            text += entry.Own.Detail;
        }
        text += '\n';
    }
    return text;
}

void MlReportError(int32_t code, std::string location) { CMlError::Instance().Set(code, std::move(location)); }

void MlReportWarning(std::string message, std::string detail) {
    CMlWarning::GetInstance().Add(std::move(message), std::move(detail));
}

void MlReportWarning2(std::string message, int32_t number) { CMlWarning::GetInstance().AddNumber(message, number); }
