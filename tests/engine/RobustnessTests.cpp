#include "EngineRig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace engine_test;

namespace
{
void setEveryStage (EngineRig& rig)
{
    rig.set ("feedback", 1.1f);
    rig.set ("pingpong", 1.0f);
    rig.set ("hpf", 0.3f);
    rig.set ("lpf", 0.8f);
    rig.set ("lofiOn", 1.0f);
    rig.set ("lofiPlus", 1.0f);
    rig.set ("lofiAmt", 1.0f);
    rig.set ("stereo", 1.8f);
    rig.set ("xWide", 1.0f);
    rig.set ("duck", 1.0f);
    rig.set ("timeMode", 1.0f);
    rig.set ("time", 0.1f);
}

Stereo noise (size_t n, float amplitude, int seed)
{
    juce::Random random (seed);
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
        s.right[i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    }
    return s;
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

struct BadInput
{
    const char* what;
    float value;       // what the host sends
    float equivalent;  // what the engine must treat it as
};

const BadInput badInputs[] = {
    { "NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f },
    { "+infinity", std::numeric_limits<float>::infinity(), 0.0f },
    { "-infinity", -std::numeric_limits<float>::infinity(), 0.0f },
    { "1e30", 1.0e30f, 16.0f },
    { "-FLT_MAX", -FLT_MAX, -16.0f },
};

// Writes `value` into single samples and into a run of 300 samples of the input.
void inject (Stereo& s, size_t at, float value, bool bothSides)
{
    for (size_t i : { at, at + 77, at + 1000 })
    {
        s.left[i] = value;
        if (bothSides)
            s.right[i] = value;
    }
    for (size_t i = at + 5000; i < at + 5300; ++i)
        s.left[i] = value;
}
} // namespace

// A bad sample is taken as its sanitised value at the door, so the output equals that of
// a clean input holding the sanitised value, sample for sample, with every stage at work.
TEST (Robustness, BadInputActsAsItsSanitisedValue)
{
    for (double sr : testRates)
    {
        for (const auto& bad : badInputs)
        {
            SCOPED_TRACE (testing::Message() << bad.what << " at " << sr << " Hz");
            EngineRig poisoned (sr), clean (sr);
            for (auto* rig : { &poisoned, &clean })
            {
                setEveryStage (*rig);
                rig->prepare();
            }

            auto input = noise ((size_t) (1.5 * sr), 0.3f, 5);
            auto reference = input;
            inject (input, (size_t) (0.4 * sr), bad.value, true);
            inject (reference, (size_t) (0.4 * sr), bad.equivalent, true);

            const auto out = poisoned.render (input);
            const auto expected = clean.render (reference);
            EXPECT_TRUE (allFinite (out.left) && allFinite (out.right));
            EXPECT_EQ (out.left, expected.left);
            EXPECT_EQ (out.right, expected.right);
            EXPECT_TRUE (std::isfinite (poisoned.processor.inputMeterDb.load()));
            EXPECT_EQ (poisoned.processor.inputMeterDb.load(), clean.processor.inputMeterDb.load());
            EXPECT_EQ (poisoned.processor.outputMeterDb.load(), clean.processor.outputMeterDb.load());
        }
    }
}

// Without feedback the engine is back to the clean output once the repeat of the bad
// samples has passed: one delay time after them.
TEST (Robustness, RecoversWithinOneDelayTime)
{
    for (double sr : testRates)
    {
        for (const auto& bad : badInputs)
        {
            SCOPED_TRACE (testing::Message() << bad.what << " at " << sr << " Hz");
            EngineRig poisoned (sr), clean (sr);
            for (auto* rig : { &poisoned, &clean })
            {
                // Stages whose memory is a signal state; the duck's 200 ms release and the
                // decimator's hold phase are left out, as they remember on purpose.
                rig->set ("feedback", 0.0f);
                rig->set ("pingpong", 0.0f);
                rig->set ("lrOffset", 0.0f);
                rig->set ("timeMode", 1.0f);
                rig->set ("time", 299.0f / 1999.0f); // 300 ms
                rig->set ("lofiOn", 1.0f);
                rig->set ("lofiPlus", 1.0f); // smoothing, quantiser and DC blocker
                rig->set ("lofiAmt", 0.7f);
                rig->set ("hpf", 0.3f);
                rig->set ("lpf", 0.8f);
                rig->prepare();
            }

            const auto at = (size_t) (0.5 * sr);
            auto input = sine ((size_t) (2.5 * sr), sr, 330.0, 0.4f);
            const auto reference = input;
            inject (input, at, bad.value, false);

            const auto out = poisoned.render (input);
            const auto expected = clean.render (reference);
            EXPECT_TRUE (allFinite (out.left) && allFinite (out.right));

            // 120 ms of damage, its repeat 300 ms later, 80 ms for the chain to settle. The
            // float high-pass at 159 Hz keeps rounding differences of some 1e-5 alive.
            const auto recovered = at + (size_t) (0.5 * sr);
            float largestDifference = 0.0f;
            for (size_t i = recovered; i < out.size(); ++i)
                largestDifference = std::max ({ largestDifference, std::abs (out.left[i] - expected.left[i]),
                                                std::abs (out.right[i] - expected.right[i]) });
            EXPECT_LT (largestDifference, 1.0e-4f);
        }
    }
}

//==============================================================================
namespace
{
bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }
} // namespace

// A tail that decays for minutes passes through the subnormal range: neither the output
// nor the delay memory may ever hold a subnormal value. (Flushing leaves the loop's
// one-pole resting on a value near the smallest normal float, some 760 dB down.)
TEST (Robustness, NoSubnormalsInALongDecayingTail)
{
    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr);
        rig.set ("timeMode", 1.0f);
        rig.set ("time", 19.0f / 1999.0f); // 20 ms, so the tail repeats often
        rig.set ("feedback", 1.0f);         // the slowest decay: 0.97 per repeat
        rig.set ("hpf", 0.2f);
        rig.set ("lpf", 0.8f);
        rig.set ("duck", 1.0f);
        rig.set ("stereo", 1.5f);
        rig.prepare();

        auto input = noise ((size_t) (0.5 * sr), 0.5f, 9);
        input.left[100] = 1.0e-40f; // a subnormal input, too
        rig.render (input);

        size_t subnormals = 0;
        for (int second = 0; second < 150; ++second)
        {
            const auto out = rig.renderSilence ((size_t) sr);
            subnormals += (size_t) std::count_if (out.left.begin(), out.left.end(), isSubnormal);
            subnormals += (size_t) std::count_if (out.right.begin(), out.right.end(), isSubnormal);
        }
        EXPECT_EQ (subnormals, 0u);

        auto& p = rig.processor;
        for (auto* line : { p.getEngine().delayLoop().line (0), p.getEngine().delayLoop().line (1) })
        {
            const auto stored = delayLineContents (*line, p.getEngine().delayLoop().capacity());
            EXPECT_EQ (std::count_if (stored.begin(), stored.end(), isSubnormal), 0);
            EXPECT_LT (peak (stored, 0, stored.size()), 1.0e-30f) << "the tail has ended";
        }
        for (float state : { p.getEngine().delayLoop().feedbackFilterState (0), p.getEngine().delayLoop().feedbackFilterState (1),
                             p.getEngine().wetChain().airShelfState (0), p.getEngine().wetChain().airShelfState (1),
                             p.getEngine().wetChain().duckLevel() })
            EXPECT_FALSE (isSubnormal (state));
    }
}
