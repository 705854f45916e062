#include "EditorTestSupport.h"
#include "EditorTestAccess.h"
#include "PixelDifference.h"

#include "editor/face/EditorGeometry.h"
#include "editor/RealXInput.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/face/MsInlineEditor.h"
#include "editor/browser/GearMenu.h"
#include "editor/browser/MakerWebHost.h"
#include "state/ParameterIds.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>

// The window as a user meets it: a real window on the virtual display with its own timer
// running, driven by pointer and key events that the X server delivers, and judged by what
// the display shows (pixels read back from the X server), not by the loop called by hand.

namespace
{
namespace design = ferrovane::design;

class RealWindow : public EditorTest
{
protected:
    FerrovaneAudioProcessorEditor& show()
    {
        auto& e = openEditor();
        e.setTopLeftPosition (40, 40);
        e.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        e.setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return e.isShowing() && inside (e).presetBarAreas().name.getWidth() > 0; }));
        settle();
        return e;
    }

    // Two passes of the loop's preset-bar check (every fourth tick), run here whatever the
    // machine's load, and time for the paints they ask for to reach the display.
    void settle()
    {
        pumpTicks (8);
        widgettest::pumpMessages (450);
    }

    // The preset name on the display, and the same area painted whole from the present state.
    juce::Image shownBar() { return readWindowPixels (*editor); }
    juce::Image paintedBar() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    juce::Rectangle<int> nameArea() const { return inside (*editor).presetBarAreas().name; }

    RealXInput input { [] (int ms) { widgettest::pumpMessages (ms); } };
};

double timeMs (float rawTime) { return 1.0 + 1999.0 * (double) rawTime; }
} // namespace

// After each way of arriving at an unmodified preset, a change that marks it shows " *" on
// the display within a pass of the loop: the name area the display shows equals the bar
// painted whole from the present state, and differs from what it showed before the change.
TEST_F (RealWindow, TheModifiedMarkShowsAfterEveryKindOfChange)
{
    ASSERT_TRUE (input.ready());
    auto& e = show();
    const auto factoryNames = FerrovaneAudioProcessor::getFactoryPresetNames();
    ASSERT_GE (factoryNames.size(), 3);

    auto dragFeedback = [&]
    {
        const auto c = inside (e).feedbackKnob().getBounds().getCentre();
        input.drag (e, c, c.translated (0, -60));
    };
    auto clickPingPong = [&] { input.click (e, inside (e).pingPongButton().getBounds().getCentre()); };
    auto automateMix = [&]
    {
        auto* mix = processor->apvts.getParameter (ParamIds::mix);
        mix->setValueNotifyingHost (mix->getValue() > 0.5f ? 0.2f : 0.8f);
    };
    auto clickUndo = [&] { input.click (e, inside (e).presetBarAreas().undo.getCentre()); };
    // A/B keeps the modified mark as it is: the case loads a preset first.
    auto loadThenClick = [&] (juce::Rectangle<int> area)
    {
        input.click (e, inside (e).presetBarAreas().next.getCentre());
        settle();
        input.click (e, area.getCentre());
    };

    struct Case
    {
        const char* before;
        std::function<void()> arrive; // leaves the preset unmodified
        const char* change;
        std::function<void()> mark;
    };
    const std::vector<Case> cases {
        { "next arrow", [&] { input.click (e, inside (e).presetBarAreas().next.getCentre()); }, "knob drag", dragFeedback },
        { "previous arrow", [&] { input.click (e, inside (e).presetBarAreas().prev.getCentre()); }, "switch click", clickPingPong },
        { "loaded from the browser", [&] { processor->loadFactoryPreset (factoryNames[2]); }, "knob drag", dragFeedback },
        { "A/B", [&] { loadThenClick (inside (e).presetBarAreas().ab); }, "knob drag", dragFeedback },
        { "A/B back", [&] { loadThenClick (inside (e).presetBarAreas().ab); }, "host automation", automateMix },
        { "restored by the host",
          [&]
          {
              processor->loadFactoryPreset (factoryNames[1]);
              juce::MemoryBlock state;
              processor->getStateInformation (state);
              dragFeedback();
              settle();
              processor->setStateInformation (state.getData(), (int) state.getSize());
          },
          "knob drag", dragFeedback },
        { "next arrow again", [&] { input.click (e, inside (e).presetBarAreas().next.getCentre()); }, "undo", clickUndo },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before) + ", then " + c.change);
        c.arrive();
        settle();
        ASSERT_FALSE (processor->presets().isModified()) << "the case starts from an unmodified preset";
        const auto before = shownBar();
        ASSERT_LE (largestPixelDifference (before, paintedBar(), nameArea()), 2) << "the bar shows the preset";

        c.mark();
        settle();
        ASSERT_TRUE (processor->presets().isModified());
        const auto after = shownBar();
        EXPECT_GT (largestPixelDifference (before, after, nameArea()), 60) << "the display shows a change of the name";
        EXPECT_LE (largestPixelDifference (after, paintedBar(), nameArea()), 2) << "the display shows \" *\"";
    }

    e.removeFromDesktop();
}

