// The conversion error record and the warning list: one of each per process, describing the conversion that ran
// last. Entry points clear both (through MlConversionScope); failing operations report here and return false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One lazily created instance per process, kept until the process ends.
template <class T>
class CMlSingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    CMlSingleton() = default;
};

class CMlError : public CMlSingleton<CMlError> {
public:
    CMlError() = default;
    virtual ~CMlError() = default;
    CMlError(const CMlError&) = delete;
    CMlError& operator=(const CMlError&) = delete;

    void Clear();
    void Set(int32_t code, std::string location);
    int32_t GetCode() const { return code_; }
    // The message text of the stored code ("Unknown error" outside 0 to 18).
    std::string GetErrorText() const;
    std::string GetDetail() const { return location_; }

    static const char* MessageOf(int32_t code);

private:
    int32_t code_ = 0;
    std::string location_;
};

// Error codes of the conversion layer.
enum : int32_t {
    MlErrNone = 0,
    MlErrMemory = 1,
    MlErrParse = 2,
    MlErrIllegalQxf = 3,
    MlErrExportParameter = 4,
    MlErrIllegalMathML = 5,
    MlErrImportParameter = 6,
    MlErrQxfVersion = 7,
    MlErrIllegalLatex = 8,
    MlErrMathNotFound = 9,
    MlErrQxfNotFound = 10,
    MlErrIllegalParameter = 11,
    MlErrLogic = 12,
    MlErrIllegalMathType = 13,
    MlErrNoMtef = 14,
    MlErrIllegalMtef = 15,
    MlErrMathTypeVersion = 16,
    MlErrNotAsciiMath = 17,
    MlErrNotMathSpeech = 18,
};

class CMlWarning : public CMlSingleton<CMlWarning> {
public:
    // Longest message or detail kept; longer texts are cut.
    static constexpr size_t kMaxText = 255;

    struct Record {
        std::string Message;
        std::string Detail;
    };

    CMlWarning() = default;
    virtual ~CMlWarning() = default;
    CMlWarning(const CMlWarning&) = delete;
    CMlWarning& operator=(const CMlWarning&) = delete;

    static CMlWarning& GetInstance() { return Instance(); }

    void Clear();
    void Add(const std::string& message, const std::string& detail);
    // The same, the texts taken over.
    void Add(std::string&& message, std::string&& detail);
    // The same for a message of the program's own (a text that lives as long as the program) and a detail its
    // maker keeps to tell again: a writer that says the same of every sign of a long formula stores no copy of either.
    void AddShared(const char* message, std::shared_ptr<const std::string> detail);
    void AddNumber(const std::string& message, int32_t number);
    // Every warning as a line "message : detail" ended by a line feed; empty when there is none.
    std::string GetText() const;
    const std::vector<Record>& GetRecords() const;

private:
    // A warning as stored: its own texts, or the shared message and detail (Detail set).
    struct Entry {
        Record Own;
        const char* Message = nullptr;
        std::shared_ptr<const std::string> Detail;
    };

    std::vector<Entry> entries_;
    // The records of entries_ as GetRecords gives them, made when asked for.
    mutable std::vector<Record> records_;
};

// The warning of a construct read but not converted.
inline constexpr const char* kNotConverted = "The Equation was not converted";

void MlReportError(int32_t code, std::string location);
void MlReportWarning(std::string message, std::string detail);
void MlReportWarning2(std::string message, int32_t number);
