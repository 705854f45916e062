#pragma once

#include "editor/pictures/SharedEditorImages.h"
#include "editor/widgets/ImageKnobLookAndFeel.h"

// Dressing the knob looks with their pictures: a knob picture (a vertical filmstrip, one
// square frame per step, or a single picture turned with the value) and the overlays drawn
// over it, all at 98 % of the knob.
namespace knobPictures
{
void setKnob (ImageKnobLookAndFeel& look, juce::Image picture, bool filmstrip, juce::Point<float> frameOffset);
void setOverlays (ImageKnobLookAndFeel& look, juce::Image staticOverlay, juce::Image rotatingOverlay);
} // namespace knobPictures

// The small knobs' filmstrip, light and overlay, and the dressing of a small knob's look
// that fades with its knob (LoFi amount, L/R offset).
struct SmallKnobPictures
{
    juce::Image filmstrip, light, overlay;

    // The filmstrip with both overlays; dimmed while the knob is not usable.
    void dress (ImageKnobLookAndFeel& look, bool usable) const;
};

// The window's knob looks, which the window owns.
struct KnobLooks
{
    ImageKnobLookAndFeel &big, &bigDimmed, &small, &link, &lofiAmount, &offset;
};

namespace knobPictures
{
// Dresses every look from the shared pictures and keeps the small knobs' pictures. The big
// knobs draw their filmstrip 10 strip pixels lower (without it, a single picture turned with
// the value); the dimmed big look is a darkened copy for the stereo knob on a mono output.
void dressAll (const KnobLooks&, const SharedEditorImages&, SmallKnobPictures& small, bool lofiOn, bool pingpongOn);
} // namespace knobPictures
