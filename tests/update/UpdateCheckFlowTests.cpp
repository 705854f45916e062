/*
 * Runs the update check against a local server and looks at what the user would see: the menu
 * item, the cards and the page offered. The fixture owns the server and the check, and its
 * callbacks count state changes and collect cards. A test registers a reply, points the check at
 * its path, starts it, and pumps messages until the result arrives on the message thread. Some
 * tests replace or destroy the check midway to see how a running request is given up.
 */
#include "WidgetTestSupport.h"
#include "editor/browser/GearMenu.h"
#include "editor/browser/MakerWebHost.h"
#include "editor/browser/UpdateCheck.h"
#include "update/LocalHttpServer.h"

#include <gtest/gtest.h>

// The update check as the window owns it: started from the gear menu's check item, asking
// the test's server, its result on the message thread in the gear item, the dot and the
// cards.
namespace
{
// What the menu offers for the update: its id, text and whether it can be picked.
struct UpdateItem
{
    // Stays 0 when the menu holds neither update item.
    int id = 0;
    juce::String text;
    bool enabled = false;
};

// Builds the real menu from the check's current state and returns the first item with either
// update id, so the tests cover the menu's wording together with the check.
UpdateItem updateItemOf (const UpdateCheck& check)
{
    const auto menu = GearMenu::build (GearMenu::UpdateState::of (check));
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID == GearMenu::openUpdateId || item.itemID == GearMenu::checkForUpdatesId)
            return { item.itemID, item.text, item.isEnabled };
    }
    return {};
}

class UpdateCheckFlow : public ::testing::Test
{
protected:
    // Some tests call this again to start over. The assignment destroys the previous check, and
    // the counters are cleared after that, so nothing from the old one is left in them.
    void SetUp() override
    {
        check = std::make_unique<UpdateCheck>();
        stateChanges = 0;
        cards.clear();
        // The callbacks write to fixture members, which outlive the check.
        check->onStateChanged = [this]
        {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            ++stateChanges;
        };
        check->onCard = [this] (const UpdateCheck::Card& card)
        {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            cards.push_back (card);
        };
    }

    void TearDown() override
    {
        // The check goes first, then the wait for its request threads, so that none runs on into
        // the next test. The server is still up here, since fixture members are destroyed only
        // after TearDown.
        check.reset();
        EXPECT_TRUE (UpdateCheck::waitForRequestThreads (10000));
    }

    // Starts a check against the path and waits (bounded) for its result.
    void runCheck (const juce::String& path)
    {
        // The address must be in place before the start, as the check may ask for it at once.
        setUpdateDocumentUrlForTests (server.url (path));
        check->start();
        // The result is delivered through the message queue, so the loop has to pump it; sleeping
        // would never let the check finish. 400 rounds of 25 ms make the 10 s.
        for (int i = 0; i < 400 && check->isRunning(); ++i)
            widgettest::pumpMessages (25);
        ASSERT_FALSE (check->isRunning()) << "no result within 10 s";
    }

    void serve (const juce::String& path, int status, const juce::String& body, const juce::String& type = "application/json")
    {
        LocalHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = type;
        server.setReply (path, reply);
    }

    // Declared before the check and therefore destroyed after it, so the check never outlives the
    // server it talks to.
    LocalHttpServer server;
    std::unique_ptr<UpdateCheck> check;
    int stateChanges = 0;
    std::vector<UpdateCheck::Card> cards;
};

// The apostrophe is U+2019, written as its three UTF-8 bytes. The CharPointer_UTF8 wrapper is
// needed because a JUCE string built from a plain char pointer expects ASCII.
const juce::String failedMessage = juce::String (juce::CharPointer_UTF8 ("Couldn\xe2\x80\x99t check for updates.\n"
                                                                      "Please check your internet connection and try again."));
} // namespace

