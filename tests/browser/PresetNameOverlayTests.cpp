/*
 * Opens the name prompt through promptPresetNameOverlayAsync with a callback that records its
 * answer and a clock that returns nowMs. Each key or click is then followed by a look at two
 * things: the recorded outcome, and the SafePointer to the prompt, which turns null once the
 * prompt is deleted. Time for the prompt stands still unless a test calls advanceClock, so the
 * limits can be tried to the millisecond. The last test gives a callback of its own, to open a
 * second overlay from it.
 */
#include "BrowserTestSupport.h"

// The name prompt over a window on the display, driven by keys and clicks through the
// window's peer: the fixed card at every size, arming, the Return still held from the opening
// key swallowed, when OK accepts, and that it reports exactly once and goes away. The prompt's
// clock is the test's: its arming and the held key's repeat delay are set, not waited for.

namespace
{
// The starting values are ones a report would change: a cancel reports an empty name, so "(none)"
// tells a prompt that has not reported from one that was cancelled.
struct NameOutcome
{
    int calls = 0;
    bool ok = false;
    juce::String name { "(none)" };
    bool wasStillAChild = false;
};

class NamePrompt : public BrowserTest
{
public:
    PresetNameOverlay* open (const juce::String& initialText)
    {
        promptPresetNameOverlayAsync (*window, "Rename Preset", "Enter new preset name:", initialText,
                                      [this] (bool ok, juce::String name)
                                      {
                                          ++outcome.calls;
                                          outcome.ok = ok;
                                          outcome.name = name;
                                          // Looked up while the callback is running, the one
                                          // moment that shows whether the prompt had left the
                                          // window before it reported.
                                          outcome.wasStillAChild = ! overlays<PresetNameOverlay>().empty();
                                      },
                                      [this] { return nowMs; });
        // No messages are pumped first: the prompt is on the window by the time the call returns.
        // A test that opens several prompts has this pointer follow the newest.
        prompt = topOverlay<PresetNameOverlay>();
        return prompt.getComponent();
    }

    void advanceClock (double ms) { nowMs += ms; }
    void waitUntilArmed() { advanceClock (PresetNameOverlay::armDelayMs); }

    // Selects everything in the field, deletes it and types the text.
    void replaceText (const juce::String& text)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        // Typing over the selection would not be enough for an empty text, which sends no key and
        // would leave the old name in place. The deletion makes "" a case that can be tested.
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::deleteKey));
        typeText (text);
        ASSERT_EQ (prompt->getNameEditor().getText(), text);
    }

    juce::Point<int> okCentre() { return prompt->getOkButton().getBounds().getCentre(); }

    NameOutcome outcome;
    juce::Component::SafePointer<PresetNameOverlay> prompt;
    double nowMs = 1000.0;
};
} // namespace

