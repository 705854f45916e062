#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/face/EditorGeometry.h"
#include "editor/game/GameProperties.h"
#include "editor/window/EditorPropertyKeys.h"
#include "presets/PresetLibraryTestAccess.h"
#include "state/ParameterIds.h"

// The window's UI loop driven tick by tick (no message loop runs, so the real timer stays
// quiet): its dividers, the first tick, power changes, meters, the LoFi+ coupling, stereo
// sync after X-Wide, the link pair, the tap timeout, the DANGER pulse, the unlock cue, the
// stale preset bar, the game hooks, and what each tick repaints.

namespace design = ferrovane::design;
using Rect = juce::Rectangle<int>;

namespace
{
// Counts the processor's host notifications per parameter index.
struct HostNotifications : juce::AudioProcessorListener
{
    std::map<int, int> count;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++count[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

class UiLoopTest : public EditorTest
{
protected:
    FerrovaneAudioProcessorEditor& open()
    {
        auto& e = openEditor();
        inside (e).onLoopRepaint() = [this] (Rect r) { repaints.push_back (r); };
        return e;
    }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            inside (*editor).tickUiLoop();
    }

    // Opens, runs the first eight ticks and paints once, so that the loop has seen
    // everything; the repaint record starts empty.
    FerrovaneAudioProcessorEditor& openSettled()
    {
        auto& e = open();
        ticks (8);
        widgettest::snapshot (e);
        repaints.clear();
        return e;
    }

    bool repainted (const Rect& area) const
    {
        for (const auto& r : repaints)
            if (r.contains (area.getIntersection (editor->getLocalBounds())))
                return true;
        return false;
    }

    Rect designArea (juce::Rectangle<float> r) const { return inside (*editor).mapDesignRect (r); }

    int parameterIndex (const char* id) const
    {
        return dynamic_cast<juce::RangedAudioParameter*> (processor->apvts.getParameter (id))->getParameterIndex();
    }

    std::vector<Rect> repaints;
};

TEST_F (UiLoopTest, FirstTickAndDividers)
{
    processor->inputMeterDb = -20.0f;
    auto& e = open();
    auto& props = e.getProperties();

    ticks (1);
    EXPECT_TRUE (inside (e).uiLoop().seen().enablePassApplied);
    EXPECT_FALSE ((bool) props[GameKeys::lastTimerSecretMode]);
    EXPECT_TRUE (repainted (e.getLocalBounds())); // the first enable pass repaints everything
    EXPECT_FLOAT_EQ (inside (e).inputMeter().levelDb, -100.0f); // meters: every second tick
    EXPECT_FALSE (props.contains (PropKeys::lastCanUndo)); // undo/redo: every fourth tick

    // The first tick lets every child but the power switch take clicks, also the meters
    // that were created deaf to them.
    bool self = false, children = false;
    inside (e).inputMeter().getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);

    ticks (1);
    EXPECT_FLOAT_EQ (inside (e).inputMeter().levelDb, -20.0f);
    EXPECT_FALSE (props.contains (PropKeys::lastCanUndo));

    ticks (2);
    EXPECT_TRUE (props.contains (PropKeys::lastCanUndo));

    // Later ticks run the enable pass only when the power changes.
    repaints.clear();
    ticks (3);
    EXPECT_FALSE (repainted (e.getLocalBounds()));
    setPlain (ParamIds::power, 0.0f);
    ticks (1);
    EXPECT_TRUE (repainted (e.getLocalBounds()));
    EXPECT_LT (inside (e).timeKnob().getAlpha(), 0.5f);
    EXPECT_FALSE (inside (e).uiLoop().seen().powerOn);
}

TEST_F (UiLoopTest, IdleTicksRepaintNothing)
{
    processor->inputMeterDb = -20.0f;
    processor->outputMeterDb = -30.0f;
    openSettled();
    ticks (16);
    EXPECT_TRUE (repaints.empty()) << repaints.size() << " repaints, first " << repaints.front().toString();
}

TEST_F (UiLoopTest, MetersPickUpHalfDecibelMovesAndClampTheirRange)
{
    struct Step
    {
        float levelDb;
        float shown;
        bool repaint;
    };
    const Step steps[] = {
        { -20.0f, -20.0f, true },   // first pick-up
        { -20.0f, -20.0f, false },  // steady
        { -20.4f, -20.0f, false },  // below the 0.5 dB pick-up
        { -20.5f, -20.5f, true },   // 0.5 dB from the level last taken
        { -120.0f, -100.0f, true }, // shown at the bottom of the range
        { -119.0f, -100.0f, false }, // taken, but the shown level does not move
        { 3.0f, 0.0f, true },
    };

    processor->inputMeterDb = -20.0f;
    auto& e = open();
    ticks (1);
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.levelDb);
        processor->inputMeterDb = step.levelDb;
        repaints.clear();
        ticks (2);
        EXPECT_FLOAT_EQ (inside (e).inputMeter().levelDb, step.shown);
        EXPECT_EQ (repainted (inside (e).inputMeter().getBounds()), step.repaint);
    }

    processor->outputClipHold = 100;
    ticks (2);
    EXPECT_TRUE (inside (e).outputMeter().clipped);
    processor->outputClipHold = 0;
    ticks (2);
    EXPECT_FALSE (inside (e).outputMeter().clipped);
}

