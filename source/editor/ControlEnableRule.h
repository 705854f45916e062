#pragma once

#include "editor/ImageKnobLookAndFeel.h"
#include "editor/ImageToggleButton.h"
#include "editor/MiniLedMeter.h"
#include "editor/SmartKnob.h"

#include <functional>

class FerrovaneAudioProcessor;

// Which controls are usable and how strongly they are faded for the power state. With the
// power off every control but the power switch is faded to 35 % and, except HOST and ms
// (which then feed the unlock input), unusable, and every typed entry closes. With the power
// on a control is usable where its switches and the output layout allow it: the stereo knob,
// ping-pong and X-Wide need a stereo output, the LoFi amount knob needs LoFi, the L/R offset
// knob a stereo output without ping-pong. Message thread only.
class ControlEnableRule
{
public:
    struct Controls
    {
        SmartKnob &time, &feedback, &mix, &stereo, &lpf, &hpf, &lofiAmount, &offset, &outGain, &filterLink;
        ImageToggleButton &pingPong, &lofi, &lofiPlus, &xWide, &duck, &hostMode, &msMode, &tap, &power;
        MiniLedMeter &inputMeter, &outputMeter;
        ImageKnobLookAndFeel &stereoLook, &stereoLookDimmed;
    };

    enum class Pass
    {
        constructor, // leaves the meters and the stereo knob's look alone
        full
    };

    // closeInlineEditors closes every typed entry of the window (power off).
    ControlEnableRule (FerrovaneAudioProcessor&, Controls, std::function<void()> closeInlineEditors);

    void apply (bool powerOn, Pass pass);

private:
    FerrovaneAudioProcessor& processor;
    Controls controls;
    std::function<void()> closeInlineEditors;

    JUCE_DECLARE_NON_COPYABLE (ControlEnableRule)
};