TEST_F (NamePrompt, CardIsFixedAndCentredWhereTheWindowHoldsIt)
{
    struct Case
    {
        int width, height;
        juce::Point<int> cardOrigin;
    };

    // The smallest window that holds the card at full size is 720 + 2 * 24 = 768 wide and 320 + 2
    // * 24 = 368 high. In larger ones the card is centred, with halves rounded down: (960 - 720) /
    // 2 = 120 and (523 - 320) / 2 = 101.5, which gives 101.
    for (const auto& c : { Case { 768, 368, { 24, 24 } }, Case { 960, 523, { 120, 101 } },
                           Case { 2133, 1163, { 706, 421 } } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        resizeWindow (c.width, c.height);
        ASSERT_NE (open ("Tape"), nullptr);

        EXPECT_EQ (prompt->getBounds(), window->getLocalBounds());
        const auto o = c.cardOrigin;
        EXPECT_EQ (prompt->getCardArea(), juce::Rectangle<int> (o.x, o.y, 720, 320));
        EXPECT_EQ (prompt->getTitleLabel().getBounds(), juce::Rectangle<int> (o.x + 52, o.y + 34, 616, 58));
        EXPECT_EQ (prompt->getMessageLabel().getBounds(), juce::Rectangle<int> (o.x + 52, o.y + 98, 616, 28));
        EXPECT_EQ (prompt->getNameLabel().getBounds(), juce::Rectangle<int> (o.x + 100, o.y + 152, 520, 22));
        EXPECT_EQ (prompt->getNameEditor().getBounds(), juce::Rectangle<int> (o.x + 100, o.y + 184, 520, 36));
        // The two buttons are centred as a pair: 231 px on the left, 120 + 18 + 120 for the
        // buttons and their gap, and 231 px on the right make 720.
        EXPECT_EQ (prompt->getOkButton().getBounds(), juce::Rectangle<int> (o.x + 231, o.y + 245, 120, 42));
        EXPECT_EQ (prompt->getCancelButton().getBounds(), juce::Rectangle<int> (o.x + 369, o.y + 245, 120, 42));

        EXPECT_TRUE (prompt->getNameEditor().hasKeyboardFocus (false)) << "typing goes straight into the field";

        key (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_EQ (prompt, nullptr);
    }
}

// A window too small for the card (the smallest the face allows among them): the card shrinks
// as a whole, keeping its layout's proportions, and every button is inside the window and
// takes its click.
TEST_F (NamePrompt, ShrinksAsAWholeInWindowsTooSmallForIt)
{
    // The width sets the scale in all three. At 533 the margins leave 485, so the scale is 485 /
    // 720, about 0.67, while the height would allow 243 / 320, about 0.76. The 767 is one pixel
    // short of the full-size limit and must already shrink, to 719 / 720.
    for (const auto& size : { juce::Point<int> (533, 291), juce::Point<int> (400, 300), juce::Point<int> (767, 523) })
    {
        SCOPED_TRACE (size.toString());
        resizeWindow (size.x, size.y);
        ASSERT_NE (open ("Tape"), nullptr);

        const auto card = prompt->getCardArea();
        const auto windowArea = window->getLocalBounds();
        EXPECT_TRUE (windowArea.reduced (24).contains (card)) << card.toString();
        const float scale = (float) card.getWidth() / 720.0f;
        EXPECT_LT (scale, 1.0f);
        EXPECT_NEAR ((float) card.getHeight() / 320.0f, scale, 0.01f) << "proportions kept";

        // Each child where the full-size layout puts it, scaled about the card's corner.
        const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
            { &prompt->getTitleLabel(), { 52, 34, 616, 58 } },   { &prompt->getNameEditor(), { 100, 184, 520, 36 } },
            { &prompt->getOkButton(), { 231, 245, 120, 42 } }, { &prompt->getCancelButton(), { 369, 245, 120, 42 } },
        };
        for (const auto& [child, place] : places)
            expectAtScaledPlace (*child, place, card, scale);
        EXPECT_TRUE (prompt->getNameEditor().hasKeyboardFocus (false)) << "typing goes straight into the field";

        // A click on Cancel's middle reaches it.
        click (prompt->getCancelButton().getBoundsInParent().getCentre());
        EXPECT_EQ (prompt, nullptr);
        EXPECT_EQ (outcome.calls, 1);
        EXPECT_FALSE (outcome.ok);
        // Cleared so that the next size again expects exactly one report.
        outcome = {};
    }
}

TEST_F (NamePrompt, AReturnTypedAfterTheNameAcceptsTheTrimmedName)
{
    ASSERT_NE (open ("Tape"), nullptr);
    waitUntilArmed();
    replaceText ("  Tape Echo  ");
    saveScreenshot ("name-prompt");

    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (outcome.calls, 1) << "the first Return after the name accepts it";
    EXPECT_TRUE (outcome.ok);
    EXPECT_EQ (outcome.name, "Tape Echo");
    EXPECT_FALSE (outcome.wasStillAChild) << "removed from the window before it reports";
    EXPECT_EQ (prompt, nullptr);
}

// The Return that opened the prompt, still held, repeats before anything is typed and within
// the key-repeat delay: those Returns are swallowed and do not count against the name typed
// after them.
TEST_F (NamePrompt, ReturnsBeforeTypingWithinTheRepeatDelayAreSwallowed)
{
    ASSERT_NE (open (""), nullptr);
    waitUntilArmed();
    prompt->getNameEditor().setText ("Held", false); // a field filled without typing
    key (juce::KeyPress (juce::KeyPress::returnKey));
    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (outcome.calls, 0) << "a held Return's repeats do not accept";
    EXPECT_NE (prompt, nullptr);

    // The clock already stands at armDelayMs after opening, so this step brings it to one
    // millisecond before keyRepeatDelayMs. The Return there is swallowed, and after one more
    // millisecond, exactly at the delay, the next one accepts.
    advanceClock (PresetNameOverlay::keyRepeatDelayMs - PresetNameOverlay::armDelayMs - 1.0);
    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (outcome.calls, 0) << "a millisecond before the repeat delay ends a Return is still the held key";
    advanceClock (1.0);
    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (outcome.calls, 1) << "past the repeat delay a Return is the user's";
    EXPECT_EQ (outcome.name, "Held");

    // The outcome is not cleared for this second prompt, so its single report brings the count to
    // 2. Its delays run from its own opening, with the clock wherever the first prompt left it.
    ASSERT_NE (open ("Tape"), nullptr);
    key (juce::KeyPress (juce::KeyPress::returnKey)); // held from the opening key
    waitUntilArmed();
    replaceText ("Tape Echo");
    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (outcome.calls, 2) << "the name typed after a swallowed Return is accepted by one Return";
    EXPECT_EQ (outcome.name, "Tape Echo");
}

TEST_F (NamePrompt, NothingAcceptsBeforeItIsArmed)
{
    ASSERT_NE (open ("Tape"), nullptr);
    replaceText ("Tape Echo");
    EXPECT_TRUE (prompt->getOkButton().isEnabled()) << "the button may show enabled early";

    // One millisecond short of arming, both ways of accepting are tried. They must also leave the
    // typed name alone, since the click after the last millisecond reports it.
    advanceClock (PresetNameOverlay::armDelayMs - 1.0);
    click (okCentre());
    key (juce::KeyPress (juce::KeyPress::returnKey)); // not armed yet
    key (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (outcome.calls, 0);
    ASSERT_NE (prompt, nullptr);

    advanceClock (1.0);
    click (okCentre());
    EXPECT_EQ (outcome.calls, 1);
    EXPECT_EQ (outcome.name, "Tape Echo");
}

TEST_F (NamePrompt, OkOnlyForANonEmptyNameThatDiffersFromTheTrimmedInitialText)
{
    struct Case
    {
        const char* typed;
        bool enabled;
    };

    ASSERT_NE (open ("  Tape "), nullptr);
    waitUntilArmed();
    EXPECT_FALSE (prompt->getOkButton().isEnabled()) << "the initial text itself";

    // The prompt compares trimmed texts, so the initial "  Tape " counts as "Tape" and added
    // spaces make no difference. Letter case does: "tape" is a new name.
    for (const auto& c : { Case { "Tape", false }, Case { " Tape   ", false }, Case { "", false }, Case { "   ", false },
                           Case { "tape", true }, Case { "Tape 2", true } })
    {
        SCOPED_TRACE (c.typed);
        replaceText (c.typed);
        EXPECT_EQ (prompt->getOkButton().isEnabled(), c.enabled);

        click (okCentre());
        if (c.enabled)
        {
            EXPECT_EQ (outcome.calls, 1);
            EXPECT_EQ (outcome.name, juce::String (c.typed).trim());
            return;
        }
        EXPECT_EQ (outcome.calls, 0);
        ASSERT_NE (prompt, nullptr);
    }
}

TEST_F (NamePrompt, CancelEscapeAndAPressOutsideReportFalseOnce)
{
    struct Case
    {
        const char* name;
        std::function<void (NamePrompt&)> cancel;
    };

    const Case cases[] = {
        { "Cancel", [] (NamePrompt& t) { t.click (t.prompt->getCancelButton().getBounds().getCentre()); } },
        { "Escape", [] (NamePrompt& t) { t.key (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "Outside", [] (NamePrompt& t) { t.click (t.prompt->getCardArea().getBottomRight() + juce::Point<int> (5, 5)); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        outcome = {};
        ASSERT_NE (open ("Tape"), nullptr);
        waitUntilArmed();
        replaceText ("Tape Echo");

        // Worked out before the cancel, because afterwards there is no prompt left to ask for its
        // card.
        const auto outside = prompt->getCardArea().getTopLeft() - juce::Point<int> (4, 4);
        c.cancel (*this);
        // A second way out in the same moment finds it finished.
        click (outside);
        key (juce::KeyPress (juce::KeyPress::escapeKey));

        EXPECT_EQ (outcome.calls, 1);
        EXPECT_FALSE (outcome.ok);
        // A cancel reports an empty name and not the "Tape Echo" that was in the field, so a
        // caller cannot mistake it for an answer.
        EXPECT_EQ (outcome.name, juce::String());
        EXPECT_EQ (prompt, nullptr);
    }
}

TEST_F (NamePrompt, APressOnTheCardAndEscapeWithAModifierKeepItOpen)
{
    ASSERT_NE (open ("Tape"), nullptr);
    waitUntilArmed();

    // Ten pixels in from the corner is on the card but clear of the title, the field and the
    // buttons, so the press lands on the card itself.
    click (prompt->getCardArea().getTopLeft() + juce::Point<int> (10, 10));
    EXPECT_EQ (outcome.calls, 0);

    // Out of the text field (which cancels on any Escape) to the buttons, whose unused keys
    // reach the prompt's own handler.
    key (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_FALSE (prompt->getNameEditor().hasKeyboardFocus (false));
    // With true, focus on a child counts as well. It shows that the Tab moved to something inside
    // the prompt, so the keys below still go to it.
    ASSERT_TRUE (prompt->hasKeyboardFocus (true));

    for (const auto mod : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                            juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
        key (juce::KeyPress (juce::KeyPress::escapeKey, mod, 0));

    EXPECT_EQ (outcome.calls, 0);
    ASSERT_NE (prompt, nullptr);

    key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (outcome.calls, 1);
    EXPECT_FALSE (outcome.ok);
}

TEST_F (NamePrompt, StillOpenWhenTheWindowCloses_GoesWithItWithoutReporting)
{
    ASSERT_NE (open ("Tape"), nullptr);
    replaceText ("Tape Echo");
    // The prompt is not armed yet, so this Return does nothing and the prompt is still open when
    // the window goes.
    key (juce::KeyPress (juce::KeyPress::returnKey));

    window.reset();
    advanceClock (PresetNameOverlay::armDelayMs);
    // With the clock past arming, running the message loop gives a late report its chance to
    // arrive. None may, since the window it belonged to is gone.
    pump (50);

    EXPECT_EQ (prompt, nullptr);
    EXPECT_EQ (outcome.calls, 0);
}

TEST_F (NamePrompt, ACallbackCanOpenTheNextOverlayOnACleanWindow)
{
    // The callback opens the error card on the same window while the prompt is still finishing, as
    // a failed save does.
    promptPresetNameOverlayAsync (*window, "Save Preset As", "Enter preset name:", "Tape Copy",
                                  [this] (bool, juce::String)
                                  { promptConfirmOverlayAsync (*window, "Preset", "Save failed.", "OK", {}, true, {}); });
    waitUntilArmed();
    key (juce::KeyPress (juce::KeyPress::escapeKey));

    EXPECT_TRUE (overlays<PresetNameOverlay>().empty());
    ASSERT_EQ (overlays<ConfirmOverlay>().size(), 1u);
    // Counts children of every kind: the new card must be alone, with nothing of the prompt left
    // beneath it.
    EXPECT_EQ (window->getChildren().size(), 1);
}
