// The hidden game's bosses (facing left): the bat, slime and crusher bosses, the phase
// rift and the final bad-mix core.

#include "SpriteKit.h"

#include <cmath>

namespace art
{
namespace
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Builds a kite pointing along angle: the tip lies length ahead of c, the shoulders width to
    // each side and the tail a quarter of the length behind. With length 12 and width 4.5 that is
    // a tip at 12, a tail at 3 and 9 units across.
    juce::Path shard (juce::Point<float> c, float angle, float length, float width)
    {
        const juce::Point<float> dir (std::cos (angle), std::sin (angle)), side (-dir.y, dir.x);
        juce::Path p;
        p.startNewSubPath (c + side * width);
        p.lineTo (c + dir * length);
        p.lineTo (c - side * width);
        p.lineTo (c - dir * (length * 0.25f));
        p.closeSubPath();
        return p;
    }

    // A tear in space: a jagged violet-cyan crack, crystal shards round it and an eye inside.
    void rift (Sprite& s)
    {
        const juce::Point<float> c (72, 50);

        // The fixed seed gives the same crystals on each run. Adding, removing or reordering the
        // nextFloat calls below changes every shard that follows.
        juce::Random rng (12);
        for (int i = 0; i < 11; ++i)
        {
            // Shards sit about 0.57 radians apart and the jitter stays below 0.3, so neighbours
            // can't swap places.
            const auto a = twoPi * (float) i / 11.0f + rng.nextFloat() * 0.3f;
            const auto r = 30.0f + rng.nextFloat() * 6.0f;
            // Stretching x by 1.25 turns the ring into an oval, 37.5 to 45 units out sideways but
            // 30 to 36 up and down. The same angle aims the shard, so it points outwards.
            const auto base = c + juce::Point<float> (std::cos (a) * r * 1.25f, std::sin (a) * r);
            s.body (shard (base, a, 14.0f + rng.nextFloat() * 8.0f, 5.0f), juce::Colour (0xff9a8cff), juce::Colour (0xff1c1450), juce::Colour (0xffe8f4ff), 1.6f, 1.0f);
        }

        const auto halo = ellipse (c.x, c.y, 42, 36);
        s.glow (halo, juce::Colour (0xffc76bff).withAlpha (0.6f), 10.0f);
        s.body (blob (c.x, c.y, 40, 34, 7, 0.06f, 0.4f), juce::Colour (0xff3a2878), juce::Colour (0xff0a0620), juce::Colour (0xffb8e0ff));

        // The lambda is called on the spot so that the finished path can be const. Its points run
        // down the left side of the crack and back up the right.
        const auto crack = juce::Path ([&]
        {
            juce::Path p;
            p.startNewSubPath (c.x + 2, c.y - 34);
            p.lineTo (c.x - 6, c.y - 20);
            p.lineTo (c.x + 4, c.y - 10);
            p.lineTo (c.x - 8, c.y + 4);
            p.lineTo (c.x + 2, c.y + 16);
            p.lineTo (c.x - 4, c.y + 34);
            p.lineTo (c.x + 10, c.y + 18);
            p.lineTo (c.x + 4, c.y + 4);
            p.lineTo (c.x + 14, c.y - 8);
            p.lineTo (c.x + 6, c.y - 20);
            p.closeSubPath();
            return p;
        }());
        s.glow (crack, juce::Colour (0xff5af0ff), 8.0f);
        s.fillGradient (crack, juce::Colour (0xfff4fbff), { c.x, c.y }, juce::Colour (0xffc76bff), { c.x, c.y - 34 }, true);

        s.eye ({ c.x + 2, c.y - 2 }, 10.0f, juce::Colour (0xffff3bd0), -0.45f);

        // Tendrils streaming back to the right.
        for (int i = 0; i < 3; ++i)
        {
            const auto y = c.y - 16.0f + 16.0f * (float) i;
            const auto tendril = smoothOpen ({ { c.x + 34, y }, { c.x + 50, y - 6 }, { c.x + 62, y + 4 }, { c.x + 74, y - 2 } });
            // The wider dark stroke goes first; the 3-unit one on top leaves a 1-unit dark edge on
            // each side.
            s.stroke (tendril, 5.0f, juce::Colour (0xf2070509));
            s.stroke (tendril, 3.0f, juce::Colour (0xff7a5ae0));
        }
    }

