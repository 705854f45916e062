/*
 * Opens the preset browser on a test window, drives it with the mouse, wheel and keys, and
 * compares its areas, rows and scroll offset with expected numbers. Tests on RecordingBrowser
 * replace the browser's two callbacks with ones that count closes and collect command ids, so a
 * pick or a button changes no preset; tests on BrowserTest use the browser that the window's
 * commands open. The browser covers the window, so its areas serve directly as points to click.
 * Closing destroys it, so rows and areas have to be read before the click or key that ends it.
 */
#include "BrowserTestSupport.h"
#include "presets/PresetLibraryTestAccess.h"

#include <algorithm>

// The preset browser on a window on the display: its layout at small, default and design
// sizes, which commands each state allows, the locks, the lists, scrolling and closing.

namespace
{
using Category = FerrovaneAudioProcessor::PresetCategory;
using Lock = ferrovane::PresetLibrary::Lock;

// A browser on the window whose commands are recorded instead of carried out.
class RecordingBrowser : public BrowserTest
{
public:
    // Hands the new browser to window->presetBrowser, which owns it from then on. The returned
    // pointer dies with the first close, so after a click that may have closed the browser a test
    // asks current(), which then gives nullptr.
    PresetBrowserOverlay* openRecording (juce::Rectangle<int> anchor, juce::StringArray factory, juce::StringArray user)
    {
        auto browser = std::make_unique<PresetBrowserOverlay> (
            *processor, anchor,
            [this]
            {
                // The count goes first and the reset last, because the reset destroys the browser
                // that is making this call. It is taken off the window while it still exists.
                ++closes;
                window->removeChildComponent (window->presetBrowser.get());
                window->presetBrowser.reset();
            },
            [this] (int id) { commands.push_back (id); }, std::move (factory), std::move (user));
        browser->setBounds (window->getLocalBounds());
        window->addAndMakeVisible (browser.get());
        browser->grabKeyboardFocus();
        window->presetBrowser = std::move (browser);
        pump (10);
        return current();
    }

    PresetBrowserOverlay* openRecording() { return openRecording (window->presetNameArea, factoryNames(), {}); }

    PresetBrowserOverlay* current() const { return dynamic_cast<PresetBrowserOverlay*> (window->presetBrowser.get()); }

    static juce::StringArray factoryNames() { return FerrovaneAudioProcessor::getFactoryPresetNames(); }

    // Holds the ids in the order they were sent. Opening another browser clears neither this nor
    // closes, so a test that opens several resets them itself where it needs to.
    std::vector<int> commands;
    int closes = 0;
};

// Compares the text exactly, letter case included, and returns the first match or nullptr. The
// pointer leads into browser.rows, so it is good only until the rows are rebuilt or the browser
// closes.
const PresetBrowserOverlay::Row* findRow (const PresetBrowserOverlay& browser, const juce::String& text)
{
    for (const auto& row : browser.rows)
        if (row.text == text)
            return &row;
    return nullptr;
}

juce::Point<int> textPointOf (const PresetBrowserOverlay& browser, const PresetBrowserOverlay::Row& row)
{
    return browser.getRowTextHitArea (row).getCentre();
}
} // namespace

//==============================================================================
struct BrowserLayoutCase
{
    int width, height;
    juce::Rectangle<int> anchor;
    juce::Rectangle<int> panel, lockMix;
    int lockDuckWidth;
    juce::Rectangle<int> list, openFolder, save, del;
    // The height of all rows less the height of the list, or 0 when they fit. The same rows come
    // to 741 px at both smaller sizes: 124 + 617 at 400 x 300, and 347 + 394 at 960 x 523.
    int maxScroll;
};

class BrowserLayout : public RecordingBrowser, public ::testing::WithParamInterface<BrowserLayoutCase>
{
};

TEST_P (BrowserLayout, PanelAndControlsFollowTheWindowSize)
{
    const auto& c = GetParam();
    resizeWindow (c.width, c.height);
    auto* browser = openRecording (PresetBrowserOverlay::anchorFor (c.anchor, c.width, c.height), factoryNames(), {});
    ASSERT_NE (browser, nullptr);
    browser->rebuildLayout();

    EXPECT_EQ (browser->panelArea, c.panel);
    EXPECT_EQ (browser->lockMixArea, c.lockMix);
    EXPECT_EQ (browser->lockStereoArea.getY(), c.lockMix.getY());
    EXPECT_EQ (browser->lockDuckArea.getWidth(), c.lockDuckWidth);
    EXPECT_EQ (browser->listArea, c.list);
    EXPECT_EQ (browser->openFolderArea, c.openFolder);
    EXPECT_EQ (browser->saveArea, c.save);
    EXPECT_EQ (browser->deleteArea, c.del);
    EXPECT_EQ (browser->maxScroll, c.maxScroll);
    EXPECT_GE (browser->panelArea.getX(), 0);
    EXPECT_LE (browser->panelArea.getRight(), c.width);
}

