#pragma once

#include "editor/controls/KnobPictures.h"
#include "editor/controls/WindowControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

// How the window's knobs and switches are set up when it opens: their looks and pictures,
// their feel, and their place among the window's children.
namespace controlSetup
{
// The nine parameter knobs: look, rotation, double-click value, value bubble (none on the
// time knob, whose value the display shows; the others open theirs in bubbleLayer, a child
// of the window), typed entry form and snap point; fine drag on the mix knob. The link knob
// is FilterLink's.
void configureKnobs (const WindowControls&, const KnobLooks&, const juce::AudioProcessorValueTreeState&,
                     juce::Component& bubbleLayer);

// Every switch's pictures, and which switches toggle on a click (TAP does not). LoFi+ shows
// lofiOn and takes no clicks; its pictures are loaded into lofiPlusOff and lofiPlusOn where
// those are still empty (the face draws its indicator from them).
void configureSwitches (const WindowControls&, juce::Image& lofiPlusOff, juce::Image& lofiPlusOn, bool lofiOn);

// Adds the knobs, the power switch, the meters and the other switches to the window in that
// order (their stacking order); LoFi+ stays hidden.
void addToWindow (juce::Component& window, const WindowControls&);
} // namespace controlSetup
