#include "EngineRig.h"
#include "engine/FilterDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine_test;

namespace
{
constexpr double repeatMs = 100.0;

// One repeat, wet only, 100 ms after the input, in the ms time mode.
void setOneRepeat (EngineRig& rig)
{
    rig.set ("mix", 1.0f);
    rig.set ("timeMode", 1.0f);
    rig.set ("time", (float) ((repeatMs - 1.0) / 1999.0));
    rig.set ("feedback", 0.0f);
    rig.set ("pingpong", 0.0f);
    rig.set ("lrOffset", 0.0f);
}

using Settings = std::vector<std::pair<const char*, float>>;

// The output for a small click, after a pre-roll of silence.
Stereo repeatOfClick (double sr, const Settings& settings, float left = 1.0e-3f, float right = 1.0e-3f)
{
    EngineRig rig (sr);
    setOneRepeat (rig);
    for (const auto& [id, value] : settings)
        rig.set (id, value);
    rig.prepare();
    rig.renderSilence ((size_t) sr / 4);
    return rig.render (click ((size_t) (0.5 * sr), 0, left, right));
}

double filterHz (float normalised) { return 20.0 * std::pow (1000.0, (double) normalised); }

// Response of a second-order Butterworth section mapped by the bilinear transform, from
// its analogue prototype at the pre-warped frequency ratio.
double butterworthDb (bool highPass, double hz, double cutoffHz, double sr)
{
    double w = std::tan (juce::MathConstants<double>::pi * hz / sr) / std::tan (juce::MathConstants<double>::pi * cutoffHz / sr);
    if (highPass)
        w = 1.0 / w;
    const double damping = 1.4144272;
    return -10.0 * std::log10 ((1.0 - w * w) * (1.0 - w * w) + damping * damping * w * w);
}
} // namespace

// The filters' response, measured on the repeat of a click against the same repeat with
// the filters off, so that the rest of the chain cancels out.
TEST (WetChain, FiltersAreThreeDecibelsDownAtTheirCutoff)
{
    struct Case
    {
        const char* what;
        Settings settings;
        bool highPass;
        double cutoffHz;
        double passbandHz, stopbandHz;
    };

    const Case cases[] = {
        { "high-pass 159 Hz", { { "hpf", 0.3f } }, true, filterHz (0.3f), filterHz (0.3f) * 8.0, filterHz (0.3f) / 4.0 },
        { "high-pass 632 Hz", { { "hpf", 0.5f } }, true, filterHz (0.5f), filterHz (0.5f) * 8.0, filterHz (0.5f) / 4.0 },
        { "high-pass 3.6 kHz", { { "hpf", 0.75f } }, true, filterHz (0.75f), 15000.0, filterHz (0.75f) / 4.0 },
        { "low-pass 317 Hz", { { "lpf", 0.4f } }, false, filterHz (0.4f), filterHz (0.4f) / 8.0, filterHz (0.4f) * 4.0 },
        { "low-pass 2.5 kHz", { { "lpf", 0.7f } }, false, filterHz (0.7f), filterHz (0.7f) / 8.0, filterHz (0.7f) * 4.0 },
        { "low-pass 10 kHz", { { "lpf", 0.9f } }, false, filterHz (0.9f), filterHz (0.9f) / 8.0, 18000.0 },
    };

    for (double sr : testRates)
    {
        const auto reference = repeatOfClick (sr, {});
        const auto start = (size_t) (repeatMs * sr / 1000.0) - 16;
        const auto length = (size_t) (0.3 * sr);
        auto gainDb = [&] (const Stereo& out, double hz)
        { return toDb (magnitudeAt (out.left, start, length, hz, sr) / magnitudeAt (reference.left, start, length, hz, sr)); };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << sr << " Hz");
            const auto out = repeatOfClick (sr, c.settings);

            // -3.01 dB: the damping term 1.4144272 sits a hair above the square root of 2.
            EXPECT_NEAR (gainDb (out, c.cutoffHz), -3.0116, 0.05);
            EXPECT_NEAR (gainDb (out, c.passbandHz), butterworthDb (c.highPass, c.passbandHz, c.cutoffHz, sr), 0.05);
            EXPECT_NEAR (gainDb (out, c.stopbandHz), butterworthDb (c.highPass, c.stopbandHz, c.cutoffHz, sr), 0.1);
            EXPECT_LT (gainDb (out, c.stopbandHz), -19.0);
        }

        // A low-pass set below the high-pass is raised to it: both run at 632 Hz.
        const auto crossed = repeatOfClick (sr, { { "hpf", 0.5f }, { "lpf", 0.3f } });
        EXPECT_NEAR (gainDb (crossed, filterHz (0.5f)), 2.0 * -3.0116, 0.1);
    }
}

