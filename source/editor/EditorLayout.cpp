/*
 * Turns the face's design coordinates into window pixels and keeps the window's size. Each resize
 * first refreshes the cached scale and offsets, then places the controls, meters and overlays
 * through mapDesignRect(), and last records the new size. At start-up applyInitialWindowSize()
 * sets the default size and the drag limits, then applies the stored size; every setSize or
 * setBounds that changes the size runs resized() again.
 */
#include "PluginEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/face/MsInlineEditor.h"
#include "processor/AudioMath.h"

#include <algorithm>

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;

//==============================================================================
void FerrovaneAudioProcessorEditor::updateLayoutTransform()
{
    const auto transform = design::LayoutTransform::fit (designWidth, designHeight, getWidth(), getHeight());
    uiScale = transform.scale;
    uiOffsetX = transform.offsetX;
    uiOffsetY = transform.offsetY;
}

// Rebuilds the transform from the cached scale and offsets, so the result fits the current window
// only after updateLayoutTransform() has run for that size.
juce::Rectangle<int> FerrovaneAudioProcessorEditor::mapDesignRect (juce::Rectangle<float> designRect) const
{
    return design::LayoutTransform { uiScale, uiOffsetX, uiOffsetY }.map (designRect);
}

// The margins are added after mapping, so they are window pixels and do not grow with the face.
// The result is clipped to the window, and is empty when nothing of it lies inside.
juce::Rectangle<int> FerrovaneAudioProcessorEditor::designAreaInWindow (juce::Rectangle<float> designRect,
                                                                        int left, int top, int right, int bottom) const
{
    return design::growRect (mapDesignRect (designRect), left, top, right, bottom).getIntersection (getLocalBounds());
}

void FerrovaneAudioProcessorEditor::resized()
{
    // Has to come first: every mapDesignRect() call below reads the scale and offsets set here.
    updateLayoutTransform();
    pictures.followWindowSize();

    if (presetBrowser != nullptr)
    {
        presetBrowser->setBounds (getLocalBounds());
        presetBrowser->repaint();
    }

    // The pairs hold references, so the loop moves the real controls.
    const std::pair<juce::Component&, const juce::Rectangle<float>&> controls[] = {
        { timeKnob, design::timeKnob },
        { feedbackKnob, design::feedbackKnob },
        { mixKnob, design::mixKnob },
        { stereoKnob, design::stereoKnob },
        { lpfKnob, design::lpfKnob },
        { hpfKnob, design::hpfKnob },
        { outGainKnob, design::outGainKnob },
        { lofiAmtKnob, design::lofiAmtKnob },
        { lrOffsetKnob, design::lrOffsetKnob },
        { filterLinkKnob, design::filterLinkKnob },
        { pingPongButton, design::pingPongSwitch },
        { lofiButton, design::lofiSwitch },
        { lofiPlusButton, design::lofiPlusIndicator },
        { xWideButton, design::xWideSwitch },
        { duckButton, design::duckSwitch },
        { hostModeButton, design::hostModeButton },
        { msModeButton, design::msModeButton },
        { tapButton, design::tapButton },
        { powerButton, design::powerSwitch },
    };

    const float s = uiScale;

    for (const auto& [component, rect] : controls)
    {
        auto bounds = mapDesignRect (rect);
        // This knob is found by address and nudged off its design rectangle. The nudge scales with
        // the face: at scale 2 it is 6 pixels left and 4 up.
        if (&component == &lofiAmtKnob)
            bounds.translate (roundHalfAway (-3.0 * s), roundHalfAway (-2.0 * s));
        component.setBounds (bounds);
    }

    // The meters sit a little inside their slots.
    const int inset = roundHalfAway (1.5 * s);
    // The inset comes off both sides, while the height stays whole. At scale 2 the inset is 3, so
    // a slot 20 pixels wide gives a 14-pixel meter; a slot narrower than two insets gives width 0,
    // not a negative one.
    auto placeMeter = [this, inset] (MiniLedMeter& meter, juce::Rectangle<float> rect)
    {
        const auto mapped = mapDesignRect (rect);
        meter.setBounds (mapped.getX() + inset, mapped.getY(), std::max (0, mapped.getWidth() - 2 * inset),
                         mapped.getHeight());
    };
    placeMeter (inputMeter, design::inputMeter);
    placeMeter (outputMeter, design::outputMeter);

    // Reads the feedback knob's bounds, so it must follow the loop that places the knob.
    overloadRingsLayer.setBounds (FaceWarnings::overloadRingsArea (feedbackKnob.getBounds(), uiScale, getLocalBounds()));

    if (displayInlineEditor != nullptr)
        displayInlineEditor->setBounds (getDisplayInlineEditorBounds());

    windowSize.remember (getWidth(), getHeight());
}

//==============================================================================
void FerrovaneAudioProcessorEditor::applyInitialWindowSize()
{
    const auto rules = design::WindowSizeRules::forDesign (designWidth, designHeight);

    setSize (rules.initialWidth, rules.initialHeight);
    // Limits and ratio are set before the constrainer is attached, so it is never in force without
    // them.
    windowConstrainer.setSizeLimits (rules.minWidth, rules.minHeight, rules.maxWidth, rules.maxHeight);
    windowConstrainer.setFaceAspectRatio (rules.aspectRatio);
    setConstrainer (&windowConstrainer);
    setResizable (true, true);
    // The grip exists only once the window has been made resizable, so its look is set after that.
    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (&cornerResizerLook);

    const auto storedSize = windowSize.storedSize (rules.initialWidth, rules.initialHeight);
    // The clamp matters because the setBounds() below bypasses the constrainer, which would
    // otherwise enforce the limits.
    const auto stored = rules.clampStoredSize (storedSize.x, storedSize.y);
    const int width = stored.x;
    const int height = stored.y;

    // A stored size keeps its own proportions: it is set directly, not through the constrainer.
    if (width != getWidth() || height != getHeight())
        setBounds (getX(), getY(), width, height);

    // When the size already matches, no resize happens above, so the size is recorded here as
    // well.
    windowSize.remember (width, height);
}
