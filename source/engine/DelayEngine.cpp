/*
 * Turns one block's parameters into settings, then runs the audio through the delay loop and the
 * wet chain in chunks. The settings are worked out once and shared by every chunk of the block,
 * while the loop, the wet chain and the smoothers carry their state on to the next block. Within a
 * chunk the order is fixed: the input is copied out of the buffer, the loop reads the echoes and
 * feeds the lines, and the wet chain then writes the output over the same buffer.
 */
#include "DelayEngine.h"

#include "AudioMath.h"
#include "EngineChunk.h"
#include "FilterDesign.h"
#include "NoteValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Loop gain from the FEEDBACK value: slightly below unity up to 100 %, then a steep
// rise to the runaway region that the limiter keeps in bounds.
float loopGainFromFeedback (float feedback) noexcept
{
    const float g = std::clamp (feedback, 0.0f, 1.3f);
    // A feedback of 0.5 gives 0.4925 and 1.0 gives 0.97, so up to 100 % the loop always decays.
    // Just above, the gain starts at 1.0, which selects the loop's runaway path; 1.05 gives about
    // 1.042, and the curve meets the plain value at 1.1.
    if (g <= 1.0f)
        return std::max (0.0f, g - 0.03f * g * g);
    if (g < 1.1f)
        return 1.0f + 0.1f * std::pow ((g - 1.0f) / 0.1f, 1.25f);
    return g;
}

// Copies an input in, made finite, and returns the bit pattern of its largest magnitude
// (for finite floats of one sign the integer order is the float order).
std::int32_t copyIn (const float* from, float* to, int n) noexcept
{
    std::int32_t peak = 0;
    for (int i = 0; i < n; ++i)
    {
        const float x = ferrovane::sanitise (from[i]);
        to[i] = x;
        std::int32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        // Clearing the sign bit leaves the magnitude, so -0.5 and 0.5 count alike.
        peak = std::max (peak, bits & 0x7FFFFFFF);
    }
    return peak;
}

} // namespace

