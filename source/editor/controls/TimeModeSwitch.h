#pragma once

#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/SmartKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class FerrovaneAudioProcessor;

// The HOST and ms buttons and the "timeMode" parameter: which mode the window shows, the
// mode switch with its "TIME MODE" undo step, and the time knob's settings for each mode
// (in ms mode whole milliseconds and a typed four-digit value; in HOST mode continuous).
// Changes of the mode made anywhere (host, preset, A/B, undo) reach the buttons through the
// parameter's attachment. Message thread only, except mode(), which any thread may read.
class TimeModeSwitch
{
public:
    static constexpr int hostMode = 0;
    static constexpr int msMode = 1;
    // The name of the undo step that holds a change of the mode (and what comes with it).
    static constexpr const char* undoStepName = "TIME MODE";

    // While the power is off a press of HOST (step 0) or ms (step 1) is handed to
    // pressedWhilePowerOff instead of switching the mode.
    TimeModeSwitch (FerrovaneAudioProcessor&, ImageToggleButton& hostButton, ImageToggleButton& msButton,
                    SmartKnob& timeKnob, std::function<void (int step)> pressedWhilePowerOff);

    // Attaches to "timeMode" (nothing when the tree has no choice parameter of that name:
    // the mode stays HOST) and takes its value at once; connects the two buttons' clicks.
    void attach();

    // The mode the window shows: 0 HOST, 1 ms.
    int mode() const { return shownMode.load(); }

    // Switches the mode from the window (the buttons, a test) in an undo step of its own.
    void setFromUI (int mode);
    // The mode change itself, in the undo step the caller has opened (TAP's).
    void switchTo (int mode);
    // Brings the two buttons and the time knob's range in line with mode().
    void syncFromParameter();
    // The time knob's range, typed entry and its text functions for a mode.
    void applyKnobSettings (int mode);

private:
    friend struct EditorTestAccess;

    void setButtonStates (int mode);
    void applyKnobRange (int mode);
    void buttonClicked (int step, int mode);
    void parameterChanged (float newValue);

    FerrovaneAudioProcessor& processor;
    ImageToggleButton& hostButton;
    ImageToggleButton& msButton;
    SmartKnob& timeKnob;
    std::function<void (int)> pressedWhilePowerOff;

    juce::AudioParameterChoice* parameter = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    std::atomic<int> shownMode { hostMode };
    bool updatingButtons = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TimeModeSwitch)
    JUCE_DECLARE_NON_COPYABLE (TimeModeSwitch)
};