// Covers the replies that lead to no update. For each row the status, the menu item and the single
// card must agree, and the item can be picked again afterwards.
TEST_F (UpdateCheckFlow, EachReplyEndsInItsStatusItemAndCard)
{
    struct Case
    {
        const char* name;
        int httpStatus;
        juce::String body;
        UpdateCheck::Status status;
        const char* itemText;
        const char* cardMessage; // nullptr: no card
    };
    // The table keeps raw pointers into this string, so it has to live as long as the table.
    const juce::String failed = failedMessage;
    // The 404 row carries version 9.0 in its body, so it passes only if the HTTP status outweighs
    // a body that would otherwise offer an update.
    const Case cases[] = {
        { "same version", 200, R"({"latest_version":"1.2.1"})", UpdateCheck::Status::upToDate, "Up to date", "Ferrovane is up to date." },
        { "older version", 200, R"({"latest_version":"1.0"})", UpdateCheck::Status::upToDate, "Up to date", "Ferrovane is up to date." },
        { "not found", 404, R"({"latest_version":"9.0"})", UpdateCheck::Status::failed, "Couldn't check for updates", failed.toRawUTF8() },
        { "portal page", 200, "<html><body>Log in</body></html>", UpdateCheck::Status::failed, "Couldn't check for updates", failed.toRawUTF8() },
        { "no version", 200, R"({"download_url":"https://x.example/"})", UpdateCheck::Status::failed, "Couldn't check for updates", failed.toRawUTF8() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh check and empty counters for each row; without this the card count of one would
        // fail from the second row on.
        SetUp();
        serve ("/case", c.httpStatus, c.body);
        runCheck ("/case");

        EXPECT_EQ (check->getStatus(), c.status);
        EXPECT_FALSE (check->isUpdateAvailable());
        const auto item = updateItemOf (*check);
        EXPECT_EQ (item.id, GearMenu::checkForUpdatesId);
        EXPECT_EQ (item.text, c.itemText);
        EXPECT_TRUE (item.enabled);

        ASSERT_EQ (cards.size(), 1u);
        EXPECT_EQ (cards[0].title, "Update");
        EXPECT_EQ (cards[0].message, juce::String (juce::CharPointer_UTF8 (c.cardMessage)));
        EXPECT_EQ (cards[0].okText, "OK");
        EXPECT_TRUE (cards[0].cancelText.isEmpty());
        EXPECT_EQ (cards[0].warning, c.status == UpdateCheck::Status::failed);
        EXPECT_GE (stateChanges, 2) << "start and result both repaint";
    }
}

TEST_F (UpdateCheckFlow, FailedCardUsesATypographicApostrophe)
{
    const auto message = UpdateCheck::failedCard().message;
    EXPECT_TRUE (message.containsChar ((juce::juce_wchar) 0x2019));
    EXPECT_FALSE (message.containsChar ('\''));
    // The apostrophe is one character but three bytes, which adds 2, and sizeInBytes() counts the
    // closing zero, which adds 1: a message of 80 characters takes 83 bytes.
    EXPECT_EQ (message.toUTF8().sizeInBytes(), (size_t) message.length() + 2 + 1) << "three UTF-8 bytes for the apostrophe";
}

TEST_F (UpdateCheckFlow, NewerVersionOffersItsDownloadWithoutACard)
{
    serve ("/new", 200, R"({"latest_version":"v1.3.0","download_url":"https://dl.example/ferrovane-1.3.0.zip",)"
                        R"("release_notes_url":"https://dl.example/notes"})");
    runCheck ("/new");

    EXPECT_TRUE (check->isUpdateAvailable());
    // An available update is reported by isUpdateAvailable() and not by the status, which stays at
    // none.
    EXPECT_EQ (check->getStatus(), UpdateCheck::Status::none);
    EXPECT_TRUE (cards.empty());

    const auto item = updateItemOf (*check);
    EXPECT_EQ (item.id, GearMenu::openUpdateId);
    EXPECT_EQ (item.text, "Update available: v1.3.0");
    EXPECT_TRUE (item.enabled);
    // The reply names a notes page too, so this also shows that the download link is preferred.
    EXPECT_EQ (check->getUpdatePageUrl(), "https://dl.example/ferrovane-1.3.0.zip");
}

TEST_F (UpdateCheckFlow, UpdatePageFallsBackFromDownloadToNotesToProductPage)
{
    // The second row's download link is only blanks and must count as missing; the third has no
    // links, which leaves the product page.
    const std::pair<juce::String, juce::String> cases[] = {
        { R"({"latest_version":"2.0","download_url":"https://a.example/dl","release_notes_url":"https://a.example/n"})", "https://a.example/dl" },
        { R"({"latest_version":"2.0","download_url":"  ","release_notes_url":"https://a.example/n"})", "https://a.example/n" },
        { R"({"latest_version":"2.0"})", ferrovane::web::productPageUrl() },
    };
    for (const auto& [body, page] : cases)
    {
        SetUp();
        // Hands the body straight to the check, so this test needs neither the server nor the
        // message loop.
        check->handleReplyBody (body);
        EXPECT_EQ (check->getUpdatePageUrl(), page) << body;
    }
}

TEST_F (UpdateCheckFlow, RunningCheckDisablesTheItemAndAFailedOneCanBeRetried)
{
    serve ("/gone", 404, "");
    LocalHttpServer::Reply slow;
    slow.stall = true;
    server.setReply ("/slow", slow);

    setUpdateDocumentUrlForTests (server.url ("/slow"));
    // Started directly and not through runCheck(), which would wait for a result the stalled
    // server never sends.
    check->start();
    EXPECT_TRUE (check->isRunning());
    auto item = updateItemOf (*check);
    EXPECT_EQ (item.text, "Checking for updates...");
    EXPECT_FALSE (item.enabled);

    // Give up on the stalled one: a new owner starts afresh.
    SetUp();
    runCheck ("/gone");
    item = updateItemOf (*check);
    EXPECT_EQ (item.text, "Couldn't check for updates");
    EXPECT_TRUE (item.enabled);

    // Gives the same path a good reply and reuses the same check, so a failure must not block a
    // later success.
    serve ("/gone", 200, R"({"latest_version":"1.2.1"})");
    runCheck ("/gone");
    EXPECT_EQ (updateItemOf (*check).text, "Up to date");
}

TEST_F (UpdateCheckFlow, OwnerClosedMidRequestDropsTheResultAndFreesTheThread)
{
    LocalHttpServer::Reply slow;
    slow.stall = true;
    server.setReply ("/slow", slow);
    setUpdateDocumentUrlForTests (server.url ("/slow"));

    check->start();
    // Waits until the request has reached the server, so that the check is destroyed with a
    // request really under way.
    for (int i = 0; i < 2000 && server.requestCount() == 0; ++i) // bounded at 20 s or later
        widgettest::pumpMessages (10);
    ASSERT_EQ (server.requestCount(), 1) << "the request never arrived";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    check.reset();
    // The server would stall far longer than this limit, so the thread can end in time only if
    // destroying the check cancelled the request.
    EXPECT_TRUE (UpdateCheck::waitForRequestThreads (1500)) << "the cancelled request kept its thread";
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1500.0);

    // The request's thread has ended: whatever it posted is in the queue by now.
    ASSERT_TRUE (widgettest::deliverPostedMessages());
    // The cards belong to the fixture and can still be read with the check gone; one in here would
    // mean a late result had reached the callback of a closed owner.
    EXPECT_TRUE (cards.empty());
}
