// The update check: the latest release of this product and edition, read from the update host's
// "/verschk/versionwin.xml", compared with the program's own release, and the answer for the user. Only five
// integers are taken from the reply; nothing in it is opened, stored or run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/http_client.h"

class CMlXMLNode;

// The program's own release.
constexpr int32_t kOwnVersion = 842;  // "v8.42"
constexpr int32_t kOwnBuild = 32;
constexpr const char* kOwnVersionText = "v8.42";
constexpr const char* kOwnReleaseDate = "Mar. 5, 2018";
// The product key looked for in the reply.
constexpr const char* kUpdateOs = "win";
constexpr const char* kUpdateProductName = "Quintalex Mini Edition";
constexpr const char* kUpdatePath = "/verschk/versionwin.xml";
constexpr const char* kUpdateCaption = "Quintalex Mini : Check for Update";

constexpr const char* kUpToDate = "You are up to date.";                                       // 57505
constexpr const char* kLatestVersion = "The latest version ";                                  // 57506
constexpr const char* kReleasedOnComma = ", released on ";                                    // 57507
constexpr const char* kIsAvailable = " is available.";                                         // 57508
constexpr const char* kNoConnection = "Please check your internet connection. Or the server is not responding.";
constexpr const char* kNoVersionInfo = "Failed to retrieve the latest version info. Please try again later.";
constexpr const char* kCurrentlyUsing = "You are currently using";                             // 57512
constexpr const char* kReleasedOn = "released on";                                             // 57513
constexpr const char* kFreeUpdate = "Free Update available.\nPlease visit Download page and get this Free update.";

// What the reply gives; every value -1 until read.
struct ProductRelease {
    int32_t version = -1;
    int32_t build = -1;
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
};

// FetchLatestVersion's results.
constexpr int kFetchNoConnection = 0;  // no connection, a failed download or a time-out
constexpr int kFetchNoEntry = 1;       // the reply held no usable entry (or was too long to be read)
constexpr int kFetchFound = 2;

// Reads "version", "build" and "releasedate" of one product element; true when all five values were read.
bool ReadProductVersion(const CMlXMLNode& product, ProductRelease& release);
// The first product element of the reply (from its "<?xml" on) with the given "os" and "name" decides.
bool FindProductEntry(const std::string& reply, const std::string& os, const std::string& name,
                      ProductRelease& release);
// Downloads the reply from the host ("name" or "name:port") and reads the entry of the product.
int FetchLatestVersion(const std::string& host, const std::string& os, const std::string& name,
                       ProductRelease& release, const HttpLimits& limits = HttpLimits());

// True when the release is newer than the program's own.
bool IsNewerRelease(const ProductRelease& release);
// The text shown for a fetch result; empty when nothing is shown (an automatic check that found no newer
// release).
std::string UpdateCheckMessage(int result, const ProductRelease& release, bool automatic);

// The download the check uses: the host's text and the product key in, the release out, a fetch result back.
using UpdateFetcher = std::function<int(const std::string& host, const std::string& os, const std::string& name,
                                        ProductRelease& release)>;
// Runs the check against the host and shows its answer (no owner window, OK only, the check's caption).
void CheckForUpdate(const std::string& host, bool automatic, const UpdateFetcher& fetcher);
