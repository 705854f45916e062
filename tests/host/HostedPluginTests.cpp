// The built VST3 and LV2 bundles, loaded through JUCE's hosting classes as a Linux host
// loads them: identity, parameters, saved state, audio, tail and tempo.

#include "ExpectedParameters.h"
#include "PluginHost.h"
#include "TestPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>

using host::Format;

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> noise (int channels, int samples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    return buffer;
}

int samplesFor (double seconds) { return (int) std::lround (seconds * sampleRate); }

// The first sample at or after `from` whose magnitude exceeds the threshold, or -1.
int firstSampleAbove (const juce::AudioBuffer<float>& buffer, int channel, int from, float threshold)
{
    for (int i = from; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;
    return -1;
}

class HostedPlugin : public ::testing::TestWithParam<Format>
{
protected:
    // A fresh instance, prepared, with the buses as the plug-in declares them. JUCE's LV2
    // host re-creates the plug-in in prepareToPlay, so anything set on it comes after this.
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        auto plugin = loadUnprepared();
        if (plugin != nullptr)
            plugin->prepareToPlay (sampleRate, blockSize);
        return plugin;
    }

    // A fresh instance given a saved state, as a host reopens a project, settled.
    std::unique_ptr<juce::AudioPluginInstance> loadRestored (const juce::MemoryBlock& saved)
    {
        auto plugin = loadPrepared();
        if (plugin != nullptr)
        {
            plugin->setStateInformation (saved.getData(), (int) saved.getSize());
            host::settle (*plugin);
        }
        return plugin;
    }

    std::unique_ptr<juce::AudioPluginInstance> loadUnprepared()
    {
        juce::String error;
        auto plugin = host::loadPlugin (GetParam(), sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }
};

std::string formatLabel (const ::testing::TestParamInfo<Format>& info) { return host::formatName (info.param); }
} // namespace

//==============================================================================
TEST_P (HostedPlugin, AnswersWithItsIdentity)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "MGA Ferrovane");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST_P (HostedPlugin, OpensWithItsStereoBusesActive)
{
    // A host that takes the buses as the plug-in declares them, as JUCE's hosting does,
    // gets stereo in and out without enabling anything.
    auto plugin = loadUnprepared();
    ASSERT_NE (plugin, nullptr);

    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    for (const bool isInput : { true, false })
    {
        const auto* bus = plugin->getBus (isInput, 0);
        EXPECT_TRUE (bus->isEnabled()) << bus->getName();
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo()) << bus->getName();
    }
}

TEST_P (HostedPlugin, ListsItsSeventeenParametersWithRangesAndTexts)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    const auto parameters = host::ownParameters (*plugin);
    ASSERT_EQ (parameters.size(), numExpectedParameters);

    for (int i = 0; i < numExpectedParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        // VST3 lists the parameters in the plug-in's order; LV2 hosts sort them by URI, which
        // ends in the parameter's ID.
        auto* parameter = GetParam() == Format::vst3 ? parameters[i] : host::findLv2Parameter (*plugin, expected.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (1024), juce::String (expected.name));

        const auto defaultNormalised = parameter->getDefaultValue();
        EXPECT_NEAR (parameter->getValue(), defaultNormalised, 1.0e-6f) << "starts at its default";

        if (GetParam() == Format::lv2 && juce::String (expected.id) == "timeMode")
        {
            // An atom:Int with two labelled scale points. JUCE's LV2 host offers its two whole
            // steps but names them by number: it reads scale-point labels only with
            // lv2:enumeration, which LV2 defines for ports, not parameters. The labels are
            // checked in the bundle's data (ctest Lv2Data).
            EXPECT_TRUE (parameter->isDiscrete());
            EXPECT_EQ (parameter->getNumSteps(), 2);
            EXPECT_EQ (parameter->getText (0.0f, 1024), "0");
            EXPECT_EQ (parameter->getText (1.0f, 1024), "1");
        }
        else if (GetParam() == Format::vst3 || parameter->isDiscrete())
        {
            // VST3 carries the plug-in's own texts; LV2 the labels of switches and choices.
            EXPECT_EQ (parameter->getText (0.0f, 1024), juce::String (expected.minText));
            EXPECT_EQ (parameter->getText (defaultNormalised, 1024), juce::String (expected.defaultText));
            EXPECT_EQ (parameter->getText (1.0f, 1024), juce::String (expected.maxText));
        }
        else
        {
            // LV2 carries plain ranges, and the host prints the numbers itself.
            EXPECT_NEAR (parameter->getText (0.0f, 1024).getFloatValue(), expected.min, 1.0e-5f);
            EXPECT_NEAR (parameter->getText (defaultNormalised, 1024).getFloatValue(), expected.defaultValue, 1.0e-5f);
            EXPECT_NEAR (parameter->getText (1.0f, 1024).getFloatValue(), expected.max, 1.0e-5f);
        }

        // LV2 has no automation flag; JUCE's LV2 host calls every parameter automatable.
        if (GetParam() == Format::vst3)
            EXPECT_EQ (parameter->isAutomatable(), expected.automatable);
    }
}

