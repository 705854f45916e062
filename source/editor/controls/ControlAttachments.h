#pragma once

#include "editor/controls/UndoableAttachments.h"
#include "editor/controls/WindowControls.h"

#include <memory>
#include <vector>

class FerrovaneAudioProcessor;

// The knobs and switches bound to their parameters (each gesture an undo step, see
// UndoableAttachments.h), and the names screen readers give the controls: a bound control
// is named after its parameter, the link knob and the HOST, ms and TAP buttons have names
// of their own. A parameter missing from the tree leaves its control unbound.
class ControlAttachments
{
public:
    ControlAttachments (FerrovaneAudioProcessor&, const WindowControls&);

    // Binds every control (the time mode's HOST and ms buttons are TimeModeSwitch's).
    void attach();

private:
    FerrovaneAudioProcessor& processor;
    const WindowControls& controls;

    std::vector<std::unique_ptr<UndoableSliderAttachment>> knobAttachments;
    std::vector<std::unique_ptr<UndoableButtonAttachment>> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE (ControlAttachments)
};
