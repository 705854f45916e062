#pragma once

#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/MiniLedMeter.h"
#include "editor/widgets/SmartKnob.h"

#include <array>

// The window's controls by name, for the parts that act on many of them at once (the
// enable rule, the attachments, the knobs' set-up). The window owns the controls; this
// only refers to them.
struct WindowControls
{
    SmartKnob &time, &feedback, &mix, &stereo, &lpf, &hpf, &lofiAmount, &offset, &outGain, &filterLink;
    ImageToggleButton &pingPong, &lofi, &lofiPlus, &xWide, &duck, &hostMode, &msMode, &tap, &power;
    MiniLedMeter &inputMeter, &outputMeter;

    // Every knob, the link knob last.
    std::array<SmartKnob*, 10> knobs() const
    {
        return { &time, &feedback, &mix, &stereo, &lpf, &hpf, &lofiAmount, &offset, &outGain, &filterLink };
    }
};
