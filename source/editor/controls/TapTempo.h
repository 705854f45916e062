#pragma once

#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/SmartKnob.h"

#include <functional>

class FerrovaneAudioProcessor;
class TimeModeSwitch;

// TAP: turns a series of taps into a delay time in milliseconds. Each accepted interval
// between two taps joins the last three, and their mean sets "time" (switching HOST to ms
// first); an interval out of range, or one that strays too far from the mean, starts a new
// sequence from that tap. A sequence is one undo step ("TAP DELAY TIME", or "TIME MODE" when
// it switched from HOST to ms) and ends 2100 ms after its last tap or when the power goes
// off; the TAP button stays lit while it lasts. Message thread only.
class TapTempo
{
public:
    // What a tap needs of the display: close its millisecond field, and show the new time.
    struct Display
    {
        std::function<void()> closeField;
        std::function<void()> showNewTime;
    };

    // clockMs gives the present time in milliseconds (a test supplies its own).
    TapTempo (FerrovaneAudioProcessor&, ImageToggleButton& tapButton, SmartKnob& timeKnob, TimeModeSwitch&,
              std::function<double()> clockMs, Display);

    // Connects the TAP button's clicks.
    void attach();

    // One press of TAP.
    void tap();
    // Ends an open sequence once 2100 ms have passed since the last tap or the power is off
    // (the UI loop calls it on every tick).
    void endSequenceIfDue (double nowMs, bool powerOff);

private:
    friend struct EditorTestAccess;

    void lightButton();

    FerrovaneAudioProcessor& processor;
    ImageToggleButton& tapButton;
    SmartKnob& timeKnob;
    TimeModeSwitch& timeModes;
    std::function<double()> clockMs;
    Display display;

    double lastTapMs = -1.0;
    juce::Array<double> intervals;
    // The undo step of the present sequence: openUndoStep's count just after it opened
    // (none while 0). Later taps add to it while no other step has opened.
    juce::uint64 undoStep = 0;

    JUCE_DECLARE_NON_COPYABLE (TapTempo)
};
