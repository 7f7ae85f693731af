// The header record of one conversion: platform and creator version of a QXF text, the QXF format version that
// goes with it, and the "\INFORMATION" block the readers write.
#pragma once

#include <cstdint>
#include <string>

#include "convert/tree/ml_options.h"

struct LocalTime;

class CMlInformation {
public:
    static constexpr int32_t kNoFormatVersion = 65535;

    CMlInformation() = default;
    virtual ~CMlInformation() = default;

    // The creator of a QXF text being read: the version is the first three digits of the text, padded with "0".
    bool SetCreator(uint16_t platform, const std::string& versionText);
    // The target of a QXF text to write.
    bool SetTargetVersion(uint16_t platform, int32_t version);
    // Picks the format version of the platform's table; false when no row applies.
    bool ChooseFormatVersion();

    uint16_t GetPlatform() const { return platform_; }
    int32_t GetVersion() const { return version_; }
    int32_t GetFormatVersion() const { return formatVersion_; }
    const std::string& GetVersionText() const { return versionText_; }
    const std::string& GetFormatVersionText() const { return formatVersionText_; }

    // The "\INFORMATION" block, dated with the platform clock's local time.
    std::string OutputQxf(const MlConvertOptions& options) const;

private:
    std::string WriteQxf(const LocalTime& now) const;

    uint16_t platform_ = 0;
    std::string versionText_;
    int32_t version_ = 0;
    int32_t formatVersion_ = kNoFormatVersion;
    std::string formatVersionText_;
};
