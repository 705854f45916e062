/*
 * Each test opens a card with promptConfirmOverlayAsync on the fixture's window, finds it through
 * topOverlay or overlays, and drives it with input sent to the window's peer. Results come back
 * through a callback that writes to locals of the test, so a card has to report or be destroyed
 * before those locals go out of scope. The fixture's input helpers pump messages after each event,
 * which lets the checks follow directly. Tests that expect a card to be deleted hold it in a
 * SafePointer, which turns null at that moment.
 */
#include "BrowserTestSupport.h"

// The confirm card over a window on the display: its layout at small, default and design
// sizes, the ways it reports, and that it reports once and goes away afterwards.

namespace
{
// The count tells "never reported" (0) from "reported false" (1 with result false), which the
// result alone could not.
struct Outcome
{
    int calls = 0;
    bool result = false;
};

// The returned callback keeps a reference, so the Outcome must outlive every report the card can
// still make.
std::function<void (bool)> recordInto (Outcome& outcome)
{
    return [&outcome] (bool ok)
    {
        ++outcome.calls;
        outcome.result = ok;
    };
}
} // namespace

struct ConfirmLayoutCase
{
    int width, height;
    bool withCancel;
    // All rectangles are in window coordinates at full size; cancel stays empty in the one-button
    // cases and is not compared there.
    juce::Rectangle<int> card, title, message, ok, cancel;
};

class ConfirmLayout : public BrowserTest, public ::testing::WithParamInterface<ConfirmLayoutCase>
{
};

// An empty cancel text asks for the one-button card. The callback is empty too, so the Escape at
// the end also closes a card that has nobody to report to.
TEST_P (ConfirmLayout, CardAndChildrenFollowTheWindowSize)
{
    const auto& c = GetParam();
    resizeWindow (c.width, c.height);

    promptConfirmOverlayAsync (*window, "Title", "Message", "OK", c.withCancel ? "Cancel" : "", false, {});
    auto* card = topOverlay<ConfirmOverlay>();
    ASSERT_NE (card, nullptr);

    // The overlay fills the window, not just the card, so its children's bounds can be compared as
    // window coordinates.
    EXPECT_EQ (card->getBounds(), window->getLocalBounds());
    EXPECT_EQ (card->getCardArea(), c.card);
    EXPECT_EQ (card->getTitleLabel().getBounds(), c.title);
    EXPECT_EQ (card->getMessageLabel().getBounds(), c.message);
    EXPECT_EQ (card->getOkButton().getBounds(), c.ok);
    EXPECT_EQ (card->getCancelButton().isVisible(), c.withCancel);
    if (c.withCancel)
    {
        EXPECT_EQ (card->getCancelButton().getBounds(), c.cancel);
    }

    key (juce::KeyPress (juce::KeyPress::escapeKey));
}

// The card is 720 x 300, centred with halves rounded down: at 960 x 523 its corner is ((960 - 720)
// / 2, (523 - 300) / 2) = (120, 111). Two buttons sit at x offsets 126 and 374, a 28 pixel gap
// between them. A lone OK is smaller, 132 x 46, and centred at offset (720 - 132) / 2 = 294,
// giving 414, with the same vertical centre as the pair.
INSTANTIATE_TEST_SUITE_P (
    Sizes, ConfirmLayout,
    ::testing::Values (
        // 800 x 380: the smallest window that holds the card at its own size.
        ConfirmLayoutCase { 800, 380, true, { 40, 40, 720, 300 }, { 78, 68, 644, 52 }, { 78, 130, 644, 68 },
                            { 166, 212, 220, 58 }, { 414, 212, 220, 58 } },
        ConfirmLayoutCase { 960, 523, true, { 120, 111, 720, 300 }, { 158, 139, 644, 52 }, { 158, 201, 644, 68 },
                            { 246, 283, 220, 58 }, { 494, 283, 220, 58 } },
        ConfirmLayoutCase { 960, 523, false, { 120, 111, 720, 300 }, { 158, 139, 644, 52 }, { 158, 201, 644, 68 },
                            { 414, 289, 132, 46 }, {} },
        ConfirmLayoutCase { 2133, 1163, true, { 706, 431, 720, 300 }, { 744, 459, 644, 52 }, { 744, 521, 644, 68 },
                            { 832, 603, 220, 58 }, { 1080, 603, 220, 58 } },
        ConfirmLayoutCase { 2133, 1163, false, { 706, 431, 720, 300 }, { 744, 459, 644, 52 }, { 744, 521, 644, 68 },
                            { 1000, 609, 132, 46 }, {} }));

