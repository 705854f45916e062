#include "EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine_test;

namespace
{
// Small-signal gain of the output soft clipper.
const double softClipSlope = 1.08 * (1.0 - std::pow (std::tanh (0.0648), 2.0)) / std::tanh (1.08);

// Wet only, repeats every `ms` milliseconds in the ms time mode.
void setRepeatsEvery (EngineRig& rig, double ms, float feedback, bool pingpong)
{
    rig.set ("mix", 1.0f);
    rig.set ("timeMode", 1.0f);
    rig.set ("time", (float) ((ms - 1.0) / 1999.0));
    rig.set ("feedback", feedback);
    rig.set ("pingpong", pingpong ? 1.0f : 0.0f);
    rig.set ("lrOffset", 0.0f);
}

// Area of the k-th repeat (k from 1); the loop's low-pass spreads a repeat over a few
// samples but keeps its area.
double repeatArea (const std::vector<float>& x, int k, int period)
{
    return area (x, (size_t) (k * period - 32), 160);
}

bool allZero (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return juce::exactlyEqual (v, 0.0f); });
}
} // namespace

TEST (FeedbackLoop, EachRepeatIsTheLoopGainTimesTheOneBefore)
{
    struct Case { float feedback; double loopGain; };
    const Case cases[] = {
        { 0.2f, 0.2 - 0.03 * 0.04 },
        { 0.5f, 0.4925 },
        { 0.8f, 0.8 - 0.03 * 0.64 },
        { 1.0f, 0.97 }, // just below the step to the runaway region
    };

    for (double sr : testRates)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "feedback " << c.feedback << " at " << sr << " Hz");
            EngineRig rig (sr);
            setRepeatsEvery (rig, 100.0, c.feedback, false);
            rig.prepare();
            rig.renderSilence ((size_t) sr / 2);

            const int period = rig.samplesFromMs (100.0);
            const float a = 0.01f;
            const auto out = rig.render (click ((size_t) (6 * period), 0, a, a));

            EXPECT_NEAR (repeatArea (out.left, 1, period), a * softClipSlope, 0.002 * a * softClipSlope);
            for (int k = 1; k <= 4; ++k)
            {
                const double ratio = repeatArea (out.left, k + 1, period) / repeatArea (out.left, k, period);
                EXPECT_NEAR (ratio, c.loopGain, 0.003) << "repeat " << k;
                EXPECT_NEAR (repeatArea (out.right, k, period), repeatArea (out.left, k, period), 1.0e-9);
            }
        }
    }
}

// Above 100 % the loop self-oscillates; the limiter holds the written signal below 0.85
// and pulls its peak up to that level.
TEST (FeedbackLoop, RunawayStaysBoundedNearTheLimiterLevel)
{
    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr);
        setRepeatsEvery (rig, 300.0, 1.1f, true);
        rig.prepare();
        rig.renderSilence ((size_t) sr / 2);

        juce::Random random (7);
        Stereo burst ((size_t) (0.3 * sr));
        for (size_t i = 0; i < burst.size(); ++i)
            burst.left[i] = burst.right[i] = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
        rig.render (burst);
        const auto out = rig.render (Stereo ((size_t) (10.0 * sr)));

        for (const auto* side : { &out.left, &out.right })
        {
            EXPECT_TRUE (std::all_of (side->begin(), side->end(), [] (float v) { return std::isfinite (v); }));
            EXPECT_LE (peak (*side, 0, side->size()), 1.35f) << "the soft clipper's ceiling";
            EXPECT_GT (rms (*side, side->size() - (size_t) sr, (size_t) sr), 0.2) << "still oscillating after 10 s";
        }

        const int capacity = rig.processor.getEngine().delayLoop().capacity();
        const int period = rig.samplesFromMs (300.0);
        for (auto* line : { rig.processor.getEngine().delayLoop().line (0), rig.processor.getEngine().delayLoop().line (1) })
        {
            const auto stored = delayLineContents (*line, capacity);
            const float lastRoundTrip = peak (stored, 0, (size_t) (2 * period));
            EXPECT_LE (lastRoundTrip, 0.85f);
            EXPECT_GE (lastRoundTrip, 0.75f);
        }
    }
}

