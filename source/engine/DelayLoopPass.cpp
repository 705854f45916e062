#include "DelayLoop.h"

#include "AudioMath.h"
#include "CpuFeatures.h"
#include "EngineNoise.h"
#include "FastSine.h"
#include "FastTanh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace ferrovane::engine
{
namespace
{
// The fade after a note-value jump: a smoothstep from 0 to 1 over fadeLength samples.
inline float nextFade (int& remaining, int& length) noexcept
{
    if (remaining < 1 || length < 1)
        return 1.0f;

    const int r = remaining;
    remaining = r - 1;
    const float p = 1.0f - (float) r / (float) length;
    if (r == 1)
        remaining = length = 0;
    return p * p * (3.0f - 2.0f * p);
}
} // namespace

void DelayLoop::prepare (double sampleRate, float positionL, float positionR)
{
    const double sr = sampleRate;
    loopSilenceThreshold = 1.0e-5f;
    loopSilenceLimit = roundHalfAway (0.05 * sr);
    loopSilentSamples = 0;
    loopSilenced = false;

    // The lines allocate and page in all their memory here, so the audio thread never
    // faults a page in.
    lineCapacity = capacityFor (sr);
    for (auto* line : { &lineL, &lineR })
    {
        if (*line == nullptr)
            *line = std::make_unique<Line>();
        (*line)->prepare (lineCapacity);
    }

    for (auto* smoother : { &delayTimeSmootherL, &delayTimeSmootherR })
        smoother->reset ((int) std::floor (0.05 * sr));
    delayTimeSmootherL.setCurrentAndTargetValue (positionL);
    delayTimeSmootherR.setCurrentAndTargetValue (positionR);
    readPositionL = lastTargetPositionL = positionL;
    readPositionR = lastTargetPositionR = positionR;
    wetFadeRemaining = wetFadeLength = 0;
    // The wow turns at 1.068 rad/s; the flutter is white noise through a one-pole of
    // 2.8 s. At the control rate the noise is drawn once per control point, scaled so that
    // its density over the one-pole's band (below 0.06 Hz) is that of a draw per sample.
    constexpr int k = wowControlInterval;
    wowPhaseStep = 1.0681416 * k / sr;
    flutterCoef = (float) (1.0 - std::exp (-(double) k / (2.8 * sr)));
    flutterNoiseScale = (float) (1.0 / std::sqrt ((double) k));
    wow = Wow {};

    const double feedbackCutoff = std::min (sr / 2.0 - 50.0, sr >= 88200.0 ? 25000.0 : 21000.0);
    feedbackLowpassCoef = (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi * feedbackCutoff / sr));
    feedbackLowpassL = feedbackLowpassR = 0.0f;
    loopPeak = loopDcInL = loopDcOutL = loopDcInR = loopDcOutR = 0.0f;
    loopRanAway = false;
}

void DelayLoop::release() noexcept
{
    lineL.reset();
    lineR.reset();
}

void DelayLoop::reset() noexcept
{
    for (auto* line : { lineL.get(), lineR.get() })
        if (line != nullptr)
            line->clear();

    wetFadeRemaining = wetFadeLength = 0;

    const float longest = maxPosition();
    auto settle = [longest] (float p) { return p < 1.0f ? 1.0f : std::min (p, longest); };
    readPositionL = lastTargetPositionL = settle (delayTimeSmootherL.getCurrentValue());
    readPositionR = lastTargetPositionR = settle (delayTimeSmootherR.getCurrentValue());

    feedbackLowpassL = feedbackLowpassR = 0.0f;
    loopSilenced = false;
    loopPeak = loopDcInL = loopDcOutL = loopDcInR = loopDcOutR = 0.0f;
    loopRanAway = false;
    loopSilentSamples = 0;
}

