#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The large face pictures, decoded once per process and shared by every open editor.
// A picture that failed to load is a null image.
struct SharedEditorImages
{
    juce::Image background;         // "Ferrovane_Background.png", the design canvas
    juce::Image bigKnobFilmstrip;   // 64 vertical frames of 256 x 256, frame 0 = minimum
    juce::Image bigKnobOverlay;     // turns with the value, pointer straight up
    juce::Image bigKnobLight;       // fixed light overlay of the big knob
    juce::Image smallKnobFilmstrip; // 8 vertical frames of 512 x 512, frame 0 = minimum
    juce::Image smallKnobOverlay;   // turns with the value, pointer straight up
    juce::Image smallKnobLight;     // fixed light overlay of the small knob
    juce::Image linkKnob;           // the filter link knob, drawn rotated
    juce::Image linkKnobLight;      // fixed light overlay of the link knob
    juce::Image displayFrame;       // frame of the main display
};

// The process's live picture set, decoded on first demand. The cache only holds it weakly:
// the set lives as long as some editor keeps the returned pointer, and a request after the
// last holder let go decodes the pictures again. Thread-safe.
std::shared_ptr<SharedEditorImages> getSharedEditorImages();
