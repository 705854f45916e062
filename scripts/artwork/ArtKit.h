#pragma once

// Shared drawing tools of the artwork generator: palette, fonts, coverage masks with blur,
// masked painting, bevels and glows, and PNG output.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace art
{
// ---------------------------------------------------------------------------------------
// Palette. One light source at the upper left; dark graphite hardware; pale blue accents.
namespace colours
{
    const juce::Colour panelTop { 0xff1c2129 };
    const juce::Colour panelBottom { 0xff12151a };
    const juce::Colour well { 0xff07090c };
    const juce::Colour wellEdge { 0xff0b0e13 };
    const juce::Colour capTop { 0xff2c323b };
    const juce::Colour capBottom { 0xff181c22 };
    const juce::Colour highlight { 0xff7d8a9c };
    const juce::Colour label { 0xffc3d2e2 };
    const juce::Colour labelDim { 0xff6c7a8b };
    const juce::Colour legendOff { 0xff8493a6 };
    const juce::Colour accentText { 0xffb8e0ff };
    const juce::Colour accent { 0xff3caaff };
    const juce::Colour violet { 0xffc76bff };
    const juce::Colour amber { 0xffffb82e };
    const juce::Colour red { 0xffff3333 };
} // namespace colours

// Light direction in picture space (x right, y down, z towards the viewer), normalised.
struct Vec3
{
    float x = 0, y = 0, z = 0;

    Vec3 operator+ (Vec3 o) const noexcept { return { x + o.x, y + o.y, z + o.z }; }
    Vec3 operator- (Vec3 o) const noexcept { return { x - o.x, y - o.y, z - o.z }; }
    Vec3 operator* (float k) const noexcept { return { x * k, y * k, z * k }; }
    float dot (Vec3 o) const noexcept { return x * o.x + y * o.y + z * o.z; }
    Vec3 normalised() const noexcept;
};

Vec3 lightDirection() noexcept;

// ---------------------------------------------------------------------------------------
// Fonts: "Nimbus Sans" when installed, else "DejaVu Sans", sized so that capitals are 0.72
// of the height asked for (labelFont (capHeight / 0.72f, ...) gives that cap height).
juce::Font labelFont (float height, bool bold, float tracking = 0.0f);

// The outline of a line of text, horizontally centred on centreX with its cap height
// centred on centreY (so short labels sit optically centred in their slot).
juce::Path textPath (const juce::String& text, const juce::Font& font, float centreX, float centreY);

// ---------------------------------------------------------------------------------------
// Coverage masks: one float (0..1) per pixel.
struct Mask
{
    int width = 0, height = 0;
    std::vector<float> a;

    Mask() = default;
    Mask (int w, int h, float value = 0.0f);

    float& at (int x, int y) noexcept { return a[(size_t) (y * width + x)]; }
    float get (int x, int y) const noexcept;
};

Mask pathMask (const juce::Path& path, int width, int height);
Mask shifted (const Mask& m, int dx, int dy);
Mask blurred (const Mask& m, float radius);
Mask multiply (const Mask& a, const Mask& b);
Mask subtract (const Mask& a, const Mask& b); // a * (1 - b)
Mask scaled (const Mask& m, float k);

// Paints what painter draws onto dst, seen only through the mask.
void paintMasked (juce::Image& dst, const Mask& mask, const std::function<void (juce::Graphics&)>& painter);
void fillMask (juce::Image& dst, const Mask& mask, juce::Colour colour);

// Soft drop shadow or glow of a path (a blurred copy, offset).
void drawShadow (juce::Image& dst, const juce::Path& path, juce::Colour colour, float radius, float dx, float dy);
void drawGlow (juce::Image& dst, const juce::Path& path, juce::Colour colour, float radius);

// Upper-left edge highlight and lower-right edge shadow inside a shape, as on a machined
// part lit from the upper left (raised: light at upper left; recessed: the opposite).
void drawBevel (juce::Image& dst, const juce::Path& shape, float width, juce::Colour light, juce::Colour dark, bool raised);

// A recessed well: the panel steps down into a dark floor (shadow along the upper-left
// inner edge, a fine highlight along the lower-right lip).
void drawWell (juce::Image& dst, const juce::Path& shape, juce::Colour floor, float depth);

// ---------------------------------------------------------------------------------------
// Small helpers.
float hashNoise (int x, int y, juce::uint32 seed) noexcept; // -1..1, white noise
float valueNoise (float x, float y, juce::uint32 seed) noexcept; // -1..1, smooth
float smoothstep (float e0, float e1, float x) noexcept;

juce::Image newImage (int width, int height);
void savePng (const juce::Image& image, const juce::File& folder, const juce::String& fileName);

// Draws a picture scaled to a different pixel size while keeping the drawing code in its
// own design units (used for the larger HOST "on" picture).
juce::Image renderScaled (int width, int height, float designW, float designH,
                          const std::function<void (juce::Image&, float scale)>& draw);
} // namespace art
