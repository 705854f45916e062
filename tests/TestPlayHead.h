#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// A host transport for tests, changed between blocks: a tempo (or none), a playing flag,
// or no position at all. getPosition neither allocates nor locks, so it can sit in the
// audio path of the real-time tests.
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    std::optional<double> bpm;
    bool playing = false;
    bool reportsPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reportsPosition)
            return {};

        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        info.setIsPlaying (playing);
        return info;
    }
};
