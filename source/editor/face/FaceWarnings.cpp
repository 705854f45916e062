/*
 * Draws the face's unlock cue, mono badge, DANGER label and overload rings, and works out the
 * window area each one needs repainted. Nothing is kept between calls: the result follows from the
 * transform, the font source, the raw values and the clock passed in. An absent raw value counts
 * as no warning. Drawing and area functions share the same geometry helpers, so that a repaint
 * covers what was painted; an offset or line width written out in a draw function must be matched
 * by hand in its area function. The areas are clipped to the window.
 */
#include "editor/face/FaceWarnings.h"

#include "editor/face/LegibleSizes.h"
#include "editor/face/TextMeasure.h"
#include "engine/AudioMath.h"

#include <cmath>

namespace FaceWarnings
{
namespace
{
namespace design = ferrovane::design;

// Both rectangles are in design units and become window pixels through Transform::map.
const juce::Rectangle<float> unlockCueRect { 700.0f, 343.0f, 650.0f, 220.0f };
const juce::Rectangle<float> unlockCueBarRect { 720.0f, 448.0f, 610.0f, 14.0f };

// Runs from 0 at 0 to 1 at 1 and is flat at both ends. The input must lie in 0..1, since the cubic
// turns back outside it: 1.5 would give 0.
float smooth (float x) { return x * x * (3.0f - 2.0f * x); }
int halfAway (double v) { return ferrovane::roundHalfAway (v); }

// The colour rgb (0xRRGGBB) at a float alpha: 0 at or below 0, 0xFF at or above 1.
juce::Colour atAlpha (juce::uint32 rgb, float a)
{
    // The ends are settled before multiplying, so that a value outside 0..1 cannot spill into
    // other bits once shifted. An alpha of 0.25 gives 63.75, rounded to 64.
    const auto alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : juce::roundToInt (a * 255.0f));
    // The mask drops whatever rgb holds in its top byte, leaving the alpha to the shifted value
    // alone: 0xFFB82E at 0.25 becomes 0x40FFB82E.
    return juce::Colour ((juce::uint32) (rgb & 0xFFFFFFu) | ((juce::uint32) alpha << 24));
}

// Limited before the cast, because a sum of channel parts above 1 would otherwise wrap round to a
// dark value.
juce::uint8 unitToByte (float v) { return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, v) * 255.0f); }

// a applies to the left and right sides, b to the top and bottom.
juce::Rectangle<int> expandedBy (juce::Rectangle<int> r, int a, int b) { return design::growRect (r, a, b, a, b); }
juce::Rectangle<int> reducedBy (juce::Rectangle<int> r, int a, int b) { return design::growRect (r, -a, -b, -a, -b); }

// Scales without moving: a position still needs t.offsetX or t.offsetY added by the caller, a
// width or height does not.
int mapped (const Transform& t, float v) { return juce::roundToInt (v * t.scale); }

float textWidthPx (const juce::Font& font, const juce::String& text) { return (float) measureTextWidthPx (font, text); }

// Bold is added to the style flags the source's font already has, so an italic face stays italic.
// The height is in window pixels.
juce::Font boldFont (const FontSource& fontSource, float height)
{
    auto font = fontSource (height);
    return font.withStyle (font.getStyleFlags() | juce::Font::bold);
}

juce::Rectangle<int> limitedTo (juce::Rectangle<int> area, juce::Rectangle<int> window)
{
    // Rectangles that merely touch can intersect in one without width or height that still has a
    // position; it is returned as the plain empty rectangle.
    const auto clipped = area.getIntersection (window);
    return clipped.isEmpty() ? juce::Rectangle<int>() : clipped;
}

// How much a warning's text, drawn in the bold face font at designHeight × scale, grows
// beyond the face's proportions so that its capitals are legible (LegibleSizes): 1 where the
// proportions give enough. The legible sizes hold from the window's first size up; below it
// a warning keeps the proportions it has there and shrinks with the face, so that it stays
// clear of the controls around it.
float legibleGrowth (const FontSource& fontSource, float designHeight, const Transform& t)
{
    const auto font = boldFont (fontSource, designHeight * juce::jmax (t.scale, design::initialScale));
    const float legible = fontHeightForInkHeight (font, LegibleSizes::capitalLetter, LegibleSizes::capitalHeightPx);
    // A font of no height gives 1 instead of a division by zero. A font 12 high that needs 15 to
    // be legible gives 1.25; one that needs 10 stays at 1.
    return font.getHeight() > 0.0f ? juce::jmax (1.0f, legible / font.getHeight()) : 1.0f;
}

