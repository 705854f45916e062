/*
 * Checks what the processor does to other parameters when `timeMode` or `link` changes: a mode
 * switch rewrites `time` to keep the delay, and a link move slides both filter cutoffs. The tests
 * set parameters through a rig, then read back the values, the remembered mode index and the
 * preset's modified mark. Undo, redo, state restore and preset loading must bring back stored
 * values without setting off these reactions again. Since setting up a rig can trigger the same
 * reactions, the order of the set calls matters throughout.
 */
#include "EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine_test;

namespace
{
// Maps 1 to 2000 ms linearly onto 0 to 1: 250 ms gives 249 / 1999, about 0.1246.
float msTime (double ms) { return (float) ((ms - 1.0) / 1999.0); }
// Maps 20 Hz to 20 kHz logarithmically onto 0 to 1, so 1000 Hz gives ln 50 / ln 1000, about 0.566.
// Zero or less gives 0, the high-pass's off position; the low-pass is off at 1, which callers have
// to set themselves.
float filterValue (double hz) { return hz <= 0.0 ? 0.0f : (float) (std::log (hz / 20.0) / std::log (1000.0)); }
double filterHz (float value) { return 20.0 * std::pow (1000.0, (double) value); }

// Flushes the parameters into the state tree, as the tree's timer would, so that the
// undo manager records them.
void flushToUndoHistory (FerrovaneAudioProcessor& p) { p.apvts.copyState(); }
} // namespace