TEST_P (HostedPlugin, StateRoundTripsThroughTheHost)
{
    auto original = loadPrepared();
    ASSERT_NE (original, nullptr);

    // Every parameter away from its default, at values off the grids of the others (on a
    // multiple of 1/480, which keeps OUT GAIN on its 0.1 dB steps). TIME MODE and LINK
    // rewrite other parameters when they change, so they are set and handed over first.
    const auto parameters = host::ownParameters (*original);
    auto isMeta = [] (juce::AudioProcessorParameter* p) { return p->getName (1024) == "TIME MODE" || p->getName (1024) == "LINK"; };

    for (const bool meta : { true, false })
    {
        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* parameter = parameters[i];
            if (isMeta (parameter) != meta)
                continue;

            const float offGrid = std::fmod (parameter->getDefaultValue() + 0.3137f + 0.05f * (float) i, 1.0f);
            parameter->setValueNotifyingHost (parameter->isDiscrete() ? 1.0f - std::round (parameter->getDefaultValue())
                                                                      : std::round (offGrid * 480.0f) / 480.0f);
        }
        host::settle (*original);
    }

    auto expectSameValues = [&] (juce::AudioPluginInstance& other)
    {
        for (auto* parameter : parameters)
        {
            const auto name = parameter->getName (1024);
            auto* counterpart = host::findParameter (other, name);
            ASSERT_NE (counterpart, nullptr) << name;
            EXPECT_NEAR (counterpart->getValue(), parameter->getValue(), 1.0e-5f) << name;
            EXPECT_NE (counterpart->getValue(), counterpart->getDefaultValue()) << name;
            if (GetParam() == Format::vst3)
                EXPECT_EQ (counterpart->getText (counterpart->getValue(), 1024), parameter->getText (parameter->getValue(), 1024))
                    << name;
        }
    };

    juce::MemoryBlock saved;
    original->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto restored = loadRestored (saved);
    ASSERT_NE (restored, nullptr);
    expectSameValues (*restored);

    // A second generation: the restored instance saves what it was given.
    juce::MemoryBlock savedAgain;
    restored->getStateInformation (savedAgain);
    auto third = loadRestored (savedAgain);
    ASSERT_NE (third, nullptr);
    expectSameValues (*third);
}

TEST_P (HostedPlugin, KeepsAChangeInAStateSavedStraightAfterIt)
{
    auto original = loadPrepared();
    ASSERT_NE (original, nullptr);
    host::settle (*original);

    // Changes as the host's generic controls make them, by name, at normalised values.
    const std::pair<const char*, float> changes[] = { { "OUT GAIN", 0.25f }, { "X-WIDE", 1.0f },
                                                      { "LR OFFSET", 0.75f }, { "DUCK", 1.0f } };
    for (const auto& [name, normalised] : changes)
    {
        auto* parameter = host::findParameter (*original, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (normalised);
    }

    // VST3 hands a host's change to the plug-in at once. LV2 hands it over only inside run, as
    // a patch message in the block's input: the one block that carries it is the soonest any
    // LV2 plug-in can know it, and the save follows that block with nothing between.
    if (GetParam() == Format::lv2)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        juce::MidiBuffer midi;
        original->processBlock (block, midi);
    }

    juce::MemoryBlock saved;
    original->getStateInformation (saved);
    auto restored = loadRestored (saved);
    ASSERT_NE (restored, nullptr);

    for (const auto& [name, normalised] : changes)
    {
        auto* parameter = host::findParameter (*restored, name);
        ASSERT_NE (parameter, nullptr) << name;
        EXPECT_NEAR (parameter->getValue(), normalised, 1.0e-3f) << name;
    }
}

