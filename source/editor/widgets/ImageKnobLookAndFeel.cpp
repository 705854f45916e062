/*
 * Turns a slider position into a picture and copies it to the screen. A paint first reduces the
 * position to a filmstrip frame and a turn step, then puts these with all the settings and the
 * geometry into a key. If the cache holds no picture for that key, drawLayers paints one from back
 * to front: backplate, knob, fixed overlay, turning overlay, dimming disc. Changing a setting
 * therefore needs no explicit clearing, as the next paint simply asks for another key. The two
 * window calls trim the cache by a use mark, and windowResized has to run at each size change for
 * that mark to mean anything.
 */
#include "ImageKnobLookAndFeel.h"

#include "editor/pictures/LayerPicture.h"
#include "editor/pictures/ScaledPictureCache.h"
#include "engine/AudioMath.h"

#include <algorithm>
#include <tuple>

namespace
{
// Draws a picture fitted into the knob's bounds (times scale), centred on (cx, cy) and,
// when rotate is set, turned by angle about its centre. The picture is resampled once to
// its drawn size; only the turn is left to the paint.
void drawCentredPicture (juce::Graphics& g, const juce::Image& picture, float scale, float alpha,
                         float cx, float cy, int width, int height, bool rotate, float angle)
{
    // An overlay that is not set is a null image and ends here, which also keeps the divisions
    // below away from a zero width or height.
    if (alpha <= 0.0f || ! picture.isValid())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (std::clamp (alpha, 0.0f, 1.0f));

    const auto pw = (float) picture.getWidth();
    const auto ph = (float) picture.getHeight();
    // A 512 x 512 picture in 100 x 80 bounds at scale 0.98 gets 80 / 512 * 0.98 = 0.153, so it is
    // drawn 78 pixels wide. The lower limits keep the size positive even for empty bounds or a
    // scale of zero.
    const float fit = std::max (0.0001f, std::min ((float) width / pw, (float) height / ph) * scale);

    // Whole pixels, centred on the knob's centre.
    const float w = std::max (1.0f, std::round (pw * fit));
    const float h = std::max (1.0f, std::round (ph * fit));

    if (rotate)
    {
        // The rectangle is centred on the origin so that the rotation turns the picture about its
        // own middle; only then is it moved to the knob's centre. Translating first would swing it
        // around the component's corner.
        drawScaledPicture (g, picture, picture.getBounds(), { -w * 0.5f, -h * 0.5f, w, h },
                           juce::AffineTransform::rotation (angle).translated (cx, cy));
        return;
    }

    // Without a turn the corner is rounded as well, so an odd width on a whole-number centre does
    // not start on half a pixel.
    drawScaledPicture (g, picture, picture.getBounds(), { std::round (cx - w * 0.5f), std::round (cy - h * 0.5f), w, h });
}

juce::uint8 alphaByte (float alpha)
{
    // Values of 1 and above return early, since their product could exceed what a byte holds. The
    // caller has already ruled out zero and negative alpha.
    return alpha >= 1.0f ? (juce::uint8) 255 : (juce::uint8) ferrovane::roundHalfAway (alpha * 255.0);
}
} // namespace

ImageKnobLookAndFeel::ImageKnobLookAndFeel()
{
    // The value bubble shown while a knob with a popup display is dragged.
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xEB000000));
    setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xFFF5F7FF));
}

bool ImageKnobLookAndFeel::Composite::operator== (const Composite& o) const
{
    // Image equality compares the shared pixel data, not the pixels, so assigning another picture
    // changes the key but painting into the same one does not. A new setting that drawLayers reads
    // must be added to the struct, to the key and here, or stale composites will be shown.
    return knobImage == o.knobImage && rotatingOverlayImage == o.rotatingOverlayImage
           && staticOverlayImage == o.staticOverlayImage
           && std::tie (knobScale, useFilmstrip, filmstripFrames, filmstripVertical, backplateWithFilmstrip,
                        backplateWithImage, backplateAlpha, backplateInset, backplateRadiusFactor,
                        rotatingOverlayScale, rotatingOverlayAlpha, staticOverlayScale, staticOverlayAlpha, dimmed,
                        rotaryStart, rotaryEnd, deviceScale)
                  == std::tie (o.knobScale, o.useFilmstrip, o.filmstripFrames, o.filmstripVertical,
                               o.backplateWithFilmstrip, o.backplateWithImage, o.backplateAlpha, o.backplateInset,
                               o.backplateRadiusFactor, o.rotatingOverlayScale, o.rotatingOverlayAlpha,
                               o.staticOverlayScale, o.staticOverlayAlpha, o.dimmed, o.rotaryStart, o.rotaryEnd,
                               o.deviceScale)
           && frameOffset == o.frameOffset && backplateColour == o.backplateColour && area == o.area
           && knobBounds == o.knobBounds && frameIndex == o.frameIndex && turnStep == o.turnStep;
}

int ImageKnobLookAndFeel::filmstripIndex (float sliderPosProportional) const
{
    // With 64 frames the last index is 63, so position 0.25 gives 15.75 and frame 16. Fewer than
    // two frames always give frame 0.
    const int last = filmstripFrames >= 2 ? filmstripFrames - 1 : 0;
    return std::clamp (ferrovane::roundHalfAway ((double) last * (double) sliderPosProportional), 0, last);
}

void ImageKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle,
                                             float rotaryEndAngle, juce::Slider& slider)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (! knobImage.isValid())
    {
        const float cx = (float) x + (float) width * 0.5f;
        const float cy = (float) y + (float) height * 0.5f;
        g.setColour (juce::Colour (0xE6FF00FF));
        g.drawEllipse ((float) x + 2.0f, (float) y + 2.0f, (float) width - 4.0f, (float) height - 4.0f, 2.0f);
        g.drawLine (cx, cy, cx, (float) y + 4.0f, 2.0f);
        return;
    }

    // The knob is kept as one picture per position drawn: the filmstrip frame, the overlays,
    // the backplate and the dimming disc composited once, then copied. The turn is kept to
    // 1/4096 of the range (well under a tenth of a pixel at the rim at any window size).
    const int turnStep = ferrovane::roundHalfAway ((double) std::clamp (sliderPosProportional, 0.0f, 1.0f) * turnSteps);
    // The angle comes from the rounded step, not the raw position, so one key always means one
    // picture: 0.3 becomes step 1229, and any position rounding to 1229 is drawn at exactly that
    // angle.
    const float turned = (float) turnStep / (float) turnSteps;
    const float angle = rotaryStartAngle + turned * (rotaryEndAngle - rotaryStartAngle);

    // Filled by position, so the order must match the fields of Composite; two swapped floats or
    // bools would still compile. The turn step counts with a filmstrip too, because the turning
    // overlay moves between frame changes.
    Composite key { knobImage, knobScale, useFilmstrip, filmstripFrames, filmstripVertical, frameOffset,
                    backplateWithFilmstrip, backplateWithImage, backplateColour, backplateAlpha, backplateInset,
                    backplateRadiusFactor, rotatingOverlayImage, rotatingOverlayScale, rotatingOverlayAlpha,
                    staticOverlayImage, staticOverlayScale, staticOverlayAlpha, dimmed,
                    rotaryStartAngle, rotaryEndAngle, LayerPicture::deviceScaleOf (g),
                    slider.getLocalBounds().getUnion ({ x, y, width, height }), { x, y, width, height },
                    useFilmstrip ? filmstripIndex (sliderPosProportional) : 0, turnStep };

    const auto& picture = composites.get (key, [&]
    {
        return LayerPicture::render (g, key.area, [&] (juce::Graphics& layer)
                                     { drawLayers (layer, x, y, width, height, key.frameIndex, angle); });
    });
    LayerPicture::blit (g, picture);
}

void ImageKnobLookAndFeel::drawLayers (juce::Graphics& g, int x, int y, int width, int height, int frameIndex,
                                       float angle) const
{
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    const int minSide = std::min (width, height);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if ((useFilmstrip ? backplateWithFilmstrip : backplateWithImage) && backplateAlpha > 0.0f)
    {
        // With a smaller side of 80, factor 1 and inset 1 the radius is 40 - 1 = 39. An inset
        // larger than the radius gives 0 rather than a negative size.
        const float radius = std::max (0.0f, std::clamp (backplateRadiusFactor, 0.0f, 1.5f) * (float) minSide * 0.5f
                                                 - std::max (backplateInset, 0.0f));
        g.setColour (backplateColour.withAlpha (alphaByte (backplateAlpha)));
        g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    }

    // Shared by the filmstrip frame and the dimming disc, so the disc matches the frame's square:
    // 80 * 0.98 = 78.4 gives 78.
    const int side = std::max (1, ferrovane::roundHalfAway ((double) ((float) minSide * knobScale)));

    if (useFilmstrip)
    {
        // Frames are square, so the strip's short dimension is also the frame's length along the
        // strip.
        const int frame = filmstripVertical ? knobImage.getWidth() : knobImage.getHeight();

        int srcX = 0, srcY = 0;
        // A frame count larger than the strip really holds stops at the last whole frame. In a 256
        // x 16384 strip frame 63 starts at 16128, which is also the limit.
        if (filmstripVertical)
            srcY = std::clamp (frameIndex * frame, 0, std::max (0, knobImage.getHeight() - frame));
        else
            srcX = std::clamp (frameIndex * frame, 0, std::max (0, knobImage.getWidth() - frame));

        // Converts filmstrip pixels to drawn pixels: a 256-pixel frame drawn at 78 gives about
        // 0.305, so an offset of 10 moves it about 3 pixels at that size.
        const float k = frame > 0 ? (float) side / (float) frame : 1.0f;
        const int left = (int) (cx - (float) side * 0.5f + frameOffset.x * k);
        const int top = (int) (cy - (float) side * 0.5f + frameOffset.y * k);

        drawScaledPicture (g, knobImage, { srcX, srcY, frame, frame },
                           juce::Rectangle<int> (left, top, side, side).toFloat());
    }
    else
    {
        drawCentredPicture (g, knobImage, knobScale, 1.0f, cx, cy, width, height, true, angle);
    }

    drawCentredPicture (g, staticOverlayImage, staticOverlayScale, staticOverlayAlpha, cx, cy, width, height, false, 0.0f);
    drawCentredPicture (g, rotatingOverlayImage, rotatingOverlayScale, rotatingOverlayAlpha, cx, cy, width, height, true, angle);

    if (dimmed)
    {
        // Comes last so that it darkens the overlays along with the knob.
        g.setColour (juce::Colour (0x7A000000));
        g.fillEllipse (cx - (float) side * 0.5f, cy - (float) side * 0.5f, (float) side, (float) side);
    }
}

void ImageKnobLookAndFeel::windowResized()
{
    // The mark still dates from the previous size change here, so pictures used since then
    // survive. Going from size A to B to C, the change to C drops what was last used at A and
    // keeps B. Moving the mark first would drop B as well.
    composites.keepOnlyUsedAfter (sizeStartMark); // the size before becomes the previous one
    sizeStartMark = composites.useMark();
}

// Leaves the mark where the last size change put it, so repeated calls at one size keep that
// size's pictures.
void ImageKnobLookAndFeel::windowSettled() { composites.keepOnlyUsedAfter (sizeStartMark); }
