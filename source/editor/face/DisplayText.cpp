/*
 * Stateless formatting of the display's strings; hostText builds on tempoText, so a tempo reads
 * the same in both.
 */
#include "DisplayText.h"

#include "engine/AudioMath.h"
#include "engine/NoteValues.h"

#include <cmath>

namespace ferrovane::display
{
juce::String millisecondText (float timeValue)
{
    return juce::String (roundHalfAway (timeValue * 1999.0f + 1.0f));
}

juce::String tempoText (double bpm)
{
    if (! (std::isfinite (bpm) && bpm > 0.0))
        return "0";

    // std::round rounds halves away from zero and, unlike an int, holds any tempo.
    auto text = juce::String (std::round (bpm * 100.0) / 100.0, 2);
    // Zeros go only after a point: "120.00" becomes "120." and then "120", while a bare "100"
    // would shrink to "1".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}

juce::String hostText (float timeValue, double bpm)
{
    // 0.5 gives index 8; the limit keeps an out-of-range value inside the table.
    const int note = juce::jlimit (0, numNoteValues - 1, roundHalfAway (16.0f * timeValue));
    return juce::String ("HOST ") + noteValueNames[note] + " " + tempoText (bpm);
}
} // namespace ferrovane::display
