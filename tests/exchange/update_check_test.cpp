// The update check against a server on the loopback address: the request, the reading of the reply, the
// answers, the time-outs and the bound on the reply.
#include <gtest/gtest.h>

#include <string>

#include "exchange/update_check.h"
#include "platform/http_client.h"
#include "platform/messages.h"
#include "support/loopback_server.h"

namespace QX_TEST_FILE {
namespace {

std::string Reply(const std::string& products) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?>\n<versions>" + products +
           "</versions>\n";
}

std::string Product(const std::string& os, const std::string& name, const std::string& body) {
    return "<product os=\"" + os + "\" name=\"" + name + "\">" + body + "</product>";
}

std::string Release(const std::string& version, const std::string& build, const std::string& date) {
    return Product("win", kUpdateProductName,
                   "<version>" + version + "</version><build>" + build + "</build><releasedate>" + date +
                       "</releasedate>");
}

HttpLimits Quick() {
    HttpLimits limits;
    limits.connectTimeoutMs = 100;
    limits.totalTimeoutMs = 100;
    return limits;
}

TEST(UpdateCheck, NewerReleaseIsAnnouncedWithTheRequestAsSent) {
    testnet::LoopbackServer server(Reply(Release("843", "5", "04152018")));
    ProductRelease release;
    EXPECT_EQ(FetchLatestVersion(server.Host(), kUpdateOs, kUpdateProductName, release), kFetchFound);
    EXPECT_EQ(server.Request(), "GET /verschk/versionwin.xml HTTP/1.0\r\nHost: 127.0.0.1:" +
                                    std::to_string(server.Port()) + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(release.version, 843);
    EXPECT_EQ(release.build, 5);
    EXPECT_EQ(release.month, 4);
    EXPECT_EQ(release.day, 15);
    EXPECT_EQ(release.year, 2018);
    const std::string expected =
        "The latest version v8.43.5, released on 04/15/2018 is available.\n\n   (You are currently using v8.42, "
        "released on Mar. 5, 2018)\n\nFree Update available.\nPlease visit Download page and get this Free "
        "update.\n";
    EXPECT_EQ(UpdateCheckMessage(kFetchFound, release, false), expected);
    EXPECT_EQ(UpdateCheckMessage(kFetchFound, release, true), expected);

    // Through the shown box: no owner, the check's caption.
    testnet::LoopbackServer again(Reply(Release("843", "5", "04152018")));
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    CheckForUpdate(again.Host(), true, nullptr);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, expected);
    EXPECT_EQ(sink.messages[0].caption, "Quintalex Mini : Check for Update");
    EXPECT_EQ(sink.messages[0].buttons, MessageButtons::Ok);
}

TEST(UpdateCheck, VersionAndBuildDecideWhatIsNewer) {
    struct Case {
        const char* version;
        const char* build;
        bool newer;
    };
    const Case cases[] = {{"842", "33", true}, {"842", "32", false}, {"841", "99", false}, {"900", "0", true},
                          {" +843", "1", true}};
    const std::string upToDate = "You are up to date.\n\n   (You are currently using v8.42, released on Mar. 5, 2018)\n";
    for (const Case& c : cases) {
        testnet::LoopbackServer server(Reply(Release(c.version, c.build, "03052018")));
        ScriptedMessageSink sink;
        ScopedMessageSink scoped(sink);
        ProductRelease release;
        ASSERT_EQ(FetchLatestVersion(server.Host(), kUpdateOs, kUpdateProductName, release), kFetchFound);
        EXPECT_EQ(IsNewerRelease(release), c.newer) << c.version << "/" << c.build;
        if (!c.newer) {
            EXPECT_EQ(UpdateCheckMessage(kFetchFound, release, false), upToDate);
            EXPECT_EQ(UpdateCheckMessage(kFetchFound, release, true), "") << "silent when automatic";
        }
    }
}

TEST(UpdateCheck, RepliesWithoutAUsableFirstEntryGiveNoVersionInfo) {
    struct Case {
        const char* what;
        std::string reply;
        int result;
    };
    const std::string complete = Release("843", "5", "04152018");
    const Case cases[] = {
        {"first match lacks build, a later one is complete",
         Reply(Product("win", kUpdateProductName, "<version>843</version><releasedate>04152018</releasedate>") +
               complete),
         kFetchNoEntry},
        {"no <?xml", "HTTP/1.0 200 OK\r\n\r\n<versions>" + complete + "</versions>", kFetchNoEntry},
        {"not XML", "<?xml version=\"1.0\"?><versions><product", kFetchNoEntry},
        {"other os and other name only",
         Reply(Product("mac", kUpdateProductName, "") + Product("win", "Quintalex Pro Edition", "")),
         kFetchNoEntry},
        {"short release date", Reply(Release("843", "5", "0415201")), kFetchNoEntry},
        {"other products before ours are passed over",
         Reply("<note/>" + Product("mac", kUpdateProductName, "") + complete), kFetchFound},
        {"an external entity is never opened",
         "<?xml version=\"1.0\"?><!DOCTYPE v [<!ENTITY e SYSTEM \"/etc/passwd\">]><versions>" +
             Release("843", "&e;5", "04152018") + "</versions>",
         kFetchFound},
    };
    for (const Case& c : cases) {
        testnet::LoopbackServer server(c.reply);
        ProductRelease release;
        EXPECT_EQ(FetchLatestVersion(server.Host(), kUpdateOs, kUpdateProductName, release), c.result) << c.what;
    }
    EXPECT_EQ(UpdateCheckMessage(kFetchNoEntry, ProductRelease(), true),
              "Failed to retrieve the latest version info. Please try again later.");
}

TEST(UpdateCheck, ReleaseDateIsReadByCharacterPositions) {
    testnet::LoopbackServer server(Reply(Release("843", "5", "2018-04-15")));
    ProductRelease release;
    ASSERT_EQ(FetchLatestVersion(server.Host(), kUpdateOs, kUpdateProductName, release), kFetchFound);
    EXPECT_EQ(release.month, 20);
    EXPECT_EQ(release.day, 18);
    EXPECT_EQ(release.year, -4);
}

TEST(UpdateCheck, ClosedPortAndSilentServerAreFailedDownloads) {
    ProductRelease release;
    EXPECT_EQ(FetchLatestVersion("127.0.0.1:" + std::to_string(testnet::ClosedPort()), kUpdateOs,
                                 kUpdateProductName, release, Quick()),
              kFetchNoConnection);
    testnet::LoopbackServer silent("", true);
    EXPECT_EQ(FetchLatestVersion(silent.Host(), kUpdateOs, kUpdateProductName, release, Quick()),
              kFetchNoConnection);
    EXPECT_EQ(UpdateCheckMessage(kFetchNoConnection, release, true),
              "Please check your internet connection. Or the server is not responding.");
    EXPECT_EQ(FetchLatestVersion("", kUpdateOs, kUpdateProductName, release), kFetchNoConnection);
}

TEST(UpdateCheck, ReplyBeyondTheBoundIsCutAndNotRead) {
    // A complete entry first, then padding up to 1 MiB: too long to be read at all.
    std::string reply = Reply(Release("843", "5", "04152018"));
    reply.append(1024u * 1024u, ' ');
    testnet::LoopbackServer server(reply);
    CUpdateHttpClient client("127.0.0.1", server.Port());
    ASSERT_TRUE(client.Connect());
    std::string got;
    EXPECT_TRUE(client.Get(kUpdatePath, got));
    EXPECT_TRUE(client.ReplyTooLong());
    EXPECT_EQ(got.size(), 256u * 1024u);
    client.Close();

    testnet::LoopbackServer again(reply);
    ProductRelease release;
    EXPECT_EQ(FetchLatestVersion(again.Host(), kUpdateOs, kUpdateProductName, release), kFetchNoEntry);
}

TEST(UpdateCheck, HostTextGivesNameAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int32_t port;
    };
    const Case cases[] = {{"updates.example", true, "updates.example", 80},
                          {"localhost:8080", true, "localhost", 8080},
                          {"[::1]:81", true, "::1", 81},
                          {"", false, "", 80},
                          {":80", false, "", 80},
                          {"host:0", false, "host", 80},
                          {"host:65536", false, "host", 80},
                          {"host:8x", false, "host", 80}};
    for (const Case& c : cases) {
        std::string host;
        int32_t port = 0;
        EXPECT_EQ(ParseHostAndPort(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