// In these cases the panel fills the window's height less both margins: 300 - 20 = 280, 523 - 20 =
// 503 and 1163 - 26 = 1137. The list gets what the fixed parts leave, so its scroll range shrinks
// as the window grows. At the largest size all rows fit and the range is 0.
INSTANTIATE_TEST_SUITE_P (
    Sizes, BrowserLayout,
    ::testing::Values (
        // Too narrow for the panel's width: the window less the margins; the list scrolls.
        BrowserLayoutCase { 400, 300, { 300, 40, 360, 30 }, { 10, 10, 380, 280 }, { 67, 46, 84, 28 }, 84,
                            { 20, 84, 360, 124 }, { 160, 217, 78, 23 }, { 85, 247, 51, 23 }, { 259, 247, 54, 23 }, 617 },
        // Does not fit below the name: opens above it, no closer than the margin to the top.
        BrowserLayoutCase { 960, 523, { 300, 40, 360, 30 }, { 300, 10, 410, 503 }, { 360, 46, 91, 28 }, 93,
                            { 310, 84, 390, 347 }, { 462, 440, 84, 23 }, { 380, 470, 56, 23 }, { 569, 470, 59, 23 }, 394 },
        // Before the face was painted: anchored to the window less 20 px, so at the top margin.
        BrowserLayoutCase { 960, 523, {}, { 20, 10, 410, 503 }, { 80, 46, 91, 28 }, 93, { 30, 84, 390, 347 },
                            { 182, 440, 84, 23 }, { 100, 470, 56, 23 }, { 289, 470, 59, 23 }, 394 },
        BrowserLayoutCase { 2133, 1163, { 300, 40, 360, 30 }, { 300, 13, 525, 1137 }, { 378, 59, 118, 36 }, 118,
                            { 313, 107, 500, 938 }, { 508, 1059, 108, 29 }, { 404, 1096, 73, 29 }, { 647, 1096, 74, 29 },
                            0 }));

