/*
 * Draws soft, lit shapes by way of coverage masks. A path is rasterised into a mask of floats,
 * masks are shifted, blurred and combined into edges and shadows, and fillMask or paintMasked then
 * lays colour on the picture through the result. The functions that combine two masks go pixel by
 * pixel, so both have to be the same size. Noise, text outlines and scaled rendering stand beside
 * this path, and savePng ends the program if a picture cannot be written.
 */
#include "ArtKit.h"

#include <cmath>

namespace art
{
Vec3 Vec3::normalised() const noexcept
{
    // A zero vector comes back unchanged, which avoids dividing by zero.
    const auto len = std::sqrt (x * x + y * y + z * z);
    return len > 0.0f ? Vec3 { x / len, y / len, z / len } : *this;
}

Vec3 lightDirection() noexcept
{
    // The negative x and y point left and up. The length before normalising is about 1.115, giving
    // roughly (-0.45, -0.56, 0.70).
    return Vec3 { -0.5f, -0.62f, 0.78f }.normalised();
}

// ---------------------------------------------------------------------------------------
juce::Font labelFont (float height, bool bold, float tracking)
{
    // Listing the installed typefaces is slow, so the choice is made once, on the first call, and
    // kept.
    static const juce::String family = []
    {
        const auto names = juce::Font::findAllTypefaceNames();
        return names.contains ("Nimbus Sans") ? juce::String ("Nimbus Sans") : juce::String ("DejaVu Sans");
    }();

    // Sized so that capitals are 0.72 of the height asked for, whatever the family's own
    // split of its height into ascent and descent.
    static const float capRatio = []
    {
        // Measures a capital H at height 1000, where its outline gives the cap height as a
        // fraction of the font height. If no outline comes back, 0.72 is used, which makes the
        // correction below a factor of 1.
        const juce::Font probe (juce::FontOptions (family, 1000.0f, juce::Font::plain));
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (probe, "H", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        const auto cap = outline.getBounds().getHeight() / 1000.0f;
        return cap > 0.0f ? cap : 0.72f;
    }();

    // With a capRatio of 0.8, a height of 20 gives a font height of 18, whose capitals are 14.4
    // high, or 0.72 of 20.
    juce::Font font (juce::FontOptions (family, height * 0.72f / capRatio, bold ? juce::Font::bold : juce::Font::plain));
    font.setExtraKerningFactor (tracking);
    return font;
}

// Horizontal centring uses the ink of the text itself, but vertical centring uses a capital H, so
// labels with descenders or only small letters keep the same baseline as the others.
juce::Path textPath (const juce::String& text, const juce::Font& font, float centreX, float centreY)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    // Tracking adds space after the last glyph too; measure the inked glyphs only.
    juce::Path path;
    glyphs.createPath (path);

    const auto bounds = path.getBounds();
    juce::GlyphArrangement capital;
    capital.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path capitalPath;
    capital.createPath (capitalPath);
    const auto capHeight = capitalPath.getBounds().getHeight();
    // The glyphs were laid out with their baseline at y = 0, so this moves the baseline half a cap
    // height below the centre: for centreY 50 and capitals 10 high it lands on 55, and they span
    // 45 to 55.
    path.applyTransform (juce::AffineTransform::translation (centreX - bounds.getCentreX(),
                                                             centreY + capHeight * 0.5f));
    return path;
}

// ---------------------------------------------------------------------------------------
Mask::Mask (int w, int h, float value) : width (w), height (h), a ((size_t) (w * h), value) {}

// Reads outside the mask give 0, unlike at(), which does no bounds check. shifted and paintMasked
// depend on this.
float Mask::get (int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0.0f;

    return a[(size_t) (y * width + x)];
}

Mask pathMask (const juce::Path& path, int width, int height)
{
    juce::Image image (juce::Image::SingleChannel, width, height, true);

    {
        // The inner scope ends the Graphics before the pixels are read back.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (path);
    }

    Mask m (width, height);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* line = data.getLinePointer (y);

        for (int x = 0; x < width; ++x)
            m.at (x, y) = (float) line[x * data.pixelStride] / 255.0f;
    }

    return m;
}

// Each pixel looks back by the offset, so positive values move the content right and down. What
// leaves the mask is lost and the uncovered side becomes 0.
Mask shifted (const Mask& m, int dx, int dy)
{
    Mask out (m.width, m.height);

    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            out.at (x, y) = m.get (x - dx, y - dy);

    return out;
}