void DelayLoop::setTargets (float positionL, float positionR, bool offline, bool hostMode) noexcept
{
    if (offline)
    {
        delayTimeSmootherL.setCurrentAndTargetValue (positionL);
        delayTimeSmootherR.setCurrentAndTargetValue (positionR);
        return;
    }

    if (! hostMode)
    {
        wetFadeRemaining = wetFadeLength = 0;
    }
    else
    {
        // Compared with the previous block's target, not with the gliding position, so one
        // jump fades once rather than on every block.
        const float jump = std::max (std::abs (positionL - delayTimeSmootherL.getTargetValue()),
                                     std::abs (positionR - delayTimeSmootherR.getTargetValue()));
        if (jump > 24.0f)
            wetFadeRemaining = wetFadeLength = 32;
    }

    delayTimeSmootherL.setTargetValue (positionL);
    delayTimeSmootherR.setTargetValue (positionR);
}

void DelayLoop::endBlock() noexcept
{
    feedbackLowpassL = finiteOrZero (feedbackLowpassL);
    feedbackLowpassR = finiteOrZero (feedbackLowpassR);
}

// The wow and the flutter in samples of read position, for each sample of the chunk: at
// each control point the wow's sines (the right side 0.7 rad ahead) and the low-passed
// noise, and a straight line from the previous control point in between.
void DelayLoop::wowAndFlutter (const BlockSettings& s, const Chunk& c, float* modL, float* modR, juce::uint32& noiseSeed) noexcept
{
    constexpr int k = wowControlInterval;
    constexpr int maxPoints = chunkSize / k + 1;
    Wow w = wow;
    const int points = (w.segmentPosition + c.length - 1) / k;

    // The sines of every control point the chunk reaches, in one call, after those of the
    // current phase when the wow starts again: it starts where it stands, not from the
    // last value it had.
    float sines[2 * maxPoints + 2];
    sines[0] = (float) w.phase;
    sines[1] = (float) w.phase + 0.7f;
    for (int p = 0; p < points; ++p)
    {
        w.phase += wowPhaseStep;
        if (w.phase > juce::MathConstants<double>::twoPi)
            w.phase -= juce::MathConstants<double>::twoPi;
        sines[2 * p + 2] = (float) w.phase;
        sines[2 * p + 3] = (float) w.phase + 0.7f;
    }
    const int first = w.running ? 2 : 0;
    fastSineBlock (sines + first, 2 * points + 2 - first);

    if (! w.running)
    {
        w.fromL = w.toL = w.noiseL * s.flutterDepth + sines[0] * s.wowDepth;
        w.fromR = w.toR = w.noiseR * s.flutterDepth + sines[1] * s.wowDepth;
        w.running = true;
    }

    juce::uint32 seed = noiseSeed;
    constexpr float segmentStep = 1.0f / (float) k;
    for (int i = 0, p = 0; i < c.length;)
    {
        if (w.segmentPosition == k)
        {
            const auto a = noise::xorshift (seed);
            const auto b = noise::xorshift (a);
            seed = b;
            w.noiseL += (noise::bipolarFromBits (a) * flutterNoiseScale - w.noiseL) * flutterCoef;
            w.noiseR += (noise::bipolarFromBits (b) * flutterNoiseScale - w.noiseR) * flutterCoef;
            w.fromL = w.toL;
            w.fromR = w.toR;
            w.toL = w.noiseL * s.flutterDepth + sines[2 * p + 2] * s.wowDepth;
            w.toR = w.noiseR * s.flutterDepth + sines[2 * p + 3] * s.wowDepth;
            ++p;
            w.segmentPosition = 0;
        }

        const float stepL = (w.toL - w.fromL) * segmentStep, stepR = (w.toR - w.fromR) * segmentStep;
        const int run = std::min (k - w.segmentPosition, c.length - i);
        for (int j = 1; j <= run; ++j)
        {
            modL[i + j - 1] = w.fromL + stepL * (float) (w.segmentPosition + j);
            modR[i + j - 1] = w.fromR + stepR * (float) (w.segmentPosition + j);
        }
        i += run;
        w.segmentPosition += run;
    }

    noiseSeed = seed;
    wow = w;
}