TEST (WetChain, AFilterMovedByLessThanTwoHertzKeepsItsCoefficients)
{
    EngineRig rig (48000.0);
    setOneRepeat (rig);
    rig.set ("hpf", 0.5f);
    rig.prepare();
    rig.renderSilence (512);

    // Both sides share the one set (the pair holds it by value, so a move rewrites it in
    // place); whether the audio thread allocates is the real-time tests' concern.
    auto& p = rig.processor;
    auto designedFor = [] (double hz)
    { return ferrovane::BiquadCoefficients::fromDesign (ferrovane::highPassCoefficients (hz, 48000.0)); };
    const auto before = p.getEngine().wetChain().highPass();
    EXPECT_EQ (before, designedFor (p.getEngine().wetChain().highPassHz()));

    const float slightlyUp = (float) (std::log (632.46 + 1.5) / std::log (1000.0) - std::log (20.0) / std::log (1000.0));
    rig.set ("hpf", slightlyUp);
    rig.renderSilence (512);
    EXPECT_EQ (p.getEngine().wetChain().highPass(), before);

    rig.set ("hpf", 0.6f);
    rig.renderSilence (512);
    EXPECT_NE (p.getEngine().wetChain().highPass(), before);
    EXPECT_NEAR (p.getEngine().wetChain().highPassHz(), filterHz (0.6f), 0.01);
    EXPECT_EQ (p.getEngine().wetChain().highPass(), designedFor (p.getEngine().wetChain().highPassHz()));
}

//==============================================================================
// Equal-power mix: exactly dry below 0.0005, exactly wet above 0.995, -3 dB each at 0.5.
TEST (WetChain, MixLaw)
{
    struct Case { float mix; bool exactlyDry, exactlyWet; double dryGain, wetGain; };
    const Case cases[] = {
        { 0.0f, true, false, 1.0, 0.0 },
        { 0.0004f, true, false, 1.0, 0.0 },
        { 0.0006f, false, false, std::cos (0.0006 * juce::MathConstants<double>::halfPi), std::sin (0.0006 * juce::MathConstants<double>::halfPi) },
        { 0.5f, false, false, 0.70710678, 0.70710678 },
        { 0.9949f, false, false, std::cos (0.9949 * juce::MathConstants<double>::halfPi), std::sin (0.9949 * juce::MathConstants<double>::halfPi) },
        { 0.9951f, false, true, 0.0, 1.0 },
        { 1.0f, false, true, 0.0, 1.0 },
    };

    for (double sr : testRates)
    {
        const auto wetOnly = repeatOfClick (sr, {}, 0.5f, 0.5f);
        const auto echoStart = (size_t) (repeatMs * sr / 1000.0) - 32;
        const double wetArea = area (wetOnly.left, echoStart, 160);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "mix " << c.mix << " at " << sr << " Hz");
            EngineRig rig (sr);
            setOneRepeat (rig);
            rig.set ("mix", c.mix);
            rig.prepare();
            rig.renderSilence ((size_t) sr / 4);

            auto input = click ((size_t) (0.5 * sr), 0, 0.5f, 0.5f);
            input.left[1000] = -0.25f;
            const auto out = rig.render (input);

            if (c.exactlyDry)
            {
                EXPECT_EQ (out.left, input.left);
                EXPECT_EQ (out.right, input.right);
                continue;
            }

            EXPECT_NEAR (out.left[0], c.dryGain * 0.5, 1.0e-6);
            EXPECT_NEAR (out.left[1000], c.dryGain * -0.25, 1.0e-6);
            EXPECT_NEAR (area (out.left, echoStart, 160), c.wetGain * wetArea, 1.0e-5);
            if (c.exactlyWet)
            {
                EXPECT_EQ (out.left[0], 0.0f);
            }
        }
    }
}

