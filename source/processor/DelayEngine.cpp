/*
 * Turns the current parameter values into one settings record per block and runs the echo over the
 * buffer with it. processDelay works out read positions, loop gain, filters and smoother targets,
 * then hands the buffer in chunks to runDelayLoop and runWetChain. The order matters: targets are
 * set before ramps are taken from the smoothers, and coefficients are refreshed before they are
 * copied into the settings. prepareToPlay has to have set the sample rate and line length first,
 * because the read positions depend on both.
 */
#include "PluginProcessor.h"

#include "AudioMath.h"
#include "EngineChunk.h"
#include "FilterDesign.h"
#include "NoteValues.h"

#include <algorithm>
#include <cmath>

namespace
{
// Loop gain from the FEEDBACK value: slightly below unity up to 100 %, then a steep
// rise to the runaway region that the limiter keeps in bounds.
float loopGainFromFeedback (float feedback)
{
    // Feedback 0.5 gives 0.49625 and 1.0 gives 0.97, so echoes at 100 % still die away. Just above
    // 1.0 the gain starts from 1.0, 1.05 gives about 1.042, and at 1.1 the curve meets the
    // straight line that follows.
    const float g = std::clamp (feedback, 0.0f, 1.3f);
    if (g <= 1.0f)
        return std::max (0.0f, g - 0.03f * g * g);
    if (g < 1.1f)
        return 1.0f + 0.1f * std::pow ((g - 1.0f) / 0.1f, 1.25f);
    return g;
}

} // namespace