namespace
{
// While the time stands still and the wow's targets move less per sample than the glide
// may, the read positions sit on their targets: a target within 2 samples of the previous
// one (both at least 1) is reached exactly, as the glide's own step would. Fills the
// chunk's positions and loop gains and returns true, or returns false when the glide has
// to run sample by sample.
__attribute__ ((always_inline)) inline bool reachTargetsIn (const BlockSettings& s, Chunk& c, float steadyL, float steadyR,
                                                            const float* modL, const float* modR, float& readPositionL,
                                                            float& readPositionR, float& lastTargetPositionL,
                                                            float& lastTargetPositionR) noexcept
{
    const int n = c.length;
    const float maxPosition = s.maxPosition;
    auto clampPosition = [maxPosition] (float p) { return p < 1.0f ? 1.0f : std::min (p, maxPosition); };
    for (int i = 0; i < n; ++i)
    {
        c.positionL[i] = clampPosition (steadyL + modL[i]);
        c.positionR[i] = clampPosition (steadyR + modR[i]);
    }

    // The largest move of each sample, as the glide measures it.
    float dist[chunkSize];
    dist[0] = std::max (std::abs (c.positionL[0] - readPositionL), std::abs (c.positionR[0] - readPositionR));
    for (int i = 1; i < n; ++i)
        dist[i] = std::max (std::abs (c.positionL[i] - c.positionL[i - 1]), std::abs (c.positionR[i] - c.positionR[i - 1]));

    // The glide's smallest limit per sample.
    const float reach = s.mode == 0 ? 2.0f : 0.03f;
    bool within = true;
    for (int i = 0; i < n; ++i)
        within &= dist[i] <= reach;
    if (! within)
        return false;

    for (int i = 0; i < n; ++i)
        c.loopGain[i] = s.loopGain * (1.0f + 0.03f * std::min (1.0f, dist[i] * (1.0f / 300.0f)));

    readPositionL = lastTargetPositionL = c.positionL[n - 1];
    readPositionR = lastTargetPositionR = c.positionR[n - 1];
    return true;
}

// The positions and gains are plain IEEE arithmetic (no fused multiply-add in AVX2), so
// both versions give the same bits.
__attribute__ ((flatten)) bool reachTargetsPortable (const BlockSettings& s, Chunk& c, float steadyL, float steadyR,
                                                     const float* modL, const float* modR, float& readL, float& readR,
                                                     float& lastL, float& lastR) noexcept
{
    return reachTargetsIn (s, c, steadyL, steadyR, modL, modR, readL, readR, lastL, lastR);
}

#if FERROVANE_HAS_AVX2_VERSIONS
FERROVANE_TARGET_AVX2 __attribute__ ((flatten)) bool reachTargetsAvx2 (const BlockSettings& s, Chunk& c, float steadyL, float steadyR,
                                                                       const float* modL, const float* modR, float& readL,
                                                                       float& readR, float& lastL, float& lastR) noexcept
{
    return reachTargetsIn (s, c, steadyL, steadyR, modL, modR, readL, readR, lastL, lastR);
}
#endif
} // namespace

bool DelayLoop::glideReachesTargets (const BlockSettings& s, Chunk& c, float steadyL, float steadyR,
                                     const float* modL, const float* modR) noexcept
{
#if FERROVANE_HAS_AVX2_VERSIONS
    if (cpu::hasAvx2())
        return reachTargetsAvx2 (s, c, steadyL, steadyR, modL, modR, readPositionL, readPositionR, lastTargetPositionL,
                                 lastTargetPositionR);
#endif
    return reachTargetsPortable (s, c, steadyL, steadyR, modL, modR, readPositionL, readPositionR, lastTargetPositionL,
                                 lastTargetPositionR);
}