// A run of taps is one undo step: after typing another time on the display, undo returns
// exactly the time the taps left, redo the typed one, and one more undo the time (and, from
// HOST, the mode) from before the taps.
TEST_F (RealWindow, ATapSequenceIsOneUndoStepThatReturnsTheTappedTime)
{
    ASSERT_TRUE (input.ready());

    for (const int startMode : { 1, 0 })
    {
        SCOPED_TRACE (startMode == 1 ? "ms mode" : "HOST mode");
        auto& e = show();
        inside (e).timeModes().setFromUI (startMode);
        setPlain (ParamIds::time, startMode == 1 ? 0.3f : 0.5f);
        settle();
        flushParametersToTree();
        processor->beginUndoTransaction ("before the test");
        const float timeBefore = processor->apvts.getParameter (ParamIds::time)->getValue();

        // The taps come 380 ms apart on the window's clock, which the test sets: each is taken
        // at its time however long the display takes to deliver it.
        double now = 1.0e6;
        inside (e).highResolutionMsClock() = [&now] { return now; };
        const auto tap = inside (e).tapButton().getBounds().getCentre();
        for (int i = 0; i < 5; ++i)
        {
            now += 380.0;
            input.click (e, tap);
            ASSERT_TRUE (pumpUntil ([&] { return juce::exactlyEqual (inside (e).lastTapMs(), now); })) << "tap " << i;
        }
        ASSERT_EQ (inside (e).timeModes().mode(), 1) << "tapping sets the time in ms";
        const float tapped = processor->apvts.getParameter (ParamIds::time)->getValue();
        ASSERT_GT (std::abs (tapped - timeBefore), 1.0e-3f);
        now += 2200.0;
        ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).tapButton().getToggleState(); })) << "TAP goes dark: the sequence is over";

        input.doubleClick (e, inside (e).mapDesignRect (design::display).getCentre());
        ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayField() != nullptr && inside (e).displayField()->hasKeyboardFocus (false); }));
        input.type ("250");
        input.key (XK_Return);
        ASSERT_TRUE (pumpUntil ([&] { return inside (e).displayField() == nullptr; }));
        settle();
        EXPECT_NEAR (timeMs (processor->apvts.getParameter (ParamIds::time)->getValue()), 250.0, 1.0e-3);

        input.click (e, inside (e).presetBarAreas().undo.getCentre());
        settle();
        EXPECT_NEAR (processor->apvts.getParameter (ParamIds::time)->getValue(), tapped, 1.0e-6f)
            << "undo returns " << timeMs (tapped) << " ms";

        input.click (e, inside (e).presetBarAreas().redo.getCentre());
        settle();
        EXPECT_NEAR (timeMs (processor->apvts.getParameter (ParamIds::time)->getValue()), 250.0, 1.0e-3);

        input.click (e, inside (e).presetBarAreas().undo.getCentre());
        settle();
        input.click (e, inside (e).presetBarAreas().undo.getCentre());
        settle();
        EXPECT_NEAR (processor->apvts.getParameter (ParamIds::time)->getValue(), timeBefore, 1.0e-6f)
            << "a second undo takes back the whole run of taps";
        EXPECT_EQ (inside (e).timeModes().mode(), startMode);

        e.removeFromDesktop();
        closeEditor();
    }
}