// The output gain ramps over 20 ms, block by block: from unity after prepareToPlay, and
// from the current gain after a change.
TEST (WetChain, OutputGainRampsToItsValue)
{
    for (double sr : testRates)
    {
        for (int blockSize : { 64, 512 })
        {
            SCOPED_TRACE (testing::Message() << sr << " Hz, blocks of " << blockSize);
            EngineRig rig (sr, Layout::stereoInStereoOut, blockSize);
            rig.set ("mix", 0.0f);
            rig.set ("outGain", -24.0f);
            rig.prepare();

            const int rampLength = (int) std::floor (0.02 * sr);
            Stereo input ((size_t) (0.1 * sr));
            std::fill (input.left.begin(), input.left.end(), 0.5f);
            std::fill (input.right.begin(), input.right.end(), -0.5f);

            // The smoother moves linearly over rampLength samples; each block applies a
            // straight ramp from its value at the block's start to its value at the end.
            auto expectRamp = [&] (const Stereo& out, double from, double to)
            {
                auto smoothed = [&] (int k) { return from + (to - from) * std::min (k, rampLength) / rampLength; };
                for (int k = 0; k < (int) out.size(); ++k)
                {
                    const int blockStart = k / blockSize * blockSize;
                    const int n = std::min (blockSize, (int) out.size() - blockStart);
                    const double start = smoothed (blockStart), end = smoothed (blockStart + n);
                    const double g = start + (end - start) * (k - blockStart) / n;
                    ASSERT_NEAR (out.left[(size_t) k], 0.5 * g, 1.0e-5) << k;
                    ASSERT_NEAR (out.right[(size_t) k], -0.5 * g, 1.0e-5) << k;
                }
            };

            const double minus24 = std::pow (10.0, -24.0 / 20.0); // 0.0631
            expectRamp (rig.render (input), 1.0, minus24);

            rig.set ("outGain", 6.0f);
            expectRamp (rig.render (input), minus24, std::pow (10.0, 6.0 / 20.0));
        }
    }
}

// Mid/side width on a left-only repeat: left = (1 + w) / 2, right = (1 - w) / 2.
TEST (WetChain, WidthScalesTheSideSignal)
{
    struct Case { float stereo; bool xWide; double width; };
    const Case cases[] = {
        { 0.0f, false, 0.0 },   // mono repeats
        { 0.5f, false, 0.5 },
        { 1.0f, false, 1.0 },   // unchanged
        { 1.5f, false, 1.5 },
        { 2.0f, false, 1.5 },   // above 1.5 only with X-WIDE
        { 2.0f, true, 2.0 },
    };

    const double softClipSlope = 1.08 * (1.0 - std::pow (std::tanh (0.0648), 2.0)) / std::tanh (1.08);

    for (double sr : testRates)
    {
        const auto start = (size_t) (repeatMs * sr / 1000.0) - 32;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "stereo " << c.stereo << (c.xWide ? " X-WIDE" : "") << " at " << sr << " Hz");
            const float a = 1.0e-3f;
            const auto out = repeatOfClick (sr, { { "stereo", c.stereo }, { "xWide", c.xWide ? 1.0f : 0.0f } }, a, 0.0f);

            EXPECT_NEAR (area (out.left, start, 160), a * softClipSlope * (1.0 + c.width) / 2.0, 2.0e-6);
            EXPECT_NEAR (area (out.right, start, 160), a * softClipSlope * (1.0 - c.width) / 2.0, 2.0e-6);
        }
    }
}