// Glides the read positions towards their targets, with wow and flutter while LoFi is on,
// and gives each sample its loop gain, boosted while the time moves.
template <bool modulated>
void DelayLoop::glideReadPositions (const BlockSettings& s, Chunk& c, juce::uint32& noiseSeed) noexcept
{
    float modL[chunkSize], modR[chunkSize];
    if constexpr (modulated)
        wowAndFlutter (s, c, modL, modR, noiseSeed);
    else
        wow.running = false;

    float readL = readPositionL, readR = readPositionR;
    float targetL = lastTargetPositionL, targetR = lastTargetPositionR;
    const float maxPosition = s.maxPosition;
    auto clampPosition = [maxPosition] (float p) { return p < 1.0f ? 1.0f : std::min (p, maxPosition); };

    // Between changes of the time the smoothers stand still at their targets.
    auto& smootherL = delayTimeSmootherL;
    auto& smootherR = delayTimeSmootherR;
    const bool steady = ! smootherL.isSmoothing() && ! smootherR.isSmoothing();
    const float steadyL = smootherL.getTargetValue(), steadyR = smootherR.getTargetValue();

    if constexpr (modulated)
    {
        if (steady && c.length > 0 && glideReachesTargets (s, c, steadyL, steadyR, modL, modR))
            return;
    }
    else if (steady && juce::exactlyEqual (clampPosition (steadyL), readL) && juce::exactlyEqual (clampPosition (steadyR), readR))
    {
        // Resting on the target: nothing moves for the whole chunk.
        std::fill (c.positionL, c.positionL + c.length, readL);
        std::fill (c.positionR, c.positionR + c.length, readR);
        std::fill (c.loopGain, c.loopGain + c.length, s.loopGain);
        lastTargetPositionL = readL;
        lastTargetPositionR = readR;
        return;
    }

    for (int i = 0; i < c.length; ++i)
    {
        float modAtL = 0.0f, modAtR = 0.0f;
        if constexpr (modulated)
        {
            modAtL = modL[i];
            modAtR = modR[i];
        }

        targetL = clampPosition ((steady ? steadyL : smootherL.getNextValue()) + modAtL);
        targetR = clampPosition ((steady ? steadyR : smootherR.getNextValue()) + modAtR);
        const float dL = targetL - readL;
        const float dR = targetR - readR;
        const float dist = std::max (std::abs (dL), std::abs (dR));
        const float limit = s.mode == 0 ? 2.0f : std::clamp (0.03f + 0.0025f * dist, 0.03f, 1.25f);
        const float glideBoost = std::min (1.0f, dist * (1.0f / 300.0f));
        readL += std::clamp (dL, -limit, limit);
        readR += std::clamp (dR, -limit, limit);

        c.positionL[i] = readL;
        c.positionR[i] = readR;
        c.loopGain[i] = s.loopGain * (1.0f + 0.03f * glideBoost);
    }

    readPositionL = readL;
    readPositionR = readR;
    lastTargetPositionL = targetL;
    lastTargetPositionR = targetR;
}