float monoWarningGrowth (const Transform& t, const FontSource& fontSource)
{
    // 20.5 must equal the design height monoWarningLayout sets the text in, or the growth would be
    // worked out for another size of text.
    return legibleGrowth (fontSource, 20.5f, t);
}

// The badge's outer glow: a line of 5 × s on the box grown by 2.2 × s.
constexpr float outerGlowGap = 2.2f, outerGlowLine = 5.0f;

// "MONO", a gap of 10 × s and "WARNING" on one line, in font.
struct MonoWarningLine
{
    // The order matters: members are initialised as declared, and width reads the two before it.
    float monoWidth, gap, width;

    MonoWarningLine (const juce::Font& font, float s)
        : monoWidth (textWidthPx (font, "MONO")), gap (10.0f * s), width (monoWidth + gap + textWidthPx (font, "WARNING"))
    {
    }
};

//==============================================================================
// DANGER geometry shared by the drawing and its repaint area.

juce::Path dangerTextPath (const Transform& t, const FontSource& fontSource)
{
    // The box is the label's design rectangle taken in by 1 × s on every side. At scale 1 without
    // offset it starts at 1429, 599 and measures 138 × 30.
    const float s = t.scale;
    juce::Rectangle<float> box ((float) juce::roundToInt ((float) (mapped (t, 1428.0f) + t.offsetX) + s),
                                (float) juce::roundToInt ((float) (mapped (t, 598.0f) + t.offsetY) + s),
                                (float) juce::jmax (0, juce::roundToInt ((float) mapped (t, 140.0f) - 2.0f * s)),
                                (float) juce::jmax (0, juce::roundToInt ((float) mapped (t, 32.0f) - 2.0f * s)));

    // At least legible capitals: font and box grow together about the box's centre.
    auto font = boldFont (fontSource, 19.0f * s);
    // The 19 here and in the font above must stay the same number, as the growth is measured for
    // that design height.
    const float growth = legibleGrowth (fontSource, 19.0f, t);
    if (growth > 1.0f)
    {
        font = font.withHeight (font.getHeight() * growth);
        box = box.withSizeKeepingCentre (box.getWidth() * growth, box.getHeight() * growth);
    }

    // 36 centres the text both ways (4 across plus 32 down). It stays on one line, its letters
    // narrowed to no less than 0.8 of their width if the box is tight. The outlines are returned
    // as a path because the label is stroked, clipped to and scaled as a shape.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, "DANGER", box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                          juce::Justification (36), 1, 0.8f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

struct Extrusion
{
    int layers = 0;
    float step = 0.0f;
};

// Without a level the radius is 9, with one it runs from 9 to 16. The scale cancels out of the
// layer count: 9 / 0.65 gives 14 layers and 16 / 0.65 gives 25, at any size.
Extrusion extrusionFor (float s, std::optional<float> d)
{
    const float radius = d.has_value() ? 9.0f + 7.0f * *d : 9.0f;
    const float step = 0.65f * s;
    return { juce::jlimit (8, 34, halfAway (radius * s / step)), step };
}

juce::Point<float> extrusionOffset (const Extrusion& e, int layer, float s)
{
    // step already contains the scale and is multiplied by it again. At scale 1 and full danger
    // layer 25 lies about 13.8 right and 19.2 down; at scale 2 it lies four times as far.
    return { (float) layer * e.step * 0.85f * s, (float) layer * e.step * 1.18f * s };
}

void fillMoved (juce::Graphics& g, const juce::Path& p, float dx, float dy, juce::Colour colour)
{
    g.setColour (colour);
    g.fillPath (p, juce::AffineTransform::translation (dx, dy));
}

// Mitred corners reach further out than half the line, so dangerLabelArea measures a stroked path
// instead of adding half a width.
void strokeMoved (juce::Graphics& g, const juce::Path& p, float line, float dx, float dy, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (line, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::translation (dx, dy));
}
} // namespace

