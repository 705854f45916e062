// Sprite tools and the entry point for the hidden game's thirteen sprites.

#include "Artwork.h"
#include "SpriteKit.h"

#include <cmath>

namespace art
{
// Design height is fixed at 100, so both scales come from the pixel height: a 200 x 400 picture
// gets unit 4 and width 50. The height must not be zero.
Sprite::Sprite (int pixelWidth, int pixelHeight)
    : image (newImage (pixelWidth, pixelHeight)),
      unit ((float) pixelHeight / 100.0f),
      width ((float) pixelWidth / ((float) pixelHeight / 100.0f))
{
}

juce::Path Sprite::px (juce::Path designPath) const
{
    designPath.applyTransform (juce::AffineTransform::scale (unit));
    return designPath;
}

void Sprite::body (const juce::Path& shape, juce::Colour light, juce::Colour dark, juce::Colour rim, float outline, float rimWidth)
{
    const auto p = px (shape);
    const auto w = image.getWidth(), h = image.getHeight();

    if (outline > 0.0f)
    {
        juce::Path ring;
        // A stroke is centred on its path and half of it falls inside the shape, so the width is
        // doubled to leave the full outline outside. Adding the shape itself puts dark under the
        // edge where the gradient fill ends.
        juce::PathStrokeType (toPx (outline) * 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (ring, p);
        ring.addPath (p);
        fillMask (image, pathMask (ring, w, h), juce::Colour (0xf2070509));
    }

    const auto b = p.getBounds();
    {
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (light, b.getX() + b.getWidth() * 0.25f, b.getY(), dark,
                                                 b.getRight() - b.getWidth() * 0.2f, b.getBottom(), false));
        g.fillPath (p);
    }

    const auto inside = pathMask (p, w, h);
    // At least one pixel, because a zero shift would leave both edge bands empty. With unit 4 and
    // rimWidth 1.6, 6.4 rounds to 6, giving a 6 px rim and an 18 px shadow band.
    const auto k = juce::jmax (1, (int) std::round (toPx (rimWidth)));

    // Core shadow: the band along the lower-right edge, softened.
    const auto lowerRight = subtract (inside, shifted (inside, -3 * k, -3 * k));
    // Blurring spreads the band past the edge too; multiplying by the inside mask keeps the shadow
    // off the outline and the background.
    fillMask (image, multiply (blurred (lowerRight, (float) k * 2.5f), inside), juce::Colours::black.withAlpha (0.5f));

    // Rim light: the thin band along the upper-left edge.
    const auto upperLeft = subtract (inside, shifted (inside, k, k));
    fillMask (image, multiply (blurred (upperLeft, (float) k * 0.6f), inside), rim);
}

void Sprite::glow (const juce::Path& shape, juce::Colour colour, float radius)
{
    drawGlow (image, px (shape), colour, toPx (radius));
}

void Sprite::fill (const juce::Path& shape, juce::Colour colour, float outline)
{
    const auto p = px (shape);
    juce::Graphics g (image);

    if (outline > 0.0f)
    {
        // Stroked before the fill, which then covers the inner half of the double-width line; a
        // translucent colour lets that half show through.
        g.setColour (juce::Colour (0xf2070509));
        g.strokePath (p, juce::PathStrokeType (toPx (outline) * 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (colour);
    g.fillPath (p);
}

void Sprite::fillGradient (const juce::Path& shape, juce::Colour from, juce::Point<float> p0, juce::Colour to, juce::Point<float> p1, bool radial)
{
    juce::Graphics g (image);
    // The gradient points are in design units like the shape, so they need the same scaling. For a
    // radial gradient p0 is the centre and its distance to p1 the radius.
    g.setGradientFill (juce::ColourGradient (from, p0 * unit, to, p1 * unit, radial));
    g.fillPath (px (shape));
}

// Layers go from back to front: glow, socket, iris, pupil, highlight. Offsets are multiples of the
// radius: with r = 5, lookX = -0.35 moves the pupil 1.75 units left, and beyond about 0.5 either
// way it crosses the iris edge. The highlight stays put whatever lookX is.
void Sprite::eye (juce::Point<float> c, float r, juce::Colour iris, float lookX)
{
    glow (ellipse (c.x, c.y, r, r), iris.withAlpha (0.8f), r * 1.6f);
    fill (ellipse (c.x, c.y, r * 1.08f, r * 1.08f), juce::Colour (0xff0a0609));
    fillGradient (ellipse (c.x, c.y, r * 0.92f, r * 0.92f), iris.brighter (0.9f), { c.x - r * 0.3f, c.y - r * 0.3f }, iris, { c.x + r, c.y + r }, true);
    fill (ellipse (c.x + lookX * r, c.y + 0.05f * r, r * 0.42f, r * 0.5f), juce::Colour (0xff12060a));
    fill (ellipse (c.x - r * 0.38f, c.y - r * 0.4f, r * 0.22f, r * 0.18f), juce::Colours::white.withAlpha (0.9f));
}

void Sprite::stroke (const juce::Path& path, float thickness, juce::Colour colour)
{
    // Thickness is the full line width here, half on each side of the path, unlike the outline
    // widths above.
    juce::Graphics g (image);
    g.setColour (colour);
    g.strokePath (px (path), juce::PathStrokeType (toPx (thickness), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Path ellipse (float cx, float cy, float rx, float ry)
{
    juce::Path p;
    p.addEllipse (cx - rx, cy - ry, 2 * rx, 2 * ry);
    return p;
}

juce::Path blob (float cx, float cy, float rx, float ry, int lobes, float amount, float phase)
{
    std::vector<juce::Point<float>> points;
    constexpr int n = 48;

    for (int i = 0; i < n; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) i / (float) n;
        // The radius factor runs from 1 - amount to 1 + amount. A whole number of lobes makes the
        // wave meet itself at the seam; 6 lobes get 8 of the 48 points each.
        const auto k = 1.0f + amount * std::sin ((float) lobes * a + phase);
        points.push_back ({ cx + rx * k * std::cos (a), cy + ry * k * std::sin (a) });
    }

    return smoothClosed (points);
}

namespace
{
    juce::Path catmullRom (const std::vector<juce::Point<float>>& pts, bool closed)
    {
        juce::Path path;
        const auto n = (int) pts.size();

        if (n < 2)
            return path;

        const auto at = [&] (int i)
        {
            // The second remainder handles negative indices: with n = 48, -1 becomes 47. An open
            // path repeats its end points instead.
            if (closed)
                return pts[(size_t) ((i % n + n) % n)];
            return pts[(size_t) juce::jlimit (0, n - 1, i)];
        };

        path.startNewSubPath (pts[0]);
        const auto segments = closed ? n : n - 1;

        for (int i = 0; i < segments; ++i)
        {
            const auto p0 = at (i - 1), p1 = at (i), p2 = at (i + 1), p3 = at (i + 2);
            // The tangent at p1 is (p2 - p0) / 2 and a Bezier handle is a third of it, hence the
            // division by 6. The curve passes through every given point.
            path.cubicTo (p1 + (p2 - p0) / 6.0f, p2 - (p3 - p1) / 6.0f, p2);
        }

        if (closed)
            path.closeSubPath();

        return path;
    }
} // namespace

juce::Path smoothClosed (const std::vector<juce::Point<float>>& points) { return catmullRom (points, true); }
juce::Path smoothOpen (const std::vector<juce::Point<float>>& points) { return catmullRom (points, false); }

void drawSprites (const juce::File& out)
{
    drawHero (out);
    drawCreatures (out);
    drawBosses (out);
}
} // namespace art
