/*
 * Fetches an XML list of product releases over HTTP, picks the entry for one operating system and
 * product name, and tells the user how it compares with the running version. CheckForUpdate drives
 * the sequence: a fetch yields a result code and a ProductRelease, UpdateCheckMessage turns both
 * into text, and a text that is not empty is shown in a message box. The release numbers mean
 * something only when the code is kFetchFound.
 */
#include "exchange/update_check.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "convert/tree/ml_xml.h"
#include "platform/messages.h"

namespace {

// Node type numbers as the DOM standard defines them.
constexpr int kElementNode = 1;
constexpr int kTextNode = 3;
constexpr int kCDataNode = 4;

// The leading decimal integer of a text (leading blanks and a sign allowed; 0 without a number), held to 32 bits.
int32_t LeadingInteger(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // long can be wider than 32 bits, so the value is clamped before the cast; strtol itself stops
    // at the limits of long.
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int32_t>(value));
}

// The value of the element's first text child; false when it has none.
bool FirstText(const CMlXMLNode& element, std::string& text) {
    // Looks at direct children only and passes over elements and comments. text keeps its old
    // value when nothing is found.
    const CMlXMLNodeList children = element.GetChildNodes();
    const uint32_t count = children.GetLength();
    for (uint32_t i = 0; i < count; ++i) {
        const CMlXMLNode child = children.Item(i);
        const int32_t type = child.GetNodeType();
        if (type == kTextNode || type == kCDataNode) {
            text = child.GetNodeValue();
            return true;
        }
    }
    return false;
}

// A number with two decimals, whatever the process's locale says the decimal point is.
std::string TwoDecimals(double value) {
    char buffer[64];
    // std::to_chars ignores the locale, where printf would not. 712 / 100.0 gives "7.12" and 7.0
    // gives "7.00".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Unknown elements are skipped and the order does not matter; if an element is repeated, the last
// one with text counts. On false, release may be partly filled.
bool ReadProductVersion(const CMlXMLNode& product, ProductRelease& release) {
    release = ProductRelease();
    const CMlXMLNodeList children = product.GetChildNodes();
    const uint32_t count = children.GetLength();
    for (uint32_t i = 0; i < count; ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() != kElementNode) {
            continue;
        }
        const std::string name = child.GetNodeName();
        std::string text;
        if (name == "version") {
            if (FirstText(child, text)) {
                release.version = LeadingInteger(text);
            }
        } else if (name == "build") {
            if (FirstText(child, text)) {
                release.build = LeadingInteger(text);
            }
        } else if (name == "releasedate") {
            if (FirstText(child, text)) {
                // The date is read by position as month, day, year: "03152024" gives 3, 15 and
                // 2024. A shorter text rejects the entry, as the pieces would not all be there.
                if (text.size() < 8) {
                    return false;
                }
                release.month = LeadingInteger(text.substr(0, 2));
                release.day = LeadingInteger(text.substr(2, 2));
                release.year = LeadingInteger(text.substr(4, 4));
            }
        }
    }
    // -1 counts as not given, so all five numbers are needed for success.
    return release.version != -1 && release.build != -1 && release.year != -1 && release.month != -1 &&
           release.day != -1;
}

bool FindProductEntry(const std::string& reply, const std::string& os, const std::string& name,
                      ProductRelease& release) {
    // Anything ahead of the XML declaration is dropped; a reply without a declaration is refused.
    const size_t start = reply.find("<?xml");
    if (start == std::string::npos) {
        return false;
    }
    // No DTD path: no external file or address is opened, and the wrapper caps entity expansion.
    CMlXMLDocument document;
    if (!document.CreateByXML(reply.substr(start), std::string(), false)) {
        return false;
    }
    const CMlXMLElement root = document.GetRootElement();
    if (root.IsNull()) {
        return false;
    }
    const CMlXMLNodeList children = root.GetChildNodes();
    const uint32_t count = children.GetLength();
    for (uint32_t i = 0; i < count; ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() != kElementNode || child.GetNodeName() != "product") {
            continue;
        }
        if (child.GetAttribute("os") == os && child.GetAttribute("name") == name) {
            // The first entry that matches both attributes decides: if it is incomplete, the
            // search ends with false and later entries are not tried.
            return ReadProductVersion(child, release);
        }
    }
    return false;
}

// Maps each failure up to and including the request to kFetchNoConnection, and each problem with
// the reply's content to kFetchNoEntry.
int FetchLatestVersion(const std::string& host, const std::string& os, const std::string& name,
                       ProductRelease& release, const HttpLimits& limits) {
    release = ProductRelease();
    std::string hostName;
    int32_t port = 80;
    if (!ParseHostAndPort(host, hostName, port)) {
        return kFetchNoConnection;
    }
    CUpdateHttpClient client(hostName, port, limits);
    if (!client.Connect()) {
        return kFetchNoConnection;
    }
    std::string reply;
    const bool got = client.Get(kUpdatePath, reply);
    // Closed before the outcome is tested, so success and failure both release the connection.
    client.Close();
    if (!got) {
        return kFetchNoConnection;
    }
    if (client.ReplyTooLong()) {
        return kFetchNoEntry;  // not parsed
    }
    return FindProductEntry(reply, os, name, release) ? kFetchFound : kFetchNoEntry;
}

bool IsNewerRelease(const ProductRelease& release) {
    // The build matters only between equal versions: a higher build of an older version is not
    // newer. The release date plays no part.
    return release.version > kOwnVersion || (release.version == kOwnVersion && release.build > kOwnBuild);
}

std::string UpdateCheckMessage(int result, const ProductRelease& release, bool automatic) {
    if (result == kFetchNoConnection) {
        return kNoConnection;
    }
    if (result != kFetchFound) {
        return kNoVersionInfo;
    }
    const std::string current = std::string("(") + kCurrentlyUsing + " " + kOwnVersionText + ", " + kReleasedOn +
                                " " + kOwnReleaseDate + ")";
    if (!IsNewerRelease(release)) {
        // An automatic check stays silent only when the program is up to date; failures and new
        // releases still produce a text.
        if (automatic) {
            return std::string();
        }
        return std::string(kUpToDate) + "\n\n   " + current + "\n";
    }
    char date[64];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", release.month, release.day, release.year);
    // The version is held in hundredths: version 712 with build 5 reads "v7.12.5".
    return std::string(kLatestVersion) + "v" + TwoDecimals(release.version / 100.0) + "." +
           std::to_string(release.build) + kReleasedOnComma + date + kIsAvailable + "\n\n   " + current + "\n\n" +
           kFreeUpdate + "\n";
}

void CheckForUpdate(const std::string& host, bool automatic, const UpdateFetcher& fetcher) {
    ProductRelease release;
    // A fetcher passed by the caller replaces the network access; with an empty one,
    // FetchLatestVersion does the work.
    const int result = fetcher ? fetcher(host, kUpdateOs, kUpdateProductName, release)
                               : FetchLatestVersion(host, kUpdateOs, kUpdateProductName, release);
    const std::string message = UpdateCheckMessage(result, release, automatic);
    if (!message.empty()) {
        Messages().AskCaptioned(message, MessageButtons::Ok, kUpdateCaption, MessageIcon::None);
    }
}
