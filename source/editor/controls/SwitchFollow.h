#pragma once

#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/SmartKnob.h"

#include <functional>

class FerrovaneAudioProcessor;

// The controls that follow a switch: the LoFi amount knob is usable only with LoFi on, LoFi+
// follows LoFi (the window sends it when LoFi changes), and the L/R offset knob is usable
// only on a stereo output without ping-pong. The UI loop calls sync(); each change is made
// once, when the switch changes. A preset load or an A/B switch sets LoFi and LoFi+ together:
// what it leaves stands (a preset may hold LoFi without LoFi+), and is not marked modified
// by a send arriving after it; LoFi+ follows LoFi again from the next change of LoFi made
// elsewhere (a change in the same pass of the loop as the load counts as the load's).
// Message thread only.
class SwitchFollow
{
public:
    struct Controls
    {
        SmartKnob& lofiAmountKnob;
        ImageKnobLookAndFeel& lofiAmountLook;
        ImageToggleButton& lofiPlusButton;
        const juce::Image& lofiPlusOff;
        const juce::Image& lofiPlusOn;
        SmartKnob& offsetKnob;
        ImageKnobLookAndFeel& offsetLook;
    };

    // repaintControl repaints a control that changed; repaintLofiIndicator the face's
    // LoFi+ indicator.
    SwitchFollow (FerrovaneAudioProcessor&, Controls, std::function<void (juce::Component&)> repaintControl,
                  std::function<void()> repaintLofiIndicator);

    // The switches as the window opens: remembered, so that sync() acts on changes only.
    void remember (bool lofiOn, bool pingpongOn);
    // The two knobs' usability as the window opens, and LoFi+ set to LoFi (the parameter's
    // own value only: the host is not told and the engine keeps its value until sync()).
    void applyOpeningState (bool lofiOn, bool pingpongOn);

    void sync (bool powerOn);

private:
    FerrovaneAudioProcessor& processor;
    Controls controls;
    std::function<void (juce::Component&)> repaintControl;
    std::function<void()> repaintLofiIndicator;

    bool lastLofiOn = false;
    bool lastPingPong = false;
    bool lofiPlusSent = false;           // the LoFi value LoFi+ last followed (sent, or left by a load)
    juce::uint32 valuesAppliedSeen = 0; // the processor's count of bulk applies at the last pass

    JUCE_DECLARE_NON_COPYABLE (SwitchFollow)
};
