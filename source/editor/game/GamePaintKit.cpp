/*
 * Turns repeated drawing work into pictures and fonts that are made once and reused. Shots and
 * sprites measure the context's device scale, look up a picture made for the resulting size and
 * build it on a miss; a switch on each of the two classes draws straight to the context instead.
 * Kept pictures are sized in physical pixels and copied back through the inverse scale, so the
 * lookup has to use the scale of the context being drawn to. GlowStack keeps no picture: layers
 * are gathered with add, then composed into rings by fill.
 */
#include "GamePaintKit.h"

#include "editor/pictures/FontResolver.h"
#include "editor/pictures/LayerPicture.h"

#include <algorithm>
#include <functional>

namespace GamePaint
{
// Minutes are not carried into hours: 75 gives 01:15 and 3725 gives 62:05.
juce::String minutesSeconds (int seconds)
{
    return juce::String::formatted ("%02d:%02d", seconds / 60, seconds % 60);
}

float deviceScaleOf (const juce::Graphics& g)
{
    return LayerPicture::deviceScaleOf (g);
}

namespace
{
void fillAndOutline (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill, juce::Colour outline,
                     float thickness)
{
    // The outline is centred on the edge, so it reaches half its thickness outside area; it goes
    // second to lie over the fill's soft edge.
    g.setColour (fill);
    g.fillEllipse (area);
    g.setColour (outline);
    g.drawEllipse (area, thickness);
}
} // namespace

// Everything in physical pixels: the centre, the radius and the outline are scaled, the stamp
// is made at that scale and copied back through the inverse scale onto whole physical pixels.
void ShotStamps::draw (juce::Graphics& g, float cx, float cy, float radius, juce::Colour fill, juce::Colour outline,
                       float thickness)
{
    const float scale = deviceScaleOf (g);
    const bool unscaled = juce::exactlyEqual (scale, 1.0f);
    cx *= scale;
    cy *= scale;
    radius *= scale;
    thickness *= scale;

    // floor, unlike a cast, keeps the fraction positive left of and above the window too: -0.3
    // becomes -1 plus 0.7, which rounds to three quarters and lands at -0.25.
    const float fx = std::floor (cx), fy = std::floor (cy);
    int qx = roundAway ((cx - fx) * 4.0f), qy = roundAway ((cy - fy) * 4.0f);
    int ix = (int) fx, iy = (int) fy;
    // A fraction that rounds up to four quarters belongs to the next pixel: 10.9 gives 3.6, hence
    // 4, and becomes pixel 11 with offset 0. The key below relies on both offsets staying in 0..3.
    if (qx == 4) { qx = 0; ++ix; }
    if (qy == 4) { qy = 0; ++iy; }

    // Half the stamp's side. Radius 5 with thickness 1.2 gives 8, a 16 by 16 stamp; the disc
    // reaches at most 5 + 0.6 + 0.75 from the middle, so nothing is cut off.
    const int half = (int) std::ceil (radius + thickness) + 1;
    const auto toWindow = juce::AffineTransform::scale (1.0f / scale);

    if (! keepsStamps)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (toWindow);
        fillAndOutline (g, disc ((float) ix + 0.25f * (float) qx, (float) iy + 0.25f * (float) qy, radius), fill, outline,
                        thickness);
        return;
    }

    // Whatever changes the stamp's pixels has to be in the key. qx * 4 + qy packs the two offsets
    // without clashes: 3 and 2 give 14.
    const Key key { fill.getARGB(), outline.getARGB(), radius, thickness, qx * 4 + qy, scale };
    auto found = stamps.find (key);
    if (found == stamps.end())
    {
        juce::Image stamp (juce::Image::ARGB, 2 * half, 2 * half, true);
        {
            juce::Graphics sg (stamp);
            const float c = (float) half;
            fillAndOutline (sg, disc (c + 0.25f * (float) qx, c + 0.25f * (float) qy, radius), fill, outline, thickness);
        }
        found = stamps.emplace (key, stamp).first;
    }

    // The stamp already holds the alphas of both colours; a translucent colour left in g would
    // fade it a second time.
    g.setOpacity (1.0f);
    if (unscaled)
        g.drawImageAt (found->second, ix - half, iy - half);
    else
        g.drawImageTransformed (found->second,
                                juce::AffineTransform::translation ((float) (ix - half), (float) (iy - half)).followedBy (toWindow));
}

void GlowStack::add (juce::Colour colour, float sizeFactor)
{
    jassert (count < (int) layers.size());
    // With eight layers held, a further one is dropped once past the assertion.
    if (count < (int) layers.size())
        layers[(size_t) count++] = { colour, sizeFactor };
}