// A window too small for the card: it shrinks as a whole (its layout's proportions kept), and
// both buttons are inside the window at their full-size places, scaled, and take their clicks.
TEST_F (BrowserTest, ConfirmCardShrinksAsAWholeInWindowsTooSmallForIt)
{
    for (const auto& size : { juce::Point<int> (533, 291), juce::Point<int> (400, 300) })
    {
        SCOPED_TRACE (size.toString());
        resizeWindow (size.x, size.y);
        int reports = 0;
        // Starts as true so that the false expected after Cancel can only have come from the
        // callback.
        bool result = true;
        promptConfirmOverlayAsync (*window, "Delete Preset", "Delete this preset?", "Delete", "Cancel", true,
                                   [&] (bool ok)
                                   {
                                       ++reports;
                                       result = ok;
                                   });
        auto* card = topOverlay<ConfirmOverlay>();
        ASSERT_NE (card, nullptr);

        const auto area = card->getCardArea();
        // The 40 pixel margin holds for a shrunken card as well: a 533 x 291 window leaves 453 x
        // 211, so the scale can be at most 453 / 720, about 0.63.
        EXPECT_TRUE (window->getLocalBounds().reduced (40).contains (area)) << area.toString();
        const float scale = (float) area.getWidth() / 720.0f;
        EXPECT_NEAR ((float) area.getHeight() / 300.0f, scale, 0.01f) << "proportions kept";

        // Places relative to the card's corner at full size, the same as in the layout cases: the
        // title's 158, 139 less the corner 120, 111 gives 38, 28.
        const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
            { &card->getTitleLabel(), { 38, 28, 644, 52 } },
            { &card->getOkButton(), { 126, 172, 220, 58 } },
            { &card->getCancelButton(), { 374, 172, 220, 58 } },
        };
        for (const auto& [child, place] : places)
            expectAtScaledPlace (*child, place, area, scale);

        // getBoundsInParent includes the child's transform, so the click lands on the button as
        // shown. Waiting for the report also ends this card before the next size opens another and
        // the captured locals go.
        click (card->getCancelButton().getBoundsInParent().getCentre());
        ASSERT_TRUE (pumpUntil ([&] { return reports == 1; }));
        EXPECT_FALSE (result);
    }
}

//==============================================================================
struct ConfirmInputCase
{
    // The name becomes the suffix of the generated test's name, so it must be unique and made of
    // letters and digits. The expected result counts only when closes is true.
    const char* name;
    std::function<void (BrowserTest&, ConfirmOverlay&)> act;
    bool closes;
    bool expected;
};

class ConfirmInput : public BrowserTest, public ::testing::WithParamInterface<ConfirmInputCase>
{
public:
    using BrowserTest::click;
    using BrowserTest::key;
};

