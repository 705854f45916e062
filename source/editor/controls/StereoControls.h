#pragma once

#include "editor/controls/KnobPictures.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"
#include "editor/widgets/ImageToggleButton.h"
#include "editor/widgets/SmartKnob.h"

#include <atomic>
#include <functional>

class FerrovaneAudioProcessor;

// The stereo controls and the output layout: on a mono output the stereo knob, ping-pong,
// X-Wide and the L/R offset knob are unusable and their looks dimmed. Without X-Wide the
// stereo width stops at 150 % (a drag above it is pulled back, a higher value from elsewhere
// is lowered); above 150 % the face shows MONO WARNING. The UI loop calls the two syncs;
// an X-Wide click asks for a sync at once. Message thread only, except requestSync().
class StereoControls
{
public:
    struct Controls
    {
        SmartKnob& stereoKnob;
        SmartKnob& offsetKnob;
        ImageToggleButton& pingPongButton;
        ImageToggleButton& xWideButton;
        ImageKnobLookAndFeel& stereoLook;
        ImageKnobLookAndFeel& stereoLookDimmed;
        ImageKnobLookAndFeel& offsetLook;
        const SmallKnobPictures& smallKnobPictures;
    };

    // repaintMonoWarning repaints the face's MONO WARNING badge when it comes or goes.
    StereoControls (FerrovaneAudioProcessor&, Controls, std::function<void()> repaintMonoWarning);

    // Connects the stereo knob's drag cap and the X-Wide click.
    void attach();

    // Applies the output layout (mono or stereo) to the stereo controls, when it changed or
    // when forced.
    void syncMonoOut (bool force);
    // Stereo knob range, the 150 % cap without X-Wide, and the MONO WARNING flag.
    void syncFromParameters (bool force);

    // An X-Wide click asked for a sync since the last call (the UI loop then forces one).
    bool takeSyncRequest() { return syncRequested.exchange (false); }

    bool isMonoWarningShown() const { return monoWarningShown; }

private:
    friend struct EditorTestAccess;

    void capStereoKnobWhileDragging();
    void xWideClicked();
    void hideMonoWarning();

    FerrovaneAudioProcessor& processor;
    Controls controls;
    std::function<void()> repaintMonoWarning;

    bool lastMonoOut = false;
    bool lastXWide = false;
    bool monoWarningShown = false;
    bool clamping = false; // set while a drag above 150 % is being pulled back
    std::atomic<bool> syncRequested { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (StereoControls)
    JUCE_DECLARE_NON_COPYABLE (StereoControls)
};