//==============================================================================
float unlockCueLevel (juce::uint32 endMs, juce::uint32 nowMs)
{
    // Must come before the subtraction, which is unsigned and would wrap to a huge time left.
    if (endMs <= nowMs)
        return 0.0f;
    // Full until 1200 ms remain, then falling evenly: 300 ms left gives 0.25.
    return juce::jmin (1.0f, (float) ((double) (endMs - nowMs) / 1200.0));
}

// Needs a power value that reads off (0.5 or less), no running game and time left. At nowMs equal
// to endMs the cue is no longer shown, in step with unlockCueOver.
bool unlockCueShown (std::optional<float> powerRaw, bool gameRunning, juce::uint32 endMs, juce::uint32 nowMs)
{
    return ! gameRunning && powerRaw.has_value() && *powerRaw <= 0.5f && endMs > nowMs;
}

bool unlockCueOver (juce::uint32 endMs, juce::uint32 nowMs) { return nowMs >= endMs; }

void drawUnlockCue (juce::Graphics& g, const Transform& t, float level, double hiResMs)
{
    if (level <= 0.0f)
        return;

    const float s = t.scale;
    // Every alpha below is multiplied by a, so all the shapes fade out together; a level of 0.25
    // gives about 0.16.
    const float a = smooth (juce::jlimit (0.0f, 1.0f, level));
    // Flickers between 0 and 1, one cycle in about 157 ms.
    const float f = 0.5f + 0.5f * (float) std::sin (0.04 * hiResMs);

    const auto r = t.map (unlockCueRect);
    // At scale 1 the outer glow reaches 48 and 34 beyond the cue's rectangle, the second 22 and
    // 16, while the outline s3 lies 38 and 20 inside it. unlockCueArea must stay larger than s1.
    const auto s1 = expandedBy (r, halfAway (48.0 * s), halfAway (34.0 * s));
    const auto s2 = reducedBy (s1, halfAway (26.0 * s), halfAway (18.0 * s));
    const auto s3 = reducedBy (s1, halfAway (86.0 * s), halfAway (54.0 * s));
    const auto s4 = t.map (unlockCueBarRect);
    const auto s5 = expandedBy (s4, 0, halfAway (5.0 * s));

    g.setColour (atAlpha (0xF20F29, (0.10f + 0.16f * f) * a));
    g.fillRoundedRectangle (s1.toFloat(), 34.0f * s);
    g.setColour (atAlpha (0xFF146B, (0.09f + 0.15f * f) * a));
    g.fillRoundedRectangle (s2.toFloat(), 26.0f * s);
    g.setColour (atAlpha (0xFF2EB8, (0.16f + 0.25f * f) * a));
    g.drawRoundedRectangle (s3.toFloat(), 22.0f * s, 2.8f * s);
    g.setColour (atAlpha (0xFF0F38, (0.34f + 0.38f * f) * a));
    g.fillRoundedRectangle (s4.toFloat(), 7.0f * s);
    g.setColour (atAlpha (0xD938FF, (0.22f + 0.30f * f) * a));
    g.fillRoundedRectangle (s5.toFloat(), 10.0f * s);
}

//==============================================================================
namespace
{
// The badge as it is drawn, worked out once for a paint or a repaint area: the scale of
// everything inside it (the face's, times its text's growth), its font, its line of text
// and its box.
struct MonoWarningLayout
{
    float s;
    juce::Font font;
    MonoWarningLine line;
    juce::Rectangle<float> box;
};

MonoWarningLayout monoWarningLayout (const Transform& t, const FontSource& fontSource)
{
    const float growth = monoWarningGrowth (t, fontSource);
    const float s = t.scale * growth;
    const auto font = boldFont (fontSource, 20.5f * s);
    const MonoWarningLine line (font, s);

    // Position and size follow the face's scale without the text's growth. At scale 1 without
    // offset the box starts at 1156, 792 and measures 284 × 24.
    const float faceScale = t.scale;
    const juce::Rectangle<float> box { (float) (mapped (t, 1138.0f) + t.offsetX) + 18.0f * faceScale,
                                       (float) (mapped (t, 778.0f) + t.offsetY) + 14.0f * faceScale,
                                       juce::jmax (0.0f, (float) mapped (t, 320.0f) - 36.0f * faceScale),
                                       juce::jmax (0.0f, (float) mapped (t, 52.0f) - 28.0f * faceScale) };
    if (growth <= 1.0f)
        return { s, font, line, box };

    // Taller with its text; across, its glow reaches no further than the face's own badge's
    // unless the text and its margins (12 × s on either side) need more: the badge stays
    // clear of the WIDTH knob beside it.
    const float glowReach = outerGlowGap + outerGlowLine / 2.0f;
    // The glow reaches 4.7 × s out, so the box gives up on each side what the glow gains. At face
    // scale 1 and growth 1.5 it narrows from 284 to 279.3, and the glow still ends 146.7 from the
    // centre.
    const float sameReach = box.getWidth() - 2.0f * glowReach * (s - faceScale);
    const float textNeeds = line.width + 24.0f * s;
    return { s, font, line, box.withSizeKeepingCentre (juce::jmax (sameReach, textNeeds), box.getHeight() * growth) };
}
} // namespace