    // The final boss: a core orb where every colour of a bad mix clashes, held in a broken
    // armour ring with spikes, one eye looking at the hero.
    void core (Sprite& s)
    {
        const juce::Point<float> c (74, 50);

        for (int i = 0; i < 10; ++i)
        {
            const auto a = twoPi * (float) i / 10.0f + 0.3f;
            // The spikes are rooted on the ring's centre line and drawn before it. The band covers
            // radius 33.5 to 42.5, so where it passes it hides the tail at 35 and leaves the part
            // out to the tip at 50 showing.
            s.body (shard (c + juce::Point<float> (std::cos (a), std::sin (a)) * 38.0f, a, 12.0f, 4.5f),
                    juce::Colour (0xffd0d6de), juce::Colour (0xff2a3038), juce::Colours::white, 1.6f, 1.0f);
        }

        // Broken armour ring: arcs with gaps.
        for (int i = 0; i < 5; ++i)
        {
            // Each arc covers a fifth of the circle less 0.32 radians, about 54 degrees, which
            // leaves gaps of about 18 degrees.
            const auto a0 = twoPi * (float) i / 5.0f + 0.25f, a1 = a0 + twoPi / 5.0f - 0.32f;
            juce::Path arc;
            // The last argument starts a new subpath; without it a line would join the empty
            // path's origin to the arc.
            arc.addCentredArc (c.x, c.y, 38, 38, 0.0f, a0, a1, true);
            juce::Path band;
            // Stroking into a path gives the band an area that can be shaded like any other body.
            // Butt ends stop at the arc's ends, so the gaps keep their width.
            juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (band, arc);
            s.body (band, juce::Colour (0xff8a96a6), juce::Colour (0xff1c2028), juce::Colours::white, 1.6f, 1.0f);
        }

        const auto orb = ellipse (c.x, c.y, 30, 30);
        s.glow (orb, juce::Colour (0xffff3bd0), 12.0f);
        s.fillGradient (orb, juce::Colour (0xffffd06a), { c.x - 10, c.y - 12 }, juce::Colour (0xff5a0a4a), { c.x + 30, c.y + 30 }, true);

        // Clashing bands across the orb.
        juce::Graphics g (s.image);
        // This Graphics works in pixels, so shapes go through s.px and widths through s.toPx. The
        // waves run from x 40 to 108 and the orb only from 44 to 104, so the clip trims their
        // ends.
        g.reduceClipRegion (s.px (orb));
        const juce::Colour bands[] = { juce::Colour (0x883caaff), juce::Colour (0x77ff3b30), juce::Colour (0x66a8ff5a), juce::Colour (0x77c76bff) };
        // The count must match the bands array. Each wave lies 12 units below the last, starting
        // at y 32, 44, 56 and 68.
        for (int i = 0; i < 4; ++i)
        {
            auto wave = smoothOpen ({ { c.x - 34, c.y - 18 + 12.0f * (float) i }, { c.x - 12, c.y - 26 + 12.0f * (float) i },
                                      { c.x + 10, c.y - 10 + 12.0f * (float) i }, { c.x + 34, c.y - 20 + 12.0f * (float) i } });
            g.setColour (bands[i]);
            g.strokePath (s.px (wave), juce::PathStrokeType (s.toPx (4.5f)));
        }
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.fillPath (s.px (ellipse (c.x - 12, c.y - 14, 8, 5)));

        s.eye ({ c.x - 4, c.y + 2 }, 11.0f, juce::Colour (0xffff3b30), -0.45f);
    }
} // namespace

void drawBosses (const juce::File& out)
{
    struct Boss
    {
        int width, height;
        const char* fileName;
        void (*draw) (Sprite&);
    };

    // Sizes are in pixels, while the drawing code works in units of a hundredth of the height:
    // 1536 x 1024 gives a canvas 150 units wide. A new size with other proportions therefore
    // changes the room a boss has sideways.
    const Boss bosses[] = {
        { 486, 278, "HGX_HarshBat_Boss.png", drawBatBoss },
        { 1536, 1024, "HGX_MudSlime_Boss.png", drawSlimeBoss },
        { 1536, 1024, "HGX_PhaseRift_Boss.png", rift },
        { 576, 410, "HGX_MonoCrusher_Boss.png", drawCrusherBoss },
        { 318, 218, "HGX_BadMixCore.png", core },
    };

    for (const auto& boss : bosses)
    {
        Sprite s (boss.width, boss.height);
        boss.draw (s);
        savePng (s.image, out, boss.fileName);
    }
}
} // namespace art
