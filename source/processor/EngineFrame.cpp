/*
 * Wraps the delay in what a host block needs: preparation, transport and power handling, output
 * gain, fades, meters and the dry path. With power on and the delay lines in place, processBlock
 * measures the input, lets processDelay work on the buffer in place, then applies gain, fade and
 * metering in that order. Otherwise the input passes dry and the meters are cleared. prepareToPlay
 * creates the lines and releaseResources frees them, which sends later blocks down the dry path.
 * Pressing play, switching power off and bypassing share one reset, so old echoes do not come
 * back.
 */
#include "PluginProcessor.h"

#include "AudioMath.h"
#include "FilterDesign.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace
{
// Turns the buffer into the dry signal for the current bus layout: a mono input on a
// stereo output is copied to both sides, outputs without an input are silenced.
void mgaDryPassThroughPreservingMonoToStereo (const juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n < 1)
        return;

    const int ch = buffer.getNumChannels();
    // Counts are limited to the channels the buffer really has, so the loops below cannot index
    // past it.
    const int in = std::clamp (processor.getTotalNumInputChannels(), 0, ch);
    const int out = std::clamp (processor.getTotalNumOutputChannels(), 0, ch);

    auto clearChannel = [&] (int c)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear (c, 0, n);
    };

    // With no input or no output there is nothing to pass on, so the whole buffer is silenced.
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

    // Matching layouts pass through untouched, as this loop then has nothing to do; 2 inputs on 4
    // outputs silence channels 2 and 3.
    for (int c = in; c < out; ++c)
        clearChannel (c);
}

// The largest magnitude in the buffer, with values that are not finite read as silence.
// Worked on the bit patterns, four at a time: with the sign bit cleared the integer order
// is the float order, and infinities and NaNs are the patterns from 0x7F800000 up.
float bufferPeak (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    using Int4 = std::int32_t __attribute__ ((vector_size (16)));
    constexpr std::int32_t magnitudeMask = 0x7FFFFFFF, firstNonFinite = 0x7F800000;

    Int4 peaks {};
    std::int32_t peak = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* data = buffer.getReadPointer (c);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            Int4 bits;
            // memcpy lets the four samples start at an address that is not aligned to 16 bytes.
            std::memcpy (&bits, data + i, sizeof bits);
            bits &= magnitudeMask;
            // A vector comparison gives all ones or all zeros per lane, so the mask keeps finite
            // values and turns the others into 0.
            bits &= (Int4) (bits < firstNonFinite);
            const Int4 greater = (Int4) (bits > peaks);
            // Picks the larger value per lane without a branch. The lanes carry on across channels
            // and are folded into one peak at the end.
            peaks = (bits & greater) | (peaks & ~greater);
        }
        // Takes the samples left over from the groups of four: of 10 samples, the last 2.
        for (; i < numSamples; ++i)
        {
            std::int32_t bits;
            std::memcpy (&bits, data + i, sizeof bits);
            bits &= magnitudeMask;
            peak = std::max (peak, bits < firstNonFinite ? bits : 0);
        }
    }

    for (int k = 0; k < 4; ++k)
        peak = std::max (peak, (std::int32_t) peaks[k]);

    float result;
    std::memcpy (&result, &peak, sizeof result);
    // The result is finite already, so this only limits it to 16, and the meters top out at about
    // 24 dB.
    return ferrovane::sanitise (result);
}

// Halves round to even here, unlike roundHalfAway, so 220.5 becomes 220 and not 221.
int fadeInSamplesFor (double sampleRate)
{
    // 5 ms, rounded as the host-facing tables state it (220 samples at 44.1 kHz).
    return std::max (16, juce::roundToInt (0.005 * sampleRate));
}
} // namespace

