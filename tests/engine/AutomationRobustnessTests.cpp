// Automation values a host should never send but may: NaN, infinities and values outside
// the parameter's range, set as the host sets them (setValue on the audio thread). The
// engine must keep its output finite and bounded, let the dry signal through, and be
// itself again as soon as the value is sane.

#include "EngineRig.h"
#include "ExpectedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine_test;

namespace
{
struct BadAutomation
{
    const char* what;
    float normalised;
};

const BadAutomation badAutomation[] = {
    { "NaN", std::numeric_limits<float>::quiet_NaN() },
    { "+infinity", std::numeric_limits<float>::infinity() },
    { "-infinity", -std::numeric_limits<float>::infinity() },
    { "above 1", 7.5f },
    { "below 0", -3.0f },
};

// As the format wrappers pass a host's automation on.
void hostSets (EngineRig& rig, const char* id, float normalised)
{
    auto* parameter = rig.processor.apvts.getParameter (id);
    parameter->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
}

float largestMagnitude (const Stereo& s)
{
    float m = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
        m = std::max ({ m, std::abs (s.left[i]), std::abs (s.right[i]) });
    return m;
}

bool allFinite (const Stereo& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
            return false;
    return true;
}
} // namespace

// Every parameter, every bad value, with every stage of the engine at work.
TEST (AutomationRobustness, EveryParameterTakesBadValuesWithoutHarm)
{
    for (const auto& parameter : expectedParameters)
    {
        for (const auto& bad : badAutomation)
        {
            SCOPED_TRACE (testing::Message() << parameter.id << " = " << bad.what);
            EngineRig rig (48000.0);
            rig.set ("timeMode", 1.0f);
            rig.set ("time", 99.0f / 1999.0f);
            rig.set ("feedback", 0.6f);
            rig.set ("lofiOn", 1.0f);
            rig.set ("lofiPlus", 1.0f);
            rig.set ("lofiAmt", 0.5f);
            rig.set ("hpf", 0.2f);
            rig.set ("lpf", 0.8f);
            rig.set ("duck", 1.0f);
            rig.prepare();
            const float good = rig.processor.apvts.getParameter (parameter.id)->getValue();

            const auto input = sine (4800, 48000.0, 440.0, 0.5f);
            rig.render (input);

            hostSets (rig, parameter.id, bad.normalised);
            const auto during = rig.render (input);
            EXPECT_TRUE (allFinite (during));
            EXPECT_LT (largestMagnitude (during), 20.0f);
            // 0.5 at +24 dB at most. Whatever the value, the signal goes on: the dry path at the least, or the
            // repeats of what came before.
            EXPECT_GT (rms (during.left, 0, during.size()), 0.01) << "silenced";

            hostSets (rig, parameter.id, good);
            const auto after = rig.render (input);
            EXPECT_TRUE (allFinite (after));
            EXPECT_LT (largestMagnitude (after), 20.0f);
            EXPECT_GT (rms (after.left, after.size() / 2, after.size() / 2), 0.05) << "silenced for good";
        }
    }
}

// A single block with a NaN delay time must not leave the read position behind: with the
// time back to 100 ms, a click returns after 100 ms, not after one sample.
TEST (AutomationRobustness, ANaNDelayTimeLeavesNoTrace)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        EngineRig rig (48000.0);
        rig.set ("mix", 1.0f);
        rig.set ("feedback", 0.0f);
        rig.set ("pingpong", 0.0f);
        rig.set ("lrOffset", 0.0f);
        rig.set ("timeMode", 1.0f);
        rig.set ("time", 99.0f / 1999.0f);
        rig.prepare();
        rig.renderSilence (4800);

        hostSets (rig, "time", bad);
        rig.renderSilence (512);
        rig.set ("time", 99.0f / 1999.0f);
        rig.renderSilence (48000); // any glide is over

        const auto out = rig.render (click (9600, 0, 0.5f, 0.5f));
        EXPECT_LT (peak (out.left, 0, 4700), 1.0e-4f) << "an echo before its time";
        EXPECT_GT (peak (out.left, 4790, 20), 0.2f) << "no echo at 100 ms";
    }
}

// NaN mix or output gain silenced everything, the dry signal included.
TEST (AutomationRobustness, ANaNMixOrGainKeepsTheDrySignal)
{
    for (const char* id : { "mix", "outGain" })
    {
        SCOPED_TRACE (id);
        EngineRig rig (48000.0);
        rig.set ("mix", 0.0f);
        rig.prepare();
        const auto input = sine (4800, 48000.0, 440.0, 0.5f);
        const auto reference = rig.render (input);

        hostSets (rig, id, std::numeric_limits<float>::quiet_NaN());
        const auto out = rig.render (input);
        EXPECT_NEAR (rms (out.left, 2400, 2400), rms (reference.left, 2400, 2400), 0.01);
    }
}
