// The delay engine heard through the built VST3 and LV2 bundles: repeats where the time
// puts them, decaying by the loop gain, ping-pong alternating sides, and the filters.

#include "PluginHost.h"
#include "engine/SignalMeasures.h"

#include <gtest/gtest.h>

using host::Format;
using namespace engine_test;

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr int period = 4410; // 100 ms

// Small-signal gain of the output soft clipper.
const double softClipSlope = 1.08 * (1.0 - std::pow (std::tanh (0.0648), 2.0)) / std::tanh (1.08);

using Settings = std::vector<std::pair<const char*, float>>; // host name, normalised value

class HostedEngineAudio : public ::testing::TestWithParam<Format>
{
protected:
    // Wet only, ms mode, repeats every 100 ms, then the case's own settings, handed over
    // during a second of silence so that the read position has settled.
    std::unique_ptr<juce::AudioPluginInstance> load (const Settings& settings)
    {
        juce::String error;
        auto plugin = host::loadPlugin (GetParam(), sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin == nullptr)
            return nullptr;

        plugin->prepareToPlay (sampleRate, blockSize);

        // The mode first, in a block of its own: JUCE's LV2 host hands the changes of one
        // block over in the order of their URIs, TIME before TIME MODE, and the mode switch
        // would then convert the new TIME once more inside the plug-in.
        host::setNormalised (*plugin, "TIME MODE", 1.0f);
        host::settle (*plugin);

        Settings all { { "MIX", 1.0f }, { "TIME", 99.0f / 1999.0f }, { "PINGPONG", 0.0f }, { "LR OFFSET", 0.5f },
                       { "FEEDBACK", 0.0f } };
        all.insert (all.end(), settings.begin(), settings.end());
        for (const auto& [name, value] : all)
            host::setNormalised (*plugin, name, value);

        juce::AudioBuffer<float> silence (2, (int) sampleRate);
        silence.clear();
        host::process (*plugin, silence, blockSize);
        return plugin;
    }

    // The output for a click, one vector per channel.
    std::vector<std::vector<float>> renderClick (juce::AudioPluginInstance& plugin, float left, float right, int length)
    {
        juce::AudioBuffer<float> input (2, length);
        input.clear();
        input.setSample (0, 0, left);
        input.setSample (1, 0, right);
        const auto output = host::process (plugin, input, blockSize);

        std::vector<std::vector<float>> channels;
        for (int c = 0; c < output.getNumChannels(); ++c)
            channels.emplace_back (output.getReadPointer (c), output.getReadPointer (c) + length);
        return channels;
    }
};

double repeatArea (const std::vector<float>& x, int k) { return area (x, (size_t) (k * period - 32), 160); }

std::string formatLabel (const ::testing::TestParamInfo<Format>& info) { return host::formatName (info.param); }
} // namespace

TEST_P (HostedEngineAudio, RepeatsDecayByTheLoopGain)
{
    // FEEDBACK 50 % (0.5 of 1.1): a loop gain of 0.5 - 0.03 * 0.25 = 0.4925 per repeat.
    auto plugin = load ({ { "FEEDBACK", 0.5f / 1.1f } });
    ASSERT_NE (plugin, nullptr);

    const float a = 0.01f;
    const auto out = renderClick (*plugin, a, a, 6 * period);
    ASSERT_EQ (out.size(), 2u);

    for (int k = 1; k <= 5; ++k)
    {
        SCOPED_TRACE (testing::Message() << "repeat " << k);
        EXPECT_NEAR (centroid (out[0], (size_t) (k * period - 32), 160), k * period, 0.3);
        EXPECT_NEAR (repeatArea (out[0], k), a * softClipSlope * std::pow (0.4925, k - 1), 0.004 * a * std::pow (0.4925, k - 1));
        EXPECT_NEAR (repeatArea (out[1], k), repeatArea (out[0], k), 1.0e-9);
    }
}

TEST_P (HostedEngineAudio, PingPongAlternatesSides)
{
    auto plugin = load ({ { "FEEDBACK", 0.5f / 1.1f }, { "PINGPONG", 1.0f } });
    ASSERT_NE (plugin, nullptr);

    const float a = 0.01f;
    const auto out = renderClick (*plugin, a, 0.0f, 7 * period);
    ASSERT_EQ (out.size(), 2u);

    // The left click is half of the mono sum; each right repeat has the level of the left
    // one before it, and the loop gain acts on the way back to the left.
    const double first = 0.5 * a * softClipSlope;
    for (int k = 1; k <= 6; ++k)
    {
        SCOPED_TRACE (testing::Message() << "repeat " << k);
        const auto& loud = k % 2 == 1 ? out[0] : out[1];
        const auto& quiet = k % 2 == 1 ? out[1] : out[0];
        const double expected = first * std::pow (0.4925, (k - 1) / 2);
        EXPECT_NEAR (repeatArea (loud, k), expected, 0.004 * expected);
        EXPECT_NEAR (repeatArea (quiet, k), 0.0, 1.0e-3 * expected);
    }
}

TEST_P (HostedEngineAudio, FiltersAreThreeDecibelsDownAtTheirCutoff)
{
    auto reference = load ({});
    ASSERT_NE (reference, nullptr);
    const auto plain = renderClick (*reference, 1.0e-3f, 1.0e-3f, (int) (0.4 * sampleRate));

    struct Case { const char* name; float value; double cutoffHz; };
    for (const auto& c : { Case { "HPF", 0.5f, 632.456 }, Case { "LPF", 0.7f, 2517.85 } })
    {
        SCOPED_TRACE (c.name);
        auto plugin = load ({ { c.name, c.value } });
        ASSERT_NE (plugin, nullptr);
        const auto filtered = renderClick (*plugin, 1.0e-3f, 1.0e-3f, (int) (0.4 * sampleRate));

        const auto start = (size_t) (period - 16);
        const auto length = (size_t) (0.25 * sampleRate);
        const double gain = magnitudeAt (filtered[0], start, length, c.cutoffHz, sampleRate)
                            / magnitudeAt (plain[0], start, length, c.cutoffHz, sampleRate);
        EXPECT_NEAR (toDb (gain), -3.0116, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEngineAudio, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