void GlowStack::fill (juce::Graphics& g, juce::Path& ring, float cx, float cy, float width, float height) const
{
    // Sizes from the largest down, each once.
    std::array<float, 8> sizes {};
    int sizeCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool known = false;
        for (int j = 0; j < sizeCount; ++j)
            known = known || juce::exactlyEqual (sizes[(size_t) j], layers[(size_t) i].size);
        if (! known)
            sizes[(size_t) sizeCount++] = layers[(size_t) i].size;
    }
    for (int i = 1; i < sizeCount; ++i) // a handful at most: an insertion sort
        for (int j = i; j > 0 && sizes[(size_t) j - 1] < sizes[(size_t) j]; --j)
            std::swap (sizes[(size_t) j - 1], sizes[(size_t) j]);

    auto ellipse = [&] (float m) { return juce::Rectangle<float> (cx - 0.5f * m * width, cy - 0.5f * m * height, m * width, m * height); };

    for (int r = 0; r < sizeCount; ++r)
    {
        // The ellipses covering this ring, composed in their order (premultiplied "over").
        float red = 0, green = 0, blue = 0, alpha = 0;
        for (int i = 0; i < count; ++i)
        {
            const auto& layer = layers[(size_t) i];
            // A smaller ellipse does not reach this ring. With sizes 1.84 and 0.52, the outer ring
            // takes the first layer alone and the inner disc takes both.
            if (layer.size < sizes[(size_t) r])
                continue;
            const float a = layer.colour.getFloatAlpha();
            red = layer.colour.getFloatRed() * a + red * (1.0f - a);
            green = layer.colour.getFloatGreen() * a + green * (1.0f - a);
            blue = layer.colour.getFloatBlue() * a + blue * (1.0f - a);
            alpha = a + alpha * (1.0f - a);
        }
        if (alpha <= 0.0f)
            continue;

        // The sums are premultiplied but a Colour is not, hence the division; the test above keeps
        // alpha from being zero here.
        g.setColour (juce::Colour::fromFloatRGBA (red / alpha, green / alpha, blue / alpha, alpha));
        ring.clear();
        ring.addEllipse (ellipse (sizes[(size_t) r]));
        if (r + 1 < sizeCount)
        {
            // Under even-odd filling the next smaller ellipse becomes a hole, so the pixels inside
            // are left to the later rings. The smallest size has no hole.
            ring.addEllipse (ellipse (sizes[(size_t) r + 1]));
            ring.setUsingNonZeroWinding (false);
        }
        g.fillPath (ring);
    }
}

const juce::Font& GameFonts::get (float height, bool bold)
{
    // Heights are matched exactly. Adding to a map does not move its entries, so a returned
    // reference outlives later calls.
    const auto key = std::make_pair (height, bold);
    auto found = fonts.find (key);
    if (found == fonts.end())
        found = fonts.emplace (key, FontResolver::makeFont ("Arial", height,
                                                            bold ? juce::Font::bold : juce::Font::plain))
                    .first;
    return found->second;
}

float SpriteScaler::widthAt (const juce::Image& sprite, float height)
{
    // A picture without pixels has height 0; dividing by 1 then gives width 0, which draw skips. A
    // 64 by 32 picture at height 44 gives 88.
    return height * (float) sprite.getWidth() / (float) juce::jmax (sprite.getHeight(), 1);
}

void SpriteScaler::draw (juce::Graphics& g, const juce::Image& sprite, float x, float y, float w, float h, float opacity)
{
    const int dw = truncated (w), dh = truncated (h);
    if (! sprite.isValid() || dw <= 0 || dh <= 0)
        return;

    g.setOpacity (opacity);
    const int left = truncated (x), top = truncated (y);
    if (! keepsCopies)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (sprite, left, top, dw, dh, 0, 0, sprite.getWidth(), sprite.getHeight());
        return;
    }

    const float scale = deviceScaleOf (g);
    if (juce::exactlyEqual (scale, 1.0f))
    {
        g.drawImageAt (scaledCopy (sprite, dw, dh), left, top);
        return;
    }

    // The copy covers the destination's physical pixels one for one.
    const int pw = std::max (1, juce::roundToInt ((float) dw * scale)), ph = std::max (1, juce::roundToInt ((float) dh * scale));
    // At scale 1.25 a width of 33 makes a copy 41 pixels wide, drawn at 33/41 so that it still
    // spans 33 window pixels.
    g.drawImageTransformed (scaledCopy (sprite, pw, ph), juce::AffineTransform::scale ((float) dw / (float) pw, (float) dh / (float) ph)
                                                             .translated ((float) left, (float) top));
}

float SpriteScaler::drawCentred (juce::Graphics& g, const juce::Image& sprite, float height, float cx, float cy,
                                 float opacity)
{
    // The width is returned before truncation, so callers can derive offsets from it; draw
    // truncates its own copy.
    const float dw = widthAt (sprite, height);
    draw (g, sprite, cx - dw / 2.0f, cy - height / 2.0f, dw, height, opacity);
    return dw;
}

juce::Rectangle<int> SpriteScaler::boundsCentred (const juce::Image& sprite, float height, float cx, float cy)
{
    const float dw = widthAt (sprite, height);
    // Has to truncate exactly as draw does, or the bounds could be a pixel off.
    return { truncated (cx - dw / 2.0f), truncated (cy - height / 2.0f), truncated (dw), truncated (height) };
}

const juce::Image& SpriteScaler::scaledCopy (const juce::Image& sprite, int w, int h)
{
    // The source picture is part of the key, so two sprites drawn at one size do not share a copy.
    return copies.get ({ sprite, w, h }, [&]
    {
        juce::Image scaled (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics sg (scaled);
            sg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            sg.drawImage (sprite, 0, 0, w, h, 0, 0, sprite.getWidth(), sprite.getHeight());
        }
        return scaled;
    });
}
} // namespace GamePaint