TEST_P (HostedPlugin, PassesTheInputThroughUnchangedWithThePowerOff)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);
    host::setNormalised (*plugin, "POWER", 0.0f);

    const auto input = noise (2, samplesFor (0.5), 1);
    const auto output = host::process (*plugin, input, blockSize);

    ASSERT_EQ (output.getNumChannels(), 2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST_P (HostedPlugin, PassesTheDryInputAtTheMixGainBeforeTheFirstEcho)
{
    // Defaults: HOST 1/8D at 120 BPM, so the first echo comes after 375 ms; mix 50 % leaves
    // the dry signal at the equal-power gain cos(pi / 4) until then.
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    const auto input = noise (2, samplesFor (0.6), 2);
    const auto output = host::process (*plugin, input, blockSize);
    const float dryGain = std::cos (juce::MathConstants<float>::pi / 4.0f);

    ASSERT_EQ (output.getNumChannels(), 2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < samplesFor (0.2); ++i)
            ASSERT_NEAR (output.getSample (c, i), input.getSample (c, i) * dryGain, 1.0e-6f)
                << "channel " << c << " sample " << i;

    // ... and the repeats arrive after that.
    float difference = 0.0f;
    for (int i = samplesFor (0.38); i < samplesFor (0.6); ++i)
        difference = std::max (difference, std::abs (output.getSample (0, i) - input.getSample (0, i) * dryGain));
    EXPECT_GT (difference, 0.01f);
}

TEST_P (HostedPlugin, ReportsATwelveSecondTail)
{
    if (GetParam() == Format::lv2)
        GTEST_SKIP() << "LV2 has no tail-length query (JUCE's LV2 host always answers 0)";

    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 12.0, 1.0 / sampleRate);
}

//==============================================================================
// The host's tempo reaches the delay: HOST mode at 1/4 is one beat long. The tempo is given
// in the first block only; the plug-in keeps the last tempo it was given (JUCE 7.0.5's LV2
// wrapper forgets the host's position in blocks without a position event).
struct TempoCase
{
    const char* name;
    std::optional<double> bpm;
    bool tempoInEveryBlock;
    double expectedDelaySeconds;
};

class HostTempo : public HostedPlugin
{
};

TEST_P (HostTempo, MovesTheEchoToTheHostBeat)
{
    const TempoCase cases[] = {
        { "no play head tempo: 120 BPM", std::nullopt, false, 0.5 },
        { "90 BPM in every block", 90.0, true, 60.0 / 90.0 },
        { "90 BPM given once", 90.0, false, 60.0 / 90.0 },
        { "150 BPM given once", 150.0, false, 60.0 / 150.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadPrepared();
        ASSERT_NE (plugin, nullptr);

        TestPlayHead playHead;
        plugin->setPlayHead (&playHead);
        host::setNormalised (*plugin, "TIME MODE", 0.0f);
        host::setNormalised (*plugin, "TIME", 10.0f / 16.0f); // 1/4
        host::setNormalised (*plugin, "MIX", 1.0f);           // repeats only

        // Half a second of silence lets the read position settle on the new tempo, then
        // one impulse on the left.
        const int impulseAt = samplesFor (0.5);
        juce::AudioBuffer<float> input (2, impulseAt + samplesFor (1.0));
        input.clear();
        input.setSample (0, impulseAt, 1.0f);

        const auto output = host::process (*plugin, input, blockSize, [&] (int firstSample)
        {
            const bool give = c.tempoInEveryBlock || firstSample == 0;
            playHead.reportsPosition = give;
            playHead.bpm = give ? c.bpm : std::nullopt;
        });
        plugin->setPlayHead (nullptr);

        const int echo = firstSampleAbove (output, 0, impulseAt + 1, 1.0e-3f);
        ASSERT_GT (echo, 0);
        EXPECT_NEAR ((echo - impulseAt) / sampleRate, c.expectedDelaySeconds, 4.0 / sampleRate);
    }
}

// The window through the host (open, resize, close while processing) is HostedEditorTests.cpp,
// run on a virtual display.

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
INSTANTIATE_TEST_SUITE_P (Formats, HostTempo, ::testing::Values (Format::vst3, Format::lv2), formatLabel);
