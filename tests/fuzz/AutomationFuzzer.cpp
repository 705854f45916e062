// Arbitrary bytes as a host's automation: each record sets one parameter to any float
// (NaN, infinities and values far outside 0..1 included), as the format wrappers pass it
// on, then runs a block of audio. The output must stay finite and bounded, whatever the
// values, and the engine must never cast a non-finite value to an integer (the sanitizers
// catch that).

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace
{
struct Session
{
    Session()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 64);
        processor.prepareToPlay (48000.0, 64);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    FerrovaneAudioProcessor processor;
};

Session& session()
{
    static Session s;
    return s;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = session().processor;
    const auto& parameters = processor.getParameters();

    // Back to the defaults and an empty engine, so each input stands alone.
    for (auto* parameter : parameters)
    {
        parameter->setValue (parameter->getDefaultValue());
        parameter->sendValueChangedMessageToListeners (parameter->getDefaultValue());
    }
    processor.reset();

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    int phase = 0;

    // Records of 6 bytes: parameter, block length, the value's 4 bytes.
    for (size_t at = 0; at + 6 <= size && at < 6 * 64; at += 6)
    {
        auto* parameter = parameters[(int) (data[at] % (unsigned) parameters.size())];
        float value;
        std::memcpy (&value, data + at + 2, sizeof (value));
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);

        const int length = 1 + data[at + 1] % 64;
        buffer.setSize (2, length, false, false, true);
        for (int i = 0; i < length; ++i, ++phase)
        {
            const float x = 0.5f * std::sin (0.07f * (float) phase);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, -x);
        }
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < length; ++i)
            {
                const float y = buffer.getSample (ch, i);
                // 0.5 in, +24 dB of output gain at most, the soft clipper's ceiling.
                if (! std::isfinite (y) || std::abs (y) > 20.0f)
                {
                    std::cerr << "output " << y << " after parameter " << parameter->getName (32) << " = " << value
                              << std::endl;
                    __builtin_trap();
                }
            }
        }
    }

    return 0;
}
