#include "EditorTestSupport.h"
#include "EditorTestAccess.h"
#include "PixelDifference.h"
#include "TestOutput.h"

#include "editor/face/EditorGeometry.h"
#include "editor/RealXInput.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/face/MsInlineEditor.h"
#include "editor/browser/GearMenu.h"
#include "editor/browser/MakerWebHost.h"
#include "editor/browser/PresetBrowserOverlay.h"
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

// A preset just loaded is never shown modified, whatever came before it. From Default: next
// three times (Analog Delay), undo (the settings before it: "Analog Delay *"), next: Tape
// loads unmodified, through several passes of the loop, with the same settings as Tape
// loaded straight after Analog Delay.
TEST_F (RealWindow, APresetLoadedAfterAnUndoIsNotModified)
{
    ASSERT_TRUE (input.ready());
    auto& e = show();
    ASSERT_EQ (processor->presets().getCurrentName(), "Default");
    auto click = [&] (juce::Rectangle<int> area)
    {
        input.click (e, area.getCentre());
        settle();
    };
    auto values = [&]
    {
        juce::StringArray list;
        for (auto* parameter : processor->getParameters())
            list.add (juce::String (parameter->getValue(), 6));
        return list;
    };

    for (int i = 0; i < 3; ++i)
        click (inside (e).presetBarAreas().next);
    ASSERT_EQ (processor->presets().getCurrentName(), "Analog Delay");
    ASSERT_FALSE (processor->presets().isModified());

    click (inside (e).presetBarAreas().undo);
    EXPECT_TRUE (processor->presets().isModified()) << "the settings differ from Analog Delay's";

    click (inside (e).presetBarAreas().next);
    settle();
    ASSERT_EQ (processor->presets().getCurrentName(), "Tape");
    EXPECT_FALSE (processor->presets().isModified());
    EXPECT_FALSE (inside (e).presetBar().shown().modified);
    EXPECT_LE (largestPixelDifference (shownBar(), paintedBar(), nameArea()), 2) << "the display shows \"Tape\"";
    const auto tapeAfterUndo = values();

    click (inside (e).presetBarAreas().prev);
    click (inside (e).presetBarAreas().next);
    ASSERT_EQ (processor->presets().getCurrentName(), "Tape");
    EXPECT_FALSE (processor->presets().isModified());
    EXPECT_EQ (values().joinIntoString (" "), tapeAfterUndo.joinIntoString (" ")) << "Tape is Tape, however it came";

    e.removeFromDesktop();
}

