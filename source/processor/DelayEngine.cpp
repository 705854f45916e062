#include "PluginProcessor.h"

#include "AudioMath.h"
#include "FastTanh.h"
#include "FilterDesign.h"
#include "LofiDegradation.h"
#include "NoteValues.h"

#include <algorithm>
#include <cmath>

namespace
{
using ferrovane::fastTanh;
using ferrovane::sanitise;

constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Loop gain from the FEEDBACK value: slightly below unity up to 100 %, then a steep
// rise to the runaway region that the limiter keeps in bounds.
float loopGainFromFeedback (float feedback)
{
    const float g = std::clamp (feedback, 0.0f, 1.3f);
    if (g <= 1.0f)
        return std::max (0.0f, g - 0.03f * g * g);
    if (g < 1.1f)
        return 1.0f + 0.1f * std::pow ((g - 1.0f) / 0.1f, 1.25f);
    return g;
}

inline juce::uint32 xorshift (juce::uint32 x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

inline float bipolarFromBits (juce::uint32 x) noexcept
{
    return (float) (x & 0xFFFFFFu) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
}

// A linear ramp across the block, evaluated per sample.
struct BlockRamp
{
    float start = 0.0f, step = 0.0f;

    BlockRamp (FerrovaneAudioProcessor::LinearSmoother& smoother, int numSamples)
    {
        start = smoother.getCurrentValue();
        const float end = smoother.skip (numSamples);
        step = numSamples > 1 ? (end - start) / (float) (numSamples - 1) : 0.0f;
    }

    bool isSteady() const noexcept { return step == 0.0f; }
    float at (int i) const noexcept { return start + step * (float) i; }
};

// Equal-power dry and wet gains; the ends are exact so that 0 is all dry and 1 all wet.
inline void equalPowerGains (float mix, float& dry, float& wet) noexcept
{
    if (mix <= 0.0f)
    {
        dry = 1.0f;
        wet = 0.0f;
    }
    else if (mix >= 1.0f)
    {
        dry = 0.0f;
        wet = 1.0f;
    }
    else
    {
        dry = std::cos (mix * juce::MathConstants<float>::halfPi);
        wet = std::sin (mix * juce::MathConstants<float>::halfPi);
    }
}

// Offset so that 0 passes as exactly 0, and scaled by 1 / tanh(1.08).
const float softClipOffset = fastTanh (1.08f * 0.06f);
const float softClipScale = 1.0f / fastTanh (1.08f);

inline void softClip (float& left, float& right) noexcept
{
    const auto [l, r] = ferrovane::fastTanhPair (1.08f * (left + 0.06f), 1.08f * (right + 0.06f));
    left = (l - softClipOffset) * softClipScale;
    right = (r - softClipOffset) * softClipScale;
}
} // namespace

//==============================================================================
FerrovaneAudioProcessor::DelayTargets FerrovaneAudioProcessor::computeDelayTargets() const
{
    DelayTargets targets;
    targets.mode = ferrovane::roundHalfAway (raw.timeMode->load());

    const float t = std::clamp (raw.time->load(), 0.0f, 1.0f);
    const float offset = raw.pingpong->load() > 0.5f ? 0.0f : std::clamp (raw.lrOffset->load(), -30.0f, 30.0f);

    double msL;
    double maxMs;
    if (targets.mode == 1)
    {
        msL = 1.0 + 1999.0 * t;
        maxMs = 2000.0;
    }
    else
    {
        msL = ferrovane::hostBeatsFromTimeNorm (t) * ferrovane::beatMsFromBpm (hostBpm.load());
        maxMs = targets.mode == 0 ? 10000.0 : 2000.0;
    }

    msL = std::clamp (msL, 1.0, maxMs);
    const double msR = std::clamp (msL + offset, 1.0, maxMs);

    const float maxPosition = (float) (delayBufferSamples - 4);
    auto toPosition = [this, maxPosition] (double ms)
    {
        const float p = (float) (ms / 1000.0 * currentSampleRate);
        return p < 1.0f ? 1.0f : std::min (p, maxPosition);
    };

    targets.positionL = toPosition (msL);
    targets.positionR = toPosition (msR);
    return targets;
}

void FerrovaneAudioProcessor::updateFilterCoefficients (float highPassHz, float lowPassHz)
{
    const float sr = (float) currentSampleRate;
    const float maxHz = std::max (sr / 2.0f - 10.0f, 20.0f);

    if (highPassHz > 0.0f)
    {
        const float c = highPassHz < 20.0f ? 20.0f : std::min (highPassHz, maxHz);
        if (std::abs (c - lastHighPassHz) >= 2.0f)
        {
            lastHighPassHz = c;
            highPassCoefficients = ferrovane::BiquadCoefficients::fromDesign (ferrovane::highPassCoefficients (c, sr));
        }
    }

    if (lowPassHz > 0.0f)
    {
        const float c = lowPassHz < 20.0f ? 20.0f : std::min (lowPassHz, maxHz);
        if (std::abs (c - lastLowPassHz) >= 2.0f)
        {
            lastLowPassHz = c;
            lowPassCoefficients = ferrovane::BiquadCoefficients::fromDesign (ferrovane::lowPassCoefficients (c, sr));
        }
    }
}

//==============================================================================
void FerrovaneAudioProcessor::processDelay (juce::AudioBuffer<float>& buffer, int numSamples)
{
    const float sr = (float) currentSampleRate;
    const bool offline = isNonRealtime();

    // Delay time and feedback law.
    const auto targets = computeDelayTargets();
    const int mode = targets.mode;
    const bool pingpong = raw.pingpong->load() > 0.5f;
    const float gs = loopGainFromFeedback (raw.feedback->load());
    const float drive = 1.0f + std::clamp (3.0f * (gs - 1.0f), 0.0f, 3.0f);

    if (offline)
    {
        delayTimeSmootherL.setCurrentAndTargetValue (targets.positionL);
        delayTimeSmootherR.setCurrentAndTargetValue (targets.positionR);
    }
    else
    {
        if (mode != 0)
        {
            wetFadeRemaining = wetFadeLength = 0;
        }
        else
        {
            // A jump of the note value mutes the wet briefly while the read position races
            // to the new time. Compared with the previous block's target, not with the
            // gliding position, so one jump fades once rather than on every block.
            const float jump = std::max (std::abs (targets.positionL - delayTimeSmootherL.getTargetValue()),
                                         std::abs (targets.positionR - delayTimeSmootherR.getTargetValue()));
            if (jump > 24.0f)
                wetFadeRemaining = wetFadeLength = 32;
        }

        delayTimeSmootherL.setTargetValue (targets.positionL);
        delayTimeSmootherR.setTargetValue (targets.positionR);
    }

    // Filters.
    float h = std::clamp (raw.hpf->load(), 0.0f, 1.0f);
    float l = std::clamp (raw.lpf->load(), 0.0f, 1.0f);
    if (h > 1.0e-7f && l < 0.9999999f && l < h)
        l = h;
    const float highPassHz = h > 0.0f ? 20.0f * std::pow (1000.0f, h) : 0.0f;
    const float lowPassHz = l < 1.0f ? 20.0f * std::pow (1000.0f, l) : 0.0f;
    updateFilterCoefficients (highPassHz, lowPassHz);
    const bool highPassOn = highPassHz > 0.0f;
    const bool lowPassOn = lowPassHz > 0.0f;

    // LoFi, wow and flutter.
    const bool lofi = raw.lofiOn->load() > 0.5f;
    const bool plus = lofi && raw.lofiPlus->load() > 0.5f;
    lofiAmountSmoother.setTargetValue (lofi ? std::clamp (raw.lofiAmt->load(), 0.0f, 1.0f) : 0.0f);
    const bool modulate = lofi && ! offline;
    const float wowDepth = modulate ? 5.0e-5f * sr : 0.0f;
    const float wowStep = modulate ? 1.0681416f / sr : 0.0f;
    const float flutterDepth = modulate ? 0.6f : 0.0f;
    const float flutterCoef = (float) (1.0 - std::exp (-1.0 / (2.8 * currentSampleRate)));

    // Width, duck, shelf.
    const float s = std::clamp (raw.stereo->load(), 0.0f, 2.0f);
    const float width = raw.xWide->load() > 0.5f ? s : std::min (s, 1.5f);
    const bool duck = raw.duck->load() > 0.5f;
    const float duckExponent = -18.0f / 20.0f * std::log (10.0f); // 10^(-18 env / 20)
    const float shelfCoef = (float) (1.0 - std::exp (-69115.04 / currentSampleRate));

    // Mix and output gain.
    const float m = std::clamp (raw.mix->load(), 0.0f, 1.0f);
    mixSmoother.setTargetValue (m < 5.0e-4f ? 0.0f : (m > 0.995f ? 1.0f : m));
    const float gainDb = outGainParameter != nullptr ? outGainParameter->get() : 0.0f;
    outputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (gainDb, -100.0f));

