#pragma once

#include <iterator>

// The seventeen host parameters as a host must see them, in layout order: plain range and
// default, the texts shown at the minimum, the default and the maximum, and whether the host
// may automate them. Written out by hand so that the tests do not read the layout back.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float min, defaultValue, max;
    const char* minText;
    const char* defaultText;
    const char* maxText;
    bool automatable;
};

inline constexpr ExpectedParameter expectedParameters[] = {
    { "power", "POWER", 0, 1, 1, "Off", "On", "On", true },
    { "outGain", "OUT GAIN", -24, 0, 24, "-24.0 dB", "+0.0 dB", "+24.0 dB", true },
    { "timeMode", "TIME MODE", 0, 0, 1, "HOST", "HOST", "ms", true },
    { "time", "TIME", 0, 0.5f, 1, "0.0000000", "0.5000000", "1.0000000", true },
    { "mix", "MIX", 0, 0.5f, 1, "0.0%", "50.0%", "100.0%", true },
    { "feedback", "FEEDBACK", 0, 0.35f, 1.1f, "0%", "35%", "110%", true },
    { "stereo", "STEREO", 0, 1, 2, "0%", "100%", "200%", true },
    { "xWide", "X-WIDE", 0, 0, 1, "Off", "Off", "On", true },
    { "pingpong", "PINGPONG", 0, 1, 1, "Off", "On", "On", true },
    { "lrOffset", "LR OFFSET", -30, 12, 30, "-30 ms", "+12 ms", "+30 ms", true },
    { "lofiOn", "LOFI", 0, 0, 1, "Off", "Off", "On", false },
    { "lofiPlus", "LOFI+", 0, 0, 1, "Off", "Off", "On", false },
    { "lofiAmt", "LOFI+ AMT", 0, 0, 1, "0%", "0%", "100%", true },
    { "hpf", "HPF", 0, 0, 1, "OFF", "OFF", "20kHz", true },
    { "lpf", "LPF", 0, 1, 1, "20Hz", "OFF", "OFF", true },
    { "link", "LINK", 0, 0.5f, 1, "0%", "50%", "100%", false },
    { "duck", "DUCK", 0, 0, 1, "Off", "Off", "On", true },
};

inline constexpr int numExpectedParameters = (int) std::size (expectedParameters);
