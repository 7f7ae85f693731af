// The state one conversion shares across the whole conversion layer: the settings block being converted, the QXF
// format version of the target, the colour of symbols the target cannot hold, and the prefix stripped from XML
// node names. Conversions run one at a time; MlConversionScope opens and closes one.
#pragma once

#include <cstdint>
#include <string>

class CMlPreference;

struct MlConversionContext {
    static constexpr int32_t kDefaultMaxSymbolId = 715;
    static constexpr uint32_t kDefaultUnknownSymbolColor = 0xFF0000;

    // The settings of the conversion in progress, published by its parser or reader; null outside a conversion.
    CMlPreference* CurrentPreference = nullptr;
    // Highest symbol id the target QXF format version holds (the format version itself).
    int32_t MaxSymbolId = kDefaultMaxSymbolId;
    // Colour of a symbol written as a plain character because the target version lacks it.
    uint32_t UnknownSymbolColor = kDefaultUnknownSymbolColor;
    // Prefix removed from the front of XML node names read back (such as "m:").
    std::string NodeNamePrefix;
};

MlConversionContext& MlContext();

// The settings generators read: the published block, or a built-in default block (LaTeX base size 12) when no
// conversion has published one.
const CMlPreference& MlCurrentPreference();

// Puts the whole context back to its start state and empties the error record and the warning list. For tests.
void MlResetConversionContext();

// Opens one conversion for its lifetime. An entry point opens it with clearReports true (error record and warnings
// emptied); a parser or reader nested inside opens its own with false and publishes its settings through it.
// Whichever way a scope ends, CurrentPreference is null afterwards, so no generator can reach freed settings.
class MlConversionScope {
public:
    explicit MlConversionScope(bool clearReports = true);
    ~MlConversionScope();
    MlConversionScope(const MlConversionScope&) = delete;
    MlConversionScope& operator=(const MlConversionScope&) = delete;

    // Makes the settings block the one generators read until the scope ends.
    void Publish(CMlPreference* preference);
    // Sets the target format version (MaxSymbolId) and the replacement colour for the readers' QXF output.
    void SetTarget(int32_t maxSymbolId, uint32_t unknownSymbolColor = MlConversionContext::kDefaultUnknownSymbolColor);
};