//==============================================================================
TEST (TimeModeConversion, KeepsTheDelayAcrossModes)
{
    struct Case
    {
        const char* what;
        double bpm;
        // 0 is HOST, where `time` picks a note length in sixteenths of its range; 1 is ms, where
        // it follows msTime.
        int from;
        float time;
        float expected;
        bool marks = true; // false where the new mode shows the same `time`
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At 120 BPM a beat lasts 500 ms, so 370 ms is 0.74 beats and lands on 1/8D, 0.75 beats. One
    // bar at 60 BPM would be 4000 ms and is held at 2000, the top of the ms range.
    const Case cases[] = {
        { "1/8 at 120 BPM is 250 ms", 120.0, 0, 7.0f / 16.0f, msTime (250.0) },
        { "1/4 at 120 BPM is 500 ms", 120.0, 0, 10.0f / 16.0f, msTime (500.0) },
        { "1/8 at 60 BPM is 500 ms", 60.0, 0, 7.0f / 16.0f, msTime (500.0) },
        { "1bar at 60 BPM stops at 2000 ms: `time` stays 1", 60.0, 0, 1.0f, 1.0f, false },
        { "250 ms at 120 BPM is 1/8", 120.0, 1, msTime (250.0), 7.0f / 16.0f },
        { "500 ms at 120 BPM is 1/4", 120.0, 1, msTime (500.0), 10.0f / 16.0f },
        { "2000 ms at 200 BPM, longer than 4 beats, is 1bar: `time` stays 1", 200.0, 1, 1.0f, 1.0f, false },
        { "370 ms at 120 BPM snaps to 1/8D", 120.0, 1, msTime (370.0), 8.0f / 16.0f },
        { "1bar at 200 BPM is 1200 ms", 200.0, 0, 1.0f, msTime (1200.0) },
        // A tempo that is not usable counts as 120 BPM (500 ms per beat).
        { "tempo not finite", nan, 0, 7.0f / 16.0f, msTime (250.0) },
        { "tempo below 20 BPM", 10.0, 0, 7.0f / 16.0f, msTime (250.0) },
        { "tempo above 400 BPM", 500.0, 0, 7.0f / 16.0f, msTime (250.0) },
        { "tempo not finite, back to HOST", nan, 1, msTime (250.0), 7.0f / 16.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        // The mode goes first: switching it converts `time`, so a `time` set earlier would be
        // overwritten.
        rig.set ("timeMode", (float) c.from);
        rig.set ("time", c.time);
        rig.processor.hostBpm = c.bpm;
        // The setup itself marks the preset as modified, so the mark is cleared just before the
        // change under test.
        rig.processor.presets().setModified (false);

        const int to = 1 - c.from;
        rig.set ("timeMode", (float) to);

        EXPECT_NEAR (rig.get ("time"), c.expected, 1.0e-6f);
        EXPECT_EQ (rig.processor.lastTimeModeIndex.load(), to);
        // The mark comes from the change of `time`: where that value stays 1, switching the mode
        // alone leaves the preset unmarked.
        EXPECT_EQ (rig.processor.presets().isModified(), c.marks);

        // And back: a delay that both modes can show exactly returns to where it was.
        if (juce::exactlyEqual (c.time, 7.0f / 16.0f) || juce::exactlyEqual (c.time, 10.0f / 16.0f))
        {
            rig.set ("timeMode", (float) c.from);
            EXPECT_NEAR (rig.get ("time"), c.time, 1.0e-6f);
        }
    }
}

TEST (TimeModeConversion, TheSameModeChangesNothing)
{
    EngineRig rig;
    // 0.52 lies between two HOST steps, so a needless conversion that snapped it would show.
    rig.set ("time", 0.52f);
    rig.processor.presets().setModified (false);

    // JUCE skips listeners for an unchanged value; a host can still send one.
    rig.processor.parameterChanged ("timeMode", 0.0f);

    EXPECT_EQ (rig.get ("time"), 0.52f);
    EXPECT_FALSE (rig.processor.presets().isModified());
    EXPECT_EQ (rig.processor.lastTimeModeIndex.load(), 0);
}

TEST (TimeModeConversion, UndoDoesNotConvertAgain)
{
    EngineRig rig;
    auto& p = rig.processor;
    rig.set ("time", 0.52f); // 1/8D, but not on the step itself
    // Records 0.52 before the transaction opens; otherwise it would be flushed along with the mode
    // switch, and a single undo would take both back.
    flushToUndoHistory (p);

    p.undoManager.beginNewTransaction ("TIME MODE");
    rig.set ("timeMode", 1.0f);
    ASSERT_NEAR (rig.get ("time"), msTime (375.0), 1.0e-6f);
    // Puts the new mode and the converted `time` into the same transaction, so one undo reverts
    // the pair.
    flushToUndoHistory (p);

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (rig.get ("timeMode"), 0.0f);
    // Converting 375 ms back at 120 BPM would give 8/16 = 0.5, which is why the test starts from
    // 0.52 and compares exactly.
    EXPECT_EQ (rig.get ("time"), 0.52f) << "restored by the undo, not converted from 375 ms";
    EXPECT_EQ (p.lastTimeModeIndex.load(), 0);

    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (rig.get ("timeMode"), 1.0f);
    EXPECT_NEAR (rig.get ("time"), msTime (375.0), 1.0e-6f);
    EXPECT_EQ (p.lastTimeModeIndex.load(), 1);
}

//==============================================================================
TEST (FilterLink, SlidesTheBandKeepingItsWidth)
{
    struct Case
    {
        const char* what;
        double hpfHz, lpfHz; // 0: off
        float link;
        double expectedHpfHz, expectedLpfHz; // 0: off
    };

    // The ratio of the cutoffs is kept, with an off filter counted as 20 Hz or 20 kHz. The lower
    // edge becomes 20 * (1000 / ratio)^link: for 20 to 1000 Hz the ratio is 50, so link 0.5 gives
    // 20 * sqrt(20) = 89.44 Hz and an upper edge of 4472 Hz. An edge that reaches 20 Hz or 20 kHz
    // turns its filter off.
    const Case cases[] = {
        { "lowest position: unchanged", 0.0, 1000.0, 0.0f, 0.0, 1000.0 },
        { "centred on 632 Hz", 0.0, 1000.0, 0.5f, 89.4427, 4472.136 },
        { "highest position: the low-pass is off", 0.0, 1000.0, 1.0f, 400.0, 0.0 },
        { "a band 1000 Hz to 4 kHz at the bottom", 1000.0, 4000.0, 0.0f, 0.0, 80.0 },
        { "the band does not care where it was", 5000.0, 10000.0, 0.25f, 20.0 * std::pow (500.0, 0.25), 40.0 * std::pow (500.0, 0.25) },
        { "both filters off span everything", 0.0, 0.0, 0.3f, 0.0, 0.0 },
        // Equal cutoffs: the band is first widened to 20 Hz above the high-pass.
        { "a band of no width", 632.456, 632.456, 0.5f, 622.69, 642.38 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        rig.set ("link", 0.123f); // away from every value below, so the change is seen
        // The filters are set after the link, because moving the link would shift them.
        rig.set ("hpf", filterValue (c.hpfHz));
        rig.set ("lpf", c.lpfHz > 0.0 ? filterValue (c.lpfHz) : 1.0f);
        rig.processor.presets().setModified (false);

        rig.set ("link", c.link);

        if (c.expectedHpfHz > 0.0)
            EXPECT_NEAR (filterHz (rig.get ("hpf")), c.expectedHpfHz, 0.01 * c.expectedHpfHz);
        else
            EXPECT_EQ (rig.get ("hpf"), 0.0f);

        if (c.expectedLpfHz > 0.0)
            EXPECT_NEAR (filterHz (rig.get ("lpf")), c.expectedLpfHz, 0.01 * c.expectedLpfHz);
        else
            EXPECT_EQ (rig.get ("lpf"), 1.0f);

        // Holds even with both filters off, where neither cutoff changes: moving the link is an
        // edit in itself.
        EXPECT_TRUE (rig.processor.presets().isModified());
    }
}

TEST (FilterLink, ANestedLinkChangeIsIgnored)
{
    EngineRig rig;
    rig.set ("lpf", filterValue (1000.0));
    rig.processor.presets().setModified (false);

    // Stands in for a link change arriving while another is being handled. Without the flag, link
    // 1 would move this band to 400 Hz and turn the low-pass off.
    rig.processor.linkUpdateInProgress = true;
    rig.set ("link", 1.0f);
    rig.processor.linkUpdateInProgress = false;

    EXPECT_NEAR (filterHz (rig.get ("lpf")), 1000.0, 0.01);
    EXPECT_EQ (rig.get ("hpf"), 0.0f);
    EXPECT_FALSE (rig.processor.presets().isModified());
}

TEST (FilterLink, UndoDoesNotMoveTheFilters)
{
    EngineRig rig;
    auto& p = rig.processor;
    rig.set ("hpf", filterValue (300.0));
    // The band's ratio is 10, so coupling at link 0.5 would give 200 and 2000 Hz. An undo that
    // moved the filters again would therefore miss the stored 300 and 3000 Hz.
    rig.set ("lpf", filterValue (3000.0)); // set after LINK, so not where LINK 0.5 would put them
    flushToUndoHistory (p);

    p.undoManager.beginNewTransaction ("FILTER LINK");
    rig.set ("link", 0.9f);
    // Link 0.9 puts the lower edge at 20 * 100^0.9, about 1262 Hz, which proves the coupling ran
    // before the undo is tried.
    ASSERT_GT (filterHz (rig.get ("hpf")), 1000.0);
    flushToUndoHistory (p);

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (rig.get ("link"), 0.5f);
    EXPECT_EQ (rig.get ("hpf"), filterValue (300.0));
    EXPECT_EQ (rig.get ("lpf"), filterValue (3000.0));
}

//==============================================================================
// Restoring a saved state and loading a preset set `timeMode`, `time`, `link` and the
// filters as stored, without converting or coupling.
TEST (ParameterSideEffects, RestoreDoesNotConvertOrCouple)
{
    EngineRig saved;
    // Mode before `time` and link before the filters, so that the side effects of the first do not
    // overwrite the values to be saved.
    saved.set ("timeMode", 1.0f);
    saved.set ("time", 0.3f);
    saved.set ("link", 0.9f);
    saved.set ("hpf", 0.2f);
    saved.set ("lpf", 0.7f);
    juce::MemoryBlock blob;
    saved.processor.getStateInformation (blob);

    EngineRig restored;
    // Starts in HOST mode with a different `time`, so the checks below cannot pass on values that
    // were already there.
    restored.set ("time", 0.52f);
    restored.processor.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (restored.get ("timeMode"), 1.0f);
    EXPECT_EQ (restored.get ("time"), 0.3f);
    EXPECT_EQ (restored.get ("link"), 0.9f);
    EXPECT_EQ (restored.get ("hpf"), 0.2f);
    EXPECT_EQ (restored.get ("lpf"), 0.7f);
    // The index has to follow even though nothing is converted, since the next switch depends on
    // knowing which mode `time` is stored in.
    EXPECT_EQ (restored.processor.lastTimeModeIndex.load(), 1) << "follows the restored mode";
    EXPECT_FALSE (restored.processor.presets().isModified());

    // The next switch converts from the restored mode.
    restored.processor.hostBpm = 120.0;
    restored.set ("timeMode", 0.0f);
    EXPECT_NEAR (restored.get ("time"), 12.0f / 16.0f, 1.0e-6f) << "601 ms is 1.2 beats, nearest 1/2T";
}

TEST (ParameterSideEffects, LoadingAPresetDoesNotConvertOrCouple)
{
    // "Vocal Shadow 189ms": ms mode at 189 ms, link 0, filters at 200 Hz and 6 kHz. Were
    // LINK coupled, link 0 would slide the band down to 20 Hz .. 600 Hz.
    EngineRig rig;
    rig.set ("time", 0.52f);
    rig.processor.loadFactoryPreset ("Vocal Shadow 189ms");

    EXPECT_EQ (rig.get ("timeMode"), 1.0f);
    EXPECT_NEAR (rig.get ("time"), msTime (189.0), 1.0e-6f);
    EXPECT_EQ (rig.get ("link"), 0.0f);
    EXPECT_NEAR (filterHz (rig.get ("hpf")), 200.0, 0.01);
    EXPECT_NEAR (filterHz (rig.get ("lpf")), 6000.0, 0.1);
    EXPECT_EQ (rig.processor.lastTimeModeIndex.load(), 1);
    EXPECT_FALSE (rig.processor.presets().isModified());

    // A change while the loading flag is set is not a user's edit.
    rig.processor.silenceParameterSideEffects (true);
    // The band's ratio is 30, so a coupled link 1 would raise the high-pass to about 667 Hz, and a
    // converted `time` would move to a HOST step.
    rig.set ("link", 1.0f);
    rig.set ("timeMode", 0.0f);
    rig.processor.silenceParameterSideEffects (false);
    EXPECT_NEAR (filterHz (rig.get ("hpf")), 200.0, 0.01);
    EXPECT_NEAR (rig.get ("time"), msTime (189.0), 1.0e-6f);
    EXPECT_FALSE (rig.processor.presets().isModified());
}

TEST (ParameterSideEffects, AnOrdinaryChangeMarksThePreset)
{
    // `link` and `timeMode` are left out because their marks are checked with their side effects
    // above. A new rig for each id keeps one parameter's mark from passing for another's.
    for (const char* id : { "power", "outGain", "time", "feedback", "mix", "stereo", "lpf", "hpf", "lrOffset",
                            "pingpong", "lofiOn", "lofiPlus", "lofiAmt", "xWide", "duck" })
    {
        SCOPED_TRACE (id);
        EngineRig rig;
        auto* parameter = rig.processor.apvts.getParameter (id);
        // Picks a value across the midpoint from the current one, so on/off parameters flip too
        // and the listeners are sure to see a change.
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.1f : 0.9f);
        EXPECT_TRUE (rig.processor.presets().isModified());
    }
}