namespace
{
// The end of the run of samples from `from` whose taps are all older than the run itself,
// so they can all be read before any of the run is pushed. At least one sample.
int endOfReadableRun (const DelayLoop::Line& lineL, const DelayLoop::Line& lineR,
                      const Chunk& c, int from) noexcept
{
    const int remaining = c.length - from;
    // The positions are at least 1, so their bit patterns order as they do and the
    // smallest is found with integer minima, which vectorise.
    std::int32_t nearestBits = std::numeric_limits<std::int32_t>::max();
    for (int i = from; i < c.length; ++i)
    {
        std::int32_t bitsL, bitsR;
        std::memcpy (&bitsL, c.positionL + i, sizeof bitsL);
        std::memcpy (&bitsR, c.positionR + i, sizeof bitsR);
        nearestBits = std::min (nearestBits, std::min (bitsL, bitsR));
    }
    float nearest;
    std::memcpy (&nearest, &nearestBits, sizeof nearest);

    // The usual case: every delay is longer than the rest of the chunk.
    if (lineL.canReadAhead (nearest, remaining - 1) && lineR.canReadAhead (nearest, remaining - 1))
        return c.length;

    int end = from + 1;
    while (end < c.length && lineL.canReadAhead (c.positionL[end], end - from) && lineR.canReadAhead (c.positionR[end], end - from))
        ++end;
    return end;
}

// One read per side gives both the wet and the feedback tap. Always inlined, so that
// each version below compiles it for its own instruction set.
__attribute__ ((always_inline)) inline void readTapsIn (const DelayLoop::Line& lineL, const DelayLoop::Line& lineR, Chunk& c,
                                                        int from, int to) noexcept
{
    lineL.readAheadRun (c.positionL + from, c.tapL + from, to - from);
    lineR.readAheadRun (c.positionR + from, c.tapR + from, to - from);
    sanitise (c.tapL + from, to - from);
    sanitise (c.tapR + from, to - from);
}

// The reads' weights and interpolation are plain IEEE multiplications and additions, so
// the version for AVX2's wider registers (no fused multiply-add) gives the same bits.
__attribute__ ((flatten)) void readTapsPortable (const DelayLoop::Line& lineL, const DelayLoop::Line& lineR, Chunk& c,
                                                 int from, int to) noexcept
{
    readTapsIn (lineL, lineR, c, from, to);
}

#if FERROVANE_HAS_AVX2_VERSIONS
FERROVANE_TARGET_AVX2 __attribute__ ((flatten)) void readTapsAvx2 (const DelayLoop::Line& lineL, const DelayLoop::Line& lineR,
                                                                   Chunk& c, int from, int to) noexcept
{
    readTapsIn (lineL, lineR, c, from, to);
}
#endif

void readTaps (const DelayLoop::Line& lineL, const DelayLoop::Line& lineR, Chunk& c, int from, int to) noexcept
{
#if FERROVANE_HAS_AVX2_VERSIONS
    if (cpu::hasAvx2())
    {
        readTapsAvx2 (lineL, lineR, c, from, to);
        return;
    }
#endif
    readTapsPortable (lineL, lineR, c, from, to);
}

} // namespace

// The taps of a run (one read per side gives both the wet and the feedback tap) and what
// goes back into the lines at up to 100 %: input plus taps through the loop one-pole.
// With shapeWet, the taps become the shaped wet in the same loop, so the two one-poles'
// chains run alongside each other; with any of the wet filters, the taps are filtered and
// the duck's envelope followed in the same loop in the same way.
template <bool shapeWet, bool highPassOn, bool lowPassOn, bool duckOn>
void DelayLoop::runGentleLoop (const BlockSettings& s, Chunk& c, int from, int to, AirShelf* shelfAlongside,
                               WetFilters* filtersAlongside) noexcept
{
    constexpr bool filterWet = highPassOn || lowPassOn || duckOn;
    AirShelf shelf;
    if constexpr (shapeWet)
        shelf = *shelfAlongside;
    WetFilters filters;
    if constexpr (filterWet)
        filters = *filtersAlongside;
    float lowpassL = feedbackLowpassL, lowpassR = feedbackLowpassR;
    const float coef = feedbackLowpassCoef;
    int fadeRemaining = wetFadeRemaining, fadeLength = wetFadeLength;

    readTaps (*lineL, *lineR, c, from, to);

    // What goes into the one-pole, and the fade, need no recursion: they are worked out
    // over the run first, so the sample loop carries only the recursive steps.
    if (s.pingpong)
    {
        for (int i = from; i < to; ++i)
        {
            c.writeL[i] = 0.5f * (c.inL[i] + c.inR[i]) + c.loopGain[i] * c.tapR[i];
            c.writeR[i] = c.tapL[i];
        }
    }
    else
    {
        for (int i = from; i < to; ++i)
        {
            c.writeL[i] = c.inL[i] + c.loopGain[i] * c.tapL[i];
            c.writeR[i] = c.inR[i] + c.loopGain[i] * c.tapR[i];
        }
    }
    if (fadeRemaining < 1 || fadeLength < 1)
        std::fill (c.fade + from, c.fade + to, 1.0f);
    else
        for (int i = from; i < to; ++i)
            c.fade[i] = nextFade (fadeRemaining, fadeLength);
    if constexpr (duckOn)
        WetFilters::levelsForDuck (c, from, to);

    for (int i = from; i < to; ++i)
    {
        lowpassL += (c.writeL[i] - lowpassL) * coef;
        lowpassR += (c.writeR[i] - lowpassR) * coef;
        c.writeL[i] = lowpassL;
        c.writeR[i] = lowpassR;

        const float fade = c.fade[i];

        if constexpr (shapeWet)
        {
            float left = c.tapL[i], right = c.tapR[i];
            applyWidth (left, right, s.width);
            shelf.process (left, right, s.shelfCoef);
            c.tapL[i] = left * fade;
            c.tapR[i] = right * fade;
        }
        if constexpr (filterWet)
            filters.step<highPassOn, lowPassOn, duckOn> (s, c, i);
    }

    // What goes back into the lines is kept finite after the recursion, over the whole run.
    sanitise (c.writeL + from, to - from);
    sanitise (c.writeR + from, to - from);

    if constexpr (shapeWet)
        *shelfAlongside = shelf;
    if constexpr (filterWet)
        *filtersAlongside = filters;
    feedbackLowpassL = lowpassL;
    feedbackLowpassR = lowpassR;
    wetFadeRemaining = fadeRemaining;
    wetFadeLength = fadeLength;
}

