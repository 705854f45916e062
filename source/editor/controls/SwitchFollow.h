#pragma once

#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/SmartKnob.h"

#include <functional>

class FerrovaneAudioProcessor;

// The controls that follow a switch: the LoFi amount knob is usable only with LoFi on, LoFi+
// is on exactly while LoFi is (the window sends it), and the L/R offset knob is usable only
// on a stereo output without ping-pong. The UI loop calls sync(); each change is made once,
// when the switch changes. Message thread only.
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
    bool lofiPlusSent = false; // the LoFi value last sent to LoFi+

    JUCE_DECLARE_NON_COPYABLE (SwitchFollow)
};