namespace
{
    // One box-blur pass along a line of n samples with the given stride.
    void boxPass (float* data, int n, int stride, int r, std::vector<float>& tmp)
    {
        if (r <= 0 || n <= 1)
            return;

        // The output overwrites the input in place, while the window still has to subtract samples
        // it has passed, so they are read from a copy. The caller passes the same buffer each time
        // to avoid reallocating it.
        tmp.resize ((size_t) n);
        for (int i = 0; i < n; ++i)
            tmp[(size_t) i] = data[i * stride];

        // Samples beyond the ends count as empty (coverage fades out at the borders).
        const auto norm = 1.0f / (float) (2 * r + 1);
        // A running sum gathers rounding error over a long line; double keeps it far below what a
        // float pixel shows.
        double sum = 0.0;

        // Starts with the window around sample 0, of which only 0 to r exist.
        for (int i = 0; i <= r && i < n; ++i)
            sum += tmp[(size_t) i];

        for (int i = 0; i < n; ++i)
        {
            data[i * stride] = (float) (sum * norm);

            // Moves the window on by one sample, so the cost does not depend on r. With r = 2, the
            // window at i = 3 is 1 to 5; next, 6 comes in and 1 goes out.
            const auto add = i + r + 1;
            const auto drop = i - r;

            if (add < n)
                sum += tmp[(size_t) add];
            if (drop >= 0)
                sum -= tmp[(size_t) drop];
        }
    }
} // namespace

Mask blurred (const Mask& m, float radius)
{
    Mask out = m;

    if (radius <= 0.0f)
        return out;

    // Three box passes approximate a Gaussian of the given radius (about 2 sigma).
    const auto sigma = radius * 0.5f;
    const auto r = juce::jmax (1, (int) std::round (std::sqrt (3.0f * sigma * sigma + 1.0f) - 0.5f));
    std::vector<float> tmp;

    for (int pass = 0; pass < 3; ++pass)
    {
        // A box blur separates into rows and columns: rows step by 1, columns step by the mask's
        // width.
        for (int y = 0; y < out.height; ++y)
            boxPass (out.a.data() + y * out.width, out.width, 1, r, tmp);

        for (int x = 0; x < out.width; ++x)
            boxPass (out.a.data() + x, out.height, out.width, r, tmp);
    }

    return out;
}

// Serves mostly to clip a blurred mask back to its shape. The loop follows a's size, so b must
// have at least as many pixels.
Mask multiply (const Mask& a, const Mask& b)
{
    Mask out = a;
    for (size_t i = 0; i < out.a.size(); ++i)
        out.a[i] *= b.a[i];
    return out;
}

Mask subtract (const Mask& a, const Mask& b)
{
    Mask out = a;
    for (size_t i = 0; i < out.a.size(); ++i)
        out.a[i] *= 1.0f - b.a[i];
    return out;
}

// Clamps to full coverage: 0.8 times 1.6 gives 1, not 1.28.
Mask scaled (const Mask& m, float k)
{
    Mask out = m;
    for (auto& v : out.a)
        v = juce::jlimit (0.0f, 1.0f, v * k);
    return out;
}

void paintMasked (juce::Image& dst, const Mask& mask, const std::function<void (juce::Graphics&)>& painter)
{
    // The painter works on a transparent layer of its own, so the mask cuts only what it draws and
    // leaves the existing content of dst alone.
    juce::Image layer (juce::Image::ARGB, dst.getWidth(), dst.getHeight(), true);

    {
        juce::Graphics g (layer);
        painter (g);
    }

    {
        juce::Image::BitmapData data (layer, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < data.height; ++y)
        {
            auto* line = data.getLinePointer (y);

            for (int x = 0; x < data.width; ++x)
            {
                auto& p = *reinterpret_cast<juce::PixelARGB*> (line + x * data.pixelStride);
                const auto k = juce::jlimit (0.0f, 1.0f, mask.get (x, y));
                // PixelARGB is premultiplied, so all four channels take the same factor. That
                // fades the pixel without changing its hue; scaling alpha alone would leave the
                // colours too bright.
                p.setARGB ((juce::uint8) std::lround (p.getAlpha() * k), (juce::uint8) std::lround (p.getRed() * k),
                           (juce::uint8) std::lround (p.getGreen() * k), (juce::uint8) std::lround (p.getBlue() * k));
            }
        }
    }

    juce::Graphics g (dst);
    g.drawImageAt (layer, 0, 0);
}

void fillMask (juce::Image& dst, const Mask& mask, juce::Colour colour)
{
    paintMasked (dst, mask, [colour] (juce::Graphics& g) { g.fillAll (colour); });
}

// The path is moved before it is rasterised, so fractional offsets work. The blurred copy also
// covers the shape's own area, so a shape meant to sit on top has to be drawn afterwards.
void drawShadow (juce::Image& dst, const juce::Path& path, juce::Colour colour, float radius, float dx, float dy)
{
    auto p = path;
    p.applyTransform (juce::AffineTransform::translation (dx, dy));
    fillMask (dst, blurred (pathMask (p, dst.getWidth(), dst.getHeight()), radius), colour);
}

void drawGlow (juce::Image& dst, const juce::Path& path, juce::Colour colour, float radius)
{
    drawShadow (dst, path, colour, radius, 0.0f, 0.0f);
}

