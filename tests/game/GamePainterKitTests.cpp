// The drawing shortcuts give the pixels that drawing each shape in turn gives.

#include "GamePainterTestSupport.h"
#include "PixelDifference.h"

using namespace GamePainterTest;

namespace
{
struct Layer
{
    // Colour with its opacity in the top byte.
    juce::uint32 argb;
    // Diameter as a multiple of the w and h given to the fill: 1.24 with w = 160 is 198.4 px wide.
    float size;
};

// Returns a new picture on each call, so both ways of drawing start from identical pixels. The
// colour changes at x = 200, close to the glows' centre, so every glow lies over both backgrounds.
juce::Image canvas()
{
    juce::Image image (juce::Image::RGB, 400, 300, true);
    juce::Graphics g (image);
    // A face with some structure, so that what lies under the glows matters.
    g.fillAll (faceColour);
    g.setColour (juce::Colour (0xff80a040));
    g.fillRect (0, 0, 200, 300);
    return image;
}
} // namespace

TEST (GamePainterKit, GlowRingsBlendLikeTheEllipsesDrawnInTurn)
{
    // The sizes are deliberately not sorted, and the second stack holds 0.52 twice. The last stack
    // puts a large half-transparent blue over a small opaque red, so its middle comes out right
    // only if the layers keep their order: about half red and half blue, not pure red.
    const std::vector<std::vector<Layer>> stacks {
        // The last boss's glows, before and after its last phase, with and without the flare.
        { { 0x29ff144c, 1.24f }, { 0x29ffc7e6, 0.34f } },
        { { 0x52ff144c, 1.84f }, { 0x30ff0033, 2.16f }, { 0x6bffc7e6, 0.52f }, { 0x52ffffff, 1.44f }, { 0x70ffffff, 0.52f } },
        { { 0x1fffffff, 1.16f }, { 0x30ffffff, 0.44f } },
        { { 0xffff0000, 0.5f }, { 0x800000ff, 1.5f } },
    };

    for (size_t n = 0; n < stacks.size(); ++n)
    {
        SCOPED_TRACE (n);
        // The centre lies on half a pixel across and a whole one down. Even the widest layer, 2.16
        // * 160 = 346 by 2.16 * 110 = 238, fits into the 400 by 300 canvas.
        const float cx = 200.5f, cy = 150.0f, w = 160.0f, h = 110.0f;

        auto direct = canvas();
        {
            juce::Graphics g (direct);
            for (const auto& layer : stacks[n])
            {
                g.setColour (juce::Colour (layer.argb));
                g.fillEllipse (cx - 0.5f * layer.size * w, cy - 0.5f * layer.size * h, layer.size * w, layer.size * h);
            }
        }

        auto rings = canvas();
        {
            juce::Graphics g (rings);
            GamePaint::GlowStack stack;
            // The layers go in with the same order as the ellipses above, because blending
            // translucent colours gives another result when the order changes.
            for (const auto& layer : stacks[n])
                stack.add (juce::Colour (layer.argb), layer.size);
            juce::Path scratch;
            stack.fill (g, scratch, cx, cy, w, h);
        }

        // Away from the rings' edges the pixels agree to within rounding.
        for (const auto& spot : { juce::Point<int> (200, 150), juce::Point<int> (150, 150), juce::Point<int> (250, 150),
                                  juce::Point<int> (200, 100), juce::Point<int> (110, 150), juce::Point<int> (5, 5) })
            EXPECT_LE (largestPixelDifference (direct, rings, { spot.x - 1, spot.y - 1, 3, 3 }), 2) << spot.toString();

        // Elsewhere only the anti-aliased pixels along the rings' edges differ, and by little.
        int differing = 0;
        // Compares pixel by pixel to count how many are off by more than 2. The limit below is 400
        // * 300 / 50 = 2400, or 2 percent of the canvas, and the last check caps how far a single
        // pixel may stray.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                differing += largestPixelDifference (direct, rings, { x, y, 1, 1 }) > 2 ? 1 : 0;
        EXPECT_LT (differing, 400 * 300 / 50);
        EXPECT_LE (largestPixelDifference (direct, rings, direct.getBounds()), 48);
    }
}

TEST (GamePainterKit, ShotPicturesLandWhereTheDiscWouldBeDrawn)
{
    const juce::Colour fill (0xf2ff4500), outline (0xd9ffff00);
    // Whole and fractional positions, and at (3.5, 2) a disc of radius 7 that hangs over the left
    // and top edges.
    for (const auto& at : { juce::Point<float> (50.0f, 40.0f), juce::Point<float> (80.3f, 40.6f), juce::Point<float> (120.87f, 60.12f),
                            juce::Point<float> (3.5f, 2.0f) })
    {
        SCOPED_TRACE (at.toString());
        auto direct = canvas();
        {
            juce::Graphics g (direct);
            g.setColour (fill);
            g.fillEllipse (at.x - 7.0f, at.y - 7.0f, 14.0f, 14.0f);
            g.setColour (outline);
            // The stroke straddles the disc's edge, so it covers radii from 6.3 to 7.7.
            g.drawEllipse (at.x - 7.0f, at.y - 7.0f, 14.0f, 14.0f, 1.4f);
        }
        auto stamped = canvas();
        {
            juce::Graphics g (stamped);
            GamePaint::ShotStamps stamps;
            stamps.draw (g, at.x, at.y, 7.0f, fill, outline, 1.4f);
        }
        const juce::Rectangle<int> around ((int) at.x - 12, (int) at.y - 12, 25, 25);
        // These 25 pixels lie well inside the stroke's inner radius of 6.3, so they show plain
        // fill and must agree to within rounding.
        EXPECT_LE (largestPixelDifference (direct, stamped, { (int) at.x - 2, (int) at.y - 2, 5, 5 }), 2);
        int differing = 0;
        // Of the 625 pixels around the disc, fewer than 12 may be off by more than 40. A disc
        // stamped a whole pixel away would shift its bright outline and exceed that.
        for (int y = around.getY(); y < around.getBottom(); ++y)
            for (int x = around.getX(); x < around.getRight(); ++x)
                differing += largestPixelDifference (direct, stamped, { x, y, 1, 1 }) > 40 ? 1 : 0;
        EXPECT_LT (differing, 12) << "only edge pixels may differ, and little";
    }
}
