/*
 * Holds the factory settings as one constant table and supplies the conversions from Hz and
 * milliseconds to normalised parameter values. Rows keep the readable units; the conversions run
 * when a preset is loaded, not when the table is built. The short constants below stand for the
 * order and flag columns, so that each row fits on one line.
 */
#include "presets/FactoryPresetTable.h"

#include <cmath>

namespace ferrovane::presets
{
namespace
{
constexpr auto standard = FactoryPresetValues::Order::standard;
constexpr auto widthFirst = FactoryPresetValues::Order::widthFirst;
constexpr auto pingpongFirst = FactoryPresetValues::Order::pingpongFirst;
constexpr bool P = true;   // feedback given as a plain value
constexpr bool N = false;  // feedback given as a normalised value
// Marks a filter as off rather than giving a frequency. It must not reach filterNormFromHz,
// because the logarithm of 0 is not finite; the loader tests for a value above 0 first.
constexpr double off = 0.0;
} // namespace

// Built on the first call and kept until the program ends, so a pointer to a row stays valid after
// the call. Rows are filled by position: a field added to the struct in the middle needs a value
// at the same place in every row. The time column changes its unit with timeMode: 0.625f after a 0
// is a normalised note position, 189.0f after a 1 is milliseconds. Row order is also the order of
// the preset names.
const std::vector<FactoryPresetValues>& getFactoryPresetTable()
{
    // name, power+gain, order, timeMode, time, feedback, plain?, mix, link,
    // stereo, xWide, pingpong, lrOffset, lofiOn, lofiPlus, lofiAmt, duck, hpf Hz, lpf Hz
    static const std::vector<FactoryPresetValues> table {
        { "Init",                true,  widthFirst,    0, 0.625f, 0.0f,  P, 0.25f, 0.5f, 0.0f,  false, false, 0.0f,  false, false, 0.0f,  false, off,   off     },
        { "Digital Delay",       false, standard,      0, 0.5f,   0.2f,  N, 0.25f, 0.0f, 1.0f,  false, false, 8.0f,  false, false, 0.0f,  false, 120.0, 18000.0 },
        { "Analog Delay",        false, standard,      0, 0.65f,  0.2f,  N, 0.15f, 0.0f, 1.05f, false, false, 12.0f, true,  true,  0.1f,  false, 180.0, 4500.0  },
        { "Tape",                false, standard,      0, 0.5f,   0.2f,  N, 0.25f, 0.0f, 1.05f, false, false, 10.0f, true,  false, 0.1f,  false, 150.0, 5000.0  },
        { "Duck Delay",          false, standard,      0, 0.5f,   0.25f, N, 0.25f, 0.0f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  true,  200.0, 5000.0  },
        { "Vocal Shadow 189ms",  false, standard,      1, 189.0f, 0.0f,  N, 0.1f,  0.0f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  true,  200.0, 6000.0  },
        { "Vocal Slap",          false, standard,      1, 110.0f, 0.12f, N, 0.24f, 0.0f, 1.0f,  false, false, 14.0f, false, false, 0.0f,  true,  150.0, 6000.0  },
        { "Vocal Spread",        false, standard,      1, 16.0f,  0.0f,  N, 0.23f, 0.0f, 1.45f, true,  false, 16.0f, false, false, 0.0f,  true,  200.0, 5000.0  },
        { "Clean Vocal Delay",   true,  standard,      0, 0.625f, 0.15f, P, 0.15f, 0.5f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  true,  200.0, 6000.0  },
        { "Clean Vocal Eighth",  false, standard,      0, 0.45f,  0.18f, N, 0.18f, 0.0f, 1.25f, false, false, 12.0f, false, false, 0.0f,  true,  180.0, 8500.0  },
        { "Dark Vocal Quarter",  false, standard,      0, 0.65f,  0.22f, N, 0.18f, 0.0f, 1.3f,  false, false, 14.0f, false, false, 0.0f,  true,  220.0, 4500.0  },
        { "Wide Vocal Slap",     false, standard,      1, 95.0f,  0.1f,  N, 0.22f, 0.0f, 1.35f, true,  false, 14.0f, false, false, 0.0f,  true,  180.0, 6000.0  },
        { "Vocal Long Delay",    false, standard,      0, 0.625f, 0.35f, P, 1.0f,  0.0f, 0.7f,  false, true,  0.0f,  true,  true,  0.1f,  true,  300.0, 4000.0  },
        { "Doubler",             false, standard,      1, 18.0f,  0.0f,  N, 0.22f, 0.0f, 1.3f,  true,  false, 14.0f, false, false, 0.0f,  false, off,   off     },
        { "Wide Doubler",        false, standard,      1, 18.0f,  0.0f,  N, 0.22f, 0.0f, 1.5f,  true,  false, 16.0f, false, false, 0.0f,  false, off,   off     },
        { "Lead Guitar Space",   false, standard,      1, 145.0f, 0.18f, N, 0.2f,  0.0f, 1.35f, false, false, 16.0f, false, false, 0.0f,  false, 160.0, 7000.0  },
        { "Tight Lead Offset",   false, standard,      1, 120.0f, 0.14f, N, 0.2f,  0.0f, 1.25f, false, false, 10.0f, false, false, 0.0f,  true,  150.0, 7000.0  },
        { "Modern Guitar Width", false, standard,      0, 0.45f,  0.22f, N, 0.18f, 0.0f, 1.45f, true,  false, 16.0f, false, false, 0.0f,  false, 180.0, 6500.0  },
        { "Guitar Dotted 1/8",   false, standard,      0, 0.5f,   0.38f, P, 0.56f, 0.0f, 1.25f, false, true,  0.0f,  true,  true,  0.15f, true,  400.0, 3300.0  },
        { "Wide Space",          false, standard,      0, 0.3f,   0.25f, N, 0.28f, 0.0f, 1.5f,  true,  false, 22.0f, false, false, 0.0f,  false, 180.0, 6000.0  },
        { "Wide Synth Delay",    false, standard,      0, 0.65f,  0.28f, N, 0.24f, 0.0f, 1.5f,  true,  false, 20.0f, false, false, 0.0f,  false, 160.0, 9000.0  },
        { "Ambient Width",       false, standard,      0, 0.75f,  0.32f, N, 0.24f, 0.0f, 1.5f,  true,  false, 22.0f, false, false, 0.0f,  false, 220.0, 6500.0  },
        { "Stereo Throw",        false, standard,      0, 0.65f,  0.35f, N, 0.28f, 0.0f, 1.5f,  true,  false, 18.0f, false, false, 0.0f,  true,  220.0, 5500.0  },
        { "LoFi Wide Throw",     false, standard,      0, 0.65f,  0.34f, N, 0.24f, 0.0f, 1.5f,  true,  false, 18.0f, true,  true,  0.22f, true,  250.0, 3600.0  },
        { "LoFi Echo",           false, standard,      0, 0.65f,  0.25f, N, 0.14f, 0.0f, 1.05f, false, false, 14.0f, true,  false, 0.25f, false, 250.0, 3200.0  },
        { "PingPong",            false, pingpongFirst, 0, 0.65f,  0.2f,  N, 0.25f, 0.0f, 1.05f, false, true,  0.0f,  false, false, 0.0f,  false, 150.0, 9000.0  },
        { "Rhythmic 1/8",        false, standard,      0, 0.45f,  0.2f,  N, 0.18f, 0.0f, 1.0f,  false, false, 10.0f, false, false, 0.0f,  false, 180.0, 8000.0  },
        { "Rhythmic 1/4",        false, standard,      0, 0.65f,  0.2f,  N, 0.18f, 0.0f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  false, 180.0, 8000.0  },
    };

    return table;
}

// Logarithmic, so equal frequency ratios give equal steps: 20 Hz gives 0, 200 Hz gives 0.333, 2000
// Hz gives 0.667 and 20000 Hz gives 1.
float filterNormFromHz (double hz)
{
    // The result is not clamped: a frequency below 20 Hz comes out negative and one above 20000 Hz
    // exceeds 1. The table's filters that are on lie between 120 and 18000 Hz, well inside the
    // range.
    return (float) (std::log (hz / 20.0) / std::log (1000.0));
}

// Linear, with 1 ms at 0 and 2000 ms at 1: 189 ms gives 188 / 1999, about 0.094.
float timeNormFromMs (double ms)
{
    // Not clamped either, so a time outside 1..2000 ms leaves the 0..1 range. The table's
    // millisecond rows run from 16 to 189.
    return (float) ((ms - 1.0) / 1999.0);
}
} // namespace ferrovane::presets