//==============================================================================
void FerrovaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const double sr = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;
    // Has to be set before computeDelayTargets runs, which converts milliseconds to samples with
    // it.
    currentSampleRate = sr;

    loopSilenceThreshold = 1.0e-5f;
    // 50 ms, or 2400 samples at 48 kHz.
    loopSilenceLimit = ferrovane::roundHalfAway (0.05 * sr);
    loopSilentSamples = 0;
    loopSilenced = false;

    // The lines allocate and page in all their memory here, so the audio thread never
    // faults a page in.
    juce::ignoreUnused (maximumExpectedSamplesPerBlock);
    // Room for the longest delay of 10 s plus 50 ms and a few samples. computeDelayTargets limits
    // positions by this length, so it too has to be set before that call.
    delayBufferSamples = (int) std::ceil (sr * 10.05) + 8;
    for (auto* line : { &wetDelayL, &wetDelayR })
    {
        // A repeated prepare keeps the existing line objects and only prepares them again.
        if (*line == nullptr)
            *line = std::make_unique<DelayLine>();
        (*line)->prepare (delayBufferSamples);
    }

    // The read positions start on the delay the parameters ask for, so the first echo
    // lands where it belongs instead of gliding in from zero.
    const auto target = computeDelayTargets();
    for (auto* smoother : { &delayTimeSmootherL, &delayTimeSmootherR })
        smoother->reset ((int) std::floor (0.05 * sr));
    delayTimeSmootherL.setCurrentAndTargetValue (target.positionL);
    delayTimeSmootherR.setCurrentAndTargetValue (target.positionR);
    readPositionL = lastTargetPositionL = target.positionL;
    readPositionR = lastTargetPositionR = target.positionR;
    wetFadeRemaining = wetFadeLength = 0;

    outputGainSmoother.reset ((int) std::floor (0.02 * sr));
    // Starts at unity rather than at the parameter, so a different output gain is reached over the
    // first 20 ms.
    outputGainSmoother.setCurrentAndTargetValue (1.0f);
    mixSmoother.reset ((int) std::floor (0.02 * sr));
    mixSmoother.setCurrentAndTargetValue (std::clamp (raw.mix.read(), 0.0f, 1.0f));
    lofiAmountSmoother.reset ((int) std::floor (0.05 * sr));
    lofiAmountSmoother.setCurrentAndTargetValue (raw.lofiOn.read() > 0.5f ? std::clamp (raw.lofiAmt.read(), 0.0f, 1.0f)
                                                                           : 0.0f);

    inputPeakHold = outputPeakHold = 0.0f;
    // Decay per sample that adds up to a factor of 10^-6, or 120 dB, per second.
    meterDecay = (float) std::pow (10.0, -6.0 / sr);
    clipHoldSamples = ferrovane::roundHalfAway (1.5 * sr);
    clearMeters();

    fadeInRemaining = 0;
    fadeInLength = fadeInSamplesFor (sr);
    fadeInPending = false;

    // With firstBlockSeen false, a host that is already playing at the first block does not count
    // as pressing play.
    wasPlaying = firstBlockSeen = false;
    // Taken from the parameter so that the first block does not see a power change.
    lastPowerOn = raw.power.read() > 0.5f;

    // Each filter pair shares one coefficient set, updated in place by the audio thread.
    highPassCoefficients = ferrovane::BiquadCoefficients::fromDesign (ferrovane::highPassCoefficients (20.0, sr));
    lowPassCoefficients = ferrovane::BiquadCoefficients::fromDesign (
        ferrovane::lowPassCoefficients (std::min (std::max (sr / 2.0 - 10.0, 20.0), 20000.0), sr));
    for (auto* filter : { &highPassL, &highPassR, &lowPassL, &lowPassR })
        filter->reset();
    // No real cutoff is within 2 Hz of -1, so the next update of a filter in use designs it
    // afresh.
    lastHighPassHz = lastLowPassHz = -1.0f;

    lofiStateL = lofiStateR = LofiState {};
    duckEnvelope = 0.0f;
    // One-pole steps with time constants of 5 ms for attack and 200 ms for release.
    duckAttackCoef = (float) (1.0 - std::exp (-1.0 / (0.005 * sr)));
    duckReleaseCoef = (float) (1.0 - std::exp (-1.0 / (0.2 * sr)));
    airShelfStateL = airShelfStateR = 0.0f;
    wowPhase = wowNoiseL = wowNoiseR = 0.0f;
    // A fixed seed restarts the noise from the same point on every prepare.
    // hardResetDelayAndLoopState leaves the seed and the wow state alone.
    noiseSeed = 0x12345678u;

    // Kept 50 Hz below half the sample rate: 48 kHz gives 21000, 96 kHz gives 25000 and 32 kHz
    // gives 15950.
    const double feedbackCutoff = std::min (sr / 2.0 - 50.0, sr >= 88200.0 ? 25000.0 : 21000.0);
    feedbackLowpassCoef = (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi * feedbackCutoff / sr));
    feedbackLowpassL = feedbackLowpassR = 0.0f;
    loopPeak = loopDcInL = loopDcOutL = loopDcInR = loopDcOutR = 0.0f;
    loopRanAway = false;
}

