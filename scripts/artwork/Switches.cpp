// Switch and button pictures (off, on, pressed), the LoFi+ indicator and the display frame.
//
// One family of machined caps sitting in dark seats: a raised cap lit from the upper left,
// a backlit legend that glows pale blue when on, and an LED (or the power symbol) at the
// left. Pressed caps sink into their seat. The look stretches each picture over its
// button's rectangle, so the drawing tolerates a little stretching.

#include "Artwork.h"

namespace art
{
namespace
{
    enum class State { off, on, pressed };

    enum class Marker { none, led, power };

    struct ButtonSpec
    {
        juce::String legend;
        Marker marker = Marker::led;
        float legendScale = 0.36f; // legend cap height per picture height
        float tracking = 0.06f;
    };

    const juce::Colour glowColour = colours::accent;
    const juce::Colour legendOn { 0xffe2f3ff };

    juce::Path symbolPath (juce::Point<float> c, float radius, float thickness)
    {
        juce::Path arc;
        arc.addCentredArc (c.x, c.y, radius, radius, 0.0f, 0.75f, 2.0f * juce::MathConstants<float>::pi - 0.75f, true);
        arc.startNewSubPath (c.x, c.y - radius * 1.25f);
        arc.lineTo (c.x, c.y - radius * 0.2f);
        juce::Path out;
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (out, arc);
        return out;
    }