TEST_P (ConfirmInput, ReportsOnceAndRemovesItselfOrStaysOpen)
{
    const auto& c = GetParam();
    Outcome outcome;
    promptConfirmOverlayAsync (*window, "Delete Preset", "Sure?", "Delete", "Cancel", true, recordInto (outcome));

    // A plain pointer would dangle once the card deletes itself; this one can still be compared
    // with null.
    juce::Component::SafePointer<ConfirmOverlay> card (topOverlay<ConfirmOverlay>());
    ASSERT_NE (card, nullptr);
    pump (20);

    c.act (*this, *card);
    pump (30);

    if (c.closes)
    {
        EXPECT_EQ (outcome.calls, 1);
        EXPECT_EQ (outcome.result, c.expected);
        EXPECT_EQ (card, nullptr) << "deleted after reporting";
        EXPECT_TRUE (overlays<ConfirmOverlay>().empty());

        // Nothing later reaches the callback a second time.
        click ({ 5, 5 });
        key (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (outcome.calls, 1);
    }
    else
    {
        EXPECT_EQ (outcome.calls, 0);
        EXPECT_NE (card, nullptr);
        ASSERT_EQ (overlays<ConfirmOverlay>().size(), 1u);
        // The card must still be able to report after ignoring the input, so Escape has to produce
        // the first and only call.
        key (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (outcome.calls, 1);
    }
}

namespace
{
// Adds the overlay's position to get from its coordinates to the window's; this holds for a direct
// child of an overlay that is itself a direct child of the window.
juce::Point<int> centreOf (juce::Component& child)
{
    return child.getBoundsInParent().getCentre() + child.getParentComponent()->getPosition();
}

// The downcast is valid because the cases are run only from ConfirmInput's test body, which passes
// itself.
void pressKey (BrowserTest& t, int keyCode, juce::ModifierKeys mods)
{
    static_cast<ConfirmInput&> (t).key (juce::KeyPress (keyCode, mods, 0));
}

void clickAt (BrowserTest& t, juce::Point<int> position)
{
    static_cast<ConfirmInput&> (t).click (position);
}
} // namespace

// The window keeps the fixture's 960 x 523, so the card's corner is (120, 111): the outside press
// lands at (117, 108) and the inside one at (124, 115). Return and Escape count only without
// modifiers; the same keys with Shift, Command or Alt must leave the card open.
INSTANTIATE_TEST_SUITE_P (
    Inputs, ConfirmInput,
    ::testing::Values (
        ConfirmInputCase { "OkButton", [] (BrowserTest& fixture, ConfirmOverlay& c) { clickAt (fixture, centreOf (c.getOkButton())); },
                           true, true },
        ConfirmInputCase { "CancelButton",
                           [] (BrowserTest& fixture, ConfirmOverlay& c) { clickAt (fixture, centreOf (c.getCancelButton())); }, true,
                           false },
        ConfirmInputCase { "Return", [] (BrowserTest& fixture, ConfirmOverlay&) { pressKey (fixture, juce::KeyPress::returnKey, {}); },
                           true, true },
        ConfirmInputCase { "Escape", [] (BrowserTest& fixture, ConfirmOverlay&) { pressKey (fixture, juce::KeyPress::escapeKey, {}); },
                           true, false },
        ConfirmInputCase { "PressOutsideTheCard", [] (BrowserTest& fixture, ConfirmOverlay& c)
                           { clickAt (fixture, c.getCardArea().getTopLeft() - juce::Point<int> (3, 3)); },
                           true, false },
        ConfirmInputCase { "PressOnTheCardItself",
                           [] (BrowserTest& fixture, ConfirmOverlay& c) { clickAt (fixture, c.getCardArea().getTopLeft() + juce::Point<int> (4, 4)); },
                           false, false },
        ConfirmInputCase { "ReturnWithShift",
                           [] (BrowserTest& fixture, ConfirmOverlay&)
                           { pressKey (fixture, juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier); },
                           false, false },
        ConfirmInputCase { "ReturnWithCommand",
                           [] (BrowserTest& fixture, ConfirmOverlay&)
                           { pressKey (fixture, juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier); },
                           false, false },
        ConfirmInputCase { "EscapeWithAlt",
                           [] (BrowserTest& fixture, ConfirmOverlay&)
                           { pressKey (fixture, juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier); },
                           false, false },
        ConfirmInputCase { "OtherKey", [] (BrowserTest& fixture, ConfirmOverlay&) { pressKey (fixture, 'x', {}); }, false, false }),
    [] (const ::testing::TestParamInfo<ConfirmInputCase>& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST_F (BrowserTest, ConfirmOkActsOnMouseDownAndReleasingElsewhereChangesNothing)
{
    Outcome outcome;
    promptConfirmOverlayAsync (*window, "Preset", "Saved.", "OK", {}, false, recordInto (outcome));
    auto* card = topOverlay<ConfirmOverlay>();
    ASSERT_NE (card, nullptr);

    // Taken before the press, because the card and its button are gone once the press has been
    // handled.
    const auto ok = card->getOkButton().getBounds().getCentre();
    move (ok);
    press (ok);
    EXPECT_EQ (outcome.calls, 1);
    EXPECT_TRUE (outcome.result);
    EXPECT_TRUE (overlays<ConfirmOverlay>().empty());

    // The button no longer exists, so this mouse-up arrives over the bare window and must not
    // report again.
    release ({ 2, 2 });
    EXPECT_EQ (outcome.calls, 1);
}

TEST_F (BrowserTest, ConfirmCallbackMayOpenTheNextCardOnTheSameWindow)
{
    // Expected to be 1 then 2: the reporting card alone, then both cards together. Afterwards only
    // the new one may remain, so the first must remove itself and not whichever card is in front.
    std::vector<size_t> cardsSeenInCallback;
    juce::Component::SafePointer<ConfirmOverlay> first;

    promptConfirmOverlayAsync (*window, "Delete Preset", "Sure?", "Delete", "Cancel", true,
                               [&] (bool)
                               {
                                   // The first card is still on the window while it reports.
                                   cardsSeenInCallback.push_back (overlays<ConfirmOverlay>().size());
                                   promptConfirmOverlayAsync (*window, "Preset", "Delete failed.", "OK", {}, true, {});
                                   cardsSeenInCallback.push_back (overlays<ConfirmOverlay>().size());
                               });
    first = topOverlay<ConfirmOverlay>();

    key (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_EQ (cardsSeenInCallback, (std::vector<size_t> { 1, 2 }));
    EXPECT_EQ (first, nullptr);
    ASSERT_EQ (overlays<ConfirmOverlay>().size(), 1u);
    EXPECT_EQ (topOverlay<ConfirmOverlay>()->getMessageLabel().getText(), "Delete failed.");
    // Passing true also accepts focus held by a child of the card.
    EXPECT_TRUE (topOverlay<ConfirmOverlay>()->hasKeyboardFocus (true)) << "the new card takes the keys";

    key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (overlays<ConfirmOverlay>().empty());
}

TEST_F (BrowserTest, ConfirmStillOpenWhenTheWindowCloses_GoesWithItWithoutReporting)
{
    Outcome outcome;
    promptConfirmOverlayAsync (*window, "Delete Preset", "Sure?", "Delete", "Cancel", true, recordInto (outcome));
    juce::Component::SafePointer<ConfirmOverlay> card (topOverlay<ConfirmOverlay>());
    ASSERT_NE (card, nullptr);

    // From here the fixture's overlay lookups cannot be used, as they go through the window; the
    // SafePointer is what shows the card's deletion. The pump then gives any queued message the
    // chance to make a late report.
    window.reset();
    pump (50);

    EXPECT_EQ (card, nullptr);
    EXPECT_EQ (outcome.calls, 0);
}

TEST_F (BrowserTest, ConfirmWarningTriangleOnlyWithTheWarningLook)
{
    for (const bool warning : { true, false })
    {
        SCOPED_TRACE (warning);
        promptConfirmOverlayAsync (*window, "Preset", "A preset with that name already exists.", "OK", {}, warning, {});
        auto* card = topOverlay<ConfirmOverlay>();
        ASSERT_NE (card, nullptr);

        if (warning)
            saveScreenshot ("confirm-error-card");

        const auto image = widgettest::snapshot (*card);
        // The sample point is (48, 126) from the card's corner, so (168, 237) in the default
        // window. The overlay starts at the window's origin, so the same numbers index its
        // picture.
        const auto inTriangle = card->getCardArea().getTopLeft() + juce::Point<int> (34 + 14, 78 + 48);
        const auto pixel = image.getPixelAt (inTriangle.x, inTriangle.y);
        // Checked both ways: red must lead blue by more than 60 with the warning look, and must
        // not without it.
        EXPECT_EQ (pixel.getRed() > pixel.getBlue() + 60, warning) << pixel.toDisplayString (true);

        // Closes this card so that the next pass finds only its own.
        key (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}