// The taps of a run and what goes back into the lines above 100 %: DC blocked, through
// the tanh limiter with its make-up gain, and cleared by the silence detector once nothing
// is left in flight.
void DelayLoop::runRunawayLoop (const BlockSettings& s, Chunk& c, int from, int to) noexcept
{
    readTaps (*lineL, *lineR, c, from, to);
    bool linesCleared = false;
    float dcInL = loopDcInL, dcOutL = loopDcOutL, dcInR = loopDcInR, dcOutR = loopDcOutR;
    int silentSamples = loopSilentSamples;
    bool silenced = loopSilenced;
    int fadeRemaining = wetFadeRemaining, fadeLength = wetFadeLength;
    const float threshold = loopSilenceThreshold;
    const int hold = loopSilenceLimit;

    for (int i = from; i < to; ++i)
    {
        // Once the detector has cleared the lines, every later tap of the run reads them
        // cleared (the run's own pushes are never among its taps).
        if (linesCleared)
            c.tapL[i] = c.tapR[i] = 0.0f;
        const float fbL = c.tapL[i], fbR = c.tapR[i];

        const float inL = c.inL[i], inR = c.inR[i];
        const float gb = c.loopGain[i];
        float writeL = s.pingpong ? 0.5f * (inL + inR) + gb * fbR : inL + gb * fbL;
        float writeR = s.pingpong ? fbL : inR + gb * fbR;

        c.restart[i] = false;
        const float level = std::max (std::max (std::abs (inL), std::abs (inR)), std::max (std::abs (fbL), std::abs (fbR)));
        if (level < threshold)
        {
            // Silence counts only once nothing is left in flight: the longest current
            // read position, plus the detector's own hold time.
            const int silenceLimit = hold + (int) std::ceil (std::max (c.positionL[i], c.positionR[i]));
            if (! silenced && ++silentSamples >= silenceLimit && hold >= 1)
            {
                // The lines are cleared before this sample's push.
                silenced = true;
                c.restart[i] = true;
                linesCleared = true;
                fadeRemaining = fadeLength = 0;
                dcInL = dcOutL = dcInR = dcOutR = 0.0f;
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
        c.writeL[i] = s.drive * yL;
        c.writeR[i] = s.drive * yR;

        c.fade[i] = nextFade (fadeRemaining, fadeLength);
    }

    fastTanhBlock (c.writeL + from, to - from);
    fastTanhBlock (c.writeR + from, to - from);

    // The make-up gain follows the limiter's peak.
    float peak = loopPeak;
    float peaks[chunkSize];
    for (int i = from; i < to; ++i)
    {
        if (c.restart[i])
            peak = 0.0f;
        peak = std::max (std::max (std::abs (c.writeL[i]), std::abs (c.writeR[i])), 0.9996f * peak);
        peaks[i] = peak;
    }
    for (int i = from; i < to; ++i)
    {
        const float makeup = std::clamp (0.85f / (peaks[i] + 1.0e-6f), 0.25f, 6.0f);
        c.writeL[i] = sanitise (c.writeL[i] * makeup);
        c.writeR[i] = sanitise (c.writeR[i] * makeup);
    }

    loopPeak = peak;
    loopDcInL = dcInL;
    loopDcOutL = dcOutL;
    loopDcInR = dcInR;
    loopDcOutR = dcOutR;
    loopSilentSamples = silentSamples;
    loopSilenced = silenced;
    wetFadeRemaining = fadeRemaining;
    wetFadeLength = fadeLength;
}
void DelayLoop::process (const BlockSettings& s, Chunk& c, juce::uint32& noiseSeed, AirShelf* shelfAlongside,
                         WetFilters* filtersAlongside) noexcept
{
    if (s.modulate)
        glideReadPositions<true> (s, c, noiseSeed);
    else
        glideReadPositions<false> (s, c, noiseSeed);

    auto& left = *lineL;
    auto& right = *lineR;
    const bool runaway = s.loopGain > 1.0f;

    // Entering the runaway path from below 100 %, its DC blocker starts from nothing: what it
    // held from an earlier runaway would restart a full oscillation out of silence.
    if (runaway && ! loopRanAway)
        loopDcInL = loopDcOutL = loopDcInR = loopDcOutR = 0.0f;
    loopRanAway = runaway;
    c.wetShaped = shelfAlongside != nullptr && ! runaway;
    c.wetFiltered = filtersAlongside != nullptr && ! runaway;

    using GentleRun = void (DelayLoop::*) (const BlockSettings&, Chunk&, int, int, AirShelf*, WetFilters*) noexcept;
    static constexpr GentleRun filteringRuns[8] = {
        &DelayLoop::runGentleLoop<false, false, false, false>, &DelayLoop::runGentleLoop<false, false, false, true>,
        &DelayLoop::runGentleLoop<false, false, true, false>,  &DelayLoop::runGentleLoop<false, false, true, true>,
        &DelayLoop::runGentleLoop<false, true, false, false>,  &DelayLoop::runGentleLoop<false, true, false, true>,
        &DelayLoop::runGentleLoop<false, true, true, false>,   &DelayLoop::runGentleLoop<false, true, true, true>,
    };
    const GentleRun gentleRun = c.wetShaped ? &DelayLoop::runGentleLoop<true, false, false, false>
                                            : filteringRuns[c.wetFiltered ? (s.highPassOn ? 4 : 0) + (s.lowPassOn ? 2 : 0) + (s.duck ? 1 : 0) : 0];

    for (int from = 0; from < c.length;)
    {
        const int to = endOfReadableRun (left, right, c, from);

        if (runaway)
        {
            runRunawayLoop (s, c, from, to);

            int pushed = from;
            for (int i = from; i < to; ++i)
            {
                if (c.restart[i])
                {
                    left.push (c.writeL + pushed, i - pushed);
                    right.push (c.writeR + pushed, i - pushed);
                    left.clear();
                    right.clear();
                    pushed = i;
                }
            }
            left.push (c.writeL + pushed, to - pushed);
            right.push (c.writeR + pushed, to - pushed);
        }
        else
        {
            (this->*gentleRun) (s, c, from, to, shelfAlongside, filtersAlongside);
            left.push (c.writeL + from, to - from);
            right.push (c.writeR + from, to - from);
        }

        from = to;
    }
}
} // namespace ferrovane::engine
