#pragma once

#include "TestPlayHead.h"

#include "SignalMeasures.h"
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <optional>
#include <vector>

// Drives one processor the way a host does: bus layout, parameters as raw values, a play
// head with tempo and transport, prepareToPlay and blocks of a fixed size.
namespace engine_test
{
struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (size_t n = 0) : left (n, 0.0f), right (n, 0.0f) {}
    size_t size() const { return left.size(); }
};

enum class Layout
{
    stereoInStereoOut,
    monoInStereoOut,
    monoInMonoOut,
};

class EngineRig
{
public:
    explicit EngineRig (double sampleRate = 44100.0, Layout layout = Layout::stereoInStereoOut, int blockSize = 512);

    // Sets a parameter to a raw (plain) value, notifying host and listeners.
    void set (const char* parameterId, float rawValue);
    float get (const char* parameterId) const;

    void prepare();
    Stereo render (const Stereo& input);
    Stereo renderSilence (size_t numSamples) { return render (Stereo (numSamples)); }
    void bypassBlock();

    int samplesFromMs (double ms) const { return (int) std::lround (ms * sampleRate / 1000.0); }

    juce::ScopedJuceInitialiser_GUI juceInit;
    FerrovaneAudioProcessor processor;
    TestPlayHead playHead;
    const double sampleRate;
    const Layout layout;
    int blockSize;

private:
    int inputChannels() const { return layout == Layout::stereoInStereoOut ? 2 : 1; }
    int outputChannels() const { return layout == Layout::monoInMonoOut ? 1 : 2; }
};

//==============================================================================
Stereo click (size_t length, size_t at, float left, float right);
Stereo sine (size_t length, double sampleRate, double hz, float amplitude);

// Every stored sample of a delay line, read back without moving it.
std::vector<float> delayLineContents (const ferrovane::FractionalDelayLine& line, int capacity);

constexpr double testRates[] = { 44100.0, 48000.0 };
} // namespace engine_test
