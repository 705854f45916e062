#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Private to presets/: the values of the factory presets, in menu order after "Default",
// which sets nothing beyond the parameters' defaults.
namespace ferrovane::presets
{
struct FactoryPresetValues
{
    // The order in which a load sets the values. It makes no difference to the result;
    // the host sees its notifications in this order.
    enum class Order
    {
        standard, // timeMode, time, feedback, mix, lofiOn, lofiPlus, lofiAmt, duck, hpf, lpf,
                  // stereo, xWide, pingpong, lrOffset, link
        widthFirst,   // the width group (stereo, xWide, pingpong, lrOffset) right after mix
        pingpongFirst // pingpong right after time
    };

    const char* name;
    bool setsPowerAndGain; // sets power on and outGain to 0 dB explicitly, first
    Order order;
    int timeMode;          // 0 "HOST", 1 "ms"
    float time;            // HOST: normalised note position; ms: milliseconds
    float feedback;        // normalised, or plain (0..1.1) when feedbackIsPlain
    bool feedbackIsPlain;
    float mix;             // plain
    float link;            // normalised
    float stereo;          // plain, 0..2
    bool xWide, pingpong;
    float lrOffset;        // ms
    bool lofiOn, lofiPlus;
    float lofiAmt;         // normalised
    bool duck;
    double hpfHz;          // 0: off
    double lpfHz;          // 0: off
};

// The 28 presets after "Default".
const std::vector<FactoryPresetValues>& getFactoryPresetTable();

// The normalised filter value for a frequency: log(hz / 20) / log(1000), in double precision.
float filterNormFromHz (double hz);

// The normalised time for a millisecond delay: (ms - 1) / 1999, in double precision.
float timeNormFromMs (double ms);
} // namespace ferrovane::presets