    const BlockRamp mixRamp (mixSmoother, numSamples);
    const BlockRamp lofiRamp (lofiAmountSmoother, numSamples);

    float mixDry, mixWet;
    equalPowerGains (mixRamp.start, mixDry, mixWet);
    auto lofiShape = ferrovane::lofi::makeShape (lofiRamp.start);

    // The sample loop works on local copies of the engine state.
    auto& wetL = *wetDelayL;
    auto& wetR = *wetDelayR;

    const float maxPosition = (float) (delayBufferSamples - 4);
    const int inputChannels = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    float* outL = buffer.getWritePointer (0);
    float* outR = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    const float* inputR = inputChannels > 1 ? buffer.getReadPointer (1) : outL;

    float readL = readPositionL, readR = readPositionR;
    float lastTargetL = lastTargetPositionL, lastTargetR = lastTargetPositionR;
    float lowpassL = feedbackLowpassL, lowpassR = feedbackLowpassR;
    float shelfL = airShelfStateL, shelfR = airShelfStateR;
    float envelope = duckEnvelope;
    float phase = wowPhase, noiseL = wowNoiseL, noiseR = wowNoiseR;
    juce::uint32 seed = noiseSeed;
    float peakFollower = loopPeak;
    float dcInL = loopDcInL, dcOutL = loopDcOutL, dcInR = loopDcInR, dcOutR = loopDcOutR;
    int silentSamples = loopSilentSamples;
    bool silenced = loopSilenced;
    int fadeRemaining = wetFadeRemaining, fadeLength = wetFadeLength;
    LofiState lofiL = lofiStateL, lofiR = lofiStateR;

