// The block frame around the delay: power, bypass, transport and tempo, fade-in, meters,
// and the dry path when the engine is off or not prepared.

#include "ProcessorTestSupport.h"
#include "TestPlayHead.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace processor_test;

namespace
{
using Signal = std::function<float (int channel, int sample)>;

const Signal silence = [] (int, int) { return 0.0f; };
const Signal dc = [] (int, int) { return 1.0f; };

Signal noise (int seed)
{
    return [seed] (int channel, int sample)
    {
        juce::Random random (seed * 7919 + channel * 104729 + sample);
        return random.nextFloat() - 0.5f;
    };
}

class EngineFrame : public ::testing::Test
{
protected:
    void prepare (double rate = 44100.0, int inputs = 2, int outputs = 2)
    {
        sampleRate = rate;
        ASSERT_TRUE (useLayout (processor, inputs, outputs));
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // One block of n samples, channel c sample i filled with signal (c, position + i), where
    // position counts the samples of all blocks so far.
    juce::AudioBuffer<float> run (int n, const Signal& signal)
    {
        const int channels = std::max ({ processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels(), 1 });
        juce::AudioBuffer<float> buffer (channels, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, signal (c, position + i));
        position += n;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    }

    // Blocks of blockSize until `samples` have run; returns the output of channel 0.
    std::vector<float> runFor (int samples, const Signal& signal)
    {
        std::vector<float> out;
        while ((int) out.size() < samples)
        {
            const auto block = run (std::min (blockSize, samples - (int) out.size()), signal);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + block.getNumSamples());
        }
        return out;
    }

    // A single repeat, 10 ms after the input, on its own (all wet).
    void setShortSingleRepeat()
    {
        setPlain (processor, "timeMode", 1.0f);
        setPlain (processor, "time", 9.0f / 1999.0f);
        setPlain (processor, "mix", 1.0f);
        setPlain (processor, "feedback", 0.0f);
        setPlain (processor, "pingpong", 0.0f);
        setPlain (processor, "lrOffset", 0.0f);
    }

    int samplesFor (double seconds) const { return (int) std::lround (seconds * sampleRate); }

    static float peak (const std::vector<float>& x)
    {
        float p = 0.0f;
        for (auto v : x)
            p = std::max (p, std::abs (v));
        return p;
    }

    Session session;
    FerrovaneAudioProcessor processor;
    TestPlayHead playHead;
    double sampleRate = 44100.0;
    int blockSize = 64;
    int position = 0;
};

const Signal impulseAtStart = [] (int channel, int sample) { return channel == 0 && sample == 0 ? 1.0f : 0.0f; };
} // namespace

//==============================================================================
TEST_F (EngineFrame, SwitchingThePowerOffClearsTheEchoes)
{
    setShortSingleRepeat();
    prepare();

    // With the power left on, the impulse comes back after 10 ms...
    EXPECT_GT (peak (runFor (samplesFor (0.05), impulseAtStart)), 0.5f);

    // ... but switched off and on again before that, nothing comes back.
    position = 0;
    run (blockSize, impulseAtStart);
    setPlain (processor, "power", 0.0f);
    const auto off = run (blockSize, noise (1));
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (off.getSample (1, i), noise (1) (1, blockSize + i)) << "dry while off";
    EXPECT_EQ (processor.inputMeterDb.load(), -100.0f);
    EXPECT_EQ (processor.outputMeterDb.load(), -100.0f);

    setPlain (processor, "power", 1.0f);
    EXPECT_EQ (peak (runFor (samplesFor (0.05), silence)), 0.0f);
}

// The output fades in over max(16, round(0.005 * sr)) samples after the power comes back on,
// rounded as JUCE's roundToInt rounds (halves to even: 220.5 gives 220 at 44.1 kHz).
struct FadeCase
{
    double sampleRate;
    int fadeLength;
};

class PowerOnFade : public EngineFrame, public ::testing::WithParamInterface<FadeCase>
{
};

