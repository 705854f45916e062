/*
 * Runs the processor offline as a host would and builds the signals fed to it. The constructor
 * settles the bus layout and play head, then prepare() passes on rate and block size before
 * render() sends a signal through in blocks. The same processor serves successive render() calls,
 * so a second call continues the stream of the first.
 */
#include "EngineRig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine_test
{
EngineRig::EngineRig (double rate, Layout busLayout, int block)
    : sampleRate (rate), layout (busLayout), blockSize (block)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (inputChannels() == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
    buses.outputBuses.add (outputChannels() == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
    // Throwing here stops a test from running on a layout it did not ask for.
    if (! processor.setBusesLayout (buses))
        throw std::runtime_error ("bus layout refused");

    processor.setPlayHead (&playHead);
}

void EngineRig::set (const char* parameterId, float rawValue)
{
    auto* parameter = processor.apvts.getParameter (parameterId);
    if (parameter == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + parameterId);
    // The host-facing setter takes a normalised 0 to 1 value, so the raw one is converted first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
}

float EngineRig::get (const char* parameterId) const
{
    return processor.apvts.getRawParameterValue (parameterId)->load();
}

void EngineRig::prepare()
{
    // prepareToPlay does not store these itself; setting them first lets getSampleRate() and
    // getBlockSize() answer correctly inside it.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

Stereo EngineRig::render (const Stereo& input)
{
    const size_t n = input.size();
    Stereo output (n);
    // Processing is in place, so the buffer needs the larger channel count: mono in, stereo out
    // takes two.
    const int channels = std::max (inputChannels(), outputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (size_t pos = 0; pos < n; pos += (size_t) blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 run as 512 and 488.
        const int len = (int) std::min ((size_t) blockSize, n - pos);
        buffer.setSize (channels, len, false, false, true);
        std::copy_n (input.left.data() + pos, len, buffer.getWritePointer (0));
        if (channels > 1)
        {
            // An output without an input arrives holding whatever the host left there.
            if (inputChannels() > 1)
                std::copy_n (input.right.data() + pos, len, buffer.getWritePointer (1));
            else
                std::fill_n (buffer.getWritePointer (1), len, 0.77f);
        }

        processor.processBlock (buffer, midi);

        std::copy_n (buffer.getReadPointer (0), len, output.left.data() + pos);
        // A mono output is copied to both sides, so callers can always read left and right.
        std::copy_n (buffer.getReadPointer (channels > 1 ? 1 : 0), len, output.right.data() + pos);
    }

    return output;
}

void EngineRig::bypassBlock()
{
    juce::AudioBuffer<float> buffer (std::max (inputChannels(), outputChannels()), blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
}

//==============================================================================
Stereo click (size_t length, size_t at, float left, float right)
{
    Stereo s (length);
    s.left[at] = left;
    s.right[at] = right;
    return s;
}

Stereo sine (size_t length, double sampleRate, double hz, float amplitude)
{
    Stereo s (length);
    for (size_t i = 0; i < length; ++i)
        s.left[i] = s.right[i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / sampleRate);
    return s;
}

std::vector<float> delayLineContents (const ferrovane::FractionalDelayLine& line, int capacity)
{
    // At a whole delay the third-order interpolation weights are 0, 1, 0, 0, so each
    // read returns one stored sample exactly.
    std::vector<float> samples;
    samples.reserve ((size_t) capacity);
    // samples[i] holds delay i + 1; a capacity of 8 gives delays 1 to 4.
    for (int d = 1; d <= capacity - 4; ++d)
        samples.push_back (line.read ((float) d));
    return samples;
}
} // namespace engine_test
