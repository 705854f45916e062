#pragma once

#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/SmartKnob.h"

#include <functional>

class FerrovaneAudioProcessor;

// The small endless knob between the HPF and LPF knobs slides the filter band as a whole:
// it moves the high-pass and low-pass cut-offs together and keeps their distance. During a
// drag the new pair shows on the two filter knobs at once and is parked here; the UI loop
// sends it to the parameters on its next tick (sendPendingPair). A whole drag is one undo
// step, "FILTER LINK". A filter knob the user holds is left where the user put it.
// Message thread only.
class FilterLink
{
public:
    // closeInlineEditors closes every typed entry of the window; a drag of the link knob or
    // of either filter knob starts with it.
    FilterLink (FerrovaneAudioProcessor&, SmartKnob& linkKnob, SmartKnob& hpfKnob, SmartKnob& lpfKnob,
                std::function<void()> closeInlineEditors);

    // The link knob's look, rotation, feel and percent text.
    void configureKnob (ImageKnobLookAndFeel& look);
    // The drag handlers of the link knob and of the two filter knobs.
    void connect();

    // Sends a parked pair to "hpf" and "lpf" (each only where it differs from the parameter).
    void sendPendingPair();

    static juce::String formatPercent (double value);
    static double parsePercent (const juce::String& text);

private:
    friend struct EditorTestAccess;

    void dragStarted();
    void valueChanged();
    void dragEnded();
    void setGesturesOpen (bool open);

    FerrovaneAudioProcessor& processor;
    SmartKnob& linkKnob;
    SmartKnob& hpfKnob;
    SmartKnob& lpfKnob;
    std::function<void()> closeInlineEditors;

    // The drag under way: the band it moves and the movement gathered so far.
    struct Drag
    {
        bool active = false;
        double accumulated = 0.0;  // small moves not yet applied
        double previousKnob = 0.5; // the knob's value at the previous change
        double width = 0.3;        // lpf - hpf at the drag's start, 0.02..1
        double centre = 0.5;
        bool gestureOpen = false;  // change gestures are open on "hpf" and "lpf"
    };
    Drag drag;

    // The pair parked for the UI loop.
    struct Pending
    {
        bool waiting = false;
        double hpf = 0.0;
        double lpf = 1.0;
    };
    Pending pending;

    // A drag of that filter knob is under way.
    bool hpfHeld = false;
    bool lpfHeld = false;

    JUCE_DECLARE_NON_COPYABLE (FilterLink)
};