    const float lowpassCoef = feedbackLowpassCoef;
    const float silenceThreshold = loopSilenceThreshold;
    const int silenceHold = loopSilenceLimit;
    const float attackCoef = duckAttackCoef, releaseCoef = duckReleaseCoef;
    const ferrovane::BiquadCoefficients highPass = highPassCoefficients, lowPass = lowPassCoefficients;

    // The samples go in chunks through two passes: the delay lines and the feedback loop,
    // then the wet chain. Each pass is short enough for the processor to overlap samples.
    constexpr int chunkSize = 32;
    float dryL[chunkSize], dryR[chunkSize], tapL[chunkSize], tapR[chunkSize], fadeGain[chunkSize];

    for (int chunkStart = 0; chunkStart < numSamples; chunkStart += chunkSize)
    {
        const int chunkEnd = std::min (numSamples, chunkStart + chunkSize);

        for (int i = chunkStart; i < chunkEnd; ++i)
        {
            // Inputs are kept finite here, so no state downstream can be poisoned by one bad sample.
            const float inL = sanitise (outL[i]);
            const float inR = inputChannels > 1 ? sanitise (inputR[i]) : inL;

            float modL = 0.0f, modR = 0.0f;
            if (modulate)
            {
                phase += wowStep;
                if (phase > twoPi)
                    phase -= twoPi;
                const auto a = xorshift (seed);
                const auto b = xorshift (a);
                seed = b;
                noiseL += (bipolarFromBits (a) - noiseL) * flutterCoef;
                noiseR += (bipolarFromBits (b) - noiseR) * flutterCoef;
                modL = noiseL * flutterDepth + std::sin (phase) * wowDepth;
                modR = noiseR * flutterDepth + std::sin (phase + 0.7f) * wowDepth;
            }

            // Glide the read positions towards their targets.
            auto clampPosition = [maxPosition] (float p) { return p < 1.0f ? 1.0f : std::min (p, maxPosition); };
            const float targetL = clampPosition (delayTimeSmootherL.getNextValue() + modL);
            const float targetR = clampPosition (delayTimeSmootherR.getNextValue() + modR);
            const float dL = targetL - readL;
            const float dR = targetR - readR;
            const float dist = std::max (std::abs (dL), std::abs (dR));
            const float limit = mode == 0 ? 2.0f : std::clamp (0.03f + 0.0025f * dist, 0.03f, 1.25f);
            const float glideBoost = std::min (1.0f, dist * (1.0f / 300.0f));
            readL += std::clamp (dL, -limit, limit);
            readR += std::clamp (dR, -limit, limit);
            lastTargetL = targetL;
            lastTargetR = targetR;

            // One read per side gives both the wet and the feedback tap.
            const float fbL = sanitise (wetL.read (readL));
            const float fbR = sanitise (wetR.read (readR));
            float wetTapL = fbL;
            float wetTapR = fbR;

            if (highPassOn)
            {
                wetTapL = highPassL.process (wetTapL, highPass);
                wetTapR = highPassR.process (wetTapR, highPass);
            }
            if (lowPassOn)
            {
                wetTapL = lowPassL.process (wetTapL, lowPass);
                wetTapR = lowPassR.process (wetTapR, lowPass);
            }

            // Feedback write.
            const float gb = gs * (1.0f + 0.03f * glideBoost);
            float writeL, writeR;
            if (pingpong)
            {
                writeL = 0.5f * (inL + inR) + gb * fbR;
                writeR = fbL;
            }
            else
            {
                writeL = inL + gb * fbL;
                writeR = inR + gb * fbR;
            }

            if (gs <= 1.0f)
            {
                lowpassL += (writeL - lowpassL) * lowpassCoef;
                lowpassR += (writeR - lowpassR) * lowpassCoef;
                writeL = lowpassL;
                writeR = lowpassR;
            }
            else
            {
                const float level = std::max (std::max (std::abs (inL), std::abs (inR)), std::max (std::abs (fbL), std::abs (fbR)));
                if (level < silenceThreshold)
                {
                    // Silence counts only once nothing is left in flight: the longest current
                    // read position, plus the detector's own hold time.
                    const int silenceLimit = silenceHold + (int) std::ceil (std::max (readL, readR));
                    if (! silenced && ++silentSamples >= silenceLimit && silenceHold >= 1)
                    {
                        silenced = true;
                        wetL.clear();
                        wetR.clear();
                        fadeRemaining = fadeLength = 0;
                        peakFollower = dcInL = dcOutL = dcInR = dcOutR = 0.0f;
                    }
                }
                else
                {
                    silentSamples = 0;
                    silenced = false;
                }

                if (silenced)
                    writeL = writeR = 0.0f;

                const float yL = writeL - dcInL + 0.995f * dcOutL;
                const float yR = writeR - dcInR + 0.995f * dcOutR;
                dcInL = writeL;
                dcOutL = yL;
                dcInR = writeR;
                dcOutR = yR;

                const auto [satL, satR] = ferrovane::fastTanhPair (drive * yL, drive * yR);
                peakFollower = std::max (std::max (std::abs (satL), std::abs (satR)), 0.9996f * peakFollower);
                const float makeup = std::clamp (0.85f / (peakFollower + 1.0e-6f), 0.25f, 6.0f);
                writeL = satL * makeup;
                writeR = satR * makeup;
            }

            writeL = sanitise (writeL);
            writeR = sanitise (writeR);
            wetL.push (writeL);
            wetR.push (writeR);

            // The fade after a note-value jump, applied at the end of the wet chain.
            float fade = 1.0f;
            if (fadeRemaining >= 1 && fadeLength >= 1)
            {
                const int r = fadeRemaining;
                fadeRemaining = r - 1;
                const float p = 1.0f - (float) r / (float) fadeLength;
                fade = p * p * (3.0f - 2.0f * p);
                if (r == 1)
                    fadeRemaining = fadeLength = 0;
            }

            const int j = i - chunkStart;
            dryL[j] = inL;
            dryR[j] = inR;
            tapL[j] = sanitise (wetTapL);
            tapR[j] = sanitise (wetTapR);
            fadeGain[j] = fade;
        }

        // Wet chain.
        for (int i = chunkStart; i < chunkEnd; ++i)
        {
            const int j = i - chunkStart;
            const float inL = dryL[j], inR = dryR[j];
            float wetTapL = tapL[j], wetTapR = tapR[j];

            if (lofi)
            {
                if (! lofiRamp.isSteady())
                    lofiShape = ferrovane::lofi::makeShape (lofiRamp.at (i));

                if (plus)
                    ferrovane::lofi::applyLofiPlus (lofiL, lofiR, wetTapL, wetTapR, lofiShape);
                else
                    ferrovane::lofi::applyLofi (lofiL, lofiR, wetTapL, wetTapR, lofiShape);
            }

            const float mid = 0.5f * (wetTapL + wetTapR);
            const float side = 0.5f * (wetTapL - wetTapR) * width;
            wetTapL = mid + side;
            wetTapR = mid - side;

            if (duck)
            {
                const float level = std::min (1.0f, std::max (std::abs (inL), std::abs (inR)));
                envelope += (level - envelope) * (level > envelope ? attackCoef : releaseCoef);
                const float duckGain = std::exp (duckExponent * envelope);
                wetTapL *= duckGain;
                wetTapR *= duckGain;
            }

            shelfL += (wetTapL - shelfL) * shelfCoef;
            shelfR += (wetTapR - shelfR) * shelfCoef;
            wetTapL += 0.071519256f * (wetTapL - shelfL);
            wetTapR += 0.071519256f * (wetTapR - shelfR);

            wetTapL *= fadeGain[j];
            wetTapR *= fadeGain[j];


            softClip (wetTapL, wetTapR);

            if (offline)
            {
                const auto a = xorshift (seed);
                const auto b = xorshift (a);
                seed = b;
                const float nL = bipolarFromBits (a);
                const float nR = bipolarFromBits (b);
                wetTapL += (nL - zN_L) * 3.0e-8f;
                wetTapR += (nR - zN_R) * 3.0e-8f;
                zN_L = nL;
                zN_R = nR;
            }

            if (! mixRamp.isSteady())
                equalPowerGains (mixRamp.at (i), mixDry, mixWet);

            outL[i] = sanitise (mixDry * inL + mixWet * wetTapL);
            if (outR != nullptr)
                outR[i] = sanitise (mixDry * inR + mixWet * wetTapR);
        }
    }

    readPositionL = readL;
    readPositionR = readR;
    lastTargetPositionL = lastTargetL;
    lastTargetPositionR = lastTargetR;
    feedbackLowpassL = ferrovane::finiteOrZero (lowpassL);
    feedbackLowpassR = ferrovane::finiteOrZero (lowpassR);
    airShelfStateL = ferrovane::finiteOrZero (shelfL);
    airShelfStateR = ferrovane::finiteOrZero (shelfR);
    duckEnvelope = ferrovane::finiteOrZero (envelope);
    wowPhase = phase;
    wowNoiseL = noiseL;
    wowNoiseR = noiseR;
    noiseSeed = seed;
    loopPeak = peakFollower;
    loopDcInL = dcInL;
    loopDcOutL = dcOutL;
    loopDcInR = dcInR;
    loopDcOutR = dcOutR;
    loopSilentSamples = silentSamples;
    loopSilenced = silenced;
    wetFadeRemaining = fadeRemaining;
    wetFadeLength = fadeLength;
    lofiStateL = lofiL;
    lofiStateR = lofiR;
}
