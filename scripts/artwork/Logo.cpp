// The maker's logo (260 x 86): a grove emblem and the name, embossed in light metal.
// The About window shows it faintly (at 0.38 opacity) on a near-black card, so it is
// drawn bright with a strong emboss that still reads when faded.

#include "Artwork.h"

namespace art
{
namespace
{
    // Three leaf blades rising from one root inside a ring: the grove.
    juce::Path emblem (juce::Point<float> c, float r)
    {
        juce::Path p;
        juce::Path ring;
        ring.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
        juce::PathStrokeType (r * 0.12f).createStrokedPath (p, ring);

        const auto leaf = [&] (float angle, float length, float width)
        {
            juce::Path l;
            const juce::Point<float> root (c.x, c.y + r * 0.58f);
            l.startNewSubPath (root);
            l.quadraticTo (root.x - width, root.y - length * 0.55f, root.x, root.y - length);
            l.quadraticTo (root.x + width, root.y - length * 0.55f, root.x, root.y);
            l.closeSubPath();
            l.applyTransform (juce::AffineTransform::rotation (angle, root.x, root.y));
            return l;
        };

        p.addPath (leaf (0.0f, r * 1.28f, r * 0.36f));
        p.addPath (leaf (-0.62f, r * 0.98f, r * 0.32f));
        p.addPath (leaf (0.62f, r * 0.98f, r * 0.32f));
        return p;
    }

    // A line of text scaled to span exactly the given width, its left edge at x.
    juce::Path fittedText (const juce::String& text, const juce::Font& font, float x, float centreY, float width)
    {
        auto path = textPath (text, font, 0.0f, centreY);
        const auto b = path.getBounds();
        const auto k = width / b.getWidth();
        path.applyTransform (juce::AffineTransform::translation (-b.getX(), -centreY).scaled (k).translated (x, centreY));
        return path;
    }
} // namespace

void drawLogo (const juce::File& out)
{
    auto image = newImage (260, 86);

    juce::Path mark = emblem ({ 42.0f, 43.0f }, 31.0f);
    mark.addPath (fittedText ("MOSSGROVE", labelFont (30.0f, true, 0.06f), 88.0f, 34.0f, 164.0f));
    mark.addPath (fittedText ("AUDIO", labelFont (20.0f, true, 0.9f), 89.0f, 62.0f, 162.0f));

    // Emboss: a dark shadow below right, a light lip above left, then the face.
    drawShadow (image, mark, juce::Colours::black.withAlpha (0.95f), 2.0f, 1.5f, 2.0f);
    drawShadow (image, mark, juce::Colours::white.withAlpha (0.55f), 0.8f, -1.0f, -1.0f);

    {
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f8fc), 0, 8, juce::Colour (0xffa8b6c6), 0, 80, false));
        g.fillPath (mark);
    }

    drawBevel (image, mark, 1.0f, juce::Colours::white.withAlpha (0.6f), juce::Colours::black.withAlpha (0.45f), true);
    savePng (image, out, "Mga_logo_emboss_stronger.png");
}
} // namespace art