// The box without its outer glow, which goes 4.7 × s further; repainting needs monoWarningArea.
juce::Rectangle<float> monoWarningBox (const Transform& t, const FontSource& fontSource)
{
    return monoWarningLayout (t, fontSource).box;
}

juce::Font monoWarningFont (const Transform& t, const FontSource& fontSource)
{
    return monoWarningLayout (t, fontSource).font;
}

void drawMonoWarning (juce::Graphics& g, const Transform& t, const FontSource& fontSource, double hiResSeconds)
{
    // Everything inside the badge grows with it where its text must be larger than the
    // face's proportions give.
    const auto layout = monoWarningLayout (t, fontSource);
    const float s = layout.s;
    const auto& box = layout.box;
    const float x = box.getX(), y = box.getY(), wB = box.getWidth(), hB = box.getHeight();
    // Pulses between 0 and 1 about once every 1.18 s; it drives the rim, the glows and the glow
    // behind the text, while the body and the text's face stay steady.
    const float p = smooth (0.5f + 0.5f * (float) std::sin (5.340707660905459 * hiResSeconds));
    const float corner = hB / 2.0f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xCC0F121A), x, y, juce::Colour (0xD1050508), x, y + hB, false));
    g.fillRoundedRectangle (box, corner);

    const juce::Rectangle<float> sheen (x + 2.5f * s, y + 2.5f * s, juce::jmax (0.0f, wB - 5.0f * s), juce::jmax (0.0f, 0.45f * hB));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x1A), sheen.getX(), sheen.getY(),
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), sheen.getX(), sheen.getBottom(), false));
    g.fillRoundedRectangle (sheen, corner - 2.5f * s);

    g.setColour (atAlpha (0xFFB82E, 0.3f + 0.45f * p));
    g.drawRoundedRectangle (box.reduced (0.6f * s), corner, 1.8f * s);
    g.setColour (atAlpha (0xFFB82E, 0.08f + 0.2f * p));
    // Centred 2.2 × s outside the box, this line covers from 0.3 × s inside its edge to 4.7 × s
    // outside.
    g.drawRoundedRectangle (box.expanded (outerGlowGap * s), corner + outerGlowGap * s, outerGlowLine * s);
    g.setColour (atAlpha (0xFFB82E, 0.06f + 0.16f * p));
    g.fillRoundedRectangle (box.reduced (3.5f * s), corner - 3.0f * s);

    const auto& font = layout.font;
    const auto& line = layout.line;
    const auto textArea = juce::Rectangle<float> (x + 12.0f * s, y + 6.0f * s, juce::jmax (0.0f, wB - 24.0f * s),
                                                  juce::jmax (0.0f, hB - 12.0f * s));
    const float startX = textArea.getCentreX() - line.width / 2.0f;
    const float warningX = startX + line.monoWidth + line.gap;
    const float height = font.getHeight();
    // Places ascent and descent together centred in the text area. With a centre at 804, a height
    // of 20 and three quarters of it ascent, the baseline is 804 + 15 - 10 = 809.
    const float baseline = textArea.getCentreY() + font.getAscent() / (font.getAscent() + font.getDescent()) * height - height / 2.0f;

    g.setFont (font);
    auto pass = [&] (juce::Colour colour, float lowered)
    {
        g.setColour (colour);
        // The words are drawn apart so that the gap is the one MonoWarningLine measured, not the
        // width of a space.
        g.drawSingleLineText ("MONO", halfAway (startX), halfAway (baseline + lowered));
        g.drawSingleLineText ("WARNING", halfAway (warningX), halfAway (baseline + lowered));
    };
    pass (atAlpha (0xFFB82E, 0.1f + 0.26f * p), s);
    pass (juce::Colour (0xF5FFD657), 0.0f);
}

