#include "DelayEngine.h"

#include "AudioMath.h"
#include "FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns the buffer into the dry signal for the current bus layout: a mono input on a
// stereo output is copied to both sides, outputs without an input are silenced.
void dryPassThroughPreservingMonoToStereo (const ferrovane::engine::HostBlock& host, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n < 1)
        return;

    const int ch = buffer.getNumChannels();
    const int in = std::clamp (host.inputChannels, 0, ch);
    const int out = std::clamp (host.outputChannels, 0, ch);

    auto clearChannel = [&] (int c)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear (c, 0, n);
    };

    if (in == 0 || out == 0)
    {
        for (int c = 0; c < ch; ++c)
            clearChannel (c);
        return;
    }

    if (in == 1 && out >= 2)
    {
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
        for (int c = 2; c < out; ++c)
            clearChannel (c);
        return;
    }

    for (int c = in; c < out; ++c)
        clearChannel (c);
}

// The output gain over the block: a ramp while it moves (as JUCE's gain ramp steps it),
// one multiplication while it stands, nothing at unity.
void applyOutputGain (juce::AudioBuffer<float>& buffer, int n, float gainStart, float gainEnd) noexcept
{
    if (buffer.hasBeenCleared())
        return;
    if (! juce::exactlyEqual (gainStart, gainEnd))
        buffer.applyGainRamp (0, n, gainStart, gainEnd);
    else if (! juce::exactlyEqual (gainStart, 1.0f))
        buffer.applyGain (0, n, gainStart);
}

int fadeInSamplesFor (double sampleRate)
{
    // 5 ms, rounded as the host-facing tables state it (220 samples at 44.1 kHz).
    return std::max (16, juce::roundToInt (0.005 * sampleRate));
}
} // namespace

namespace ferrovane
{
void DelayEngine::prepare (double rate, const Parameters& parameters, const Host& host)
{
    const double sr = rate > 0.0 && std::isfinite (rate) ? rate : 44100.0;
    sampleRate = sr;

    // The read positions start on the delay the parameters ask for, so the first echo
    // lands where it belongs instead of gliding in from zero.
    const auto target = computeDelayTargets (parameters, host.tempoBpm, (float) (engine::DelayLoop::capacityFor (sr) - 4));
    loop.prepare (sr, target.positionL, target.positionR);

    outputGainSmoother.reset ((int) std::floor (0.02 * sr));
    outputGainSmoother.setCurrentAndTargetValue (1.0f);
    mixSmoother.reset ((int) std::floor (0.02 * sr));
    mixSmoother.setCurrentAndTargetValue (std::clamp (parameters.mix, 0.0f, 1.0f));
    lofiAmountSmoother.reset ((int) std::floor (0.05 * sr));
    lofiAmountSmoother.setCurrentAndTargetValue (parameters.lofiOn > 0.5f ? std::clamp (parameters.lofiAmt, 0.0f, 1.0f) : 0.0f);

    levelMeters.prepare (sr);

    fadeInRemaining = 0;
    fadeInLength = fadeInSamplesFor (sr);
    fadeInPending = false;

    wasPlaying = firstBlockSeen = false;
    lastPowerOn = parameters.power > 0.5f;

    wet.prepare (sr);
    noiseSeed = 0x12345678u;

    rateConstants.shelfCoef = (float) (1.0 - std::exp (-69115.04 / sr));
    rateConstants.duckExponent = -18.0f / 20.0f * std::log (10.0f);
}

void DelayEngine::release() noexcept
{
    loop.release();
}

void DelayEngine::hardReset() noexcept
{
    loop.reset();
    wet.reset();
}

//==============================================================================
void DelayEngine::startFadeIn() noexcept
{
    fadeInLength = fadeInRemaining = fadeInSamplesFor (sampleRate);
}

void DelayEngine::followTransport (const Host& host) noexcept
{
    // A block without a position (some LV2 hosts send one only when it changes) says
    // nothing about the transport, so it keeps the state of the last block that did.
    const bool playing = host.positionKnown ? host.playing : wasPlaying;

    if (! firstBlockSeen)
    {
        firstBlockSeen = true;
    }
    else if (playing && ! wasPlaying)
    {
        // Pressing play clears the echoes of the previous take.
        hardReset();
        startFadeIn();
    }

    wasPlaying = playing;
}

void DelayEngine::applyFadeIn (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const int remaining = fadeInRemaining;
    if (remaining < 1)
        return;

    const int length = std::max (fadeInLength, 1);
    const int faded = std::min (numSamples, remaining);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer (c);
        for (int k = 0; k < faded; ++k)
            data[k] *= std::clamp ((float) (k + length - remaining + 1) / (float) length, 0.0f, 1.0f);
    }

    fadeInRemaining = std::max (0, remaining - numSamples);
}

//==============================================================================
void DelayEngine::process (juce::AudioBuffer<float>& buffer, const Parameters& parameters, const Host& host) noexcept
{
    const int ch = buffer.getNumChannels();
    const int n = buffer.getNumSamples();

    const int in = std::clamp (host.inputChannels, 0, ch);
    const int out = std::clamp (host.outputChannels, 0, ch);
    for (int c = in; c < out; ++c)
        buffer.clear (c, 0, n);

    if (ch == 0 || n == 0)
        return;

    if (fadeInPending)
    {
        startFadeIn();
        fadeInPending = false;
    }

    followTransport (host);

    const bool on = parameters.power > 0.5f;
    if (on != lastPowerOn)
    {
        if (on)
        {
            startFadeIn();
        }
        else
        {
            hardReset();
            levelMeters.clear();
        }
    }
    lastPowerOn = on;

    if (on && loop.isPrepared())
    {
        const float inputPeak = processDelay (buffer, n, parameters, host);

        const float gainStart = outputGainSmoother.getCurrentValue();
        outputGainSmoother.skip (n);
        const float gainEnd = outputGainSmoother.getCurrentValue();
        applyOutputGain (buffer, n, gainStart, gainEnd);

        applyFadeIn (buffer, n);
        levelMeters.update (inputPeak, buffer, n);
    }
    else
    {
        dryPassThroughPreservingMonoToStereo (host, buffer);
        levelMeters.clear();
    }
}

void DelayEngine::processBypassed (juce::AudioBuffer<float>& buffer, const Host& host) noexcept
{
    if (buffer.getNumSamples() > 0)
    {
        dryPassThroughPreservingMonoToStereo (host, buffer);
        hardReset();
    }

    levelMeters.clear();
    fadeInPending = true;
}
} // namespace ferrovane
