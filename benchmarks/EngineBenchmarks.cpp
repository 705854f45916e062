#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <type_traits>
#include <vector>
#include <sys/resource.h>

// The cost of processBlock in nanoseconds per stereo sample and as a ratio to a reference
// measured in the same run, against its budget, at the default settings and with every
// stage of the engine at work, and the cost of the blocks that clear the delay
// (power off, the first bypassed block, a transport start).
namespace
{
class BenchPlayHead : public juce::AudioPlayHead
{
public:
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        return info;
    }
};

struct Engine
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    FerrovaneAudioProcessor processor;
    BenchPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::AudioBuffer<float> input;
    juce::MidiBuffer midi;
    int inputPosition = 0;

    Engine (double sampleRate, int blockSize, bool everyStage)
        : buffer (2, blockSize), input (2, (int) sampleRate)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (layout);
        processor.setPlayHead (&playHead);

        if (everyStage)
        {
            set ("lofiOn", 1.0f);
            set ("lofiPlus", 1.0f);
            set ("lofiAmt", 0.7f);
            set ("xWide", 1.0f);
            set ("stereo", 2.0f);
            set ("duck", 1.0f);
            set ("pingpong", 1.0f);
            set ("hpf", 0.3f);
            set ("lpf", 0.7f);
            set ("feedback", 0.9f);
            set ("timeMode", 0.0f);
            set ("time", 0.5f); // 1/8 dotted, at the play head's 120 BPM
        }

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        // A second of quiet noise, looped, keeps every stage busy.
        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (c, i, 0.1f * (random.nextFloat() * 2.0f - 1.0f));

        for (int i = 0; i < (int) sampleRate; i += blockSize)
            processOneBlock();
    }

    void set (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void processOneBlock()
    {
        const int n = buffer.getNumSamples();
        if (inputPosition + n > input.getNumSamples())
            inputPosition = 0;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input, c, inputPosition, n);
        inputPosition += n;
        processor.processBlock (buffer, midi);
    }
};

void reportPeakMemory (benchmark::State& state)
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    state.counters["peakRSS_MB"] = (double) usage.ru_maxrss / 1024.0;
}

// The reference every figure is judged against, measured in the same run: four of JUCE's
// third-order Lagrange delay lines, read and pushed one sample at a time.
using JuceLine = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd>;
constexpr int capacityAt48k = 482408; // ceil(48000 * 10.05) + 8

struct Reference
{
    std::vector<std::unique_ptr<JuceLine>> lines;
    float position = 24000.25f, x = 0.1f;

    explicit Reference (int blockSize)
    {
        for (int i = 0; i < 4; ++i)
        {
            lines.push_back (std::make_unique<JuceLine> (capacityAt48k));
            lines.back()->prepare ({ 48000.0, (juce::uint32) blockSize, 1 });
        }
    }

    void processOneBlock (int blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            float sum = 0.0f;
            for (auto& line : lines)
                sum += line->popSample (0, position);
            for (auto& line : lines)
                line->pushSample (0, x + sum * 0.25f);
            x = -x;
        }
        benchmark::DoNotOptimize (x);
    }
};

// The budgets, as the cost of a block over the reference's cost of a block of the same
// length. On the development machines the reference costs about 42 ns per stereo sample
// in this program, and the peer delays, hosted as LV2 (benchmarks/peers), about 18 ns
// as a plain stereo delay (0.43 of the reference) and 22.5 ns as a ping-pong tape delay
// (0.54). The defaults may cost what the plain delay does; with every stage at work,
// 1.5 times the ping-pong tape delay.
//
// Where the engine stands (blocks of 64 and 256 at 48 and 192 kHz, medians of interleaved
// runs on a shared machine, taken in its quiet spells): at the defaults 0.24-0.29, with
// every stage 0.74-0.75 at blocks of 64 and 0.67-0.70 at blocks of 256. Hosted, every
// stage costs 1.27-1.44 times the ping-pong tape delay (the most at 48 kHz in blocks of
// 64), the defaults 0.60-0.71 times the plain one.
constexpr double defaultsBudget = 0.43;
constexpr double everyStageBudget = 1.5 * 0.54;

