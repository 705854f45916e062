// Knob pictures: the big and small filmstrips (body shaded per pixel, texture turning
// with the value, light fixed at the upper left), the pointer overlays that the look
// rotates, the fixed light overlays, the link knob and the big-knob fallback picture.
//
// Every knob picture shares one geometry expressed in units of the body radius Rb. The
// look draws all pictures of a knob into the same square S (0.98 of the knob's bounds),
// so Rb is the same fraction of S in each: the filmstrip frame, the overlays and the light.

#include "Artwork.h"

#include <cmath>

namespace art
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float sweepStart = 1.2f * pi;
    constexpr float sweepLength = 1.6f * pi;

    // Body radius as a fraction of the drawn knob square; the big knob's fixed light picture
    // (776 x 692) limits it: its body must fit 692 / 2 pixels at 776 per square.
    constexpr float bodyFraction = 0.444f;

    struct KnobStyle
    {
        float capRadius;      // cap edge, in Rb
        int flutes;           // grip flutes around the skirt
        float fluteDepth;     // depth of a flute, in Rb
        Vec3 skirtAlbedo;
        Vec3 capAlbedo;
        float capSheen;       // strength of the spun-metal highlight on the cap
    };

    const KnobStyle bigStyle { 0.63f, 20, 0.045f, { 0.022f, 0.024f, 0.029f }, { 0.12f, 0.127f, 0.14f }, 0.5f };
    // 35 flutes repeat every 288 / 7 degrees, the small strip's step: the eight frames turn
    // the body without a visible jump against the smoothly turning pointer.
    const KnobStyle smallStyle { 0.60f, 35, 0.035f, { 0.022f, 0.024f, 0.029f }, { 0.12f, 0.127f, 0.14f }, 0.45f };

    float flutePhase (float theta, int flutes) noexcept
    {
        const auto f = theta * (float) flutes / (2.0f * pi);
        return f - std::floor (f) - 0.5f; // -0.5..0.5, 0 between two flutes
    }

    float fluteAmount (float theta, int flutes) noexcept
    {
        // 1 at a flute's centre, 0 on the lands between flutes.
        const auto p = std::abs (flutePhase (theta, flutes));
        return std::exp (-std::pow ((0.5f - p) / 0.17f, 2.0f));
    }

    float edgeRadius (float theta, const KnobStyle& style) noexcept
    {
        return 1.0f - 0.02f * fluteAmount (theta, style.flutes);
    }

    // Height of the knob surface at (u, v) in Rb units, texture angle offset rotation.
    float heightAt (float u, float v, float rotation, const KnobStyle& style) noexcept
    {
        const auto r = std::sqrt (u * u + v * v);
        const auto theta = std::atan2 (u, -v) - rotation;
        const auto c = style.capRadius;

        if (r < c)
        {
            const auto dome = 0.30f + 0.035f * (1.0f - (r / c) * (r / c));
            return dome - 0.16f * smoothstep (c - 0.05f, c, r);
        }

        const auto grooveEnd = c + 0.035f;

        if (r < grooveEnd)
            return 0.17f - 0.05f * std::sin (pi * (r - c) / 0.035f);

        const auto re = edgeRadius (theta, style);
        auto z = 0.17f - 0.09f * (r - grooveEnd) / (1.0f - grooveEnd);
        z -= style.fluteDepth * fluteAmount (theta, style.flutes) * smoothstep (grooveEnd + 0.02f, grooveEnd + 0.12f, r);
        z -= 0.10f * std::pow (smoothstep (re - 0.07f, re, r), 2.0f);
        return z;
    }

    float toDisplay (float linear) noexcept
    {
        return std::pow (juce::jlimit (0.0f, 1.0f, linear), 1.0f / 2.2f);
    }

    // Shades one knob body into the image: centre (cx, cy), body radius rb in pixels,
    // texture turned by rotation. frontalLight lights it straight on (for pictures that the
    // look rotates, so that their light does not turn with them).
    void shadeBody (juce::Image& image, float cx, float cy, float rb, float rotation, const KnobStyle& style, bool frontalLight)
    {
        const auto light = frontalLight ? Vec3 { -0.18f, -0.22f, 1.0f }.normalised() : lightDirection();
        const auto halfway = (light + Vec3 { 0, 0, 1 }).normalised();
        const auto eps = 0.6f / rb;
        constexpr int ss = 3;

        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

        const auto x0 = juce::jmax (0, (int) std::floor (cx - rb - 2)), x1 = juce::jmin (image.getWidth(), (int) std::ceil (cx + rb + 2));
        const auto y0 = juce::jmax (0, (int) std::floor (cy - rb - 2)), y1 = juce::jmin (image.getHeight(), (int) std::ceil (cy + rb + 2));

        for (int py = y0; py < y1; ++py)
        {
            for (int px = x0; px < x1; ++px)
            {
                float accR = 0, accG = 0, accB = 0, cover = 0;

                for (int sy = 0; sy < ss; ++sy)
                {
                    for (int sx = 0; sx < ss; ++sx)
                    {
                        const auto u = ((float) px + ((float) sx + 0.5f) / ss - cx) / rb;
                        const auto v = ((float) py + ((float) sy + 0.5f) / ss - cy) / rb;
                        const auto r = std::sqrt (u * u + v * v);
                        const auto theta = std::atan2 (u, -v) - rotation;

                        if (r > edgeRadius (theta, style))
                            continue;

                        const auto dzdu = (heightAt (u + eps, v, rotation, style) - heightAt (u - eps, v, rotation, style)) / (2 * eps);
                        const auto dzdv = (heightAt (u, v + eps, rotation, style) - heightAt (u, v - eps, rotation, style)) / (2 * eps);
                        const auto n = Vec3 { -dzdu, -dzdv, 1.0f }.normalised();
                        const auto diffuse = juce::jmax (0.0f, n.dot (light));
                        const bool onCap = r < style.capRadius - 0.02f;

                        Vec3 albedo = onCap ? style.capAlbedo : style.skirtAlbedo;
                        float spec = 0.0f;

                        if (onCap && r > 1.0e-4f)
                        {
                            // Spun finish: circular tool marks give the bright radial "bow tie".
                            const Vec3 tangent { -v / r, u / r, 0.0f };
                            const auto th = tangent.dot (halfway);
                            spec = style.capSheen * std::pow (std::sqrt (juce::jmax (0.0f, 1.0f - th * th)), 60.0f);
                            spec += 0.08f * std::pow (juce::jmax (0.0f, n.dot (halfway)), 20.0f);
                        }
                        else
                        {
                            spec = 0.10f * std::pow (juce::jmax (0.0f, n.dot (halfway)), 18.0f);
                        }

                        // Occlusion in the groove between cap and skirt and at the rim.
                        auto occlusion = 1.0f;
                        if (r > style.capRadius - 0.01f && r < style.capRadius + 0.05f)
                            occlusion = 0.55f;

                        const auto lit = 0.22f + 1.05f * diffuse;
                        const Vec3 colour { albedo.x * lit * occlusion + spec * 0.85f,
                                            albedo.y * lit * occlusion + spec * 0.92f,
                                            albedo.z * lit * occlusion + spec * 1.0f };

                        accR += toDisplay (colour.x);
                        accG += toDisplay (colour.y);
                        accB += toDisplay (colour.z);
                        cover += 1.0f;
                    }
                }

                if (cover <= 0.0f)
                    continue;

                const auto n = (float) (ss * ss);
                const auto alpha = cover / n;
                // Premultiplied: the accumulated colours already carry the coverage.
                auto* p = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (px, py));
                const juce::PixelARGB body ((juce::uint8) std::lround (alpha * 255.0f),
                                            (juce::uint8) std::lround (juce::jlimit (0.0f, 1.0f, accR / n) * 255.0f),
                                            (juce::uint8) std::lround (juce::jlimit (0.0f, 1.0f, accG / n) * 255.0f),
                                            (juce::uint8) std::lround (juce::jlimit (0.0f, 1.0f, accB / n) * 255.0f));
                p->blend (body);
            }
        }
    }

    // A soft shadow under the body, falling to the lower right.
    void bodyShadow (juce::Image& image, float cx, float cy, float rb, float strength)
    {
        juce::Path disc;
        disc.addEllipse (cx - rb, cy - rb, 2 * rb, 2 * rb);
        drawShadow (image, disc, juce::Colours::black.withAlpha (strength), rb * 0.10f, rb * 0.025f, rb * 0.045f);
    }

    juce::Image filmstrip (int frameSize, int frames, float frameCentreY, const KnobStyle& style)
    {
        auto strip = newImage (frameSize, frameSize * frames);
        const auto rb = bodyFraction * (float) frameSize;

        for (int i = 0; i < frames; ++i)
        {
            auto frame = newImage (frameSize, frameSize);
            const auto cx = 0.5f * (float) frameSize;
            const auto rotation = sweepStart + (frames > 1 ? (float) i / (float) (frames - 1) : 0.0f) * sweepLength;

            bodyShadow (frame, cx, frameCentreY, rb, 0.55f);
            shadeBody (frame, cx, frameCentreY, rb, rotation, style, false);

            juce::Graphics g (strip);
            g.drawImageAt (frame, 0, i * frameSize);
        }

        return strip;
    }

    // The pointer of a knob, straight up from (cx, cy): a lit inlay in an engraved channel on
    // the cap, and optionally a fine tick on the skirt.
    void drawPointer (juce::Image& image, float cx, float cy, float rb, const KnobStyle& style, bool withSkirtTick)
    {
        const auto c = style.capRadius;
        const auto width = juce::jmax (1.6f, 0.06f * rb);
        const auto top = cy - (c - 0.09f) * rb, bottom = cy - 0.24f * rb;

        juce::Path line;
        line.addRoundedRectangle (cx - width * 0.5f, top, width, bottom - top, width * 0.5f);

        // Engraved channel, then the lit inlay with its glow.
        juce::Path channel;
        channel.addRoundedRectangle (cx - width, top - width * 0.5f, width * 2.0f, bottom - top + width, width);
        fillMask (image, blurred (pathMask (channel, image.getWidth(), image.getHeight()), width * 0.4f),
                  juce::Colours::black.withAlpha (0.55f));
        drawGlow (image, line, colours::accent.withAlpha (0.55f), width * 2.2f);

        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeaf6ff), cx, top, colours::accentText, cx, bottom, false));
        g.fillPath (line);

        if (withSkirtTick)
        {
            const auto tw = juce::jmax (1.4f, 0.035f * rb);
            juce::Path tick;
            tick.addRoundedRectangle (cx - tw * 0.5f, cy - 0.95f * rb, tw, (0.95f - c - 0.09f) * rb, tw * 0.5f);
            g.setColour (juce::Colour (0xffaebccc).withAlpha (0.9f));
            g.fillPath (tick);
        }
    }

    // Fixed light over a knob: a broad soft sheen on the upper left of the cap and a rim
    // light along the upper-left edge of the skirt; a little shade at the lower right.
    juce::Image lightOverlay (int width, int height, float rb, const KnobStyle& style, float strength)
    {
        auto image = newImage (width, height);
        const auto cx = 0.5f * (float) width, cy = 0.5f * (float) height;
        const auto capR = style.capRadius * rb;

        juce::Path cap;
        cap.addEllipse (cx - capR, cy - capR, 2 * capR, 2 * capR);
        const auto capMask = pathMask (cap, width, height);

        paintMasked (image, capMask, [&] (juce::Graphics& g)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f * strength), cx - 0.32f * capR, cy - 0.38f * capR,
                                                     juce::Colours::white.withAlpha (0.0f), cx + 0.25f * capR, cy + 0.2f * capR, true));
            g.fillAll();
            g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy,
                                                     juce::Colours::black.withAlpha (0.22f * strength), cx + 0.9f * capR, cy + 0.9f * capR, false));
            g.fillAll();
        });

        // Rim lights: thin rings, bright where they face the light.
        const auto ring = [&] (float radius, float thickness, float alpha)
        {
            juce::Path p;
            p.addEllipse (cx - radius, cy - radius, 2 * radius, 2 * radius);
            juce::Path stroke;
            juce::PathStrokeType (thickness).createStrokedPath (stroke, p);

            paintMasked (image, blurred (pathMask (stroke, width, height), thickness * 0.35f), [&] (juce::Graphics& g)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdcecff).withAlpha (alpha * strength), cx - radius * 0.75f, cy - radius * 0.75f,
                                                         juce::Colours::transparentWhite, cx + radius * 0.1f, cy + radius * 0.1f, false));
                g.fillAll();
            });
        };

        ring (capR - juce::jmax (1.0f, 0.012f * rb), juce::jmax (1.0f, 0.018f * rb), 0.55f);
        ring (0.975f * rb, juce::jmax (1.0f, 0.02f * rb), 0.4f);
        return image;
    }

    // Knob pictures that the look rotates as a whole are shaded straight on, so their
    // light does not travel round with the value; the fixed light picture does the rest.
    juce::Image rotatingKnob (int size, float bodyRadius, const KnobStyle& style, bool withSkirtTick)
    {
        auto image = newImage (size, size);
        const auto c = 0.5f * (float) size;

        juce::Path disc;
        disc.addEllipse (c - bodyRadius, c - bodyRadius, 2 * bodyRadius, 2 * bodyRadius);
        drawShadow (image, disc, juce::Colours::black.withAlpha (0.5f), bodyRadius * 0.10f, 0.0f, 0.0f);

        shadeBody (image, c, c, bodyRadius, 0.0f, style, true);
        drawPointer (image, c, c, bodyRadius, style, withSkirtTick);
        return image;
    }

    const KnobStyle linkStyle { 0.55f, 18, 0.06f, { 0.04f, 0.043f, 0.05f }, { 0.06f, 0.065f, 0.075f }, 0.0f };
} // namespace