TEST_P (PowerOnFade, RisesLinearlyOverFiveMilliseconds)
{
    const auto& c = GetParam();
    setPlain (processor, "mix", 0.0f); // dry only, so the output is the fade itself
    prepare (c.sampleRate);
    runFor (blockSize, dc);

    setPlain (processor, "power", 0.0f);
    runFor (blockSize, dc);
    setPlain (processor, "power", 1.0f);
    const auto out = runFor (c.fadeLength + 3 * blockSize, dc);

    for (int k = 0; k < c.fadeLength; ++k)
        ASSERT_FLOAT_EQ (out[(size_t) k], (float) (k + 1) / (float) c.fadeLength) << "sample " << k;
    for (size_t k = (size_t) c.fadeLength; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f) << "sample " << k;
}

INSTANTIATE_TEST_SUITE_P (Rates, PowerOnFade, ::testing::Values (
    FadeCase { 44100.0, 220 },
    FadeCase { 48000.0, 240 },
    FadeCase { 96000.0, 480 },
    FadeCase { 22050.0, 110 },
    FadeCase { 8000.0, 40 },
    FadeCase { 2000.0, 16 }));

TEST_F (EngineFrame, NoFadeAfterPrepareOrWhileThePowerStaysOn)
{
    setPlain (processor, "mix", 0.0f);
    prepare();
    const auto out = runFor (4 * blockSize, dc);
    for (size_t k = 0; k < out.size(); ++k)
        ASSERT_EQ (out[k], 1.0f) << "sample " << k;
}

// The output gain glides to a new value over 20 ms, each block a straight ramp from where
// the last one ended, and then holds it exactly.
TEST_F (EngineFrame, OutputGainGlidesToItsNewValueAndThenHoldsIt)
{
    setPlain (processor, "mix", 0.0f); // dry only, so the output of a DC input is the gain
    prepare();
    runFor (blockSize, dc);

    setPlain (processor, "outGain", -6.0f);
    const float target = juce::Decibels::decibelsToGain (-6.0f, -100.0f);
    const int glide = (int) std::floor (0.02 * sampleRate);
    const auto out = runFor (glide + 4 * blockSize, dc);

    EXPECT_EQ (out.front(), 1.0f) << "the glide starts where the gain stood";
    for (int k = 1; k < glide; ++k)
    {
        ASSERT_LE (out[(size_t) k], out[(size_t) k - 1]) << "sample " << k;
        ASSERT_GT (out[(size_t) k], target - 1.0e-6f) << "sample " << k;
    }
    const int settled = (glide / blockSize + 1) * blockSize; // the first block after the glide
    for (size_t k = (size_t) settled; k < out.size(); ++k)
        ASSERT_EQ (out[k], target) << "sample " << k;

    // Back at 0 dB, the input passes untouched once the glide is over.
    setPlain (processor, "outGain", 0.0f);
    runFor (glide + blockSize, dc);
    const auto block = run (blockSize, noise (3));
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (block.getSample (0, i), noise (3) (0, position - blockSize + i)) << "sample " << i;
}

//==============================================================================
// Pressing play clears the echoes of the previous take and fades in; the first block after
// prepareToPlay never does, even when the transport is already running.
struct TransportCase
{
    const char* what;
    bool playingInFirstBlock;
    bool playingAfterwards;
    bool echoSurvives;
};

class TransportStart : public EngineFrame, public ::testing::WithParamInterface<TransportCase>
{
};

TEST_P (TransportStart, ClearsTheEchoesOfThePreviousTake)
{
    const auto& c = GetParam();
    setShortSingleRepeat();
    prepare();

    playHead.playing = c.playingInFirstBlock;
    run (blockSize, impulseAtStart);
    playHead.playing = c.playingAfterwards;
    const auto rest = runFor (samplesFor (0.05), silence);

    EXPECT_EQ (peak (rest) > 0.5f, c.echoSurvives) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Transport, TransportStart, ::testing::Values (
    TransportCase { "stopped throughout", false, false, true },
    TransportCase { "playing from the first block", true, true, true },
    TransportCase { "stopping", true, false, true },
    TransportCase { "starting after the impulse", false, true, false }));

