#pragma once

#include "editor/face/EditorGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

// The face's warning layers: the unlock cue over the display, the MONO WARNING badge, the
// DANGER label under the feedback knob and the red overload rings over the feedback knob.
// They keep no state: each is drawn from the values it is given and the time, and the UI
// loop repaints their areas so that they move. Drawing happens in window pixels through the
// face's layout transform (scale and centring offset).
namespace FaceWarnings
{
using Transform = ferrovane::design::LayoutTransform;
// The face font at a height in pixels (face/FaceFont.h).
using FontSource = std::function<juce::Font (float height)>;

//==============================================================================
// Unlock cue: a pulsing red and magenta glow over the display for the cue's lifetime.

// How strongly the cue shows, before smoothing: min (1, (end - now) / 1200 ms) while end
// lies ahead of now (both millisecond-counter values, compared as unsigned 32-bit counts),
// else 0. The cue shows only while the power is off and the hidden game is not running.
float unlockCueLevel (juce::uint32 endMs, juce::uint32 nowMs);
bool unlockCueShown (std::optional<float> powerRaw, bool gameRunning, juce::uint32 endMs, juce::uint32 nowMs);
// The UI loop's test for the cue's last repaint: now has reached end (unsigned counts).
bool unlockCueOver (juce::uint32 endMs, juce::uint32 nowMs);

// Draws the cue at the given level (from unlockCueLevel); hiResMs is the high-resolution
// millisecond counter.
void drawUnlockCue (juce::Graphics&, const Transform&, float level, double hiResMs);

//==============================================================================
// MONO WARNING badge, pulsing amber, shown while the stereo width passes 150 %.

// The badge's box: the badge area mapped and reduced by 18·s and 14·s, unrounded. Where the
// face's proportions would give its text capitals below the legible size (LegibleSizes.h),
// its text and everything drawn in it grow, and the box with them about its centre: taller,
// and wider only where the text needs it. Below the window's first size the badge keeps the
// proportions it has there and shrinks with the face, clear of the controls around it.
juce::Rectangle<float> monoWarningBox (const Transform&, const FontSource&);
void drawMonoWarning (juce::Graphics&, const Transform&, const FontSource&, double hiResSeconds);
// The badge's text's font (bold face font).
juce::Font monoWarningFont (const Transform&, const FontSource&);

//==============================================================================
// DANGER label: always drawn, dark below 100 % feedback, glowing red from 100 % to 110 %; its
// capitals never below the legible size (LegibleSizes.h) from the window's first size up,
// and below it shrinking with the face in the proportions it has there.

// The label's glow strength: smooth ((feedback - 1) / 0.1) clamped, 0 below 1.0 or when the
// parameter is missing; nullopt below 1.0 (the label's dark form).
std::optional<float> dangerLevel (std::optional<float> feedbackRaw);
void drawDangerLabel (juce::Graphics&, const Transform&, const FontSource&, std::optional<float> feedbackRaw);
// The bounds of the label's letters (all capitals), before any glow or shadow.
juce::Rectangle<float> dangerTextBounds (const Transform&, const FontSource&);

//==============================================================================
// Overload rings over the feedback knob, only above 100 % feedback.

bool overloadRingsShown (std::optional<float> feedbackRaw);
void drawOverloadRings (juce::Graphics&, juce::Rectangle<int> knobBounds, float feedbackRaw, double hiResSeconds);

//==============================================================================
// Repaint areas in window pixels, limited to the window's bounds. Each covers everything its
// layer can draw at any value and time.

juce::Rectangle<int> unlockCueArea (const Transform&, juce::Rectangle<int> window);
juce::Rectangle<int> monoWarningArea (const Transform&, const FontSource&, juce::Rectangle<int> window);
juce::Rectangle<int> dangerLabelArea (const Transform&, const FontSource&, juce::Rectangle<int> window);
juce::Rectangle<int> overloadRingsArea (juce::Rectangle<int> knobBounds, float scale, juce::Rectangle<int> window);
} // namespace FaceWarnings