// An echo tail that has died away below 1e-5 must not be revived when the feedback is
// turned above 100 %: the silence detector empties the loop instead.
TEST (FeedbackLoop, ASilentLoopIsClearedInsteadOfRevived)
{
    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr);
        setRepeatsEvery (rig, 100.0, 0.5f, false);
        rig.prepare();
        rig.render (click ((size_t) (4.0 * sr), 0, 0.01f, 0.01f)); // 40 repeats: far below 1e-5

        auto& p = rig.processor;
        auto lines = { p.getEngine().delayLoop().line (0), p.getEngine().delayLoop().line (1) };
        for (auto* line : lines)
            ASSERT_FALSE (allZero (delayLineContents (*line, p.getEngine().delayLoop().capacity())));

        rig.set ("feedback", 1.1f);

        // Silence counts once nothing is left in flight: the read position plus 50 ms.
        const int limit = rig.samplesFromMs (50.0) + rig.samplesFromMs (100.0);
        rig.renderSilence ((size_t) (limit - 64));
        EXPECT_FALSE (p.getEngine().isLoopSilenced());
        rig.renderSilence (128);
        EXPECT_TRUE (p.getEngine().isLoopSilenced());
        for (auto* line : lines)
            EXPECT_TRUE (allZero (delayLineContents (*line, p.getEngine().delayLoop().capacity())));

        const auto after = rig.renderSilence ((size_t) (10.0 * sr));
        EXPECT_EQ (peak (after.left, 0, after.size()), 0.0f);
        EXPECT_EQ (peak (after.right, 0, after.size()), 0.0f);
    }
}

// A single hit above 100 % still returns: the detector waits for the longest delay.
TEST (FeedbackLoop, AnIsolatedClickAboveUnityStillRepeats)
{
    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr);
        setRepeatsEvery (rig, 500.0, 1.05f, false);
        rig.prepare();
        rig.renderSilence ((size_t) sr); // the detector has emptied the loop by now
        ASSERT_TRUE (rig.processor.getEngine().isLoopSilenced());

        const int period = rig.samplesFromMs (500.0);
        const auto out = rig.render (click ((size_t) (3 * period + 1000), 0, 0.1f, 0.1f));

        for (int k = 1; k <= 3; ++k)
        {
            const float repeat = peak (out.left, (size_t) (k * period - 4), 8);
            EXPECT_GT (repeat, 0.5f) << "repeat " << k;
            EXPECT_GT (repeat, 0.9f * peak (out.left, (size_t) (k * period - 2000), 4000)) << "and it is where it belongs";
        }
        EXPECT_FALSE (rig.processor.getEngine().isLoopSilenced());
    }
}

//==============================================================================
// A click on the left returns left, right, left, right; each right repeat has the level
// of the left one before it, and the loop gain acts on the way back to the left.
TEST (FeedbackLoop, PingPongAlternatesSides)
{
    struct Case { Layout layout; double firstRepeatGain; const char* what; };
    const Case cases[] = {
        { Layout::stereoInStereoOut, 0.5, "stereo in: the left click is half of the mono sum" },
        { Layout::monoInStereoOut, 1.0, "mono in: the input feeds both sides of the sum" },
    };

    for (double sr : testRates)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << sr << " Hz");
            EngineRig rig (sr, c.layout);
            setRepeatsEvery (rig, 100.0, 0.5f, true);
            rig.prepare();
            rig.renderSilence ((size_t) sr / 2);

            const int period = rig.samplesFromMs (100.0);
            const float a = 0.01f;
            const auto out = rig.render (click ((size_t) (7 * period), 0, a, 0.0f));

            const double first = a * c.firstRepeatGain * softClipSlope;
            for (int k = 1; k <= 6; ++k)
            {
                const bool left = k % 2 == 1;
                const double expected = first * std::pow (0.4925, (k - 1) / 2);
                const auto& loud = left ? out.left : out.right;
                const auto& quiet = left ? out.right : out.left;
                EXPECT_NEAR (repeatArea (loud, k, period), expected, 0.004 * expected) << "repeat " << k;
                EXPECT_NEAR (repeatArea (quiet, k, period), 0.0, 1.0e-3 * expected) << "repeat " << k;
            }
        }
    }
}

// A runaway loop taken down to no feedback until the lines are empty, then raised above
// 100 % again, gets silence in and must give silence out: nothing the limiter held from
// the first runaway may start a new oscillation.
TEST (FeedbackLoop, ARunawayStoppedAndRaisedAgainStartsNothingFromSilence)
{
    for (const double ms : { 30.0, 100.0, 500.0 })
    {
        SCOPED_TRACE (testing::Message() << ms << " ms");
        const double sr = 48000.0;
        EngineRig rig (sr);
        setRepeatsEvery (rig, ms, 1.1f, false);
        rig.prepare();

        const auto running = rig.render (click ((size_t) (2.0 * sr), 0, 0.5f, 0.3f));
        ASSERT_GT (peak (running.left, running.size() - 48000, 48000), 0.3f) << "the loop never ran away";

        rig.set ("feedback", 0.0f);
        const auto emptying = rig.renderSilence ((size_t) (2.0 * sr));
        ASSERT_EQ (peak (emptying.left, emptying.size() - 48000, 48000), 0.0f) << "the lines are not empty yet";

        rig.set ("feedback", 1.1f);
        const auto after = rig.renderSilence ((size_t) (3.0 * sr));
        EXPECT_EQ (peak (after.left, 0, after.size()), 0.0f);
        EXPECT_EQ (peak (after.right, 0, after.size()), 0.0f);
    }
}
