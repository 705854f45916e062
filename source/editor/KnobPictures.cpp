/*
 * Fills a knob's look with its pictures: a knob image, plain or a vertical strip of frames, and
 * two overlays at full opacity. dress() runs both steps for a small knob from its own pictures and
 * sets the dimming.
 */
#include "editor/KnobPictures.h"

#include <algorithm>

namespace
{
constexpr float pictureScale = 0.98f;

int framesInVerticalStrip (const juce::Image& strip)
{
    if (! strip.isValid() || strip.getWidth() < 1)
        return 1;
    // Frames are taken as square: a 64 by 1920 strip gives 30, one shorter than its width still 1.
    return std::max (1, strip.getHeight() / strip.getWidth());
}
} // namespace

void knobPictures::setKnob (ImageKnobLookAndFeel& look, juce::Image picture, bool filmstrip, juce::Point<float> frameOffset)
{
    look.useFilmstrip = filmstrip;
    look.filmstripVertical = true;
    // Counted before the move below empties picture.
    look.filmstripFrames = filmstrip ? framesInVerticalStrip (picture) : 0;
    look.frameOffset = frameOffset;
    look.knobImage = std::move (picture);
    look.knobScale = pictureScale;
}

void knobPictures::setOverlays (ImageKnobLookAndFeel& look, juce::Image staticOverlay, juce::Image rotatingOverlay)
{
    look.staticOverlayImage = std::move (staticOverlay);
    look.staticOverlayScale = pictureScale;
    look.staticOverlayAlpha = 1.0f;
    look.rotatingOverlayImage = std::move (rotatingOverlay);
    look.rotatingOverlayScale = pictureScale;
    look.rotatingOverlayAlpha = 1.0f;
}

void SmallKnobPictures::dress (ImageKnobLookAndFeel& look, bool usable) const
{
    look.dimmed = ! usable;
    knobPictures::setKnob (look, filmstrip, true, {});
    knobPictures::setOverlays (look, light, overlay);
}