void processBlockCost (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    const bool everyStage = state.range (2) != 0;
    Engine engine (sampleRate, blockSize, everyStage);
    Reference reference (blockSize);

    // Each round times one block of the engine and one of the reference, so that a busy
    // machine slows both alike; the ratio is the median of the rounds'.
    std::vector<double> ratios;
    ratios.reserve (1 << 16);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        engine.processOneBlock();
        benchmark::DoNotOptimize (engine.buffer.getReadPointer (0));
        const auto middle = std::chrono::steady_clock::now();
        reference.processOneBlock (blockSize);
        const auto end = std::chrono::steady_clock::now();

        const double engineSeconds = std::chrono::duration<double> (middle - start).count();
        state.SetIterationTime (engineSeconds);
        if (ratios.size() < ratios.capacity())
            ratios.push_back (engineSeconds / std::chrono::duration<double> (end - middle).count());
    }

    // Seconds per stereo sample (shown with an SI prefix, so "60n" is 60 ns).
    state.counters["perStereoSample"] = benchmark::Counter ((double) blockSize,
                                                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (! ratios.empty())
    {
        std::nth_element (ratios.begin(), ratios.begin() + (std::ptrdiff_t) (ratios.size() / 2), ratios.end());
        const double ratio = ratios[ratios.size() / 2];
        const double budget = everyStage ? everyStageBudget : defaultsBudget;
        state.counters["ratioToReference"] = ratio;
        state.counters["budget"] = budget;
        state.counters["withinBudget"] = ratio <= budget ? 1.0 : 0.0;
    }
    reportPeakMemory (state);
}

// The engine's two delay lines, read and pushed one sample at a time as its loop does, and
// for comparison the four JUCE third-order Lagrange lines it used to have.
template <typename Line>
void delayLinesAlone (benchmark::State& state, std::vector<std::unique_ptr<Line>>& lines)
{
    const int blockSize = (int) state.range (0);
    const auto count = (float) lines.size();
    float position = 24000.25f, x = 0.1f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            float sum = 0.0f;
            for (auto& line : lines)
            {
                if constexpr (std::is_same_v<Line, ferrovane::FractionalDelayLine>)
                    sum += line->read (position);
                else
                    sum += line->popSample (0, position);
            }
            for (auto& line : lines)
            {
                if constexpr (std::is_same_v<Line, ferrovane::FractionalDelayLine>)
                    line->push (x + sum / count);
                else
                    line->pushSample (0, x + sum / count);
            }
            x = -x;
        }
        benchmark::DoNotOptimize (x);
    }

    state.counters["perStereoSample"] = benchmark::Counter ((double) blockSize,
                                                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void engineDelayLinesAlone (benchmark::State& state)
{
    std::vector<std::unique_ptr<ferrovane::FractionalDelayLine>> lines;
    for (int i = 0; i < 2; ++i)
    {
        lines.push_back (std::make_unique<ferrovane::FractionalDelayLine>());
        lines.back()->prepare (capacityAt48k);
    }
    delayLinesAlone (state, lines);
}

void fourJuceDelayLinesAlone (benchmark::State& state)
{
    std::vector<std::unique_ptr<JuceLine>> lines;
    for (int i = 0; i < 4; ++i)
    {
        lines.push_back (std::make_unique<JuceLine> (capacityAt48k));
        lines.back()->prepare ({ 48000.0, (juce::uint32) state.range (0), 1 });
    }
    delayLinesAlone (state, lines);
}

// One-off events, each timed on the single block in which it happens.
enum class Event { powerOff, firstBypassedBlock, transportStart };

void oneOffEventCost (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const auto event = (Event) state.range (1);
    Engine engine (sampleRate, 64, true);

    for (auto _ : state)
    {
        // Back to a running engine with a full loop, untimed.
        engine.set ("power", 1.0f);
        engine.playHead.playing = false;
        for (int i = 0; i < 4; ++i)
            engine.processOneBlock();

        if (event == Event::powerOff)
            engine.set ("power", 0.0f);
        else if (event == Event::transportStart)
            engine.playHead.playing = true;

        const auto start = std::chrono::steady_clock::now();
        if (event == Event::firstBypassedBlock)
            engine.processor.processBlockBypassed (engine.buffer, engine.midi);
        else
            engine.processOneBlock();
        const auto end = std::chrono::steady_clock::now();

        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
    }

    reportPeakMemory (state);
}
} // namespace

BENCHMARK (processBlockCost)
    ->ArgNames ({ "rate", "block", "everyStage" })
    ->ArgsProduct ({ { 48000, 192000 }, { 32, 64, 256, 1024 }, { 0, 1 } })
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (engineDelayLinesAlone)->ArgName ("block")->Arg (256)->Unit (benchmark::kMicrosecond);
BENCHMARK (fourJuceDelayLinesAlone)->ArgName ("block")->Arg (256)->Unit (benchmark::kMicrosecond);

// A fixed count: each timed block needs several untimed ones around it, and a timed block
// of well under a microsecond would otherwise take millions of rounds to fill the default
// measuring time.
BENCHMARK (oneOffEventCost)
    ->ArgNames ({ "rate", "event" })
    ->ArgsProduct ({ { 48000, 192000 }, { (int) Event::powerOff, (int) Event::firstBypassedBlock, (int) Event::transportStart } })
    ->UseManualTime()
    ->Iterations (5000)
    ->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
