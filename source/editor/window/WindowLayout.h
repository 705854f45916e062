#pragma once

#include "editor/face/EditorGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Where the face's controls sit in the window: each at its design rectangle mapped through
// the face's transform (the LoFi amount knob a little up and left of its slot, the meters a
// little inside theirs), the overload rings' layer around the feedback knob and the knobs'
// bubble layer over the whole window.
class WindowLayout
{
public:
    // The controls, by the design rectangle each sits at (editor/face/EditorGeometry.h).
    struct Controls
    {
        juce::Component &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lpfKnob, &hpfKnob, &outGainKnob, &lofiAmtKnob,
            &lrOffsetKnob, &filterLinkKnob;
        juce::Component &pingPongSwitch, &lofiSwitch, &lofiPlusIndicator, &xWideSwitch, &duckSwitch, &hostModeButton,
            &msModeButton, &tapButton, &powerSwitch;
        juce::Component &inputMeter, &outputMeter;
        juce::Component& overloadRingsLayer;
        juce::Component& knobBubbleLayer; // the whole window
    };

    explicit WindowLayout (Controls controlsToPlace) : controls (controlsToPlace) {}

    // Sets every control's bounds for the face's transform in a window of the given bounds.
    void place (const ferrovane::design::LayoutTransform& transform, juce::Rectangle<int> window) const;

private:
    Controls controls;
};