void FerrovaneAudioProcessor::releaseResources()
{
    wetDelayL.reset();
    wetDelayR.reset();
}

void FerrovaneAudioProcessor::hardResetDelayAndLoopState()
{
    // The lines are null before the first prepare and after releaseResources, and a bypassed block
    // can still get here.
    for (auto* line : { wetDelayL.get(), wetDelayR.get() })
        if (line != nullptr)
            line->clear();

    wetFadeRemaining = wetFadeLength = 0;

    const float maxPosition = (float) (delayBufferSamples - 4);
    auto settle = [maxPosition] (float p) { return p < 1.0f ? 1.0f : std::min (p, maxPosition); };
    // Settles on the smoother's current value, not its target, so a glide under way goes on from
    // where it is. The limits match those in computeDelayTargets.
    readPositionL = lastTargetPositionL = settle (delayTimeSmootherL.getCurrentValue());
    readPositionR = lastTargetPositionR = settle (delayTimeSmootherR.getCurrentValue());

    feedbackLowpassL = feedbackLowpassR = 0.0f;
    airShelfStateL = airShelfStateR = 0.0f;
    duckEnvelope = 0.0f;
    lofiStateL = lofiStateR = LofiState {};
    loopSilenced = false;
    loopPeak = loopDcInL = loopDcOutL = loopDcInR = loopDcOutR = 0.0f;
    loopRanAway = false;
    loopSilentSamples = 0;

    for (auto* filter : { &highPassL, &highPassR, &lowPassL, &lowPassR })
        filter->reset();
}

//==============================================================================
void FerrovaneAudioProcessor::startFadeIn()
{
    // Restarts the fade from its beginning, even when one is already running.
    fadeInLength = fadeInRemaining = fadeInSamplesFor (currentSampleRate);
}

void FerrovaneAudioProcessor::clearMeters()
{
    inputPeakHold = outputPeakHold = 0.0f;
    inputMeterDb.exchange (-100.0f);
    outputMeterDb.exchange (-100.0f);
    inputClipHold.exchange (0);
    outputClipHold.exchange (0);
}

void FerrovaneAudioProcessor::updateHostTempoAndTransport()
{
    // Zero stands for no tempo. It fails the range check below, so hostBpm keeps its last good
    // value.
    double bpm = 0.0;

    // A block without a position (some LV2 hosts send one only when it changes) says
    // nothing about the transport, so it keeps the state of the last block that did.
    bool playing = wasPlaying;

    if (auto* currentPlayHead = getPlayHead())
    {
        if (const auto position = currentPlayHead->getPosition())
        {
            bpm = position->getBpm().orFallback (0.0);
            playing = position->getIsPlaying();
        }
    }

    if (std::isfinite (bpm) && bpm >= 20.0 && bpm <= 400.0)
    {
        // Rounded to hundredths so that tiny tempo jitter does not move the delay time: 120.004
        // counts as 120.
        const double rounded = std::round (bpm * 100.0) / 100.0;
        if (std::abs (rounded - hostBpm.load()) > 1.0e-4)
            hostBpm.exchange (rounded);
    }

    if (! firstBlockSeen)
    {
        firstBlockSeen = true;
    }
    else if (playing && ! wasPlaying)
    {
        // Pressing play clears the echoes of the previous take.
        hardResetDelayAndLoopState();
        startFadeIn();
    }

    // Stored last, since the test for pressing play needs the previous block's state.
    wasPlaying = playing;
}