    // Draws one button picture of w x h design units at the given pixel scale.
    void drawButton (juce::Image& image, float scale, float w, float h, const ButtonSpec& spec, State state)
    {
        const auto W = w * scale, H = h * scale;
        const bool pressed = state == State::pressed;
        const bool lit = state == State::on;

        // Seat: the hole in the panel.
        const auto seatRadius = 0.30f * H;
        juce::Path seat;
        seat.addRoundedRectangle (0.5f * scale, 0.5f * scale, W - 1.0f * scale, H - 1.0f * scale, seatRadius);
        drawWell (image, seat, juce::Colour (0xff05070a), juce::jmax (1.0f, 0.06f * H));

        // Cap.
        const auto inset = juce::jmax (1.5f * scale, 0.085f * H) + (pressed ? 0.6f * scale : 0.0f);
        const auto cap = juce::Rectangle<float> (0, 0, W, H).reduced (inset);
        const auto capRadius = juce::jmax (1.0f, seatRadius - inset * 0.8f);
        juce::Path capPath;
        capPath.addRoundedRectangle (cap, capRadius);

        if (! pressed)
            drawShadow (image, capPath, juce::Colours::black.withAlpha (0.8f), 0.09f * H, 0.02f * H, 0.05f * H);

        {
            juce::Graphics g (image);
            const auto top = pressed ? juce::Colour (0xff161a20) : (lit ? juce::Colour (0xff2b3440) : colours::capTop);
            const auto bottom = pressed ? juce::Colour (0xff1d222a) : (lit ? juce::Colour (0xff1a2029) : colours::capBottom);
            g.setGradientFill (juce::ColourGradient (top, cap.getX(), cap.getY(), bottom, cap.getX() + cap.getHeight() * 0.3f, cap.getBottom(), false));
            g.fillPath (capPath);

            // Satin sheen across the upper half of a raised cap.
            if (! pressed)
            {
                juce::Path sheen;
                sheen.addRoundedRectangle (cap.reduced (cap.getHeight() * 0.08f).withHeight (cap.getHeight() * 0.42f), capRadius * 0.8f);
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), cap.getX(), cap.getY(),
                                                         juce::Colours::white.withAlpha (0.0f), cap.getX(), cap.getCentreY(), false));
                g.fillPath (sheen);
            }
        }

        drawBevel (image, capPath, juce::jmax (1.0f, 0.035f * H),
                   juce::Colours::white.withAlpha (pressed ? 0.05f : 0.22f),
                   juce::Colours::black.withAlpha (pressed ? 0.5f : 0.45f), ! pressed);

        // Content: marker at the left, legend centred in the remaining space.
        const auto shift = pressed ? 0.6f * scale : 0.0f;
        auto content = cap.translated (shift, shift);
        // A switch without a legend (its label is printed on the panel) is a lamp button:
        // a larger lamp in the middle of the cap.
        const bool lampOnly = spec.legend.isEmpty();
        const auto markerSize = content.getHeight() * (lampOnly ? 0.46f : 0.36f);
        float legendLeft = content.getX() + content.getHeight() * 0.22f;

        if (spec.marker != Marker::none)
        {
            const auto markerX = spec.marker == Marker::power ? 0.44f : 0.52f;
            const juce::Point<float> c (lampOnly ? content.getCentreX() : content.getX() + content.getHeight() * markerX,
                                        content.getCentreY());
            legendLeft = c.x + markerSize * 0.8f;

            if (spec.marker == Marker::led)
            {
                juce::Path led;
                led.addEllipse (c.x - markerSize * 0.5f, c.y - markerSize * 0.5f, markerSize, markerSize);

                // Seat ring of the LED, then the lens.
                juce::Path ring;
                ring.addEllipse (c.x - markerSize * 0.72f, c.y - markerSize * 0.72f, markerSize * 1.44f, markerSize * 1.44f);
                fillMask (image, pathMask (ring, image.getWidth(), image.getHeight()), juce::Colour (0xff07090c));

                if (lit)
                    drawGlow (image, led, glowColour.withAlpha (0.9f), markerSize * 1.3f);

                juce::Graphics g (image);
                const auto lens = lit ? juce::Colour (0xff9bd4ff) : (pressed ? juce::Colour (0xff1f3650) : juce::Colour (0xff17202b));
                g.setGradientFill (juce::ColourGradient (lit ? juce::Colour (0xfff2faff) : lens.brighter (0.6f), c.x - markerSize * 0.2f, c.y - markerSize * 0.25f,
                                                         lens, c.x + markerSize * 0.5f, c.y + markerSize * 0.5f, true));
                g.fillPath (led);
            }
            else
            {
                const auto r = markerSize * 0.62f;
                const auto thickness = juce::jmax (1.2f * scale, r * 0.3f);
                auto symbol = symbolPath (c, r, thickness);

                if (lit)
                    drawGlow (image, symbol, glowColour.withAlpha (0.95f), r * 1.1f);
                else
                    drawShadow (image, symbol, juce::Colours::white.withAlpha (0.12f), 0.5f * scale, 0.6f * scale, 0.6f * scale);

                juce::Graphics g (image);
                g.setColour (lit ? legendOn : (pressed ? juce::Colour (0xff7f9ab4) : juce::Colour (0xff4c5664)));
                g.fillPath (symbol);
            }
        }

        if (lampOnly)
            return;

        const auto capHeight = spec.legendScale * H;
        const auto font = labelFont (capHeight / 0.72f, true, spec.tracking);
        const auto centreX = (legendLeft + content.getRight() - content.getHeight() * 0.22f) * 0.5f;
        auto legend = textPath (spec.legend, font, centreX, content.getCentreY());

        if (lit)
        {
            drawGlow (image, legend, glowColour.withAlpha (0.75f), capHeight * 0.7f);
        }
        else
        {
            // Printed legend, with the faint lip that catches the light below it.
            drawShadow (image, legend, juce::Colours::black.withAlpha (0.8f), 0.6f * scale, 0.0f, 0.7f * scale);
        }

        juce::Graphics g (image);
        g.setColour (lit ? legendOn : (pressed ? juce::Colour (0xff9fb6cc) : colours::legendOff));
        g.fillPath (legend);
    }

    juce::Image button (int pw, int ph, float designW, float designH, const ButtonSpec& spec, State state)
    {
        return renderScaled (pw, ph, designW, designH, [&] (juce::Image& image, float scale)
        {
            drawButton (image, scale, designW, designH, spec, state);
        });
    }

    void buttonSet (const juce::File& out, const juce::String& stem, const juce::StringArray& suffixes,
                    int w, int h, const ButtonSpec& spec)
    {
        const State states[] = { State::off, State::on, State::pressed };

        for (int i = 0; i < 3; ++i)
            savePng (button (w, h, (float) w, (float) h, spec, states[i]), out, stem + suffixes[i] + ".png");
    }

    // The LoFi+ indicator: a lamp, not a button. A flat, recessed plate holds a round
    // jewel lamp and the printed legend; the lamp and the legend light up violet. The
    // window cross-fades the off and on pictures with the LoFi amount.
    juce::Image lofiPlusIndicator (bool on)
    {
        const float W = 122, H = 64;
        auto image = newImage ((int) W, (int) H);

        juce::Path plate;
        plate.addRoundedRectangle (1.0f, 1.0f, W - 2, H - 2, 9.0f);
        drawWell (image, plate, juce::Colour (0xff07090c), 2.0f);

        // Jewel lamp in a dark bezel.
        const juce::Point<float> c (20.0f, H * 0.5f);
        const float r = 10.0f;
        juce::Path bezel, lamp;
        bezel.addEllipse (c.x - r - 3.0f, c.y - r - 3.0f, 2 * (r + 3.0f), 2 * (r + 3.0f));
        lamp.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
        fillMask (image, pathMask (bezel, (int) W, (int) H), juce::Colour (0xff030406));
        drawBevel (image, bezel, 1.2f, juce::Colours::white.withAlpha (0.12f), juce::Colours::black.withAlpha (0.6f), false);

        if (on)
            drawGlow (image, lamp, colours::violet.withAlpha (0.95f), 9.0f);

        {
            juce::Graphics g (image);
            const auto glass = on ? colours::violet : juce::Colour (0xff2a1f36);
            g.setGradientFill (juce::ColourGradient (on ? juce::Colour (0xfffbf2ff) : glass.brighter (0.5f), c.x - r * 0.35f, c.y - r * 0.4f,
                                                     glass, c.x + r, c.y + r, true));
            g.fillPath (lamp);
        }

        // Printed legend, 20 design px capitals in the 72 px tall rectangle the picture fills.
        const auto capHeight = 20.0f * H / 72.0f;
        const auto font = labelFont (capHeight / 0.72f, true, 0.0f);
        auto legend = textPath ("LO-FI+", font, (c.x + r + 3.0f + W - 4.0f) * 0.5f, H * 0.5f);

        if (on)
        {
            drawGlow (image, legend, colours::violet.withAlpha (0.7f), 4.0f);
            juce::Graphics g (image);
            g.setColour (juce::Colour (0xfff1e2ff));
            g.fillPath (legend);
        }
        else
        {
            drawShadow (image, legend, juce::Colours::black.withAlpha (0.85f), 0.8f, 0.0f, 0.9f);
            juce::Graphics g (image);
            g.setColour (colours::legendOff);
            g.fillPath (legend);
        }

        return image;
    }

    juce::Image displayFrame()
    {
        const float W = 488, H = 100;
        auto image = newImage ((int) W, (int) H);

        juce::Path bezel;
        bezel.addRoundedRectangle (0.5f, 0.5f, W - 1, H - 1, 16.0f);

        {
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a3039), 0, 0, juce::Colour (0xff14171c), 0, H, false));
            g.fillPath (bezel);
        }

        drawBevel (image, bezel, 1.5f, juce::Colours::white.withAlpha (0.22f), juce::Colours::black.withAlpha (0.6f), true);

        const auto glass = juce::Rectangle<float> (0, 0, W, H).reduced (8.0f);
        juce::Path glassPath;
        glassPath.addRoundedRectangle (glass, 9.0f);

        // The glass sits below the bezel: a well with a deep inner shadow.
        drawWell (image, glassPath, juce::Colour (0xff04060a), 4.0f);

        paintMasked (image, pathMask (glassPath, (int) W, (int) H), [&] (juce::Graphics& g)
        {
            // A faint blue back-glow in the middle of the glass, where the digits stand.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0c1a2a), glass.getCentreX(), glass.getCentreY(),
                                                     juce::Colour (0xff04060a), glass.getX() + 20, glass.getY(), true));
            g.fillRect (glass);

            // Fine horizontal lines of the glass, barely visible.
            for (float y = glass.getY(); y < glass.getBottom(); y += 3.0f)
            {
                g.setColour (juce::Colours::black.withAlpha (0.18f));
                g.fillRect (glass.getX(), y, glass.getWidth(), 1.0f);
            }

            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0, glass.getY(),
                                                     juce::Colours::white.withAlpha (0.0f), 0, glass.getY() + glass.getHeight() * 0.45f, false));
            g.fillRect (glass.withHeight (glass.getHeight() * 0.45f));
        });

        drawBevel (image, glassPath, 3.0f, juce::Colours::white.withAlpha (0.05f), juce::Colours::black.withAlpha (0.7f), false);
        return image;
    }
} // namespace

