/*
 * Fills in the image, scale and frame fields of the knob look-and-feel objects from the editor's
 * shared pictures. dressAll first stores the small knob pictures, then goes through the looks
 * using setKnob and setOverlays, and ends with the two looks whose dimming depends on a switch.
 * Those two go through SmallKnobPictures::dress, which can be called again later from the stored
 * pictures when a switch or the output layout changes.
 */
#include "editor/controls/KnobPictures.h"

#include "editor/pictures/EmbeddedImages.h"
#include "editor/widgets/ImageToggleButton.h"

#include <algorithm>

namespace
{
constexpr float pictureScale = 0.98f;

// Frames are square, so the height divided by the width gives their number: a strip 64 wide and
// 6400 high holds 100. A missing picture counts as one frame, which also avoids a division by
// zero.
int framesInVerticalStrip (const juce::Image& strip)
{
    if (! strip.isValid() || strip.getWidth() < 1)
        return 1;
    return std::max (1, strip.getHeight() / strip.getWidth());
}

juce::Image darkened (const juce::Image& picture)
{
    return makeDarkenedCopy (picture, ImageToggleButton::disabledDarkening);
}
} // namespace

void knobPictures::setKnob (ImageKnobLookAndFeel& look, juce::Image picture, bool filmstrip,
                            juce::Point<float> frameOffset)
{
    look.useFilmstrip = filmstrip;
    look.filmstripVertical = true;
    // Counted before the picture is moved into the look below; afterwards it would be empty.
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

void knobPictures::dressAll (const KnobLooks& looks, const SharedEditorImages& images, SmallKnobPictures& small,
                             bool lofiOn, bool pingpongOn)
{
    // Must come before the small looks and both dress calls below, which read these pictures.
    small = { images.smallKnobFilmstrip, images.smallKnobLight, images.smallKnobOverlay };

    const juce::Point<float> bigFrameOffset { 0.0f, 10.0f };
    if (images.bigKnobFilmstrip.isValid())
    {
        setKnob (looks.big, images.bigKnobFilmstrip, true, bigFrameOffset);
        setKnob (looks.bigDimmed, darkened (images.bigKnobFilmstrip), true, bigFrameOffset);
    }
    else
    {
        const auto replacement = loadFromBinaryName ("Ferrovane_KnobBig_Light.png");
        setKnob (looks.big, replacement, false, {});
        setKnob (looks.bigDimmed, darkened (replacement), false, {});
    }

    setOverlays (looks.big, images.bigKnobLight, images.bigKnobOverlay);
    setOverlays (looks.bigDimmed, darkened (images.bigKnobLight), darkened (images.bigKnobOverlay));

    if (small.filmstrip.isValid())
    {
        setKnob (looks.small, small.filmstrip, true, {});
        setOverlays (looks.small, small.light, small.overlay);
    }
    else
    {
        // Without a strip the overlay picture itself becomes the turning knob, so it is not also
        // set as an overlay.
        setKnob (looks.small, small.overlay, false, {});
    }

    setKnob (looks.link, images.linkKnob, false, {});
    setOverlays (looks.link, images.linkKnobLight, {});

    small.dress (looks.lofiAmount, lofiOn);
    // Only ping-pong counts here; StereoControls::syncMonoOut dresses this look again with the
    // output layout included.
    small.dress (looks.offset, ! pingpongOn);
}