//==============================================================================
juce::Rectangle<float> dangerTextBounds (const Transform& t, const FontSource& fontSource)
{
    return dangerTextPath (t, fontSource).getBounds();
}

std::optional<float> dangerLevel (std::optional<float> feedbackRaw)
{
    // Exactly 1 already counts as danger, with level 0, which differs from no level at all.
    // Written as a negated comparison, so that a NaN gives no level either. 1.05 gives 0.5, and
    // 1.1 or more gives 1.
    if (! feedbackRaw.has_value() || ! (*feedbackRaw >= 1.0f))
        return std::nullopt;
    return smooth (juce::jlimit (0.0f, 1.0f, (*feedbackRaw - 1.0f) / 0.1f));
}

void drawDangerLabel (juce::Graphics& g, const Transform& t, const FontSource& fontSource, std::optional<float> feedbackRaw)
{
    const float s = t.scale;
    const auto level = dangerLevel (feedbackRaw);
    // Kept apart from d, which is 0 both for the dark label and at the very start of danger. Below
    // 1 the feedback value itself does not affect the drawing, so the dark label can be kept as a
    // picture.
    const bool danger = level.has_value();
    const float d = level.value_or (0.0f);

    const auto path = dangerTextPath (t, fontSource);
    const auto b = path.getBounds();
    const auto c = b.getCentre();

    // Cast shadows.
    fillMoved (g, path, 3.0f * s, 3.4f * s, juce::Colour (0x4C050D1F));
    fillMoved (g, path, 4.95f * s, 5.27f * s, juce::Colour (0x1F050D1F));
    fillMoved (g, path, 1.35f * s, 1.55f * s, juce::Colour (0x38030814));

    // Extrusion, deepest layer first.
    const auto extrusion = extrusionFor (s, level);
    const float base = danger ? 0.11f : 0.16f;
    // The layers overlap and their alphas build up. The deepest has the full base alpha, the
    // nearest about a third of it.
    for (int i = extrusion.layers; i >= 1; --i)
    {
        const auto offset = extrusionOffset (extrusion, i, s);
        fillMoved (g, path, offset.x, offset.y,
                   atAlpha (0x12141F, (0.28f + 0.72f * (float) i / (float) extrusion.layers) * base));
    }

    // Contact shadow.
    fillMoved (g, path, 1.15f * s, 1.35f * s, atAlpha (0x05080F, danger ? 0.22f + 0.1f * d : 0.26f));

    // Face.
    const float c0 = danger ? 0.26f + 0.48f * d : 0.08f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (unitToByte (c0 + 0.2f), 0x0D, 0x0D, (juce::uint8) 0xF5),
                                             b.getX(), b.getY(),
                                             juce::Colour (unitToByte (0.06f + 0.3f * c0), 0x05, 0x08, (juce::uint8) 0xFA),
                                             b.getRight(), b.getBottom(), false));
    g.fillPath (path);

    // Gloss on the upper edge, inside the letters.
    {
        // The clip to the letters must end with this block, because the edges and glow below are
        // drawn partly outside them.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (path);
        const float glossAlpha = danger ? 0.1f + 0.1f * d : 0.1f;
        g.setGradientFill (juce::ColourGradient (atAlpha (0xB8DBFF, glossAlpha), b.getX(), b.getY(),
                                                 atAlpha (0xB8DBFF, 0.0f), b.getX(), b.getY() + 0.15f * b.getHeight(), false));
        g.fillRect (b);
    }

    // Edges.
    strokeMoved (g, path, 1.9f * s, -0.95f * s, -0.95f * s, atAlpha (0xB8DBFF, danger ? 0.2f + 0.12f * d : 0.16f));
    strokeMoved (g, path, 1.33f * s, -0.55f * s, -0.55f * s, atAlpha (0xB8DBFF, danger ? 0.1f + 0.08f * d : 0.09f));
    strokeMoved (g, path, 1.9f * s, 0.95f * s, 0.95f * s, atAlpha (0x000000, danger ? 0.32f + 0.1f * d : 0.34f));

    if (! danger)
        return;

    // Red glow.
    const std::pair<float, float> glowStrokes[] = { { 12.0f, 0.05f + 0.18f * d }, { 7.6f, 0.07f + 0.22f * d },
                                                    { 4.8f, 0.12f + 0.40f * d }, { 2.6f, 0.18f + 0.58f * d } };
    // From wide and faint to narrow and strong, at full danger 0.23 up to 0.76. The widest line,
    // 12 × s, is repeated in dangerLabelArea.
    for (const auto& [line, alpha] : glowStrokes)
        strokeMoved (g, path, line * s, 0.0f, 0.0f, atAlpha (0xFF1F1F, alpha));

    g.setColour (atAlpha (0xFF1F1F, 0.2f + 0.55f * d));
    g.fillPath (path, juce::AffineTransform::scale (1.035f, 1.035f, c.x, c.y));
    g.setColour (atAlpha (0xFF8C8C, 0.82f + 0.18f * d));
    // Covers the dark face drawn earlier: at alpha 0.82 when danger begins, completely at full
    // level.
    g.fillPath (path);
    strokeMoved (g, path, 0.9f * s, -0.6f * s, -0.6f * s, atAlpha (0xCCEBFF, 0.08f + 0.1f * d));
}