TEST_F (UiLoopTest, LofiPlusFollowsLofiOnTheFourthTickAndTellsTheHost)
{
    struct Case
    {
        bool lofiOnAtOpen;
        int sendsAtFourthTick;
    };
    for (const auto& c : { Case { true, 1 }, Case { false, 0 } })
    {
        SCOPED_TRACE (c.lofiOnAtOpen);
        setPlain (ParamIds::lofiOn, c.lofiOnAtOpen ? 1.0f : 0.0f);
        setPlain (ParamIds::lofiPlus, 0.0f);
        HostNotifications host;
        processor->addListener (&host);
        const int lofiPlus = parameterIndex (ParamIds::lofiPlus);

        auto& e = open();
        ticks (3);
        EXPECT_EQ (host.count[lofiPlus], 0);
        ticks (1);
        EXPECT_EQ (host.count[lofiPlus], c.sendsAtFourthTick);
        EXPECT_EQ (raw (ParamIds::lofiPlus) > 0.5f, c.lofiOnAtOpen);
        EXPECT_EQ (inside (e).lofiPlusButton().getToggleState(), c.lofiOnAtOpen);

        // Off and on again between two passes: nothing is sent.
        setPlain (ParamIds::lofiOn, c.lofiOnAtOpen ? 0.0f : 1.0f);
        ticks (1);
        setPlain (ParamIds::lofiOn, c.lofiOnAtOpen ? 1.0f : 0.0f);
        const int before = host.count[lofiPlus];
        ticks (3);
        EXPECT_EQ (host.count[lofiPlus], before);

        // A real switch is sent on the next pass, with the indicator area repainted.
        setPlain (ParamIds::lofiOn, c.lofiOnAtOpen ? 0.0f : 1.0f);
        repaints.clear();
        ticks (4);
        EXPECT_EQ (host.count[lofiPlus], before + 1);
        EXPECT_EQ (raw (ParamIds::lofiPlus) > 0.5f, ! c.lofiOnAtOpen);
        EXPECT_TRUE (repainted (designArea (design::lofiPlusIndicator)));

        processor->removeListener (&host);
        closeEditor();
    }
}

TEST_F (UiLoopTest, OpeningWithLofiOnMarksTheFactoryPresetModifiedWhenLofiPlusWasOff)
{
    processor->loadFactoryPreset (processor->presets().getFactoryPresetNames()[0]);
    setPlain (ParamIds::lofiOn, 1.0f);
    processor->presets().setModified (false);
    setPlain (ParamIds::lofiPlus, 0.0f);
    processor->presets().setModified (false);

    open();
    ticks (3);
    EXPECT_FALSE (processor->presets().isModified());
    ticks (1);
    EXPECT_TRUE (processor->presets().isModified());
}

TEST_F (UiLoopTest, StereoSyncRunsAtOnceAfterXWideAndOtherwiseEveryFourthTick)
{
    for (const bool pending : { true, false })
    {
        SCOPED_TRACE (pending);
        setPlain (ParamIds::xWide, 1.0f);
        setPlain (ParamIds::stereo, 1.8f);
        auto& e = open();
        ticks (4);
        ASSERT_NEAR (raw (ParamIds::stereo), 1.8f, 1.0e-4f);

        // X-Wide goes off: the click's pending flag syncs on the very next tick.
        setPlain (ParamIds::xWide, 0.0f);
        inside (e).stereoSyncRequested() = pending;
        ticks (1);
        EXPECT_NEAR (raw (ParamIds::stereo), pending ? 1.5f : 1.8f, 1.0e-4f);
        EXPECT_FALSE (inside (e).stereoSyncRequested().load());
        ticks (3);
        EXPECT_NEAR (raw (ParamIds::stereo), 1.5f, 1.0e-4f);
        closeEditor();
    }
}