TEST_F (EngineFrame, TransportStartFadesInButTheFirstBlockDoesNot)
{
    setPlain (processor, "mix", 0.0f);
    prepare();

    playHead.playing = true;
    auto out = run (blockSize, dc);
    EXPECT_EQ (out.getSample (0, 0), 1.0f) << "first block after prepare";

    playHead.playing = false;
    run (blockSize, dc);
    playHead.playing = true;
    out = run (blockSize, dc);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 1.0f / 220.0f);
    EXPECT_FLOAT_EQ (out.getSample (1, 63), 64.0f / 220.0f);
}

//==============================================================================
// The host tempo is kept rounded to 0.01 BPM, and only from 20 to 400 BPM.
struct TempoCase
{
    const char* what;
    std::optional<double> bpm;
    double expected;
};

class HostTempo : public EngineFrame, public ::testing::WithParamInterface<TempoCase>
{
};

TEST_P (HostTempo, IsRoundedAndBounded)
{
    const auto& c = GetParam();
    prepare();
    playHead.bpm = c.bpm;
    run (blockSize, silence);
    EXPECT_EQ (processor.hostBpm.load(), c.expected) << c.what;

    // A later block without a tempo keeps it.
    playHead.bpm.reset();
    run (blockSize, silence);
    playHead.reportsPosition = false;
    run (blockSize, silence);
    EXPECT_EQ (processor.hostBpm.load(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Tempi, HostTempo, ::testing::Values (
    TempoCase { "none", std::nullopt, 120.0 },
    TempoCase { "119.996 rounds to 120", 119.996, 120.0 },
    TempoCase { "90.123", 90.123, 90.12 },
    TempoCase { "90.125 rounds up", 90.125, 90.13 },
    TempoCase { "lowest", 20.0, 20.0 },
    TempoCase { "highest", 400.0, 400.0 },
    TempoCase { "12 is too slow", 12.0, 120.0 },
    TempoCase { "19.999 is too slow", 19.999, 120.0 },
    TempoCase { "500 is too fast", 500.0, 120.0 },
    TempoCase { "zero", 0.0, 120.0 },
    TempoCase { "negative", -90.0, 120.0 },
    TempoCase { "not a number", std::numeric_limits<double>::quiet_NaN(), 120.0 },
    TempoCase { "infinite", std::numeric_limits<double>::infinity(), 120.0 }));

//==============================================================================
// A full-scale sample lights the clip indicator for round(1.5 * sr) samples (halves away
// from zero), counted down by every block after it.
struct ClipCase
{
    double sampleRate;
    float peak;
    int expectedHold;
};

class ClipHold : public EngineFrame, public ::testing::WithParamInterface<ClipCase>
{
};

TEST_P (ClipHold, HoldsForOneAndAHalfSeconds)
{
    const auto& c = GetParam();
    prepare (c.sampleRate);
    run (blockSize, [&] (int channel, int sample) { return channel == 1 && sample == 17 ? -c.peak : 0.1f; });

    EXPECT_EQ (processor.inputClipHold.load(), c.expectedHold);
    EXPECT_EQ (processor.outputClipHold.load(), 0) << "the mix takes the output below full scale";

    run (blockSize, silence);
    EXPECT_EQ (processor.inputClipHold.load(), std::max (0, c.expectedHold - blockSize));
}

INSTANTIATE_TEST_SUITE_P (Peaks, ClipHold, ::testing::Values (
    ClipCase { 44100.0, 1.0f, 66150 },
    ClipCase { 44100.0, 0.9999f, 66150 },
    ClipCase { 44100.0, 0.9998f, 0 },
    ClipCase { 48000.0, 1.0f, 72000 },
    ClipCase { 44099.0, 1.0f, 66149 },
    ClipCase { 1234.5678, 1.0f, 1852 }));

TEST_F (EngineFrame, MetersFollowThePeakAndFallAtOneHundredTwentyDecibelsPerSecond)
{
    setPlain (processor, "mix", 0.0f);
    prepare();
    run (blockSize, [] (int, int sample) { return sample == 3 ? 0.5f : 0.0f; });
    EXPECT_NEAR (processor.inputMeterDb.load(), -6.0206f, 1.0e-3f);
    EXPECT_NEAR (processor.outputMeterDb.load(), -6.0206f, 1.0e-3f);

    runFor (samplesFor (0.25), silence);
    const double fallen = -6.0206 - 120.0 * (double) (position - blockSize) / sampleRate;
    EXPECT_NEAR (processor.inputMeterDb.load(), fallen, 0.05);

    runFor (samplesFor (1.0), silence);
    EXPECT_EQ (processor.inputMeterDb.load(), -100.0f);
}

// The meters take the largest finite magnitude of the block, wherever it sits in the block
// and whatever else the block holds: NaN and infinities count as silence.
TEST_F (EngineFrame, MeterPeakIsTheLargestFiniteMagnitudeAnywhereInTheBlock)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const int length = 63;
    for (const int at : { 0, 1, 2, 3, 4, 59, 60, 62 })
    {
        SCOPED_TRACE (at);
        setPlain (processor, "mix", 0.0f);
        prepare();
        position = 0;
        run (length, [at, length] (int channel, int sample)
        {
            if (sample == at)
                return channel == 1 ? -0.5f : 0.25f;
            if (sample == (at + 1) % length)
                return channel == 0 ? nan : -inf;
            if (sample == (at + 2) % length)
                return inf;
            return 0.01f;
        });
        EXPECT_NEAR (processor.inputMeterDb.load(), -6.0206f, 1.0e-3f);
    }
}

// The input meter reads the channels the host feeds, whatever the layout: a mono input's
// second buffer channel is the output's and does not count, and a magnitude beyond the
// engine's bound of 16 reads as 16.
struct InputPeakCase
{
    const char* name;
    int inputs, outputs;
    float left, right;
    float expectedDb;
};

class InputMeter : public EngineFrame, public ::testing::WithParamInterface<InputPeakCase>
{
};

TEST_P (InputMeter, ReadsTheChannelsTheHostFeeds)
{
    const auto& c = GetParam();
    setPlain (processor, "mix", 0.0f);
    prepare (44100.0, c.inputs, c.outputs);
    run (blockSize, [&c] (int channel, int sample) { return sample == 5 ? (channel == 0 ? c.left : c.right) : 0.0f; });
    EXPECT_NEAR (processor.inputMeterDb.load(), c.expectedDb, 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Layouts, InputMeter, ::testing::Values (
    InputPeakCase { "stereo, right louder", 2, 2, 0.25f, -0.5f, -6.0206f },
    InputPeakCase { "stereo, left louder", 2, 2, 0.5f, 0.25f, -6.0206f },
    InputPeakCase { "mono in, stale second channel", 1, 2, 0.25f, 0.9f, -12.0412f },
    InputPeakCase { "mono in and out", 1, 1, -0.5f, 0.0f, -6.0206f },
    InputPeakCase { "beyond the bound", 2, 2, 40.0f, -0.5f, 24.0824f }),
    [] (const auto& testInfo)
    {
        std::string name = testInfo.param.name;
        for (auto& ch : name)
            if (! std::isalnum ((unsigned char) ch))
                ch = '_';
        return name;
    });

TEST_F (EngineFrame, AnEmptyBlockChangesNothing)
{
    prepare();
    run (blockSize, [] (int, int) { return 1.0f; });
    const float inputDb = processor.inputMeterDb.load();
    const int hold = processor.inputClipHold.load();

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    juce::AudioBuffer<float> noChannels (0, 64);
    processor.processBlock (noChannels, midi);

    EXPECT_EQ (processor.inputMeterDb.load(), inputDb);
    EXPECT_EQ (processor.inputClipHold.load(), hold);
}

//==============================================================================
TEST_F (EngineFrame, BypassPassesDryClearsTheEchoesAndFadesInAfterwards)
{
    setShortSingleRepeat();
    prepare();
    run (blockSize, impulseAtStart);

    juce::AudioBuffer<float> bypassed (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            bypassed.setSample (ch, i, noise (2) (ch, i));
    juce::MidiBuffer midi;
    processor.processBlockBypassed (bypassed, midi);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (bypassed.getSample (1, i), noise (2) (1, i));
    EXPECT_EQ (processor.inputMeterDb.load(), -100.0f);
    EXPECT_EQ (processor.inputClipHold.load(), 0);

    // The echo of the impulse is gone, and the first processed block fades in.
    EXPECT_EQ (peak (runFor (samplesFor (0.05), silence)), 0.0f);

    setPlain (processor, "mix", 0.0f);
    processor.processBlockBypassed (bypassed, midi);
    runFor (samplesFor (0.05), dc); // let the mix settle on all dry
    processor.processBlockBypassed (bypassed, midi);
    const auto out = run (blockSize, dc);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 1.0f / 220.0f);
}

//==============================================================================
// The dry path: power off, before prepareToPlay and after releaseResources. A mono input on
// a stereo output reaches both sides; an output without any input is silent.
struct DryPathCase
{
    const char* what;
    int inputs, outputs;
    enum { powerOff, unprepared, released } state;
};

class DryPath : public EngineFrame, public ::testing::WithParamInterface<DryPathCase>
{
};

TEST_P (DryPath, PassesTheInputForTheLayout)
{
    const auto& c = GetParam();
    if (c.state == DryPathCase::unprepared)
        ASSERT_TRUE (useLayout (processor, c.inputs, c.outputs));
    else
        prepare (44100.0, c.inputs, c.outputs);

    if (c.state == DryPathCase::powerOff)
        setPlain (processor, "power", 0.0f);
    if (c.state == DryPathCase::released)
    {
        run (blockSize, noise (3));
        processor.releaseResources();
    }

    // Channels beyond the inputs arrive holding whatever the host left in them.
    const auto input = noise (4);
    const Signal withGarbage = [&] (int channel, int sample) { return channel < c.inputs ? input (channel, sample) : 0.77f; };
    const int start = position;
    const auto out = run (blockSize, withGarbage);

    for (int ch = 0; ch < c.outputs; ++ch)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float expected = c.inputs == 0 ? 0.0f : input (std::min (ch, c.inputs - 1), start + i);
            ASSERT_EQ (out.getSample (ch, i), expected) << c.what << ", channel " << ch << " sample " << i;
        }
    }
    EXPECT_EQ (processor.inputMeterDb.load(), -100.0f);
    EXPECT_EQ (processor.outputMeterDb.load(), -100.0f);
}

INSTANTIATE_TEST_SUITE_P (Layouts, DryPath, ::testing::Values (
    DryPathCase { "mono to stereo, power off", 1, 2, DryPathCase::powerOff },
    DryPathCase { "mono to stereo, unprepared", 1, 2, DryPathCase::unprepared },
    DryPathCase { "mono to stereo, released", 1, 2, DryPathCase::released },
    DryPathCase { "stereo, power off", 2, 2, DryPathCase::powerOff },
    DryPathCase { "stereo, released", 2, 2, DryPathCase::released },
    DryPathCase { "mono, power off", 1, 1, DryPathCase::powerOff },
    DryPathCase { "no input, power off", 0, 2, DryPathCase::powerOff },
    DryPathCase { "no input, released", 0, 2, DryPathCase::released }));
