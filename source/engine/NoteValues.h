#pragma once

namespace ferrovane
{
// The seventeen note values of the HOST time mode, in beats (quarter notes), in the
// order the TIME knob steps through them: by name, each dotted value before the next
// triplet, so the lengths do not rise monotonically.
constexpr int numNoteValues = 17;

extern const float noteValueBeats[numNoteValues];
extern const char* const noteValueNames[numNoteValues];

// Milliseconds per beat at a host tempo; a tempo that is not finite or outside 20..400 BPM
// counts as 120 BPM (500 ms).
double beatMsFromBpm (double bpm) noexcept;

// Note index for a normalised time value: round(16 * time), time clamped to 0..1.
int noteIndexFromTimeNorm (float time) noexcept;

// Beats of the note value that a normalised time selects.
float hostBeatsFromTimeNorm (float time) noexcept;

// The normalised time of the note value nearest to a length in beats; of values
// equally near (within 1e-6) the later one in table order wins.
float timeNormFromHostBeats (double beats) noexcept;
} // namespace ferrovane
