#include "TestOutput.h"
#include "WidgetTestSupport.h"
#include "editor/browser/GearMenu.h"
#include "editor/browser/MakerWebHost.h"
#include "editor/browser/WebLinks.h"
#include "editor/widgets/MgaPopupLaf.h"
#include "update/LocalHttpServer.h"
#include "update/StandInBrowser.h"

#include <gtest/gtest.h>

// The gear menu: its items for each update state, its size and anchor, and a real menu on a
// virtual display, picked with the keyboard or dismissed.
namespace
{
using Status = UpdateCheck::Status;

struct Item
{
    int id;
    juce::String text;
    bool enabled;
    bool operator== (const Item& o) const { return id == o.id && text == o.text && enabled == o.enabled; }
};

std::ostream& operator<< (std::ostream& os, const Item& i)
{
    return os << "{" << i.id << ", \"" << i.text << "\", " << (i.enabled ? "enabled" : "disabled") << "}";
}

constexpr int separator = -1;

juce::String updateItemText (const UpdateCheck& check)
{
    // The iterator keeps a reference to the menu: the menu must outlive it.
    const auto menu = GearMenu::build (GearMenu::UpdateState::of (check));
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == GearMenu::openUpdateId || it.getItem().itemID == GearMenu::checkForUpdatesId)
            return it.getItem().text;
    return {};
}

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_FALSE (item.isTicked) << item.text;
        items.push_back (item.isSeparator ? Item { separator, {}, false } : Item { item.itemID, item.text, item.isEnabled });
    }
    return items;
}

std::vector<Item> expectedMenu (Item updateItem)
{
    return { { 5001, "About", true }, updateItem, { separator, {}, false }, { 5006, "Reset Window Size", true },
             { separator, {}, false }, { 5003, "Links", true } };
}

// The newest window on the desktop other than the given one (the open menu).
juce::Component* newestDesktopWindowOtherThan (juce::Component* other)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != other && c->isVisible())
            return c;
    return nullptr;
}

// Sends the key codes to the open menu one by one; with none, the menu is dismissed from
// outside (as when the window loses the focus).
void closeMenu (juce::Component& menu, const std::vector<int>& keys)
{
    if (keys.empty())
        juce::PopupMenu::dismissAllActiveMenus();
    for (const int key : keys)
    {
        menu.keyPressed (juce::KeyPress (key));
        widgettest::pumpMessages (30);
    }
}

// A stand-in for the plug-in window: a component inside a desktop window, away from the
// window's origin, so that converting the anchor to the screen goes through a parent.
struct OwnerOnDesktop
{
    OwnerOnDesktop()
    {
        top.setBounds (100, 120, 1000, 600);
        top.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        top.setVisible (true);
        top.addAndMakeVisible (owner);
        owner.setBounds (30, 40, 960, 523);
        top.setWantsKeyboardFocus (true);
        top.toFront (true);
        widgettest::pumpMessages (100);
        // An open menu closes when no window of the process has the focus.
        top.grabKeyboardFocus();
    }

    ~OwnerOnDesktop()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        widgettest::pumpMessages (50);
    }

    juce::Component top, owner;
};

} // namespace

