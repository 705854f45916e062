// The face background (2133 x 1163, the design canvas): a brushed graphite panel lit from
// the upper left, recessed wells for the preset bar, display and meters, collars and scales
// round the knobs, section markings, the printed control labels and the product wordmark.
//
// The code paints the preset bar texts, the display text, the LoFi+ indicator, the
// warnings, the unlock glow, the meters and the overload rings over this picture at run
// time, so those areas stay plain and dark here.

#include "Artwork.h"

#include <cmath>

namespace art
{
namespace
{
    constexpr int canvasW = 2133, canvasH = 1163;
    constexpr float pi = juce::MathConstants<float>::pi;

    // Cap heights of the printed text. The window opens at 960 px wide, 0.45 of the canvas:
    // the smallest text (20 px capitals) is then 9 px tall.
    constexpr float smallCap = 20.0f;  // legends, scale numbers, maker line
    constexpr float sectionCap = 20.0f; // section titles
    constexpr float knobCap = 22.0f;   // labels of the small knobs
    constexpr float bigCap = 25.0f;    // labels of the big knobs

    // Runs a drawing step on a part of the canvas only (sub-images share the pixels), with
    // the shape moved into the part's coordinates. Keeps the mask work local and quick.
    void inRegion (juce::Image& canvas, juce::Rectangle<int> area, const juce::Path& shape,
                   const std::function<void (juce::Image&, const juce::Path&)>& step)
    {
        area = area.getIntersection (canvas.getBounds());
        auto part = canvas.getClippedImage (area);
        auto local = shape;
        local.applyTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        step (part, local);
    }

    juce::Rectangle<int> around (const juce::Path& shape, int margin)
    {
        return shape.getBounds().getSmallestIntegerContainer().expanded (margin);
    }

    void well (juce::Image& canvas, const juce::Path& shape, juce::Colour floor, float depth)
    {
        inRegion (canvas, around (shape, (int) depth * 3 + 4), shape,
                  [&] (juce::Image& part, const juce::Path& local) { drawWell (part, local, floor, depth); });
    }

    void shadow (juce::Image& canvas, const juce::Path& shape, juce::Colour colour, float radius, float dx, float dy)
    {
        inRegion (canvas, around (shape, (int) (radius * 2 + std::abs (dx) + std::abs (dy)) + 4), shape,
                  [&] (juce::Image& part, const juce::Path& local) { drawShadow (part, local, colour, radius, dx, dy); });
    }

    // Printed label: light ink with a soft dark shadow below it.
    void printText (juce::Image& canvas, const juce::String& text, float capHeight, float tracking, juce::Point<float> centre,
                    juce::Colour ink, bool bold = true)
    {
        const auto path = textPath (text, labelFont (capHeight / 0.72f, bold, tracking), centre.x, centre.y);
        shadow (canvas, path, juce::Colours::black.withAlpha (0.85f), juce::jmax (1.2f, capHeight * 0.08f), 0.0f, juce::jmax (1.0f, capHeight * 0.07f));
        juce::Graphics g (canvas);
        g.setColour (ink);
        g.fillPath (path);
    }