// Ducking: a full-scale dry signal holds the repeats 18 dB down; after it stops they come
// back with the 200 ms release.
TEST (WetChain, DuckHoldsTheRepeatsUnderTheDrySignal)
{
    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        const auto ms = [sr] (double t) { return (size_t) std::lround (t * sr / 1000.0); };

        auto render = [&] (bool duck)
        {
            EngineRig rig (sr);
            setOneRepeat (rig);
            rig.set ("time", 999.0f / 1999.0f); // 1000 ms
            rig.set ("duck", duck ? 1.0f : 0.0f);
            rig.prepare();
            rig.renderSilence ((size_t) sr / 4);

            Stereo input (ms (1500.0));
            input.left[ms (50.0)] = input.right[ms (50.0)] = 0.01f;   // repeats under the loud part
            input.left[ms (300.0)] = input.right[ms (300.0)] = 0.01f; // repeats 200 ms after it
            for (size_t i = ms (950.0); i < ms (1100.0); ++i)
                input.left[i] = input.right[i] = 1.0f;
            return rig.render (input);
        };

        const auto ducked = render (true);
        const auto plain = render (false);
        auto repeatRatio = [&] (double atMs)
        { return area (ducked.left, ms (atMs) - 32, 160) / area (plain.left, ms (atMs) - 32, 160); };

        EXPECT_NEAR (repeatRatio (1050.0), std::pow (10.0, -18.0 / 20.0), 0.002);
        EXPECT_NEAR (repeatRatio (1300.0), std::pow (10.0, -18.0 * std::exp (-1.0) / 20.0), 0.005);
    }
}

//==============================================================================
namespace
{
Stereo renderLofi (double sr, bool lofiOn, bool plus, float amount, bool offline)
{
    EngineRig rig (sr);
    setOneRepeat (rig);
    rig.set ("time", 249.0f / 1999.0f);
    rig.set ("feedback", 0.5f);
    rig.set ("lofiOn", lofiOn ? 1.0f : 0.0f);
    rig.set ("lofiPlus", plus ? 1.0f : 0.0f);
    rig.set ("lofiAmt", amount);
    rig.processor.setNonRealtime (offline);
    rig.prepare();
    rig.renderSilence ((size_t) sr / 4);

    auto input = sine ((size_t) (2.0 * sr), sr, 440.0, 0.5f);
    std::fill (input.left.begin() + (long) (0.3 * sr), input.left.end(), 0.0f);
    std::fill (input.right.begin() + (long) (0.3 * sr), input.right.end(), 0.0f);
    return rig.render (input);
}

double rmsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> d (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        d[i] = a[i] - b[i];
    return rms (d, 0, d.size());
}
} // namespace

TEST (WetChain, LofiCharacterIsBoundedAndDeterministic)
{
    struct Case { const char* what; bool plus; float amount; double minimumChange; };
    const Case cases[] = {
        { "LoFi, saturation only", false, 0.2f, 0.01 },
        { "LoFi, decimated and crushed", false, 1.0f, 0.1 },
        { "LoFi+, smoothed", true, 0.5f, 0.05 },
        { "LoFi+, crushed", true, 1.0f, 0.1 },
    };

    for (double sr : testRates)
    {
        const auto clean = renderLofi (sr, false, false, 0.0f, false);
        const double cleanRms = rms (clean.left, 0, clean.size());

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << sr << " Hz");
            const auto first = renderLofi (sr, true, c.plus, c.amount, false);
            const auto second = renderLofi (sr, true, c.plus, c.amount, false);

            EXPECT_EQ (first.left, second.left);
            EXPECT_EQ (first.right, second.right);
            for (const auto* side : { &first.left, &first.right })
            {
                EXPECT_TRUE (std::all_of (side->begin(), side->end(), [] (float v) { return std::isfinite (v); }));
                EXPECT_LE (peak (*side, 0, side->size()), 1.35f);
            }
            EXPECT_GT (rmsDifference (first.left, clean.left), c.minimumChange * cleanRms) << "audibly degraded";
        }
    }
}