TEST (GearMenuItems, FollowTheUpdateState)
{
    struct Case
    {
        GearMenu::UpdateState state;
        Item updateItem;
    };
    const Case cases[] = {
        { { false, {}, false, Status::none }, { 5005, "Check for Updates", true } },
        { { false, {}, true, Status::none }, { 5005, "Checking for updates...", false } },
        { { false, {}, true, Status::failed }, { 5005, "Checking for updates...", false } },
        { { false, {}, false, Status::failed }, { 5005, "Couldn't check for updates", true } },
        { { false, {}, false, Status::upToDate }, { 5005, "Up to date", true } },
        { { true, "1.3.0", false, Status::none }, { 5004, "Update available: v1.3.0", true } },
        { { true, {}, false, Status::none }, { 5004, "Update available", true } },
        { { true, "1.3.0", true, Status::failed }, { 5004, "Update available: v1.3.0", true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (itemsOf (GearMenu::build (c.state)), expectedMenu (c.updateItem)) << c.updateItem;
}

TEST (GearMenuItems, MinimumWidthGrowsWithTheWindow)
{
    const std::pair<float, int> cases[] = { { 0.25f, 180 }, { 0.5f, 180 }, { 0.75f, 180 }, { 0.8f, 192 },
                                            { 1.0f, 240 }, { 1.2f, 288 }, { 1.5f, 360 } };
    for (const auto& [scale, width] : cases)
        EXPECT_EQ (GearMenu::minimumWidthForScale (scale), width) << scale;
}

TEST (GearMenuOnScreen, AnchoredOnTheGearInScreenPixels)
{
    OwnerOnDesktop desk;
    const juce::Rectangle<int> gear (700, 20, 40, 30);
    const auto origin = desk.owner.getScreenPosition();
    EXPECT_EQ (origin, juce::Point<int> (130, 160));

    const auto options = GearMenu::options (desk.owner, gear, 1.0f);
    EXPECT_EQ (options.getTargetScreenArea(), gear + origin);
    EXPECT_EQ (options.getMinimumWidth(), 240);

    // Before the first paint there is no gear: the whole window is the anchor.
    EXPECT_EQ (GearMenu::options (desk.owner, {}, 0.5f).getTargetScreenArea(), desk.owner.getScreenBounds());
    EXPECT_EQ (GearMenu::options (desk.owner, { 10, 10, 0, 20 }, 0.5f).getTargetScreenArea(), desk.owner.getScreenBounds());
}

TEST (GearMenuOnScreen, PickedWithTheKeyboardOrDismissed)
{
    OwnerOnDesktop desk;
    MgaPopupLaf look;
    const juce::Rectangle<int> gear (700, 20, 40, 30);

    struct Case
    {
        float scale;
        GearMenu::UpdateState state;
        std::vector<int> keys; // key codes sent to the open menu; none: dismissed from outside
        int result;
        const char* screenshot;
    };
    const Case cases[] = {
        { 1.0f, { false, {}, false, Status::none }, { juce::KeyPress::downKey, juce::KeyPress::returnKey }, 5001, "gear-menu-check.png" },
        { 0.5f, { false, {}, false, Status::failed }, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey }, 5005, "gear-menu-failed.png" },
        // The disabled item is skipped: the second step lands on Reset Window Size.
        { 1.0f, { false, {}, true, Status::none }, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey }, 5006, "gear-menu-checking.png" },
        { 1.0f, { true, "1.3.0", false, Status::none }, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey }, 5004, "gear-menu-update.png" },
        { 1.0f, { false, {}, false, Status::upToDate }, {}, 0, "gear-menu-up-to-date.png" },
        { 1.0f, { false, {}, false, Status::none }, { juce::KeyPress::escapeKey }, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        std::vector<int> results;
        GearMenu::show (desk.owner, gear, c.scale, c.state, look, [&] (int r) { results.push_back (r); });
        widgettest::pumpMessages (150);

        auto* menu = newestDesktopWindowOtherThan (&desk.top);
        ASSERT_NE (menu, nullptr) << "no menu opened";
        EXPECT_GE (menu->getWidth(), GearMenu::minimumWidthForScale (c.scale));
        if (c.screenshot != nullptr)
            writeTestOutputPng (menu->createComponentSnapshot (menu->getLocalBounds()), c.screenshot);

        closeMenu (*menu, c.keys);
        widgettest::pumpMessages (100);
        EXPECT_EQ (results, std::vector<int> { c.result });
    }
}

// The menu is a window of its own: where it lay over the owner, nothing but the owner's own
// repaint may draw the owner again (without a compositor the display server need not ask
// for it). However the menu closes, the owner is repainted, even where the menu never lay
// over it.
TEST (GearMenuOnScreen, ClosingRepaintsTheOwnerWhateverWasPicked)
{
    OwnerOnDesktop desk;
    MgaPopupLaf look;

    struct PaintCounter : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (juce::Colours::darkgrey);
        }
        int paints = 0;
    };
    PaintCounter owner;
    desk.top.addAndMakeVisible (owner);
    owner.setBounds (30, 400, 200, 100);
    // Anchored above and to the right of the owner: the menu opens clear of it.
    const juce::Rectangle<int> anchor (700, -350, 40, 30);

    struct Case
    {
        const char* name;
        std::vector<int> keys; // key codes sent to the open menu; none: dismissed from outside
        int result;
    };
    const Case cases[] = {
        { "an item picked", { juce::KeyPress::downKey, juce::KeyPress::returnKey }, GearMenu::aboutId },
        { "Escape", { juce::KeyPress::escapeKey }, 0 },
        { "dismissed from outside", {}, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<int> results;
        GearMenu::show (owner, anchor, 1.0f, {}, look, [&] (int r) { results.push_back (r); });
        widgettest::pumpMessages (150);
        auto* menu = newestDesktopWindowOtherThan (&desk.top);
        ASSERT_NE (menu, nullptr) << "no menu opened";
        ASSERT_FALSE (menu->getScreenBounds().intersects (owner.getScreenBounds())) << "the menu lies over the owner";

        owner.paints = 0;
        closeMenu (*menu, c.keys);
        widgettest::pumpMessages (150);
        EXPECT_EQ (results, std::vector<int> { c.result });
        EXPECT_GE (owner.paints, 1) << "the owner was not repainted";
    }
}

