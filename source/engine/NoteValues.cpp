/*
 * Converts a normalised time to a note length and back through one table, and a tempo to
 * milliseconds per beat. Both directions place index i at time i / 16, so reordering the table
 * changes which note a given time selects.
 */
#include "NoteValues.h"

#include "AudioMath.h"

#include <algorithm>
#include <cmath>

namespace ferrovane
{
const float noteValueBeats[numNoteValues] = {
    1.0f / 12.0f, 1.0f / 8.0f, 3.0f / 16.0f, // 1/32T 1/32 1/32D
    1.0f / 6.0f,  1.0f / 4.0f, 3.0f / 8.0f,  // 1/16T 1/16 1/16D
    1.0f / 3.0f,  1.0f / 2.0f, 3.0f / 4.0f,  // 1/8T  1/8  1/8D
    2.0f / 3.0f,  1.0f,        3.0f / 2.0f,  // 1/4T  1/4  1/4D
    4.0f / 3.0f,  2.0f,        3.0f,         // 1/2T  1/2  1/2D
    4.0f,         4.0f                       // 1/1   1bar
};

const char* const noteValueNames[numNoteValues] = {
    "1/32T", "1/32", "1/32D", "1/16T", "1/16", "1/16D", "1/8T", "1/8", "1/8D",
    "1/4T",  "1/4",  "1/4D",  "1/2T",  "1/2",  "1/2D",  "1/1",  "1bar"
};

double beatMsFromBpm (double bpm) noexcept
{
    return (std::isfinite (bpm) && bpm >= 20.0 && bpm <= 400.0) ? 60000.0 / bpm : 500.0;
}

int noteIndexFromTimeNorm (float time) noexcept
{
    // The finite test comes first because clamp would let a NaN through to the rounding.
    const float t = std::isfinite (time) ? std::clamp (time, 0.0f, 1.0f) : 0.0f;
    return std::clamp (roundHalfAway (16.0 * t), 0, numNoteValues - 1);
}

float hostBeatsFromTimeNorm (float time) noexcept
{
    return noteValueBeats[noteIndexFromTimeNorm (time)];
}

float timeNormFromHostBeats (double beats) noexcept
{
    int best = 0;
    double bestDistance = std::abs ((double) noteValueBeats[0] - beats);

    for (int i = 1; i < numNoteValues; ++i)
    {
        const double distance = std::abs ((double) noteValueBeats[i] - beats);

        // The lengths are not sorted, so the scan cannot stop early. Four beats match both 1/1 and
        // 1bar; the second test moves on to index 16, giving 1.0 rather than 0.9375.
        if (distance < bestDistance - 1.0e-6 || std::abs (distance - bestDistance) <= 1.0e-6)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return std::min (1.0f, (float) best / 16.0f);
}
} // namespace ferrovane