// The maker's page with no browser to start it: the window says so on a card, with the
// address; the folder of presets likewise.
TEST_F (RealWindow, ABrowserThatCannotStartShowsTheCardThatSaysSo)
{
    const auto empty = home.getChildFile ("empty-path");
    ASSERT_TRUE (empty.createDirectory());
    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", empty.getFullPathName().toRawUTF8(), 1);

    auto& e = show();
    auto cardMessage = [&]() -> juce::String
    {
        for (auto* child : e.getChildren())
            if (auto* card = dynamic_cast<ConfirmOverlay*> (child))
                return card->getMessageLabel().getText();
        return {};
    };

    inside (e).handlePresetBarMenuResult (GearMenu::linksId);
    EXPECT_TRUE (pumpUntil ([&] { return cardMessage().startsWith ("Couldn't open the web browser"); }))
        << cardMessage();
    EXPECT_TRUE (cardMessage().contains (ferrovane::web::homePageUrl()));

    ::setenv ("PATH", oldPath.toRawUTF8(), 1);
    e.removeFromDesktop();
}

namespace
{
// Resident memory of this process, in MB (VmRSS of /proc/self/status).
double residentMB()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    const auto line = status.fromFirstOccurrenceOf ("VmRSS:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    return line.trim().getDoubleValue() / 1024.0;
}
} // namespace

// Pictures kept for a window size go when no open window has that size any more: a window
// made large and then small again holds the pictures of a fresh small window, and the
// process's resident memory comes back to within 15 % of what it was with the fresh window.
TEST_F (RealWindow, PicturesOfASizeNoLongerShownAreLetGo)
{
    auto& e = show();
    auto settleAtSize = [&] (int width, int height)
    {
        e.setSize (width, height);
        EXPECT_TRUE (pumpUntil ([&] { return inside (e).pictures().settleDueMs() < 0.0; })) << "the window settles at its size";
        widgettest::pumpMessages (3300); // the peer lets its back buffer go after 3 s without painting
    };

    settleAtSize (960, 523);
    const auto freshPictures = inside (e).pictures().cache().bytesHeld();
    const auto freshComposites = inside (e).bigKnobLook().numComposites();
    const double fresh = residentMB();

    settleAtSize (3200, 1744);
    const auto largePictures = inside (e).pictures().cache().bytesHeld();
    const double large = residentMB();

    settleAtSize (960, 523);
    const double back = residentMB();

    std::printf ("resident memory: %.1f MB at 960 x 523, %.1f MB at 3200 x 1744, %.1f MB back at 960 x 523\n", fresh,
                 large, back);
    RecordProperty ("residentMBFresh", juce::String (fresh, 1).toStdString());
    RecordProperty ("residentMBLarge", juce::String (large, 1).toStdString());
    RecordProperty ("residentMBBack", juce::String (back, 1).toStdString());

    EXPECT_GT (largePictures, 4 * freshPictures) << "the large window draws larger pictures";
    EXPECT_LE (inside (e).pictures().cache().bytesHeld(), freshPictures) << "the large pictures are let go";
    EXPECT_LE (inside (e).bigKnobLook().numComposites(), freshComposites);
    EXPECT_LE (back, fresh * 1.15);

    e.removeFromDesktop();
}