//==============================================================================
FerrovaneAudioProcessor::DelayTargets FerrovaneAudioProcessor::computeDelayTargets()
{
    DelayTargets targets;
    targets.mode = ferrovane::roundHalfAway (raw.timeMode.read());

    const float t = std::clamp (raw.time.read(), 0.0f, 1.0f);
    const float offset = raw.pingpong.read() > 0.5f ? 0.0f : std::clamp (raw.lrOffset.read(), -30.0f, 30.0f);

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
        // Mode 0 may reach 10 s, which prepareToPlay sizes the lines for; a longer result is held
        // at the cap.
        maxMs = targets.mode == 0 ? 10000.0 : 2000.0;
    }

    msL = std::clamp (msL, 1.0, maxMs);
    // The offset is added to the clamped left time and clamped again, so it shrinks near the ends:
    // 1990 ms with +30 under a 2000 ms cap gives 2000.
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

    // Zero means the filter is off. Its last cutoff and coefficients stay, so switching it on
    // again at the same cutoff needs no new design.
    if (highPassHz > 0.0f)
    {
        const float c = highPassHz < 20.0f ? 20.0f : std::min (highPassHz, maxHz);
        // Compared with the last designed cutoff, not the last requested one, so a slow sweep
        // still adds up to a redesign. The -1 stored by prepareToPlay makes the first call design,
        // as c is at least 20.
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
    using namespace ferrovane::engine;

    const float sr = (float) currentSampleRate;
    BlockSettings settings;
    settings.offline = isNonRealtime();

    // Delay time and feedback law.
    const auto targets = computeDelayTargets();
    settings.mode = targets.mode;
    settings.pingpong = raw.pingpong.read() > 0.5f;
    settings.loopGain = loopGainFromFeedback (raw.feedback.read());
    // Drive stays at 1 until the loop gain passes unity, then rises with it: a gain of 1.3 gives
    // 1.9.
    settings.drive = 1.0f + std::clamp (3.0f * (settings.loopGain - 1.0f), 0.0f, 3.0f);
    settings.maxPosition = (float) (delayBufferSamples - 4);

    if (settings.offline)
    {
        // An offline render jumps straight to the new time, with no glide.
        delayTimeSmootherL.setCurrentAndTargetValue (targets.positionL);
        delayTimeSmootherR.setCurrentAndTargetValue (targets.positionR);
    }
    else
    {
        if (targets.mode != 0)
        {
            // Drops a fade still running from mode 0.
            wetFadeRemaining = wetFadeLength = 0;
        }
        else
        {
            // A jump of the note value mutes the wet briefly while the read position races
            // to the new time. Compared with the previous block's target, not with the
            // gliding position, so one jump fades once rather than on every block.
            const float jump = std::max (std::abs (targets.positionL - delayTimeSmootherL.getTargetValue()),
                                         std::abs (targets.positionR - delayTimeSmootherR.getTargetValue()));
            // 24 samples are 0.5 ms at 48 kHz. The test has to come before setTargetValue, which
            // overwrites the previous target.
            if (jump > 24.0f)
                wetFadeRemaining = wetFadeLength = 32;
        }

        delayTimeSmootherL.setTargetValue (targets.positionL);
        delayTimeSmootherR.setTargetValue (targets.positionR);
    }

    // Filters.
    float h = std::clamp (raw.hpf.read(), 0.0f, 1.0f);
    float l = std::clamp (raw.lpf.read(), 0.0f, 1.0f);
    // When both filters are in use and their cutoffs cross, the low-pass is raised to the
    // high-pass: h = 0.6 with l = 0.4 gives l = 0.6.
    if (h > 1.0e-7f && l < 0.9999999f && l < h)
        l = h;
    // Exponential over three decades: 0.5 gives about 632 Hz and 1 gives 20 kHz. The ends h = 0
    // and l = 1 yield 0, which means off.
    const float highPassHz = h > 0.0f ? 20.0f * std::pow (1000.0f, h) : 0.0f;
    const float lowPassHz = l < 1.0f ? 20.0f * std::pow (1000.0f, l) : 0.0f;
    updateFilterCoefficients (highPassHz, lowPassHz);
    settings.highPassOn = highPassHz > 0.0f;
    settings.lowPassOn = lowPassHz > 0.0f;
    settings.highPass = highPassCoefficients;
    settings.lowPass = lowPassCoefficients;

    // LoFi, wow and flutter.
    settings.lofi = raw.lofiOn.read() > 0.5f;
    settings.lofiPlus = settings.lofi && raw.lofiPlus.read() > 0.5f;
    // Switching LoFi off glides the amount to 0 instead of cutting it.
    lofiAmountSmoother.setTargetValue (settings.lofi ? std::clamp (raw.lofiAmt.read(), 0.0f, 1.0f) : 0.0f);
    settings.modulate = settings.lofi && ! settings.offline;
    // Scaled by the sample rate so the depth is the same time at any rate: 2.4 samples at 48 kHz,
    // or 50 microseconds.
    settings.wowDepth = settings.modulate ? 5.0e-5f * sr : 0.0f;
    settings.wowStep = settings.modulate ? 1.0681416f / sr : 0.0f;
    settings.flutterDepth = settings.modulate ? 0.6f : 0.0f;
    settings.flutterCoef = (float) (1.0 - std::exp (-1.0 / (2.8 * currentSampleRate)));

    // Width, duck, shelf.
    const float s = std::clamp (raw.stereo.read(), 0.0f, 2.0f);
    settings.width = raw.xWide.read() > 0.5f ? s : std::min (s, 1.5f);
    settings.duck = raw.duck.read() > 0.5f;
    settings.duckExponent = -18.0f / 20.0f * std::log (10.0f); // 10^(-18 env / 20)
    settings.shelfCoef = (float) (1.0 - std::exp (-69115.04 / currentSampleRate));

    // Mix and output gain.
    const float m = std::clamp (raw.mix.read(), 0.0f, 1.0f);
    // Values near the ends snap to exactly dry or wet, so 0.996 becomes 1.
    mixSmoother.setTargetValue (m < 5.0e-4f ? 0.0f : (m > 0.995f ? 1.0f : m));
    const float gainDb = raw.outGain.read();
    outputGainSmoother.setTargetValue (juce::Decibels::decibelsToGain (gainDb, -100.0f));

    // The ramps span the whole block, not one chunk, and need the targets set above.
    settings.mixRamp = BlockRamp (mixSmoother, numSamples);
    settings.lofiRamp = BlockRamp (lofiAmountSmoother, numSamples);
    if (settings.lofi)
        settings.lofiShape = ferrovane::lofi::makeShape (settings.lofiRamp.start);

    const int inputChannels = std::min (getTotalNumInputChannels(), buffer.getNumChannels());
    float* outL = buffer.getWritePointer (0);
    float* outR = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    // Stays null for a mono input, and the left input then feeds both sides.
    const float* inputR = inputChannels > 1 ? buffer.getReadPointer (1) : nullptr;

    Chunk chunk;
    for (chunk.start = 0; chunk.start < numSamples; chunk.start += chunkSize)
    {
        // The last chunk takes whatever is left of the block.
        chunk.length = std::min (chunkSize, numSamples - chunk.start);

        // Inputs are kept finite here, so no state downstream can be poisoned by one bad sample.
        std::copy_n (outL + chunk.start, chunk.length, chunk.inL);
        ferrovane::sanitise (chunk.inL, chunk.length);
        if (inputR != nullptr)
        {
            std::copy_n (inputR + chunk.start, chunk.length, chunk.inR);
            ferrovane::sanitise (chunk.inR, chunk.length);
        }
        else
        {
            std::copy_n (chunk.inL, chunk.length, chunk.inR);
        }

        // The outputs point into the same buffer as the inputs, so this chunk's input has to be
        // copied out before runWetChain gets them.
        runDelayLoop (*this, settings, chunk);
        runWetChain (*this, settings, chunk, outL, outR);
    }

    // These states carry over to the next block, so a bad value must not survive this one.
    feedbackLowpassL = ferrovane::finiteOrZero (feedbackLowpassL);
    feedbackLowpassR = ferrovane::finiteOrZero (feedbackLowpassR);
    airShelfStateL = ferrovane::finiteOrZero (airShelfStateL);
    airShelfStateR = ferrovane::finiteOrZero (airShelfStateR);
    duckEnvelope = ferrovane::finiteOrZero (duckEnvelope);
}