//==============================================================================
bool overloadRingsShown (std::optional<float> feedbackRaw) { return feedbackRaw.has_value() && *feedbackRaw > 1.0f; }

namespace
{
struct RingGeometry
{
    // In window pixels. radius is the innermost ring's and spread the way from there to the
    // outermost; thin is the innermost line's width and wide what the outermost adds to it.
    juce::Point<float> centre;
    float radius = 0.0f, spread = 0.0f, thin = 0.0f, wide = 0.0f;
};

RingGeometry ringGeometry (juce::Rectangle<int> knob, float d)
{
    const float w = (float) knob.getWidth(), h = (float) knob.getHeight();
    const float minSide = juce::jmin (w, h);
    // At least 1.5 pixels, so that the rings of a small knob stay visible. A 100-pixel knob at
    // full overload gets 2.8.
    const float w0 = juce::jmax (1.5f, minSide * (0.018f + 0.01f * d));

    RingGeometry r;
    r.centre = { (float) knob.getX() + w / 2.0f, (float) knob.getY() + h / 2.0f + 2.6f + 0.9f * d };
    r.radius = minSide / 2.0f + 2.0f * d - 0.2f;
    r.spread = 6.0f * d + 1.5f;
    r.thin = (0.5f + 0.3f * d) * w0;
    r.wide = (2.0f + 5.0f * d) * w0;
    return r;
}
} // namespace

void drawOverloadRings (juce::Graphics& g, juce::Rectangle<int> knobBounds, float feedbackRaw, double hiResSeconds)
{
    if (! overloadRingsShown (feedbackRaw))
        return;

    const float d = smooth (juce::jlimit (0.0f, 1.0f, (feedbackRaw - 1.0f) / 0.1f));
    const auto ring = ringGeometry (knobBounds, d);

    const double twoPi = juce::MathConstants<double>::twoPi;
    // The pulse quickens from 0.4 to 1.4 cycles a second as d rises, and swings wider: by 8 % at
    // first, by 30 % at full overload.
    const float pulse = juce::jlimit (0.0f, 1.0f, (0.08f + 0.2f * d)
                                                      * (1.0f + (0.08f + 0.22f * d) * (float) std::sin ((0.4 + d) * twoPi * hiResSeconds)));
    const float am = juce::jlimit (0.0f, 1.0f, pulse * (0.3f + 0.12f * d));

    // Runs from the outermost ring inwards. Lines get thinner and stronger on the way, the alpha
    // with the square of the ratio: the ring at i = 3 has a quarter of the innermost one's.
    for (int i = 0; i <= 6; ++i)
    {
        const float q = (float) (6 - i) / 6.0f;
        const float ratio = (float) i / 6.0f;
        const float alpha = am * 0.55f * ratio * ratio;
        if (i < 6 && ! (alpha > 0.0f))
            continue;

        const float radius = ring.radius + ring.spread * q;
        g.setColour (atAlpha (0xFF1F1F, alpha));
        g.drawEllipse (ring.centre.x - radius, ring.centre.y - radius, 2.0f * radius, 2.0f * radius, ring.thin + ring.wide * q);
    }
}