// A run of taps is one undo step, named for the time in ms mode and for the mode change when
// it began in HOST: after typing another time on the display, undo returns exactly the time
// the taps left, redo the typed one, and one more undo the time (and, from HOST, the mode)
// from before the taps.
TEST_F (RealWindow, ATapSequenceIsOneUndoStepThatReturnsTheTappedTime)
{
    ASSERT_TRUE (input.ready());

    struct Case
    {
        int startMode;
        const char* stepName;
    };
    for (const auto [startMode, stepName] : { Case { 1, "TAP DELAY TIME" }, Case { 0, "TIME MODE" } })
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
        flushParametersToTree();
        EXPECT_EQ (processor->undoManager.getUndoDescription(), stepName);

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

// A click is a click however long the button is held: a press held 50, 400 or 800 ms on the
// spot acts on the preset bar (next, A / B), on a row and a lock of the preset browser and on
// a box of the game's title. A press moved past the drag threshold before its release does
// nothing on the bar; the browser acts on the press and the game has no drags, so there it
// still acts.
TEST_F (RealWindow, APressHeldLongOnTheSpotIsAClick)
{
    ASSERT_TRUE (input.ready());
    auto& e = show();

    auto browser = [&] { return dynamic_cast<PresetBrowserOverlay*> (inside (e).presetBrowser().get()); };
    auto openBrowser = [&]
    {
        if (browser() == nullptr)
            input.click (e, nameArea().getCentre());
        ASSERT_TRUE (pumpUntil ([&] { return browser() != nullptr; }));
        browser()->rebuildLayout();
    };
    auto otherFactoryRow = [&]
    {
        const auto current = processor->presets().getCurrentName();
        for (const auto& row : browser()->rows)
            if (row.isItem && row.id > PresetBrowserOverlay::factoryPresetBase && row.text != current
                && browser()->listArea.contains (browser()->getRowTextHitArea (row)))
                return browser()->getRowTextHitArea (row);
        return juce::Rectangle<int>();
    };
    auto openGameTitle = [&]
    {
        if (! inside (e).game().isRunning())
        {
            setPlain (ParamIds::power, 0.0f);
            pumpTicks (1);
            pressUnlockOrder (e);
            ASSERT_TRUE (pumpUntil ([&] { return inside (e).game().isRunning(); }));
            pumpTicks (2);
        }
        auto& state = inside (e).game().editState();
        state.titleScreenActive = true;
        state.scoreAttackMode = false;
        state.scoreAttackUnlocked = true;
    };

    struct Target
    {
        const char* name;
        std::function<void()> prepare;
        std::function<juce::Rectangle<int>()> area; // pressed at its centre
        std::function<juce::String()> read;         // what the click changes
        bool movedPressActs;
    };
    const std::vector<Target> targets {
        { "next arrow", [] {}, [&] { return inside (e).presetBarAreas().next; },
          [&] { return processor->presets().getCurrentName(); }, false },
        { "A / B", [] {}, [&] { return inside (e).presetBarAreas().ab; },
          [&] { return juce::String (processor->presets().getActiveABSlot()); }, false },
        { "browser row", openBrowser, otherFactoryRow, [&] { return processor->presets().getCurrentName(); }, true },
        { "browser lock", openBrowser, [&] { return browser()->lockMixArea; },
          [&] { return juce::String ((int) processor->presets().isLocked (ferrovane::PresetLibrary::Lock::mix)); }, true },
        { "game title box", openGameTitle, // Score Attack
          [&] { return juce::Rectangle<int> (e.getWidth() / 2 - 160, juce::roundToInt (0.62 * e.getHeight()) - 28, 320, 56); },
          [&] { return juce::String ((int) inside (e).game().state().titleScreenActive); }, true },
    };

    for (const auto& target : targets)
    {
        for (const int moved : { 0, 1 })
        {
            for (const int holdMs : { 50, 400, 800 })
            {
                if (moved != 0 && holdMs != 50)
                    continue;
                SCOPED_TRACE (juce::String (target.name) + (moved != 0 ? ", moved" : ", on the spot") + ", held "
                              + juce::String (holdMs) + " ms");
                target.prepare();
                const auto area = target.area();
                const auto from = area.getCentre();
                const auto to = from.translated (moved * 6, 0); // past the threshold, on the target
                ASSERT_TRUE (area.contains (to)) << area.toString();
                const auto before = target.read();

                input.pressHoldRelease (e, from, to, holdMs);
                settle();

                const bool acted = target.read() != before;
                EXPECT_EQ (acted, moved == 0 || target.movedPressActs) << target.read();
            }
        }
    }

    setPlain (ParamIds::power, 1.0f);
    e.removeFromDesktop();
}

// A knob's value bubble is drawn inside the window, over the face, on a plain X server with
// no compositor: while the knob is dragged, the display shows the face (not black) around
// the bubble's rounded body, and the body dark with the value in light letters; the bubble
// stays inside the window.
TEST_F (RealWindow, AKnobsValueBubbleIsDrawnInsideTheWindow)
{
    ASSERT_TRUE (input.ready());
    auto& e = show();
    ASSERT_EQ (e.getWidth(), 960);
    ASSERT_EQ (e.getHeight(), 523);
    setPlain (ParamIds::pingpong, 0.0f); // the offset knob works without ping-pong
    settle();

    struct Case
    {
        const char* name;
        juce::Slider& knob;
    };
    for (const auto& c : { Case { "offset", inside (e).lrOffsetKnob() }, Case { "feedback", inside (e).feedbackKnob() } })
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.knob.isEnabled());
        const auto centre = c.knob.getBounds().getCentre();
        input.press (e, centre);
        input.moveTo (e, centre.translated (0, -12));
        input.moveTo (e, centre.translated (0, -24));
        ASSERT_TRUE (pumpUntil ([&] { return c.knob.getCurrentPopupDisplay() != nullptr; })) << "the drag shows the bubble";

        auto* bubble = c.knob.getCurrentPopupDisplay();
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (bubble->getTopLevelComponent(), &e) << "the bubble is no window of its own";
        const auto area = e.getLocalArea (bubble, bubble->getLocalBounds());
        EXPECT_TRUE (e.getLocalBounds().contains (area)) << area.toString();

        const auto shown = readWindowPixels (e);
        bubble->setVisible (false);
        const auto face = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        bubble->setVisible (true);
        writeTestOutputPng (shown, juce::String ("knob-bubble-") + c.name + "-960x523.png");

        // Its place among the window's children: over the controls and the overload rings,
        // under the preset browser opened after it.
        auto indexOf = [&e] (juce::Component& child) { return e.getIndexOfChildComponent (&child); };
        const int layer = indexOf (inside (e).knobBubbleLayer());
        for (auto* under : std::initializer_list<juce::Component*> { &c.knob, &inside (e).duckButton(), &inside (e).overloadRingsLayer() })
            EXPECT_LT (indexOf (*under), layer);
        inside (e).openPresetBrowser();
        ASSERT_NE (inside (e).presetBrowser(), nullptr);
        EXPECT_GT (indexOf (*inside (e).presetBrowser()), layer);
        inside (e).presetBrowser().reset();

        input.release();
        settle();

        // Around the rounded body (its corners): the face.
        const auto inWindow = area.getIntersection (e.getLocalBounds());
        for (const auto corner : { inWindow.getTopLeft(), inWindow.getTopRight().translated (-3, 0),
                                   inWindow.getBottomLeft().translated (0, -3), inWindow.getBottomRight().translated (-3, -3) })
            EXPECT_LE (largestPixelDifference (shown, face, { corner.x, corner.y, 3, 3 }), 12)
                << "at " << corner.toString();

        // The body: dark, with light letters.
        const auto body = inWindow.reduced (16);
        ASSERT_FALSE (body.isEmpty());
        int light = 0, dark = 0;
        for (int y = body.getY(); y < body.getBottom(); ++y)
            for (int x = body.getX(); x < body.getRight(); ++x)
            {
                const auto brightness = shown.getPixelAt (x, y).getPerceivedBrightness();
                light += brightness > 0.75f ? 1 : 0;
                dark += brightness < 0.2f ? 1 : 0;
            }
        const int pixels = body.getWidth() * body.getHeight();
        EXPECT_GT (light, pixels / 20) << "the value's letters";
        EXPECT_GT (dark, pixels / 2) << "the bubble's dark body";
    }

    e.removeFromDesktop();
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