//==============================================================================
namespace ferrovane
{
DelayEngine::DelayTargets DelayEngine::computeDelayTargets (const Parameters& parameters, double tempoBpm, float maxPosition) const noexcept
{
    DelayTargets targets;
    targets.mode = roundHalfAway (parameters.timeMode);

    const float t = std::clamp (parameters.time, 0.0f, 1.0f);
    // Ping-pong ignores the offset, so both sides get the same delay.
    const float offset = parameters.pingpong > 0.5f ? 0.0f : std::clamp (parameters.lrOffset, -30.0f, 30.0f);

    double msL;
    double maxMs;
    if (targets.mode == 1)
    {
        msL = 1.0 + 1999.0 * t;
        maxMs = 2000.0;
    }
    else
    {
        msL = hostBeatsFromTimeNorm (t) * beatMsFromBpm (tempoBpm);
        maxMs = targets.mode == 0 ? 10000.0 : 2000.0;
    }

    msL = std::clamp (msL, 1.0, maxMs);
    // In ms mode a time of 0.25 gives 500.75 ms on the left; an offset of -30 puts the right at
    // 470.75 ms. At the short end the right side stops at 1 ms.
    const double msR = std::clamp (msL + offset, 1.0, maxMs);

    auto toPosition = [this, maxPosition] (double ms)
    {
        // At 48 kHz, 500.75 ms becomes 24036 samples.
        const float p = (float) (ms / 1000.0 * sampleRate);
        return p < 1.0f ? 1.0f : std::min (p, maxPosition);
    };

    targets.positionL = toPosition (msL);
    targets.positionR = toPosition (msR);
    return targets;
}

//==============================================================================
float DelayEngine::processDelay (juce::AudioBuffer<float>& buffer, int numSamples, const Parameters& parameters, const Host& host) noexcept
{
    using namespace engine;

    const float sr = (float) sampleRate;
    BlockSettings settings;
    settings.offline = host.offline;

    // Delay time and feedback law.
    const auto targets = computeDelayTargets (parameters, host.tempoBpm, loop.maxPosition());
    settings.mode = targets.mode;
    settings.pingpong = parameters.pingpong > 0.5f;
    settings.loopGain = loopGainFor.get (parameters.feedback, loopGainFromFeedback);
    // The drive stays at 1 up to unity gain and reaches 1.9 at the highest loop gain, 1.3.
    settings.drive = 1.0f + std::clamp (3.0f * (settings.loopGain - 1.0f), 0.0f, 3.0f);
    settings.maxPosition = loop.maxPosition();
    loop.setTargets (targets.positionL, targets.positionR, settings.offline, targets.mode == 0);

    // Filters.
    float h = std::clamp (parameters.hpf, 0.0f, 1.0f);
    float l = std::clamp (parameters.lpf, 0.0f, 1.0f);
    // A low-pass set below the high-pass is raised to meet it: 0.6 and 0.4 become 0.6 and 0.6.
    if (h > 1.0e-7f && l < 0.9999999f && l < h)
        l = h;
    // Exponential from 20 Hz at 0 through about 632 Hz at 0.5 to 20 kHz at 1. A cutoff of 0 Hz
    // stands for a filter that is off, at the ends of the two controls.
    auto cutoffHz = [] (float x) { return 20.0f * std::pow (1000.0f, x); };
    const float highPassHz = h > 0.0f ? highPassHzFor.get (h, cutoffHz) : 0.0f;
    const float lowPassHz = l < 1.0f ? lowPassHzFor.get (l, cutoffHz) : 0.0f;
    wet.updateFilters (highPassHz, lowPassHz);
    settings.highPassOn = highPassHz > 0.0f;
    settings.lowPassOn = lowPassHz > 0.0f;
    settings.highPass = wet.highPass();
    settings.lowPass = wet.lowPass();

    // LoFi, wow and flutter.
    settings.lofi = parameters.lofiOn > 0.5f;
    settings.lofiPlus = settings.lofi && parameters.lofiPlus > 0.5f;
    lofiAmountSmoother.setTargetValue (settings.lofi ? std::clamp (parameters.lofiAmt, 0.0f, 1.0f) : 0.0f);
    settings.modulate = settings.lofi && ! settings.offline;
    // The wow's depth scales with the rate, 2.4 samples at 48 kHz, so it is the same span of time
    // at every rate. The flutter's is a fixed number of samples.
    settings.wowDepth = settings.modulate ? 5.0e-5f * sr : 0.0f;
    settings.flutterDepth = settings.modulate ? 0.6f : 0.0f;

    // Width, duck, shelf.
    const float s = std::clamp (parameters.stereo, 0.0f, 2.0f);
    settings.width = parameters.xWide > 0.5f ? s : std::min (s, 1.5f);
    settings.duck = parameters.duck > 0.5f;
    settings.duckExponent = rateConstants.duckExponent;
    settings.shelfCoef = rateConstants.shelfCoef;

    // Mix and output gain.
    const float m = std::clamp (parameters.mix, 0.0f, 1.0f);
    // The ends snap, so a mix just short of 0 or 1 becomes fully dry or fully wet.
    mixSmoother.setTargetValue (m < 5.0e-4f ? 0.0f : (m > 0.995f ? 1.0f : m));
    outputGainSmoother.setTargetValue (outputGainFor.get (parameters.outGain, [] (float dB) { return juce::Decibels::decibelsToGain (dB, -100.0f); }));

    settings.mixRamp = BlockRamp (mixSmoother, numSamples);
    settings.lofiRamp = BlockRamp (lofiAmountSmoother, numSamples);
    if (settings.lofi)
        settings.lofiShape = lofiShapeFor.get (settings.lofiRamp.start, lofi::makeShape);

    const int inputChannels = std::min (host.inputChannels, buffer.getNumChannels());
    float* outL = buffer.getWritePointer (0);
    float* outR = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    const float* inputR = inputChannels > 1 ? buffer.getReadPointer (1) : nullptr;

    // The input's peak is taken while the inputs are copied in; channels the engine does
    // not read as input (and overwrites) are measured first.
    const float otherChannelsPeak = LevelMeters::bufferPeak (buffer, numSamples, inputR != nullptr ? 2 : 1);
    std::int32_t inputPeakBits = 0;

    Chunk chunk;
    for (chunk.start = 0; chunk.start < numSamples; chunk.start += chunkSize)
    {
        chunk.length = std::min (chunkSize, numSamples - chunk.start);

        // Inputs are kept finite here, so no state downstream can be poisoned by one bad sample.
        inputPeakBits = std::max (inputPeakBits, copyIn (outL + chunk.start, chunk.inL, chunk.length));
        if (inputR != nullptr)
        {
            inputPeakBits = std::max (inputPeakBits, copyIn (inputR + chunk.start, chunk.inR, chunk.length));
        }
        else
        {
            // With a single input channel both sides get the same signal.
            std::copy_n (chunk.inL, chunk.length, chunk.inR);
        }

        // The loop may shape or filter the taps in its own pass and marks the chunk accordingly,
        // so it has to run before the wet chain.
        loop.process (settings, chunk, noiseSeed, wet.shelfAlongsideLoop (settings), wet.filtersAlongsideLoop (settings));
        wet.process (settings, chunk, outL, outR, noiseSeed);
    }

    loop.endBlock();
    wet.endBlock();

    float inputPeak;
    // The bits come from a finite magnitude, or are still zero for an empty block, which reads as
    // 0.0.
    std::memcpy (&inputPeak, &inputPeakBits, sizeof inputPeak);
    return std::max (inputPeak, otherChannelsPeak);
}
} // namespace ferrovane
