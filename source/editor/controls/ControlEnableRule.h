#pragma once

#include "editor/controls/WindowControls.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"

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
    enum class Pass
    {
        constructor, // leaves the meters and the stereo knob's look alone
        full
    };

    // The stereo knob's look follows the output layout (dimmed on a mono output);
    // closeInlineEditors closes every typed entry of the window (power off).
    ControlEnableRule (FerrovaneAudioProcessor&, const WindowControls&, ImageKnobLookAndFeel& stereoLook,
                       ImageKnobLookAndFeel& stereoLookDimmed, std::function<void()> closeInlineEditors);

    void apply (bool powerOn, Pass pass);

private:
    FerrovaneAudioProcessor& processor;
    const WindowControls& controls;
    ImageKnobLookAndFeel& stereoLook;
    ImageKnobLookAndFeel& stereoLookDimmed;
    std::function<void()> closeInlineEditors;

    JUCE_DECLARE_NON_COPYABLE (ControlEnableRule)
};