void FerrovaneAudioProcessor::applyFadeIn (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const int remaining = fadeInRemaining;
    if (remaining < 1)
        return;

    const int length = std::max (fadeInLength, 1);
    const int faded = std::min (numSamples, remaining);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer (c);
        // With length 240, the first sample gets 1/240 and the last gets 1. If 100 samples are
        // done, remaining is 140 and the next block goes on at 101/240.
        for (int k = 0; k < faded; ++k)
            data[k] *= std::clamp ((float) (k + length - remaining + 1) / (float) length, 0.0f, 1.0f);
    }

    // Counted down after the channel loop, so that every channel gets the same ramp.
    fadeInRemaining = std::max (0, remaining - numSamples);
}

void FerrovaneAudioProcessor::updateMeters (const juce::AudioBuffer<float>& buffer, float inputPeak, int numSamples)
{
    const float outputPeak = bufferPeak (buffer, numSamples);
    // Raised to the block length so the meters fall at the same speed for any block size: 480
    // samples at 48 kHz lose 1.2 dB.
    const float decay = std::pow (meterDecay, (float) numSamples);

    inputPeakHold = std::max (inputPeakHold * decay, inputPeak);
    outputPeakHold = std::max (outputPeakHold * decay, outputPeak);

    // The inner floor keeps log10 away from zero, and the outer one puts silence at -100 dB.
    auto toDb = [] (float peak) { return std::max (-100.0f, 20.0f * std::log10 (std::max (peak, 1.0e-6f))); };
    inputMeterDb.exchange (toDb (inputPeakHold));
    outputMeterDb.exchange (toDb (outputPeakHold));

    // A peak at full scale restarts the 1.5 s hold; otherwise it counts down by the block length
    // and stops at 0.
    auto hold = [this, numSamples] (float peak, const std::atomic<int>& current)
    { return peak >= 0.9999f ? clipHoldSamples : std::max (0, current.load() - numSamples); };
    inputClipHold.exchange (hold (inputPeak, inputClipHold));
    outputClipHold.exchange (hold (outputPeak, outputClipHold));
}

//==============================================================================
void FerrovaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int ch = buffer.getNumChannels();
    const int n = buffer.getNumSamples();

    const int in = std::clamp (getTotalNumInputChannels(), 0, ch);
    const int out = std::clamp (getTotalNumOutputChannels(), 0, ch);
    // Outputs without an input may arrive with leftover data. Clearing them first also keeps that
    // data out of the input peak.
    for (int c = in; c < out; ++c)
        buffer.clear (c, 0, n);

    if (ch == 0 || n == 0)
        return;

    // Set by processBlockBypassed, so the return from bypass fades in.
    if (fadeInPending)
    {
        startFadeIn();
        fadeInPending = false;
    }

    // Runs before processDelay so that a new tempo or a reset on play takes effect in this same
    // block.
    updateHostTempoAndTransport();

    // Measured now because processDelay works in place and the input is gone afterwards.
    const float inputPeak = bufferPeak (buffer, n);

    const bool on = raw.power.read() > 0.5f;
    if (on != lastPowerOn)
    {
        if (on)
        {
            startFadeIn();
        }
        else
        {
            // Clearing when power goes off means that switching it on again starts with empty
            // lines.
            hardResetDelayAndLoopState();
            clearMeters();
        }
    }
    lastPowerOn = on;

    const bool prepared = wetDelayL != nullptr && wetDelayR != nullptr;

    if (on && prepared)
    {
        processDelay (buffer, n);

        const float gainStart = outputGainSmoother.getCurrentValue();
        // processDelay has just set the target, so the smoother is advanced here by one block, and
        // a linear ramp joins its two end values.
        outputGainSmoother.skip (n);
        const float gainEnd = outputGainSmoother.getCurrentValue();
        if (! buffer.hasBeenCleared())
            buffer.applyGainRamp (0, n, gainStart, gainEnd);

        applyFadeIn (buffer, n);
        // Comes last so that the output meter shows the level after gain and fade.
        updateMeters (buffer, inputPeak, n);
    }
    else
    {
        mgaDryPassThroughPreservingMonoToStereo (*this, buffer);
        clearMeters();
    }
}

void FerrovaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    if (buffer.getNumSamples() > 0)
    {
        mgaDryPassThroughPreservingMonoToStereo (*this, buffer);
        // Done on every bypassed block, so no echo from before the bypass is heard after it.
        hardResetDelayAndLoopState();
    }

    clearMeters();
    // The next processBlock turns this flag into a fade-in.
    fadeInPending = true;
}