TEST_F (UiLoopTest, LinkPairIsSentOnTheNextTickBeyondItsTolerance)
{
    auto& e = open();
    ticks (1);
    auto link = inside (e);
    auto normalised = [this] (const char* id) { return processor->apvts.getParameter (id)->getValue(); };

    link.linkPairWaiting() = true;
    link.linkPendingHpf() = 0.3;
    link.linkPendingLpf() = 1.7; // clamped to 1
    ticks (1);
    EXPECT_FALSE (link.linkPairWaiting());
    EXPECT_NEAR (normalised (ParamIds::hpf), 0.3f, 1.0e-6f);
    EXPECT_NEAR (normalised (ParamIds::lpf), 1.0f, 1.0e-6f);

    // Within 5e-4 of the parameter's value nothing is sent.
    link.linkPairWaiting() = true;
    link.linkPendingHpf() = 0.3004;
    link.linkPendingLpf() = 0.5;
    ticks (1);
    EXPECT_NEAR (normalised (ParamIds::hpf), 0.3f, 1.0e-6f);
    EXPECT_NEAR (normalised (ParamIds::lpf), 0.5f, 1.0e-6f);
}

TEST_F (UiLoopTest, TapSequenceEndsAfter2100MsOrAtPowerOff)
{
    double now = 10000.0;
    auto& e = open();
    inside (e).highResolutionMsClock() = [&now] { return now; };
    ticks (1);

    auto startSequence = [&]
    {
        inside (e).lastTapMs() = now;
        inside (e).tapIntervals().add (500.0);
        inside (e).tapButton().setToggleState (true, juce::dontSendNotification);
    };

    startSequence();
    now += 2100.0;
    ticks (1);
    EXPECT_TRUE (inside (e).tapButton().getToggleState()); // not more than 2100 ms yet
    now += 0.5;
    ticks (1);
    EXPECT_FALSE (inside (e).tapButton().getToggleState());
    EXPECT_LT (inside (e).lastTapMs(), 0.0);
    EXPECT_TRUE (inside (e).tapIntervals().isEmpty());

    startSequence();
    setPlain (ParamIds::power, 0.0f);
    ticks (1);
    EXPECT_FALSE (inside (e).tapButton().getToggleState());
}

TEST_F (UiLoopTest, DangerPulsesEverySecondTickWhileFeedbackIsAtOrAbove100)
{
    auto& e = openSettled();
    const auto label = designArea (design::dangerLabel);

    std::vector<bool> pattern;
    auto run = [&] (double feedback, int n)
    {
        inside (e).feedbackKnob().setValue (feedback, juce::dontSendNotification);
        for (int i = 0; i < n; ++i)
        {
            repaints.clear();
            ticks (1);
            pattern.push_back (repainted (label) && repainted (inside (e).feedbackKnob().getBounds()));
        }
    };
    run (1.05, 4);
    run (0.9, 3);
    // At the change, then whenever the period-2 divider comes round (it stood at 0 after
    // the eight settling ticks); once more when it drops, then quiet.
    const std::vector<bool> expected { true, true, false, true, true, false, false };
    EXPECT_EQ (pattern, expected);
}

// The cue's end is a time on the window's clock, which the game's "now" reads too.
TEST_F (UiLoopTest, UnlockCueRepaintsUntilItsEndAndOnceAtTheEnd)
{
    double now = 10000.0;
    auto& e = openSettled();
    inside (e).highResolutionMsClock() = [&now] { return now; };
    auto& props = e.getProperties();
    const auto cue = designArea (design::unlockCue);

    props.set (GameKeys::traceHintEndMs, 10000 + 1200);
    std::vector<bool> pattern;
    for (int i = 0; i < 4; ++i)
    {
        repaints.clear();
        ticks (1);
        pattern.push_back (repainted (cue));
        now += 50.0;
    }
    EXPECT_EQ (pattern, (std::vector<bool> { false, true, false, true }));

    now = 10000.0 + 1199.5;
    repaints.clear();
    ticks (1);
    EXPECT_EQ ((int) props[GameKeys::traceHintEndMs], 10000 + 1200) << "the cue ended before its end";

    now = 10000.0 + 1200.0;
    repaints.clear();
    ticks (1);
    EXPECT_TRUE (repainted (cue));
    EXPECT_EQ ((int) props[GameKeys::traceHintEndMs], 0);
    repaints.clear();
    ticks (4);
    EXPECT_TRUE (repaints.empty());
}

