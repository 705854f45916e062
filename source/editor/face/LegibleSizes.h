#pragma once

// The smallest sizes, in window pixels, of what the face's texts and symbols must show to be
// read at the size the window opens with. The face scales with the window; where its own
// proportions would draw a text smaller than these, the text is drawn at these instead, and
// it grows with the window once the proportions give more. The warnings keep these sizes
// from the window's first size up only: below it they shrink with the face rather than
// cover a control (face/FaceWarnings.h).
namespace LegibleSizes
{
// Capital letters: the preset name, A / B, the lit DANGER label, MONO WARNING.
inline constexpr float capitalHeightPx = 9.0f;
// Undo, redo and gear symbols, across.
inline constexpr float symbolWidthPx = 12.0f;
// A letter whose height is measured as a capital's.
inline constexpr const char* capitalLetter = "H";
} // namespace LegibleSizes