TEST (GearMenuOnScreen, ClosingTheOwnerDropsTheResult)
{
    OwnerOnDesktop desk;
    MgaPopupLaf look;
    auto owner = std::make_unique<juce::Component>();
    desk.top.addAndMakeVisible (*owner);
    owner->setBounds (0, 0, 400, 300);

    int calls = 0;
    GearMenu::show (*owner, { 10, 10, 30, 30 }, 1.0f, {}, look, [&] (int) { ++calls; });
    widgettest::pumpMessages (100);
    owner.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    widgettest::pumpMessages (100);
    EXPECT_EQ (calls, 0);
}

//==============================================================================
// The update item end to end, as the window wires it: the check picked from a real menu asks
// the test's server, the reopened menu offers the newer version, and picking that opens its
// download link in the (stand-in) browser; an unsafe link opens the product page instead.
TEST (GearMenuOnScreen, CheckThenOpenTheUpdateFromTheMenu)
{
    OwnerOnDesktop desk;
    MgaPopupLaf look;
    LocalHttpServer server;
    StandInBrowser browser;
    const juce::Rectangle<int> gear (700, 20, 40, 30);

    const std::pair<juce::String, juce::String> cases[] = {
        { "https://dl.example/ferrovane-1.3.0.zip", "https://dl.example/ferrovane-1.3.0.zip" },
        { "https://dl.example/$(touch owned).zip", ferrovane::web::productPageUrl() },
    };
    for (const auto& [downloadUrl, opened] : cases)
    {
        SCOPED_TRACE (downloadUrl);
        LocalHttpServer::Reply reply;
        reply.body = R"({"latest_version":"v1.3.0","download_url":")" + downloadUrl + "\"}";
        server.setReply ("/update.json", reply);
        setUpdateDocumentUrlForTests (server.url ("/update.json"));

        UpdateCheck check;
        int repaints = 0;
        check.onStateChanged = [&] { ++repaints; };
        auto dispatch = [&] (int id)
        {
            if (id == GearMenu::checkForUpdatesId)
                check.start();
            else if (id == GearMenu::openUpdateId)
                ferrovane::web::openWebLink (check.getUpdatePageUrl());
        };

        auto pickSecondItem = [&]
        {
            GearMenu::show (desk.owner, gear, 1.0f, GearMenu::UpdateState::of (check), look, dispatch);
            widgettest::pumpMessages (150);
            auto* menu = newestDesktopWindowOtherThan (&desk.top);
            ASSERT_NE (menu, nullptr);
            for (const int key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey })
            {
                menu->keyPressed (juce::KeyPress (key));
                widgettest::pumpMessages (30);
            }
            widgettest::pumpMessages (100);
        };

        pickSecondItem();
        for (int i = 0; i < 400 && (check.isRunning() || ! check.isUpdateAvailable()); ++i)
            widgettest::pumpMessages (25);
        ASSERT_TRUE (check.isUpdateAvailable());
        EXPECT_GE (repaints, 2);
        EXPECT_EQ (updateItemText (check), "Update available: v1.3.0");

        pickSecondItem();
        EXPECT_EQ (browser.nextStart(), juce::StringArray (opened));
    }
    EXPECT_TRUE (UpdateCheck::waitForRequestThreads (5000));
}