TEST_F (UiLoopTest, PresetBarFollowsNameModifiedMarkAndSlot)
{
    struct Case
    {
        const char* what;
        std::function<void (FerrovaneAudioProcessor&)> change;
    };
    const Case cases[] = {
        { "modified", [] (FerrovaneAudioProcessor& p) { p.presets().setModified (! p.presets().isModified()); } },
        { "name", [] (FerrovaneAudioProcessor& p) { ferrovane::PresetLibraryTestAccess::setCurrentFields (p.presets(), p.presets().getCurrentCategory(), "Restored"); } },
        { "A/B slot", [] (FerrovaneAudioProcessor& p) { ferrovane::PresetLibraryTestAccess::setActiveABSlot (p.presets(), 1 - p.presets().getActiveABSlot()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& e = openSettled();
        c.change (*processor);
        ticks (4);
        EXPECT_TRUE (repainted (designArea (design::presetBar)));

        // Once painted, the bar is quiet again.
        widgettest::snapshot (e);
        repaints.clear();
        ticks (8);
        EXPECT_TRUE (repaints.empty());
        closeEditor();
    }
}

TEST_F (UiLoopTest, UndoAvailabilityRepaintsTheBar)
{
    auto& e = openSettled();
    inside (e).timeModes().setFromUI (raw (ParamIds::timeMode) > 0.5f ? 0 : 1);
    flushParametersToTree();
    processor->undoManager.beginNewTransaction();
    ticks (4);
    EXPECT_TRUE ((bool) e.getProperties()[PropKeys::lastCanUndo]);
    EXPECT_TRUE (repainted (designArea (design::presetBar)));
}

TEST_F (UiLoopTest, LofiIndicatorFollowsTheAmountKnob)
{
    setPlain (ParamIds::lofiOn, 1.0f);
    setPlain (ParamIds::lofiAmt, 0.2f);
    openSettled();
    setPlain (ParamIds::lofiAmt, 0.7f);
    ticks (1);
    EXPECT_TRUE (repainted (designArea (design::lofiPlusIndicator)));
    EXPECT_FALSE (repainted (designArea (design::presetBar)));
}

TEST_F (UiLoopTest, GameModeTicksFastBlocksClicksAndEndsWhenThePowerComesOn)
{
    setPlain (ParamIds::power, 0.0f);
    auto& e = open();
    ticks (5);
    auto& props = e.getProperties();

    auto takesClicks = [] (juce::Component& c)
    {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self && children;
    };

    inside (e).game().editState().secretModeActive = true;
    const int meterCounter = inside (e).uiLoop().meterDivider().ticks();
    ticks (3);
    EXPECT_TRUE ((bool) props[GameKeys::lastTimerSecretMode]);
    EXPECT_FALSE (takesClicks (inside (e).timeKnob()));
    EXPECT_FALSE (takesClicks (inside (e).tapButton()));
    bool powerTakesClicks = false, powerChildren = false;
    inside (e).powerButton().getInterceptsMouseClicks (powerTakesClicks, powerChildren);
    EXPECT_TRUE (powerTakesClicks);
    EXPECT_EQ (inside (e).uiLoop().meterDivider().ticks(), meterCounter); // face dividers paused

    // The power comes on: the same tick ends the game and does the face work.
    setPlain (ParamIds::power, 1.0f);
    ticks (1);
    EXPECT_FALSE (inside (e).secretModeActive());
    EXPECT_FALSE ((bool) props[GameKeys::lastTimerSecretMode]);
    EXPECT_TRUE (takesClicks (inside (e).timeKnob()));
    EXPECT_TRUE (inside (e).uiLoop().seen().powerOn);
    EXPECT_EQ (inside (e).uiLoop().meterDivider().ticks(), (meterCounter + 1) % 2);
    EXPECT_GT (inside (e).timeKnob().getAlpha(), 0.9f);
}