void drawBevel (juce::Image& dst, const juce::Path& shape, float width, juce::Colour light, juce::Colour dark, bool raised)
{
    const auto w = dst.getWidth(), h = dst.getHeight();
    const auto inside = pathMask (shape, w, h);
    const auto d = juce::jmax (1, (int) std::round (width));

    // Pixels inside the shape whose neighbour towards the light is outside: the lit edge.
    auto upperLeft = subtract (inside, shifted (inside, d, d));
    // With d = 2, a square covering 10 to 19 moves to 8 to 17, leaving columns and rows 18 and 19
    // as the lower-right edge.
    auto lowerRight = subtract (inside, shifted (inside, -d, -d));

    if (width > 1.5f)
    {
        // Blurring spreads the edge past the outline, and multiplying by the shape cuts that spill
        // off again.
        upperLeft = multiply (blurred (upperLeft, width * 0.5f), inside);
        lowerRight = multiply (blurred (lowerRight, width * 0.5f), inside);
    }

    fillMask (dst, raised ? upperLeft : lowerRight, light);
    fillMask (dst, raised ? lowerRight : upperLeft, dark);
}

void drawWell (juce::Image& dst, const juce::Path& shape, juce::Colour floor, float depth)
{
    const auto w = dst.getWidth(), h = dst.getHeight();
    const auto inside = pathMask (shape, w, h);

    // The floor goes down first because the shadow is blended over it.
    fillMask (dst, inside, floor);

    // Inner shadow cast by the upper-left lip onto the floor.
    const auto d = juce::jmax (1, (int) std::round (depth));
    const auto cast = multiply (blurred (subtract (inside, shifted (inside, d, d)), depth * 1.2f), inside);
    fillMask (dst, scaled (cast, 1.6f), juce::Colours::black.withAlpha (0.75f));

    // Lit lip along the lower-right edge, and a dark rim line at the upper left.
    const auto outside = subtract (Mask (w, h, 1.0f), inside);
    const auto lowerLip = multiply (outside, shifted (inside, -1, -1));
    const auto upperLip = multiply (outside, shifted (inside, 1, 1));
    fillMask (dst, lowerLip, juce::Colours::white.withAlpha (0.10f));
    fillMask (dst, upperLip, juce::Colours::black.withAlpha (0.45f));
}

// ---------------------------------------------------------------------------------------
float hashNoise (int x, int y, juce::uint32 seed) noexcept
{
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are
    // fine, and the same x, y and seed always give the same value.
    auto h = (juce::uint32) x * 374761393u + (juce::uint32) y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits map 0 to -1 and 65535 to 65535 / 32767.5 - 1 = 1.
    return (float) (h & 0xffffu) / 32767.5f - 1.0f;
}

float valueNoise (float x, float y, juce::uint32 seed) noexcept
{
    // floor, not a plain cast, keeps cells even below zero: -0.3 falls in cell -1 at fraction 0.7.
    const auto xi = (int) std::floor (x), yi = (int) std::floor (y);
    const auto fx = x - (float) xi, fy = y - (float) yi;
    // These weights have zero slope at both ends, so neighbouring cells join without a visible
    // crease.
    const auto sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);

    const auto a = hashNoise (xi, yi, seed), b = hashNoise (xi + 1, yi, seed);
    const auto c = hashNoise (xi, yi + 1, seed), d = hashNoise (xi + 1, yi + 1, seed);
    return juce::jmap (sy, juce::jmap (sx, a, b), juce::jmap (sx, c, d));
}

float smoothstep (float e0, float e1, float x) noexcept
{
    // The two edges must differ, or this divides by zero. For edges 2 and 6, x = 3 gives t = 0.25
    // and a result of about 0.156.
    const auto t = juce::jlimit (0.0f, 1.0f, (x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

juce::Image newImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

void savePng (const juce::Image& image, const juce::File& folder, const juce::String& fileName)
{
    auto file = folder.getChildFile (fileName);
    // FileOutputStream opens an existing file at its end, so without the delete the new picture
    // would be appended to the old one.
    file.deleteFile();

    auto argb = image.getFormat() == juce::Image::ARGB ? image : image.convertedToFormat (juce::Image::ARGB);

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (! out.openedOk() || ! png.writeImageToStream (argb, out))
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::exit (1);
    }

    std::printf ("%-80s %5d x %-5d\n", fileName.toRawUTF8(), image.getWidth(), image.getHeight());
}

juce::Image renderScaled (int width, int height, float designW, float designH,
                          const std::function<void (juce::Image&, float scale)>& draw)
{
    // Draw at the design size times the larger factor, then resample to the exact size.
    const auto scale = juce::jmax ((float) width / designW, (float) height / designH);
    // A 100 x 50 design for a 250 x 100 target has factors 2.5 and 2; the larger gives a 250 x 125
    // picture, so the final step only ever shrinks.
    auto big = newImage ((int) std::ceil (designW * scale), (int) std::ceil (designH * scale));
    draw (big, scale);

    if (big.getWidth() == width && big.getHeight() == height)
        return big;

    auto out = newImage (width, height);
    juce::Graphics g (out);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Stretches the picture to fill the target, so when the proportions differ, as with 250 x 125
    // into 250 x 100, one axis is squeezed slightly more than the other.
    g.drawImage (big, out.getBounds().toFloat());
    return out;
}
} // namespace art
