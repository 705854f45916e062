#pragma once

#include "editor/pictures/KeptByKey.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

// Small tools shared by the game's drawing: the rounding rules, colours with an alpha, the
// pulse, fonts, sprites and texts kept between frames so that a frame builds as little as it can.
namespace GamePaint
{
// Nearest integer, halves away from zero.
inline int roundAway (double x) { return (int) std::lround (x); }
// Toward zero.
inline int truncated (double x) { return (int) x; }
inline int max0 (int x) { return x > 0 ? x : 0; }
inline float clamp01 (float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// 0xRRGGBB at alpha a (0..1, limited, to the nearest byte).
inline juce::Colour rgb (juce::uint32 rrggbb, float a)
{
    return juce::Colour (0xff000000u | rrggbb).withAlpha (a);
}
// 0xRRGGBB with an alpha byte.
inline juce::Colour rgbByte (juce::uint32 rrggbb, juce::uint8 alphaByte)
{
    return juce::Colour (0xff000000u | rrggbb).withAlpha (alphaByte);
}

// c with white laid over it at alpha wash (0..1); c's own alpha is kept. Laying a colour
// over a pixel is the same affine map whatever the pixel's colour, so a wash over a finished
// picture equals the picture drawn with every colour washed.
inline juce::Colour washed (juce::Colour c, float wash)
{
    auto channel = [wash] (juce::uint8 v) { return (juce::uint8) std::lround ((float) v + wash * (255.0f - (float) v)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// sin of an argument taken in single precision, as every pulse of the game is.
inline float pulse (double argument) { return std::sin ((float) argument); }

// Ellipse around a centre.
inline juce::Rectangle<float> disc (float cx, float cy, float radius)
{
    return { cx - radius, cy - radius, 2.0f * radius, 2.0f * radius };
}

// One line of text fitted into an integer box.
inline void fittedText (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h,
                        juce::Justification justification, int maxLines = 1)
{
    g.drawFittedText (text, x, y, w, h, justification, maxLines);
}

// "mm:ss" of a count of seconds.
juce::String minutesSeconds (int seconds);

// The game's fonts (the Arial stand-in), made once per height and style.
class GameFonts
{
public:
    const juce::Font& get (float height, bool bold);

private:
    std::map<std::pair<float, bool>, juce::Font> fonts;
};

// The physical pixels per window pixel of g (the window's scale times the display's).
float deviceScaleOf (const juce::Graphics& g);

// Sprites drawn at a height: the width follows the picture's aspect, the four destination
// values are truncated to whole pixels. Each picture is resampled once per destination size
// in physical pixels (the device scale of the context included) and then copied, which costs
// far less per frame than scaling while drawing and is as sharp.
class SpriteScaler
{
public:
    // Off: each sprite is drawn straight from its picture, scaled while drawing (slower; the
    // picture the kept copies stand for).
    bool keepsCopies = true;

    // Width of sprite when drawn at height.
    static float widthAt (const juce::Image& sprite, float height);

    // Draws sprite with its top-left corner at (x, y), width w and height h (all truncated),
    // at opacity (pictures take the opacity of the context's current colour, so it is set
    // for every picture).
    void draw (juce::Graphics& g, const juce::Image& sprite, float x, float y, float w, float h, float opacity = 1.0f);

    // Draws sprite at height, centred on (cx, cy); returns its drawn width.
    float drawCentred (juce::Graphics& g, const juce::Image& sprite, float height, float cx, float cy,
                       float opacity = 1.0f);
    // The pixels drawCentred covers.
    static juce::Rectangle<int> boundsCentred (const juce::Image& sprite, float height, float cx, float cy);

    // Forgets every scaled copy (the window changed size, or the pictures did).
    void clear() { copies.clear(); }
    size_t size() const { return copies.size(); }

private:
    struct Size
    {
        juce::Image source; // kept so that its pixels cannot be replaced by another picture's
        int width = 0, height = 0;

        bool operator== (const Size& o) const
        {
            return source.getPixelData() == o.source.getPixelData() && width == o.width && height == o.height;
        }
    };
    const juce::Image& scaledCopy (const juce::Image& sprite, int w, int h);

    // Enough for every size the pulsing sprites of a stage take at once (the last boss alone
    // takes about twenty); past it the copy used longest ago goes.
    static constexpr size_t maxEntries = 256;
    KeptByKey<Size, juce::Image> copies { maxEntries };
};

// Round shots: a filled and outlined disc, drawn from a small picture made once per look,
// device scale and quarter-pixel offset (in physical pixels) instead of building and filling
// two paths per shot. The disc lands within an eighth of a physical pixel of its exact place.
class ShotStamps
{
public:
    // Off: each disc is filled and outlined straight at its quarter-pixel place.
    bool keepsStamps = true;

    void draw (juce::Graphics& g, float cx, float cy, float radius, juce::Colour fill, juce::Colour outline,
               float thickness);

private:
    using Key = std::tuple<juce::uint32, juce::uint32, float, float, int, float>;
    std::map<Key, juce::Image> stamps;
};

// Translucent ellipses sharing one centre, each m times a base size, filled in the order
// they were added. Drawn one over the other, the inner pixels would be blended once per
// ellipse; instead each ring between two sizes is filled once with the colour that the
// ellipses covering it make together, which gives the same pixels to within a level (only
// the anti-aliased edges between rings differ slightly).
class GlowStack
{
public:
    void add (juce::Colour colour, float sizeFactor);

    // Fills the stack around (cx, cy) with the base size (width, height); ring is scratch
    // space kept by the caller between frames.
    void fill (juce::Graphics& g, juce::Path& ring, float cx, float cy, float width, float height) const;

private:
    struct Layer
    {
        juce::Colour colour;
        float size;
    };
    std::array<Layer, 8> layers {};
    int count = 0;
};

// A text rebuilt only when the numbers it shows change.
class NumberText
{
public:
    template <typename Make>
    const juce::String& get (std::array<juce::int64, 3> key, Make&& make)
    {
        if (! valid || key != lastKey)
        {
            text = make();
            lastKey = key;
            valid = true;
        }
        return text;
    }

private:
    bool valid = false;
    std::array<juce::int64, 3> lastKey {};
    juce::String text;
};
} // namespace GamePaint