void drawKnobs (const juce::File& out)
{
    // Big knob: 64 frames of 256; the look shifts each frame down by 10/256 of the frame,
    // so the body sits 10 pixels above the frame's centre to end up concentric.
    savePng (filmstrip (256, 64, 128.0f - 10.0f, bigStyle), out,
             "Ferrovane_KnobBig_RotationFeel_HardFixedLight_filmstrip_256px_64_vertical.png");

    {
        auto overlay = newImage (796, 796);
        drawPointer (overlay, 398.0f, 398.0f, bodyFraction * 796.0f, bigStyle, true);
        savePng (overlay, out, "Ferrovane_KnobBig.png");
    }

    // The light picture is fitted by its width: 776 pixels span the knob square.
    savePng (lightOverlay (776, 692, bodyFraction * 776.0f, bigStyle, 1.0f), out, "Ferrovane_KnobBig_Light2.png");
    savePng (rotatingKnob (796, bodyFraction * 796.0f, bigStyle, true), out, "Ferrovane_KnobBig_Light.png");

    savePng (filmstrip (512, 8, 256.0f, smallStyle), out,
             "Ferrovane_KnobSmall_NoLight_HardFixedLight_filmstrip_256px_8_vertical.png");

    {
        auto overlay = newImage (88, 88);
        drawPointer (overlay, 44.0f, 44.0f, bodyFraction * 88.0f, smallStyle, false);
        savePng (overlay, out, "Ferrovane_KnobSmall.png");
    }

    savePng (lightOverlay (88, 88, bodyFraction * 88.0f, smallStyle, 0.9f), out, "Ferrovane_KnobSmall_Light2.png");

    // Link knob: one picture turned by the look, plus its fixed light.
    {
        auto link = newImage (42, 42);
        const auto rb = 0.43f * 42.0f;
        juce::Path disc;
        disc.addEllipse (21.0f - rb, 21.0f - rb, 2 * rb, 2 * rb);
        drawShadow (link, disc, juce::Colours::black.withAlpha (0.6f), 2.0f, 0.0f, 0.0f);
        shadeBody (link, 21.0f, 21.0f, rb, 0.0f, linkStyle, true);

        // Pointer dot near the rim.
        juce::Path dot;
        dot.addEllipse (21.0f - 1.9f, 21.0f - 0.72f * rb - 1.9f, 3.8f, 3.8f);
        drawGlow (link, dot, colours::accent.withAlpha (0.7f), 3.0f);
        juce::Graphics g (link);
        g.setColour (juce::Colour (0xffe4f3ff));
        g.fillPath (dot);
        savePng (link, out, "Ferrovane_KnobLink.png");

        savePng (lightOverlay (42, 42, rb, linkStyle, 1.0f), out, "Ferrovane_KnobLink_Light2.png");
    }
}
} // namespace art