// With few rows the panel can go either way. Below the name it starts 5 px under it: 40 + 30 + 5 =
// 75. From a name at y 400 it would end at 435 + 354 = 789, past the window, so it ends 5 px above
// the name: 400 - 5 - 354 = 41. A name at x 700 would carry it to 1110, so it moves left to 960 -
// 10 - 410 = 540.
TEST_F (RecordingBrowser, ShortPanelOpensBelowOrAboveTheNameAndStaysInsideOnTheRight)
{
    struct Case
    {
        juce::Rectangle<int> anchor;
        juce::Rectangle<int> panel;
    };

    // Three factory names and no user presets: a 354 px panel at 960 x 523.
    for (const auto& c : { Case { { 300, 40, 360, 30 }, { 300, 75, 410, 354 } },
                           Case { { 300, 400, 360, 30 }, { 300, 41, 410, 354 } },
                           Case { { 700, 40, 200, 30 }, { 540, 75, 410, 354 } } })
    {
        SCOPED_TRACE (c.anchor.toString());
        auto* browser = openRecording (c.anchor, { "Init", "Tape", "Doubler" }, {});
        browser->rebuildLayout();
        EXPECT_EQ (browser->panelArea, c.panel);
        key (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_EQ (current(), nullptr);
    }
}

//==============================================================================
TEST_F (RecordingBrowser, CommandsAreGatedByTheCurrentPresetsCategoryAndChanges)
{
    struct Case
    {
        int category;
        bool modified;
        std::vector<int> sent; // for Open Folder, Save, Save As, Rename, Delete in turn
    };

    constexpr int none = 0;
    const Case cases[] = {
        { Category::Factory, false, { 4001, none, 4003, none, none } },
        { Category::Factory, true, { 4001, none, 4003, none, none } },
        { Category::User, false, { 4001, none, 4003, 4004, 4005 } },
        { Category::User, true, { 4001, 4002, 4003, 4004, 4005 } },
        // A restored state may carry another category: neither factory nor user.
        { 7, false, { 4001, none, 4003, none, none } },
        { 7, true, { 4001, none, 4003, none, none } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("category " + juce::String (c.category) + (c.modified ? " modified" : ""));
        // The fields are set directly, without loading anything, so the category can be one that
        // no preset has. The table then asks for Save on a modified User preset, Rename and Delete
        // on a User preset, and Open Folder and Save As in all six states.
        ferrovane::PresetLibraryTestAccess::setCurrentFields (processor->presets(), c.category, "Bass");
        processor->presets().setModified (c.modified);

        for (int button = 0; button < 5; ++button)
        {
            commands.clear();
            closes = 0;
            auto* browser = openRecording();
            browser->rebuildLayout();
            const juce::Rectangle<int> areas[] = { browser->openFolderArea, browser->saveArea, browser->saveAsArea,
                                                   browser->renameArea, browser->deleteArea };

            // The cursor is read before the click, which may destroy the browser. Whatever differs
            // from the default cursor counts as the hand, and it must agree with whether the click
            // sends a command.
            move (areas[button].getCentre());
            const bool handCursor = current()->getMouseCursor() != juce::MouseCursor();
            click (areas[button].getCentre());

            const int expected = c.sent[(size_t) button];
            EXPECT_EQ (handCursor, expected != none) << button;
            if (expected == none)
            {
                EXPECT_TRUE (commands.empty()) << button;
                EXPECT_EQ (closes, 0) << "a dimmed button keeps the browser open";
                ASSERT_NE (current(), nullptr);
                key (juce::KeyPress (juce::KeyPress::escapeKey));
            }
            else
            {
                EXPECT_EQ (commands, std::vector<int> { expected });
                EXPECT_EQ (closes, 1) << "the command is sent first, then the browser closes";
            }
            ASSERT_EQ (current(), nullptr);
        }
    }
}

TEST_F (RecordingBrowser, ClicksThatPickNothingKeepItOpenAndOutsideClosesWithoutACommand)
{
    auto* browser = openRecording();
    browser->rebuildLayout();
    const auto* init = findRow (*browser, "Init");
    ASSERT_NE (init, nullptr);

    // Inside the panel a press acts on a lock, a button or an item's text, and these points miss
    // all three. The last one lies 8 px into the header's row, on the side where the rows have
    // their text.
    const juce::Point<int> idle[] = {
        browser->titleArea.getCentre(),                                              // the title
        { browser->saveArea.getRight() + 1, browser->saveArea.getCentreY() },        // between buttons
        { init->bounds.getRight() - 4, init->bounds.getCentreY() },                  // a row's empty right part
        findRow (*browser, "Factory")->bounds.getCentre().withX (init->bounds.getX() + 8), // a header
    };

    for (const auto& point : idle)
    {
        SCOPED_TRACE (point.toString());
        click (point);
        EXPECT_TRUE (commands.empty());
        EXPECT_EQ (closes, 0);
    }

    click (browser->panelArea.getBottomRight() + juce::Point<int> (3, 3));
    EXPECT_TRUE (commands.empty());
    EXPECT_EQ (closes, 1);
}

TEST_F (RecordingBrowser, EscapeClosesOnlyWithoutModifiers)
{
    openRecording();
    for (const auto mod : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                            juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        key (juce::KeyPress (juce::KeyPress::escapeKey, mod, 0));
        EXPECT_EQ (closes, 0) << mod;
    }

    key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (commands.empty());
}

TEST_F (RecordingBrowser, ListsMarkTheCurrentPresetExactlyAndOnlyItemsArePickable)
{
    struct Case
    {
        int category;
        const char* name;
        const char* selected; // nullptr: no row marked
    };

    // A row is marked when the category and the exact name both match: "tape" in lower case marks
    // nothing, and a User preset called "Tape" does not mark the factory row of that name.
    for (const auto& c : { Case { Category::Factory, "Tape", "Tape" }, Case { Category::Factory, "tape", nullptr },
                           Case { Category::User, "Tape", nullptr } })
    {
        SCOPED_TRACE (c.name);
        setCurrent ((Category) c.category, c.name);
        auto* browser = openRecording();
        browser->rebuildLayout();

        std::vector<juce::String> marked;
        for (const auto& row : browser->rows)
            if (row.isSelected)
                marked.push_back (row.text);
        EXPECT_EQ (marked, c.selected == nullptr ? std::vector<juce::String> {} : std::vector<juce::String> { c.selected });

        key (juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // With no user presets the dimmed line is neither pickable nor hand-cursored.
    closes = 0;
    auto* browser = openRecording();
    browser->rebuildLayout();
    const auto* empty = findRow (*browser, "No user presets");
    ASSERT_NE (empty, nullptr);
    EXPECT_FALSE (empty->isItem);
    EXPECT_EQ (empty->id, 0);
    EXPECT_TRUE (browser->getRowTextHitArea (*empty).isEmpty());
    EXPECT_EQ (findRow (*browser, "User")->id, 0);
    EXPECT_TRUE (findRow (*browser, "User")->isHeader);

    // Scroll it into view, then point at it and press it.
    wheel (browser->listArea.getCentre(), -20.0f);
    // Looked up again because a row's bounds include the scroll offset, and the earlier pointer
    // may lead into rows that have since been replaced.
    empty = findRow (*browser, "No user presets");
    ASSERT_TRUE (browser->listArea.contains (empty->bounds.getCentre()));
    move (empty->bounds.getCentre().withX (empty->bounds.getX() + 20));
    EXPECT_EQ (browser->getMouseCursor(), juce::MouseCursor());
    click (empty->bounds.getCentre().withX (empty->bounds.getX() + 20));
    EXPECT_TRUE (commands.empty());
    EXPECT_EQ (closes, 0);
}

TEST_F (RecordingBrowser, APickSendsTheRowsIdFromItsTextOnly)
{
    const juce::StringArray user { "Alpha", "beta", "Gamma" };
    auto* browser = openRecording (window->presetNameArea, factoryNames(), user);
    browser->rebuildLayout();

    const auto* tape = findRow (*browser, "Tape");
    ASSERT_NE (tape, nullptr);
    // The pick closes the browser, and its rows go with it.
    const int tapeId = tape->id;
    // Factory ids count up from 2001 in the order of the names, and user ids from 1001: "beta" is
    // second in its list, hence the 1002 below.
    EXPECT_EQ (tapeId, 2001 + factoryNames().indexOf ("Tape"));

    move (textPointOf (*browser, *tape));
    EXPECT_NE (browser->getMouseCursor(), juce::MouseCursor());
    click (textPointOf (*browser, *tape));
    EXPECT_EQ (commands, std::vector<int> { tapeId });
    EXPECT_EQ (closes, 1);

    commands.clear();
    setCurrent (Category::User, "beta", true);
    browser = openRecording (window->presetNameArea, factoryNames(), user);
    // The user list comes after the factory list. Twenty steps down reach the end whatever offset
    // the browser opened with, so "beta" is in view for the click.
    wheel (browser->listArea.getCentre(), -20.0f);
    saveScreenshot ("browser-both-lists");
    const auto* beta = findRow (*browser, "beta");
    ASSERT_NE (beta, nullptr);
    EXPECT_EQ (beta->id, 1002);
    EXPECT_TRUE (beta->isSelected);
    click (textPointOf (*browser, *beta));
    EXPECT_EQ (commands, std::vector<int> { 1002 });
}

TEST_F (RecordingBrowser, WheelScrollsTheListWithinItsRangeAndOnlyOverTheList)
{
    auto* browser = openRecording(); // 960 x 523: 394 px to scroll, 98 px a wheel step
    browser->rebuildLayout();
    ASSERT_EQ (browser->maxScroll, 394);

    wheel (browser->titleArea.getCentre(), -1.0f);
    EXPECT_EQ (browser->scrollY, 0) << "the wheel outside the list does not scroll";

    const auto inList = browser->listArea.getCentre();
    // Each offset starts from the one before. Two steps down give 196, and half a step up takes
    // off 49, leaving 147. Ten steps down would reach 1127 and stop at 394; one up gives 296, and
    // twenty up stop at 0.
    const std::pair<float, int> steps[] = { { -1.0f, 98 }, { -1.0f, 196 }, { 0.5f, 147 }, { -10.0f, 394 },
                                            { -1.0f, 394 }, { 1.0f, 296 }, { 20.0f, 0 }, { 1.0f, 0 } };
    for (const auto& [delta, expected] : steps)
    {
        wheel (inList, delta);
        EXPECT_EQ (browser->scrollY, expected) << delta;
    }

    // Rows move with the scroll: "Init" is the second entry under the "Factory" header.
    wheel (inList, -1.0f);
    browser->rebuildLayout();
    const auto* init = findRow (*browser, "Init");
    EXPECT_EQ (init->bounds.getY(), browser->listArea.getY() + 2 * 23 - 98);

    // A row scrolled out of the list is not pickable where it hides behind the panel's top.
    const juce::Point<int> hidden { textPointOf (*browser, *init).x, browser->lockMixArea.getBottom() + 2 };
    // These two checks make the click below a real trial. The point is at y 76, between the locks'
    // end at 74 and the list's top at 84, while the row after "Init" spans 55 to 78 and covers it.
    // Hit-testing the rows alone would pick that row.
    ASSERT_FALSE (browser->listArea.contains (hidden));
    ASSERT_TRUE (std::any_of (browser->rows.begin(), browser->rows.end(), [&] (const auto& row)
                              { return row.isItem && browser->getRowTextHitArea (row).contains (hidden); }));
    click (hidden);
    EXPECT_TRUE (commands.empty());
    EXPECT_EQ (closes, 0);
}

TEST_F (BrowserTest, OpeningOnAUserPresetFarDownCentresItsRowEachTime)
{
    // Two digits keep the names in numeric order, so "Take 20" is near the middle and has enough
    // rows on both sides to be centred without the scroll stopping at an end.
    for (int i = 0; i < 40; ++i)
        writeUserPreset ("Take " + juce::String (i).paddedLeft ('0', 2) + ".xml");
    setCurrent (FerrovaneAudioProcessor::PresetCategory::User, "Take 20");

    // The second opening must centre the row afresh, although the first browser was left scrolled
    // by hand.
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening);
        auto* browser = openBrowser();
        ASSERT_NE (browser, nullptr);
        browser->rebuildLayout();

        const auto* row = findRow (*browser, "Take 20");
        ASSERT_NE (row, nullptr);
        EXPECT_TRUE (row->isSelected);
        EXPECT_GT (browser->scrollY, 0);
        EXPECT_NEAR (row->bounds.getCentreY(), browser->listArea.getCentreY(), 1);

        if (opening == 0)
            saveScreenshot ("browser-user-row-centred");

        // Scrolling by hand afterwards is not undone by the next layout.
        wheel (browser->listArea.getCentre(), 1.0f);
        const int scrolled = browser->scrollY;
        browser->rebuildLayout();
        EXPECT_EQ (browser->scrollY, scrolled);

        window->commands.showPresetNameMenu(); // the toggle closes it
        EXPECT_EQ (window->commands.getPresetBrowser(), nullptr);
    }
}

TEST_F (BrowserTest, LockTogglesFlipTheLockAndKeepTheBrowserOpen)
{
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    browser->rebuildLayout();

    struct Case
    {
        juce::Rectangle<int> area;
        Lock lock;
    };

    for (const auto& c : { Case { browser->lockMixArea, Lock::mix },
                           Case { browser->lockStereoArea, Lock::stereoWidth },
                           Case { browser->lockDuckArea, Lock::duck } })
    {
        const int repaintsBefore = window->repaints;
        click (c.area.getCentre());
        EXPECT_TRUE (processor->presets().isLocked (c.lock));
        EXPECT_EQ (window->commands.getPresetBrowser(), browser) << "still open";
        EXPECT_GT (window->repaints, repaintsBefore);
    }

    saveScreenshot ("browser-locks-on");
    // With all three locks on, a second click on the middle one must release it and leave its
    // neighbours alone.
    click (browser->lockStereoArea.getCentre());
    EXPECT_TRUE (processor->presets().isLocked (Lock::mix));
    EXPECT_FALSE (processor->presets().isLocked (Lock::stereoWidth));
    EXPECT_TRUE (processor->presets().isLocked (Lock::duck));
}

TEST_F (BrowserTest, BrowserFollowsTheWindowSizeAndGoesWithTheWindow)
{
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    // The browser is already open here, so the new size has to reach it through the window. The
    // 525 px checked below is the panel width of the layout case at this same size.
    resizeWindow (2133, 1163);
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (0, 0, 2133, 1163));
    browser->rebuildLayout();
    EXPECT_EQ (browser->panelArea.getWidth(), 525);

    // A plain pointer would dangle after the reset. The SafePointer turns null when its component
    // is deleted, which shows that the window took the browser with it.
    juce::Component::SafePointer<PresetBrowserOverlay> safe (browser);
    window.reset();
    EXPECT_EQ (safe, nullptr);
}