void drawSwitches (const juce::File& out)
{
    const juce::StringArray lower { "_off", "_on", "_pressed" };
    const juce::StringArray upper { "_OFF", "_ON", "_pressed" };

    // Legend cap heights are given per height of the rectangle the picture is stretched
    // into: at least 20 design px (9 px at the initial window size). The three small
    // switches are too small for a legend that size; theirs are printed on the panel.
    auto perRect = [] (float capHeight, float rectHeight) { return capHeight / rectHeight; };

    buttonSet (out, "Ferrovane_Switch_PingPong", lower, 82, 26, { {}, Marker::led });
    buttonSet (out, "Ferrovane_Switch_LoFi", lower, 77, 23, { {}, Marker::led });
    buttonSet (out, "Ferrovane_Switch_Duck", lower, 132, 41, { "DUCK", Marker::led, perRect (21.0f, 56.0f), 0.06f });
    buttonSet (out, "Ferrovane_btn_ms", lower, 134, 43, { "ms", Marker::led, perRect (24.0f, 42.0f), 0.02f });
    buttonSet (out, "Ferrovane_btn_TAP", lower, 129, 76, { "TAP", Marker::none, perRect (22.0f, 76.0f), 0.1f });
    buttonSet (out, "Ferrovane_Power", upper, 199, 70, { "POWER", Marker::power, perRect (20.0f, 62.0f), 0.0f });

    // X-Wide: the pressed picture is a little smaller; the look stretches it to the button.
    const ButtonSpec xwide { {}, Marker::led };
    savePng (button (76, 24, 76, 24, xwide, State::off), out, "Ferrovane_Switch_xwide_off.png");
    savePng (button (76, 24, 76, 24, xwide, State::on), out, "Ferrovane_Switch_xwide_on.png");
    savePng (button (73, 22, 73, 22, xwide, State::pressed), out, "Ferrovane_Switch_xwide_pressed.png");

    // HOST: its "on" picture is drawn at a larger pixel size from the same design.
    const ButtonSpec host { "HOST", Marker::led, perRect (20.0f, 45.0f), 0.0f };
    savePng (button (144, 45, 144, 45, host, State::off), out, "Ferrovane_btn_HOST_off.png");
    savePng (button (600, 187, 144, 45, host, State::on), out, "Ferrovane_btn_HOST_on.png");
    savePng (button (144, 45, 144, 45, host, State::pressed), out, "Ferrovane_btn_HOST_pressed.png");

    savePng (lofiPlusIndicator (false), out, "Ferrovane_LoFi_Plus_OFF.png");
    savePng (lofiPlusIndicator (true), out, "Ferrovane_LoFi_Plus_ON.png");
    savePng (displayFrame(), out, "Ferrovane_Display_Frame.png");
}
} // namespace art