    // ----------------------------------------------------------------------------------
    void panel (juce::Image& canvas)
    {
        {
            juce::Graphics g (canvas);
            g.setGradientFill (juce::ColourGradient (colours::panelTop, 0, 0, colours::panelBottom, 0, (float) canvasH, false));
            g.fillAll();

            // Broad light falling from the upper left, fading across the face.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.045f), 120, 60,
                                                     juce::Colours::white.withAlpha (0.0f), 1500, 900, true));
            g.fillAll();
            g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 1100, 560,
                                                     juce::Colours::black.withAlpha (0.28f), 2133, 1163, true));
            g.fillAll();
        }

        // Brushed finish: fine horizontal grain, a faint value per row that drifts slowly
        // along the row. Low contrast, so it reads as material and compresses well.
        juce::Image::BitmapData data (canvas, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < canvasH; ++y)
        {
            const auto rowGrain = 0.9f * hashNoise (0, y, 7) + 0.5f * hashNoise (1, y / 3, 11);

            for (int x = 0; x < canvasW; ++x)
            {
                const auto drift = valueNoise ((float) x / 240.0f, (float) y / 2.0f, 19);
                const auto delta = (rowGrain * (0.6f + 0.4f * drift)) * 1.6f;
                auto* p = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
                const auto adjust = [delta] (juce::uint8 c) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround ((float) c + delta)); };
                p->setARGB (255, adjust (p->getRed()), adjust (p->getGreen()), adjust (p->getBlue()));
            }
        }
    }

    void faceEdges (juce::Image& canvas)
    {
        juce::Graphics g (canvas);
        // Machined edge of the faceplate: lit top and left, shaded bottom and right.
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillRect (0, 0, canvasW, 2);
        g.fillRect (0, 0, 2, canvasH);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (0, canvasH - 3, canvasW, 3);
        g.fillRect (canvasW - 3, 0, 3, canvasH);
    }

    void screw (juce::Image& canvas, float cx, float cy, float angle)
    {
        const auto r = 11.0f;
        juce::Path head;
        head.addEllipse (cx - r, cy - r, 2 * r, 2 * r);
        shadow (canvas, head, juce::Colours::black.withAlpha (0.7f), 3.0f, 1.5f, 2.0f);

        inRegion (canvas, around (head, 6), head, [&] (juce::Image& part, const juce::Path& local)
        {
            const auto b = local.getBounds();
            {
                juce::Graphics g (part);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff59616c), b.getX(), b.getY(), juce::Colour (0xff1c2026), b.getRight(), b.getBottom(), false));
                g.fillPath (local);
            }
            drawBevel (part, local, 1.5f, juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.5f), true);

            // Hex socket.
            juce::Path socket;
            const auto c = b.getCentre();
            for (int i = 0; i < 6; ++i)
            {
                const auto a = angle + (float) i * pi / 3.0f;
                const juce::Point<float> p (c.x + 4.6f * std::cos (a), c.y + 4.6f * std::sin (a));
                if (i == 0) socket.startNewSubPath (p); else socket.lineTo (p);
            }
            socket.closeSubPath();
            drawWell (part, socket, juce::Colour (0xff07080a), 1.5f);
        });
    }

    // A horizontal groove cut across the panel.
    void groove (juce::Image& canvas, float y, float x0, float x1)
    {
        juce::Graphics g (canvas);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (x0, y, x1 - x0, 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (x0, y + 2.0f, x1 - x0, 1.0f);
    }

    void verticalGroove (juce::Image& canvas, float x, float y0, float y1)
    {
        juce::Graphics g (canvas);
        juce::ColourGradient dark (juce::Colours::black.withAlpha (0.0f), x, y0, juce::Colours::black.withAlpha (0.0f), x, y1, false);
        dark.addColour (0.15, juce::Colours::black.withAlpha (0.5f));
        dark.addColour (0.85, juce::Colours::black.withAlpha (0.5f));
        g.setGradientFill (dark);
        g.fillRect (x, y0, 2.0f, y1 - y0);
        juce::ColourGradient light (juce::Colours::white.withAlpha (0.0f), x, y0, juce::Colours::white.withAlpha (0.0f), x, y1, false);
        light.addColour (0.15, juce::Colours::white.withAlpha (0.06f));
        light.addColour (0.85, juce::Colours::white.withAlpha (0.06f));
        g.setGradientFill (light);
        g.fillRect (x + 2.0f, y0, 1.0f, y1 - y0);
    }

    // Section title with fine rules to either side, centred over a module.
    void sectionTitle (juce::Image& canvas, const juce::String& text, float x0, float x1, float y)
    {
        const auto font = labelFont (sectionCap / 0.72f, true, 0.2f);
        const auto path = textPath (text, font, (x0 + x1) * 0.5f, y);
        const auto b = path.getBounds();
        printText (canvas, text, sectionCap, 0.2f, { (x0 + x1) * 0.5f, y }, colours::labelDim.brighter (0.35f));

        juce::Graphics g (canvas);
        for (const auto& seg : { juce::Range<float> (x0, b.getX() - 16.0f), juce::Range<float> (b.getRight() + 16.0f, x1) })
        {
            if (seg.getLength() <= 0)
                continue;
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (seg.getStart(), y - 0.5f, seg.getLength(), 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.fillRect (seg.getStart(), y + 0.5f, seg.getLength(), 1.0f);
        }
    }

    // ----------------------------------------------------------------------------------
    struct ScaleZone
    {
        float from, to;   // proportions of the sweep
        juce::Colour colour;
    };

    // Collar and scale round a knob: the dark seat the look's backplate fills, a machined
    // lip, and tick marks over the 288 degree sweep (7 to 5 o'clock).
    void knobSurround (juce::Image& canvas, juce::Rectangle<float> bounds, int ticks, float tickGap, float tickLength,
                       std::initializer_list<ScaleZone> zones = {})
    {
        const auto c = bounds.getCentre();
        const auto half = 0.5f * juce::jmin (bounds.getWidth(), bounds.getHeight());
        const auto seatR = half + juce::jmax (2.0f, half * 0.025f);

        juce::Path seat;
        seat.addEllipse (c.x - seatR, c.y - seatR, 2 * seatR, 2 * seatR);
        well (canvas, seat, juce::Colour (0xff0d0f13), juce::jmax (2.0f, half * 0.04f));

        // A soft shadow ring around the seat where the collar meets the panel.
        juce::Path collar;
        const auto collarR = seatR + juce::jmax (2.5f, half * 0.035f);
        collar.addEllipse (c.x - collarR, c.y - collarR, 2 * collarR, 2 * collarR);
        collar.addEllipse (c.x - seatR, c.y - seatR, 2 * seatR, 2 * seatR);
        collar.setUsingNonZeroWinding (false);
        inRegion (canvas, around (collar, 8), collar, [&] (juce::Image& part, const juce::Path& local)
        {
            {
                juce::Graphics g (part);
                const auto b = local.getBounds();
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a414b), b.getX(), b.getY(), juce::Colour (0xff15181d), b.getRight(), b.getBottom(), false));
                g.fillPath (local);
            }
            drawBevel (part, local, 1.0f, juce::Colours::white.withAlpha (0.2f), juce::Colours::black.withAlpha (0.5f), true);
        });

        const auto r0 = collarR + tickGap;
        juce::Graphics g (canvas);

        for (const auto& zone : zones)
        {
            juce::Path arc;
            const auto rz = r0 + tickLength * 0.5f;
            arc.addCentredArc (c.x, c.y, rz, rz, 0.0f, 1.2f * pi + zone.from * 1.6f * pi, 1.2f * pi + zone.to * 1.6f * pi, true);
            juce::Path stroke;
            juce::PathStrokeType (tickLength * 0.45f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (stroke, arc);
            g.setColour (zone.colour.withAlpha (0.22f));
            g.fillPath (stroke);
        }

        for (int i = 0; i < ticks; ++i)
        {
            const auto t = (float) i / (float) (ticks - 1);
            const auto a = 1.2f * pi + t * 1.6f * pi;
            const bool major = i == 0 || i == ticks - 1 || i == (ticks - 1) / 2;
            const auto len = major ? tickLength : tickLength * 0.6f;
            const auto dir = juce::Point<float> (std::sin (a), -std::cos (a));

            juce::Colour ink = major ? colours::label.withAlpha (0.85f) : colours::labelDim.withAlpha (0.8f);
            for (const auto& zone : zones)
                if (t >= zone.from - 1.0e-4f && t <= zone.to + 1.0e-4f)
                    ink = zone.colour.withAlpha (major ? 0.95f : 0.8f);

            const auto p0 = c + dir * r0, p1 = c + dir * (r0 + len);
            const auto width = juce::jmax (1.6f, tickLength * (major ? 0.28f : 0.2f));
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.drawLine ({ p0.translated (0.0f, 1.0f), p1.translated (0.0f, 1.0f) }, width);
            g.setColour (ink);
            g.drawLine ({ p0, p1 }, width);
        }
    }

    // ----------------------------------------------------------------------------------
    void header (juce::Image& canvas)
    {
        // Preset bar: a long plain well for the code's arrows, name, A/B, undo, redo and gear.
        juce::Path bar;
        bar.addRoundedRectangle (548.0f, 121.0f, 935.0f, 69.0f, 16.0f);
        well (canvas, bar, juce::Colour (0xff080a0d), 4.0f);

        // Wordmark.
        const auto wordFont = labelFont (40.0f / 0.72f, true, 0.24f);
        const auto word = textPath ("FERROVANE", wordFont, 1808.0f, 145.0f);
        shadow (canvas, word, juce::Colours::black.withAlpha (0.9f), 3.0f, 1.5f, 2.5f);
        inRegion (canvas, around (word, 4), word, [&] (juce::Image& part, const juce::Path& local)
        {
            const auto b = local.getBounds();
            {
                juce::Graphics g (part);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9f1fa), b.getX(), b.getY(), juce::Colour (0xff8796a8), b.getX() + 60.0f, b.getBottom(), false));
                g.fillPath (local);
            }
            drawBevel (part, local, 1.0f, juce::Colours::white.withAlpha (0.5f), juce::Colours::black.withAlpha (0.35f), true);
        });

        printText (canvas, "STEREO DELAY", smallCap, 0.32f, { 1808.0f, 188.0f }, colours::accent.withAlpha (0.9f));
        printText (canvas, "MOSSGROVE AUDIO", smallCap, 0.26f, { 1808.0f, 96.0f }, colours::labelDim.brighter (0.3f));
    }

    void timeSection (juce::Image& canvas)
    {
        // Meter slots: the LED ladders are painted by the code into (170.1, 360, 17, 242)
        // and (247.32, 360, 17, 242).
        for (const auto x : { 170.1f, 247.32f })
        {
            juce::Path slot;
            slot.addRoundedRectangle (x - 6.0f, 352.0f, 29.0f, 258.0f, 7.0f);
            well (canvas, slot, juce::Colour (0xff050608), 3.0f);
        }

        printText (canvas, "IN", smallCap, 0.1f, { 178.6f, 636.0f }, colours::label.withAlpha (0.9f));
        printText (canvas, "OUT", smallCap, 0.1f, { 255.8f, 636.0f }, colours::label.withAlpha (0.9f));

        // dB scale between the ladders, at the centres of the LEDs that light at each mark.
        const auto ledHeight = (242.0f - 14.5f) / 30.0f;
        const std::pair<int, const char*> marks[] = { { 29, "0" }, { 24, "12" }, { 18, "24" }, { 12, "36" }, { 6, "48" }, { 0, "60" } };
        for (const auto& [led, text] : marks)
        {
            const auto y = 360.0f + 242.0f - ((float) led + 0.5f) * ledHeight - 0.5f * (float) led;
            printText (canvas, text, smallCap, 0.02f, { 217.0f, y }, colours::labelDim.brighter (0.3f), false);
        }

        // Big knobs of the top row: collar, scale and label above.
        knobSurround (canvas, { 399, 318, 265, 265 }, 11, 7.0f, 13.0f);
        printText (canvas, "TIME", bigCap, 0.16f, { 531.5f, 266.0f }, colours::label);

        // Display: a deep well round the frame picture.
        juce::Path display;
        display.addRoundedRectangle (747.0f, 411.0f, 510.0f, 122.0f, 22.0f);
        well (canvas, display, juce::Colour (0xff07090c), 5.0f);

        knobSurround (canvas, { 1324, 321, 259, 259 }, 11, 7.0f, 13.0f, { { 1.0f / 1.1f, 1.0f, juce::Colour (0xffff3b30) } });
        printText (canvas, "FEEDBACK", bigCap, 0.16f, { 1453.5f, 266.0f }, colours::label);

        // The ping-pong switch is too small to carry its own legend: it is printed above it.
        printText (canvas, "PING-PONG", smallCap, 0.12f, { 1147.0f, 294.0f }, colours::label.withAlpha (0.9f));

        knobSurround (canvas, { 1694, 320, 263, 263 }, 11, 7.0f, 13.0f);
        printText (canvas, "MIX", bigCap, 0.16f, { 1825.5f, 266.0f }, colours::label);
        printText (canvas, "DRY", smallCap, 0.12f, { 1716.0f, 604.0f }, colours::labelDim.brighter (0.3f));
        printText (canvas, "WET", smallCap, 0.12f, { 1935.0f, 604.0f }, colours::labelDim.brighter (0.3f));
    }

    void bottomSection (juce::Image& canvas)
    {
        groove (canvas, 706.0f, 60.0f, (float) canvasW - 60.0f);

        const float titleY = 742.0f;
        sectionTitle (canvas, "FILTER", 80.0f, 512.0f, titleY);
        sectionTitle (canvas, "LO-FI", 540.0f, 852.0f, titleY);
        sectionTitle (canvas, "DUCK", 880.0f, 1078.0f, titleY);
        sectionTitle (canvas, "STEREO", 1108.0f, 1734.0f, titleY);
        sectionTitle (canvas, "OUTPUT", 1768.0f, 2054.0f, titleY);

        for (const auto x : { 525.0f, 866.0f, 1092.0f, 1750.0f })
            verticalGroove (canvas, x, 770.0f, 1110.0f);

        // Filter pair with the link knob between them, joined by a fine engraved rule.
        knobSurround (canvas, { 104, 888, 119, 119 }, 9, 4.0f, 8.0f);
        knobSurround (canvas, { 369, 887, 119, 119 }, 9, 4.0f, 8.0f);
        printText (canvas, "HPF", knobCap, 0.14f, { 163.5f, 1046.0f }, colours::label);
        printText (canvas, "LPF", knobCap, 0.14f, { 428.5f, 1046.0f }, colours::label);

        {
            juce::Graphics g (canvas);
            for (const auto& seg : { juce::Range<float> (240.0f, 262.0f), juce::Range<float> (332.0f, 353.0f) })
            {
                g.setColour (juce::Colours::black.withAlpha (0.55f));
                g.fillRect (seg.getStart(), 934.0f, seg.getLength(), 2.0f);
                g.setColour (colours::accent.withAlpha (0.25f));
                g.fillRect (seg.getStart(), 936.0f, seg.getLength(), 1.0f);
            }
        }

        juce::Path linkSeat;
        linkSeat.addEllipse (297.0f - 31.5f, 935.0f - 31.5f, 63.0f, 63.0f);
        well (canvas, linkSeat, juce::Colour (0xff0b0d10), 2.5f);
        printText (canvas, "LINK", smallCap, 0.12f, { 297.0f, 992.0f }, colours::labelDim.brighter (0.3f));

        // Duck: an engraved sketch of the repeats dipping under the dry signal.
        {
            juce::Path envelope;
            envelope.startNewSubPath (918.0f, 842.0f);
            envelope.lineTo (940.0f, 842.0f);
            envelope.cubicTo (948.0f, 842.0f, 950.0f, 872.0f, 962.0f, 872.0f);
            envelope.lineTo (978.0f, 872.0f);
            envelope.cubicTo (996.0f, 872.0f, 998.0f, 842.0f, 1016.0f, 842.0f);
            envelope.lineTo (1020.0f, 842.0f);
            juce::Path stroke;
            juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, envelope);
            shadow (canvas, stroke, juce::Colours::black.withAlpha (0.8f), 1.5f, 0.0f, 1.2f);
            juce::Graphics g (canvas);
            g.setColour (colours::accent.withAlpha (0.45f));
            g.fillPath (stroke);
        }

        // LoFi: the amount knob is drawn 3 left and 2 up of its rectangle.
        knobSurround (canvas, { 628, 894, 121, 121 }, 9, 4.0f, 8.0f);
        printText (canvas, "AMOUNT", knobCap, 0.14f, { 688.5f, 1046.0f }, colours::label);

        // The LoFi switch's legend, printed below it (the switch itself is a lamp button).
        printText (canvas, "LO-FI", smallCap, 0.12f, { 603.0f, 856.0f }, colours::label.withAlpha (0.9f));

        // Stereo: width knob with the X-Wide range marked, and the L/R offset knob.
        knobSurround (canvas, { 1449, 814, 253, 253 }, 11, 7.0f, 13.0f, { { 0.75f, 1.0f, colours::amber } });
        printText (canvas, "WIDTH", bigCap, 0.16f, { 1575.5f, 1102.0f }, colours::label);

        // The X-Wide switch's legend, printed above it.
        printText (canvas, "X-WIDE", smallCap, 0.12f, { 1171.5f, 874.0f }, colours::label.withAlpha (0.9f));

        knobSurround (canvas, { 1190, 973, 99, 99 }, 7, 4.0f, 7.0f);
        printText (canvas, "L/R OFFSET", smallCap, 0.1f, { 1239.5f, 1102.0f }, colours::label);

        knobSurround (canvas, { 1895, 904, 119, 119 }, 9, 4.0f, 8.0f);
        printText (canvas, "GAIN", knobCap, 0.14f, { 1954.5f, 1046.0f }, colours::label);
    }
} // namespace

void drawBackground (const juce::File& out)
{
    auto canvas = juce::Image (juce::Image::ARGB, canvasW, canvasH, true);

    panel (canvas);
    faceEdges (canvas);

    // Three screws: the bottom-right corner is left to the window's resize grip.
    for (const auto& [x, y, a] : { std::tuple { 30.0f, 30.0f, 0.2f }, std::tuple { 2103.0f, 30.0f, 0.7f },
                                    std::tuple { 30.0f, 1133.0f, 1.1f } })
        screw (canvas, x, y, a);

    groove (canvas, 212.0f, 60.0f, (float) canvasW - 60.0f);
    header (canvas);
    timeSection (canvas);
    bottomSection (canvas);

    savePng (canvas, out, "Ferrovane_Background.png");
}
} // namespace art