//==============================================================================
juce::Rectangle<int> unlockCueArea (const Transform& t, juce::Rectangle<int> window)
{
    // Leaves 16 and 14 × scale around the outermost glow of drawUnlockCue.
    const int side = halfAway (64.0 * t.scale), topBottom = halfAway (48.0 * t.scale);
    return limitedTo (design::growRect (t.map (unlockCueRect), side, topBottom, side, topBottom), window);
}

juce::Rectangle<int> monoWarningArea (const Transform& t, const FontSource& fontSource, juce::Rectangle<int> window)
{
    const int m = halfAway (10.0 * t.scale);
    const auto layout = monoWarningLayout (t, fontSource);
    const float grownMargin = 10.0f * layout.s;
    // The badge's design area joined with the box as drawn, which may have grown past it. The
    // margin of 10 × s covers the glow's 4.7 × s.
    const auto badge = design::growRect (t.map (design::monoWarningBadge), m, m, m, m)
                           .getUnion (layout.box.expanded (grownMargin).getSmallestIntegerContainer());
    return limitedTo (badge, window);
}

juce::Rectangle<int> dangerLabelArea (const Transform& t, const FontSource& fontSource, juce::Rectangle<int> window)
{
    const float s = t.scale;
    const int m = halfAway (12.0 * s);
    auto area = design::growRect (t.map (design::dangerLabel), m, m, m, m);

    // What the glow can reach: the widest glow stroke (its mitred corners included), the
    // enlarged copy, the cast shadows and the deepest extrusion layer at full danger. The
    // extrusion's reach grows with the square of the scale.
    const auto path = dangerTextPath (t, fontSource);
    if (! path.isEmpty())
    {
        juce::Path glow;
        juce::PathStrokeType (12.0f * s).createStrokedPath (glow, path);
        auto ink = glow.getBounds().getUnion (path.getBounds().withSizeKeepingCentre (path.getBounds().getWidth() * 1.035f,
                                                                                      path.getBounds().getHeight() * 1.035f));
        // Taken at full danger whatever the feedback is now, so the area stays valid while the
        // level moves.
        const auto extrusion = extrusionFor (s, 1.0f);
        const auto deepest = extrusionOffset (extrusion, extrusion.layers, s);
        // Which of the two reaches further depends on the scale: at 0.3 the cast shadow lies 1.5
        // pixels right and the deepest layer 1.2, at 1 the layer is far ahead.
        ink = ink.getUnion (path.getBounds().translated (juce::jmax (deepest.x, 4.95f * s), juce::jmax (deepest.y, 5.27f * s)));
        area = area.getUnion (ink.expanded (2.0f).getSmallestIntegerContainer());
    }
    return limitedTo (area, window);
}

juce::Rectangle<int> overloadRingsArea (juce::Rectangle<int> knobBounds, float scale, juce::Rectangle<int> window)
{
    const int m = halfAway (48.0 * scale);
    auto area = design::growRect (knobBounds, m, m, m, m);

    // The outermost, widest ring at full overload, with a pixel of smoothing around it.
    const auto ring = ringGeometry (knobBounds, 1.0f);
    // Parts of the ring's geometry are fixed pixels that do not shrink with the scale, so the
    // margin above is joined with the real reach. For a 100-pixel knob that is 51.8 + 7.5 + 10.9 +
    // 2, about 72.2.
    const float reach = ring.radius + ring.spread + (ring.thin + ring.wide) / 2.0f + 2.0f;
    area = area.getUnion (juce::Rectangle<float> (2.0f * reach, 2.0f * reach).withCentre (ring.centre).getSmallestIntegerContainer());
    return limitedTo (area, window);
}
} // namespace FaceWarnings
