#pragma once

#include "AirShelf.h"
#include "EngineChunk.h"
#include "FractionalDelayLine.h"
#include "WetFilters.h"

#include <cmath>
#include <memory>

namespace ferrovane::engine
{
// The delay loop: one line per side (its taps are both the repeats and the feedback), the
// read positions gliding to the delay time with wow and flutter, the feedback one-pole
// below 100 % and, above, the DC blocker, tanh limiter and silence detector, and the wet
// fade after a jump of the note value.
class DelayLoop
{
public:
    using Line = FractionalDelayLine;

    // Allocates and pages in the lines (not for the audio thread); the read positions
    // start on the given delays, so the first echo lands where it belongs.
    void prepare (double sampleRate, float positionL, float positionR);
    // The samples each line holds at a rate: a little over ten seconds.
    static int capacityFor (double sampleRate) noexcept { return (int) std::ceil (sampleRate * 10.05) + 8; }
    void release() noexcept;
    // Empties the loop: lines, filters, limiter and detector; the positions settle on the
    // current delay time.
    void reset() noexcept;

    bool isPrepared() const noexcept { return lineL != nullptr && lineR != nullptr; }

    // The longest read position the lines hold.
    float maxPosition() const noexcept { return (float) (lineCapacity - 4); }

    // The delay this block glides towards; offline it is taken at once. In the HOST mode a
    // jump of the note value mutes the wet briefly while the read position races there.
    void setTargets (float positionL, float positionR, bool offline, bool hostMode) noexcept;

    // Fills positionL/R, tapL/R and fade from the lines and pushes the feedback; needs
    // inL/R. The wow's noise draws on the engine's generator. Given the wet chain's air
    // shelf, a chunk below 100 % also gets its width, shelf and fade here, alongside the
    // feedback one-pole, and is marked wetShaped; given its filters, a chunk below 100 %
    // gets its filters and duck envelope here and is marked wetFiltered.
    void process (const BlockSettings& settings, Chunk& chunk, juce::uint32& noiseSeed, AirShelf* shelfAlongside = nullptr,
                  WetFilters* filtersAlongside = nullptr) noexcept;

    // After the block's last chunk: the recursive states are kept finite.
    void endBlock() noexcept;

    // Read-only views for the engine's owner and its tests.
    bool isSilenced() const noexcept { return loopSilenced; }
    int capacity() const noexcept { return lineCapacity; }
    const Line* line (int side) const noexcept { return side == 0 ? lineL.get() : lineR.get(); }
    float readPosition (int side) const noexcept { return side == 0 ? readPositionL : readPositionR; }
    float feedbackFilterState (int side) const noexcept { return side == 0 ? feedbackLowpassL : feedbackLowpassR; }

private:
    template <bool modulated>
    void glideReadPositions (const BlockSettings& s, Chunk& c, juce::uint32& noiseSeed) noexcept;
    void wowAndFlutter (const BlockSettings& s, const Chunk& c, float* modL, float* modR, juce::uint32& noiseSeed) noexcept;
    bool glideReachesTargets (const BlockSettings& s, Chunk& c, float steadyL, float steadyR,
                              const float* modL, const float* modR) noexcept;
    template <bool shapeWet, bool highPassOn, bool lowPassOn, bool duckOn>
    void runGentleLoop (const BlockSettings& s, Chunk& c, int from, int to, AirShelf* shelfAlongside,
                        WetFilters* filtersAlongside) noexcept;
    void runRunawayLoop (const BlockSettings& s, Chunk& c, int from, int to) noexcept;

    int lineCapacity = 1;
    std::unique_ptr<Line> lineL, lineR;
    LinearSmoother delayTimeSmootherL { 0.0f }, delayTimeSmootherR { 0.0f };
    float readPositionL = 1.0f, readPositionR = 1.0f;
    float lastTargetPositionL = 1.0f, lastTargetPositionR = 1.0f;
    int wetFadeRemaining = 0, wetFadeLength = 0;
    // The wow and flutter move far below 20 Hz: they are worked out at control points
    // wowControlInterval samples apart and followed linearly in between.
    static constexpr int wowControlInterval = 32;
    struct Wow
    {
        double phase = 0.0;
        float noiseL = 0.0f, noiseR = 0.0f;                          // the flutter's low-passed noise
        float fromL = 0.0f, fromR = 0.0f, toL = 0.0f, toR = 0.0f;    // the current segment's ends
        int segmentPosition = wowControlInterval;                    // samples of it taken
        bool running = false;                                        // the previous chunk was modulated
    };
    Wow wow;
    double wowPhaseStep = 0.0; // per control point
    float flutterCoef = 0.0f, flutterNoiseScale = 1.0f;
    float feedbackLowpassCoef = 0.0f, feedbackLowpassL = 0.0f, feedbackLowpassR = 0.0f;
    float loopPeak = 0.0f, loopDcInL = 0.0f, loopDcOutL = 0.0f, loopDcInR = 0.0f, loopDcOutR = 0.0f;
    int loopSilentSamples = 0, loopSilenceLimit = 0;
    bool loopSilenced = false;
    bool loopRanAway = false; // the previous block ran the loop above 100 %
    float loopSilenceThreshold = 1.0e-5f;
};
} // namespace ferrovane::engine
