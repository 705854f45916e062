#pragma once

#include "DelayLoop.h"
#include "EngineParameters.h"
#include "LastResult.h"
#include "LevelMeters.h"
#include "WetChain.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ferrovane
{
// The real-time delay engine: every piece of the audio thread's state, behind prepare,
// reset and process. The processor reads the parameters and the host's transport, hands
// them in each block, and publishes what the window shows from the read-only views.
//
// Where the code lives:
//   engine/EngineFrame.cpp    prepare, reset, the block frame (power, fades, transport)
//   engine/DelayEngine.cpp    each block's settings: delay time, feedback law, filters
//   engine/DelayLoopPass.cpp  the delay loop (DelayLoop.h)
//   engine/WetChainPass.cpp   the wet chain and the mix (WetChain.h)
//   engine/LevelMeters.cpp    the meters
class DelayEngine
{
public:
    using Parameters = engine::ParameterValues;
    using Host = engine::HostBlock;

    // Not for the audio thread: allocates the delay lines.
    void prepare (double sampleRate, const Parameters& parameters, const Host& host);
    void release() noexcept;

    // Clears the echoes in flight and every recursive state of the loop and the wet chain.
    void hardReset() noexcept;

    void process (juce::AudioBuffer<float>& buffer, const Parameters& parameters, const Host& host) noexcept;
    // A block the host bypasses: the dry signal passes, the loop is emptied, and the next
    // processed block fades in.
    void processBypassed (juce::AudioBuffer<float>& buffer, const Host& host) noexcept;

    // Read-only views.
    const LevelMeters::Readings& meters() const noexcept { return levelMeters.readings(); }
    bool isLoopSilenced() const noexcept { return loop.isSilenced(); }
    double getSampleRate() const noexcept { return sampleRate; }
    const engine::DelayLoop& delayLoop() const noexcept { return loop; }
    const engine::WetChain& wetChain() const noexcept { return wet; }

private:
    struct DelayTargets
    {
        int mode = 0;            // 0 HOST, 1 ms
        float positionL = 1.0f;  // samples
        float positionR = 1.0f;
    };

    DelayTargets computeDelayTargets (const Parameters& parameters, double tempoBpm, float maxPosition) const noexcept;
    // Returns the input's peak, as LevelMeters::bufferPeak gives it before the block.
    float processDelay (juce::AudioBuffer<float>& buffer, int numSamples, const Parameters& parameters, const Host& host) noexcept;
    void followTransport (const Host& host) noexcept;
    void startFadeIn() noexcept;
    void applyFadeIn (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    // Per-block values that depend only on the rate, or on one parameter that rarely moves.
    struct RateConstants
    {
        float shelfCoef = 0.0f;
        float duckExponent = 0.0f; // 10^(-18 env / 20) as e^(duckExponent env)
    };

    double sampleRate = 44100.0;
    RateConstants rateConstants;
    LastResult<float> loopGainFor, highPassHzFor, lowPassHzFor, outputGainFor;
    LastResult<lofi::Shape> lofiShapeFor;
    engine::DelayLoop loop;
    engine::WetChain wet;
    LevelMeters levelMeters;
    juce::uint32 noiseSeed = 0x12345678u; // the wow's flutter and the offline noise
    engine::LinearSmoother outputGainSmoother { 0.0f }, mixSmoother { 0.0f }, lofiAmountSmoother { 0.0f };
    int fadeInRemaining = 0, fadeInLength = 0;
    bool fadeInPending = false;
    bool lastPowerOn = true;
    bool wasPlaying = false, firstBlockSeen = false;
};
} // namespace ferrovane