// At amount 0 both algorithms return their input; an offline render has no wow or
// flutter, so the repeats match those without the LoFi stage.
TEST (WetChain, LofiAtAmountZeroLeavesTheRepeatsAlone)
{
    for (double sr : testRates)
    {
        const auto clean = renderLofi (sr, false, false, 0.0f, true);
        for (bool plus : { false, true })
        {
            SCOPED_TRACE (testing::Message() << (plus ? "LoFi+" : "LoFi") << " at " << sr << " Hz");
            const auto out = renderLofi (sr, true, plus, 0.0f, true);
            EXPECT_LT (rmsDifference (out.left, clean.left), 1.0e-7);
            EXPECT_LT (rmsDifference (out.right, clean.right), 1.0e-7);
        }
    }
}

// The wow is a sine of 1.068 rad/s and 5e-5 of the sample rate in depth (the right side
// 0.7 rad ahead), worked out at a control rate and followed linearly in between; the
// flutter adds about a thousandth of a sample. Over ten seconds, more than a period of the
// wow, the read positions stay within a hundredth of a sample of the exact sines: the wow
// keeps its rate at every sample rate.
TEST (WetChain, WowFollowsItsSineAtEveryRate)
{
    for (double sr : { 44100.0, 48000.0, 192000.0 })
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr, Layout::stereoInStereoOut, 64);
        setOneRepeat (rig);
        rig.prepare();
        rig.renderSilence (6400);
        const double steadyL = rig.processor.getEngine().delayLoop().readPosition (0);
        const double steadyR = rig.processor.getEngine().delayLoop().readPosition (1);

        rig.set ("lofiOn", 1.0f);
        const double depth = 5.0e-5 * sr;
        const size_t stretch = 64 * 75;
        double worst = 0.0;
        for (size_t rendered = stretch; rendered <= (size_t) (10.0 * sr); rendered += stretch)
        {
            rig.renderSilence (stretch);
            const double phase = 1.0681416 * (double) rendered / sr;
            worst = std::max ({ worst,
                                std::abs (rig.processor.getEngine().delayLoop().readPosition (0) - (steadyL + depth * std::sin (phase))),
                                std::abs (rig.processor.getEngine().delayLoop().readPosition (1) - (steadyR + depth * std::sin (phase + 0.7))) });
        }
        EXPECT_LT (worst, 0.01);
    }
}

// In realtime the LoFi stage wobbles the read position by at most the wow depth
// (5e-5 of the sample rate) plus the flutter depth (0.6 samples).
TEST (WetChain, WowAndFlutterStayWithinTheirDepth)
{
    for (double sr : testRates)
    {
        SCOPED_TRACE (testing::Message() << sr << " Hz");
        EngineRig rig (sr);
        setOneRepeat (rig);
        rig.set ("lofiOn", 1.0f);
        rig.prepare();
        rig.renderSilence ((size_t) sr / 4);

        const int period = rig.samplesFromMs (repeatMs);
        Stereo input ((size_t) (6.0 * sr));
        for (size_t at = 0; at + (size_t) period < input.size(); at += (size_t) period * 3)
            input.left[at] = input.right[at] = 0.01f;
        const auto out = rig.render (input);

        double smallest = 1.0e9, largest = -1.0e9;
        for (size_t at = 0; at + (size_t) period * 2 < input.size(); at += (size_t) period * 3)
        {
            const double offset = centroid (out.left, at + (size_t) period - 32, 64) - (double) (at + (size_t) period);
            smallest = std::min (smallest, offset);
            largest = std::max (largest, offset);
        }

        const double depth = 5.0e-5 * sr + 0.6;
        EXPECT_LE (largest, depth + 0.1);
        EXPECT_GE (smallest, -depth - 0.1);
        EXPECT_GT (largest - smallest, 1.0) << "the wow does move the repeats";
    }
}
