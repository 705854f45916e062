/*
 * Checks UpdateCheck::fetchDocument over real HTTP on the local machine. A test gives
 * LocalHttpServer its replies by path, fetches one of the server's URLs and compares the returned
 * text with the body that was set. A fetch that fails returns an empty string with no reason
 * attached, so the cause under test is fixed by the server's setup, and the request log or the
 * elapsed time shows how the fetch behaved. The log grows with each fetch on the same server, so
 * later counts include earlier requests.
 */
#include "editor/browser/UpdateCheck.h"
#include "update/LocalHttpServer.h"

#include <gtest/gtest.h>

// The request itself against a server on 127.0.0.1 that each test starts.
namespace
{
const juce::String document (R"({"latest_version":"1.3.0","download_url":"https://dl.example/f.zip"})");

// Fields other than the body keep the Reply defaults; a test that needs another status, content
// type or a stall changes the returned copy before passing it to setReply.
LocalHttpServer::Reply jsonReply (const juce::String& body)
{
    LocalHttpServer::Reply r;
    r.body = body;
    return r;
}

double msSince (double start) { return juce::Time::getMillisecondCounterHiRes() - start; }
} // namespace

TEST (UpdateRequest, BodyOnlyForSuccessfulReplies)
{
    LocalHttpServer server;
    server.setReply ("/doc.json", jsonReply (document));
    // The fetch does not judge the content type: this HTML page comes back whole, and
    // interpretUpdateReply is what turns such a body down.
    auto html = jsonReply ("<html><body>Welcome to the hotel network</body></html>");
    html.contentType = "text/html";
    server.setReply ("/portal", html);
    auto missing = jsonReply (document); // an error page may well carry a body
    missing.status = 404;
    server.setReply ("/gone.json", missing);

    // "/nothing-here" is never given to the server, so it covers a path without a reply.
    const std::pair<const char*, juce::String> cases[] = {
        { "/doc.json", document },
        { "/portal", html.body },
        { "/gone.json", {} },
        { "/nothing-here", {} },
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ (UpdateCheck::fetchDocument (server.url (path)), expected) << path;
}

TEST (UpdateRequest, AsksForJsonWithAPlainGet)
{
    LocalHttpServer server;
    server.setReply ("/doc.json", jsonReply (document));
    ASSERT_EQ (UpdateCheck::fetchDocument (server.url ("/doc.json")), document);

    const auto requests = server.receivedRequests();
    // One request means no probe and no retry; stopping here also keeps requests[0] valid.
    ASSERT_EQ (requests.size(), 1);
    EXPECT_TRUE (requests[0].startsWith ("GET /doc.json HTTP/1.1\r\n")) << requests[0];
    // The line breaks on both sides pin the match to one whole header line.
    EXPECT_TRUE (requests[0].containsIgnoreCase ("\r\nAccept: application/json\r\n")) << requests[0];
}

TEST (UpdateRequest, FollowsFiveRedirectsButNotSix)
{
    LocalHttpServer server;
    server.setRedirectChain (jsonReply (document));

    EXPECT_EQ (UpdateCheck::fetchDocument (server.url ("/hop/5")), document);
    // Five redirects and the final document: /hop/5 down to /hop/0 make six requests.
    EXPECT_EQ (server.requestCount(), 6);

    EXPECT_EQ (UpdateCheck::fetchDocument (server.url ("/hop/6")), juce::String());
    const auto requests = server.receivedRequests();
    ASSERT_EQ (requests.size(), 12);
    // The second fetch logged /hop/6 to /hop/1 at indices 6 to 11. The answer to /hop/1 is its
    // sixth redirect, so /hop/0 must not appear.
    EXPECT_TRUE (requests[11].startsWith ("GET /hop/1 ")) << "a sixth redirect must not be followed";
}

TEST (UpdateRequest, RefusedConnectionFailsAtOnce)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (UpdateCheck::fetchDocument (juce::URL ("http://127.0.0.1:" + juce::String (unusedLocalPort()) + "/doc.json")),
               juce::String());
    // The bound equals the least wait the stall test demands, so a refusal that sat out the
    // timeout would fail here.
    EXPECT_LT (msSince (start), 2000.0);
}

TEST (UpdateRequest, StalledServerGivesUpWithinAFewSeconds)
{
    LocalHttpServer server;
    auto stall = jsonReply (document);
    stall.stall = true;
    server.setReply ("/slow.json", stall);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (UpdateCheck::fetchDocument (server.url ("/slow.json")), juce::String());
    const double elapsed = msSince (start);
    EXPECT_GE (elapsed, 2000.0) << "gave up before the timeout";
    EXPECT_LT (elapsed, 8000.0) << "kept waiting well past the timeout";
}

TEST (UpdateRequest, ReadsAtMostSixtyFourKilobytes)
{
    LocalHttpServer server;
    // The text around the padding is 35 ASCII characters, so the bodies are 60,035 and 70,035
    // bytes, on either side of 65,536. The longer one is valid JSON, yet it must come back empty,
    // not cut off.
    const auto fits = R"({"latest_version":"1.3.0","pad":")" + juce::String::repeatedString ("x", 60000) + "\"}";
    const auto tooLong = R"({"latest_version":"1.3.0","pad":")" + juce::String::repeatedString ("x", 70000) + "\"}";
    const auto huge = juce::String::repeatedString ("y", 8 * 1024 * 1024);
    server.setReply ("/fits.json", jsonReply (fits));
    server.setReply ("/long.json", jsonReply (tooLong));
    server.setReply ("/huge.json", jsonReply (huge));

    EXPECT_EQ (UpdateCheck::fetchDocument (server.url ("/fits.json")), fits);
    EXPECT_TRUE (UpdateCheck::fetchDocument (server.url ("/long.json")).isEmpty());
    EXPECT_TRUE (UpdateCheck::fetchDocument (server.url ("/huge.json")).isEmpty());
}
