#pragma once

#include "FacePaintCache.h"
#include "FaceWarnings.h"
#include "PresetBar.h"
#include "TimeDisplay.h"

#include <optional>

// The face behind the controls, back to front: background picture, preset bar, display
// frame and text, unlock cue, LoFi+ indicator, MONO WARNING badge and DANGER label, and the
// power-off veil over the whole scaled face. The letterbox around the face is left alone.
// Everything is drawn from the values the window reads for each paint; what is kept between
// paints is scaled pictures, the dark DANGER label and the LoFi+ indicator's last opacity.
class FaceLayers
{
public:
    FaceLayers (PresetBar&, TimeDisplay&);

    // What one paint of the face draws from.
    struct Inputs
    {
        ferrovane::design::LayoutTransform transform;
        juce::Rectangle<int> window; // the window's bounds
        juce::Rectangle<int> face;   // the scaled face in the window
        int designWidth = 0, designHeight = 0;
        juce::Image background, displayFrame, lofiPlusOff, lofiPlusOn;
        PresetBar::Inputs presetBar;
        float lofiOpacity = 0.0f;             // lofiOpacityFor()
        bool powerOff = false;                // the veil
        std::optional<float> powerRaw;        // none without the parameter (the unlock cue)
        bool gameRunning = false;
        juce::uint32 unlockCueEndMs = 0;      // millisecond counter, 0: none
        bool monoWarning = false;
        std::optional<float> feedbackRaw;     // none without the parameter
        // The moment painted, on the window's clock: its millisecond counter (the unlock cue's
        // end is one of its values) and its high-resolution milliseconds (the pulses).
        juce::uint32 nowCounterMs = 0;
        double nowMs = 0.0;
    };

    // The whole face: background, the layers between, and the veil.
    void paint (juce::Graphics&, const Inputs&);
    // The layers between the background and the power veil: preset bar, display, unlock cue,
    // LoFi+ indicator, MONO WARNING and DANGER.
    void paintLayers (juce::Graphics&, const Inputs&);

    // The LoFi+ indicator's on-picture opacity: it cross-fades from its off picture to its on
    // picture as the LoFi amount rises while LoFi is on.
    static float lofiOpacityFor (bool lofiOn, float lofiAmount);
    // The opacity it was last painted with (-1 before the first paint).
    float lofiIndicatorShown() const { return lofiShown; }

    // The overload rings over the feedback knob, drawn by their own layer above the controls,
    // at nowMs (high-resolution milliseconds on the window's clock).
    static void paintRings (juce::Graphics&, juce::Rectangle<int> feedbackKnobBounds,
                                    std::optional<float> feedbackRaw, double nowMs);

    // The face font for the warnings.
    static FaceWarnings::FontSource fontSource();

private:
    void paintBackground (juce::Graphics&, const Inputs&);
    void paintUnlockCue (juce::Graphics&, const Inputs&);
    void paintLofiPlusIndicator (juce::Graphics&, const Inputs&);
    void paintWarnings (juce::Graphics&, const Inputs&);
    void paintPowerVeil (juce::Graphics&, const Inputs&);

    PresetBar& presetBar;
    TimeDisplay& display;
    FacePaintCache cache;
    float lofiShown = -1.0f;

    JUCE_DECLARE_NON_COPYABLE (FaceLayers)
};
