// The hero (facing right) and the regular enemies of the hidden game (facing left).
// Design units: 100 high, width as the picture's proportions give.

#include "SpriteKit.h"

namespace art
{
namespace
{
    // Joins the points with straight lines in the order given and closes the shape, for hard edges
    // where smoothClosed would round them.
    juce::Path polygon (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        bool first = true;
        for (auto pt : points)
        {
            if (first) p.startNewSubPath (pt); else p.lineTo (pt);
            first = false;
        }
        p.closeSubPath();
        return p;
    }

    // Flips a copy about the middle line, y = 50, by mapping y to 100 - y, so the caller's path is
    // left as it was. A wing point at y 5 lands at 95.
    juce::Path mirroredY (const juce::Path& path)
    {
        auto p = path;
        p.applyTransform (juce::AffineTransform::verticalFlip (100.0f));
        return p;
    }
} // namespace

void drawHero (const juce::File& out)
{
    Sprite s (382, 249); // 153 x 100 design units

    // Engine flame at the tail, pointing left.
    const auto flame = smoothClosed ({ { 30, 42 }, { 16, 45 }, { 3, 50 }, { 16, 55 }, { 30, 58 } });
    s.glow (flame, juce::Colour (0xff3caaff), 9.0f);
    // The far end is the same blue with zero alpha, so the flame fades out towards the tail
    // without shifting to another colour.
    s.fillGradient (flame, juce::Colour (0xffe8f8ff), { 28, 50 }, juce::Colour (0x003caaff), { 2, 50 }, false);

    // Leaf wings (the grove in its name), upper and lower.
    const auto wing = smoothClosed ({ { 76, 42 }, { 60, 28 }, { 42, 14 }, { 22, 5 }, { 28, 19 }, { 40, 33 }, { 58, 44 } });
    const juce::Colour leafLight (0xff8ff0b0), leafDark (0xff17583a), leafRim (0xffe0fff0);
    s.body (wing, leafLight, leafDark, leafRim);
    // The lower wing is the upper one mirrored, so editing the points above changes both. It is
    // darkened a little to read as the shaded side.
    s.body (mirroredY (wing), leafLight.darker (0.15f), leafDark, leafRim);
    s.stroke (smoothOpen ({ { 70, 41 }, { 50, 28 }, { 30, 12 } }), 1.2f, juce::Colour (0xaad8ffe6));
    // These points are the upper vein's mirrored by hand (41 to 59, 28 to 72, 12 to 88), so the
    // two lines must be changed together.
    s.stroke (smoothOpen ({ { 70, 59 }, { 50, 72 }, { 30, 88 } }), 1.2f, juce::Colour (0x88d8ffe6));

    // Hull.
    const auto hull = smoothClosed ({ { 150, 51 }, { 134, 41 }, { 108, 33 }, { 74, 33 }, { 46, 37 }, { 28, 42 }, { 23, 50 },
                                      { 28, 58 }, { 46, 63 }, { 74, 67 }, { 108, 67 }, { 134, 60 } });
    // Drawn after the flame and wings so that the hull covers their inner ends.
    s.body (hull, juce::Colour (0xfff2f7fc), juce::Colour (0xff4d5b70), juce::Colours::white);

    // Accent stripe and canopy.
    const auto stripe = smoothClosed ({ { 138, 54 }, { 110, 58 }, { 70, 60 }, { 36, 57 }, { 36, 54 }, { 70, 56 }, { 110, 55 } });
    s.fill (stripe, juce::Colour (0xff3caaff));
    const auto canopy = ellipse (106, 44, 18, 8.5f);
    s.fill (canopy, juce::Colour (0xff0c1a2a), 1.0f);
    // The gradient's centre sits up and to the left of the canopy's own centre, which puts the
    // bright spot where the small white glint then lands.
    s.fillGradient (canopy, juce::Colour (0xffbff0ff), { 98, 39 }, juce::Colour (0xff13507e), { 118, 52 }, true);
    s.fill (ellipse (100, 41, 6, 2.2f), juce::Colours::white.withAlpha (0.85f));

    savePng (s.image, out, "HGX_Grovebit.png");
}

namespace
{
    // A bat in flight, facing left: head and body at the left, wings swept back.
    void bat (Sprite& s, bool boss)
    {
        // The boss flag changes only colours, some sizes and a few extra parts; both bats share
        // one pose, so moving a point here moves it in both pictures.
        const juce::Colour membraneLight (boss ? 0xffb0304e : 0xff8e2c4e), membraneDark (boss ? 0xff2c0610 : 0xff2a0816);
        const juce::Colour rim (0xffffa0bc);
        const auto w = s.width;
        // The 330 x 159 picture is about 207 units wide, so there x hardly changes. The boss
        // picture is only about 175 wide, and a wing tip at 204 is pulled in to about 172 and
        // stays on the canvas. Heights are not scaled.
        const auto sx = [w] (float x) { return x * w / 207.0f; }; // wings stretch with the width

        // The first six points run from the shoulder along the leading edge to the tip; the rest
        // zigzag back to form the scalloped web.
        auto upper = polygon ({ { sx (86), 44 }, { sx (96), 22 }, { sx (118), 7 }, { sx (150), 3 }, { sx (182), 7 }, { sx (204), 16 },
                                { sx (186), 25 }, { sx (178), 20 }, { sx (166), 34 }, { sx (152), 27 }, { sx (140), 42 }, { sx (126), 36 }, { sx (110), 52 } });
        auto lower = polygon ({ { sx (96), 58 }, { sx (118), 72 }, { sx (142), 84 }, { sx (170), 93 }, { sx (200), 90 },
                                { sx (184), 80 }, { sx (172), 84 }, { sx (162), 71 }, { sx (148), 76 }, { sx (136), 62 }, { sx (118), 62 } });

        if (boss)
            s.glow (upper, juce::Colour (0xffff3b30).withAlpha (0.5f), 6.0f);

        // The lower wing goes first, darker and with a fainter rim, so that the upper one overlaps
        // it and looks nearer.
        s.body (lower, membraneLight.darker (0.3f), membraneDark, rim.withAlpha (0.7f));
        s.body (upper, membraneLight, membraneDark, rim);

        // Wing bones.
        for (auto tip : { juce::Point<float> (sx (150), 4), juce::Point<float> (sx (182), 8), juce::Point<float> (sx (166), 33) })
            s.stroke (smoothOpen ({ { sx (98), 40 }, { (sx (98) + tip.x) * 0.5f, (40 + tip.y) * 0.5f - 3 }, tip }), 1.6f, juce::Colour (0xcc2a0612));

        // Drawn over both wings and the bones to cover where they join. Its centre moves with the
        // wings, but its radii are fixed and grow only for the boss.
        const auto bodyShape = ellipse (sx (96), 53, boss ? 30 : 26, boss ? 22 : 18);
        s.body (bodyShape, juce::Colour (0xff7a2846), juce::Colour (0xff1c0610), rim);

        // Harsh zigzag across the chest.
        juce::Path zig;
        zig.startNewSubPath (sx (80), 56);
        // Odd steps go up to y 49 and even ones down to 61, each 6 scaled units further right, so
        // the line ends at sx (116).
        for (int i = 1; i <= 6; ++i)
            zig.lineTo (sx (80) + (float) i * sx (6), i % 2 ? 49.0f : 61.0f);
        s.glow (zig, juce::Colour (0xffff8a2e), 3.0f);
        s.stroke (zig, 2.0f, juce::Colour (0xffffc070));

        // Head with ears, big eyes and fangs.
        const auto hx = boss ? 56.0f : 56.0f;
        // The ears go before the head so that it covers their bases. The boss's tips reach y 8
        // instead of 14.
        s.body (polygon ({ { hx - 12, 38 }, { hx - 18, boss ? 8.0f : 14.0f }, { hx - 2, 32 } }), juce::Colour (0xff8a3052), juce::Colour (0xff2a0816), rim, 1.8f, 1.0f);
        s.body (polygon ({ { hx + 4, 32 }, { hx + 14, boss ? 8.0f : 14.0f }, { hx + 16, 36 } }), juce::Colour (0xff8a3052), juce::Colour (0xff2a0816), rim, 1.8f, 1.0f);
        // The head and its features hang on hx, which is not passed through sx, so the face keeps
        // its shape however narrow the wings become.
        s.body (ellipse (hx, 49, boss ? 22 : 20, boss ? 18 : 16), juce::Colour (0xff9a3a5c), juce::Colour (0xff240812), rim);

        if (boss)
        {
            // Horns.
            s.body (smoothClosed ({ { hx - 6, 36 }, { hx - 22, 24 }, { hx - 30, 8 }, { hx - 16, 22 }, { hx - 2, 33 } }), juce::Colour (0xffe8dcc8), juce::Colour (0xff5a4a38), juce::Colours::white, 1.6f, 1.0f);
        }

        s.eye ({ hx - 9, 45 }, boss ? 5.5f : 5.0f, juce::Colour (0xffff3b30));
        s.eye ({ hx + 5, 44 }, boss ? 5.0f : 4.4f, juce::Colour (0xffff3b30));

        // The fang tips at y 67 poke 2 units below the regular head, whose lower edge is at 65,
        // and just meet the edge of the boss's larger one.
        s.fill (polygon ({ { hx - 12, 58 }, { hx - 9, 67 }, { hx - 6, 58 } }), juce::Colour (0xfff4ece4), 0.6f);
        s.fill (polygon ({ { hx - 2, 59 }, { hx + 1, 67 }, { hx + 4, 59 } }), juce::Colour (0xfff4ece4), 0.6f);
    }

    void slime (Sprite& s, bool boss)
    {
        // The layout was laid out on a canvas 157 units wide. X fits horizontal positions to the
        // actual width, so k is about 1 for the 312 x 199 picture and about 0.96 for the boss.
        // Heights are written directly, as every canvas is 100 high.
        const auto k = s.width / 157.0f;
        const auto X = [k] (float x) { return x * k; };

        const juce::Colour light (0xffb89a58), dark (0xff33240f), rim (0xffffecc0);
        // Held in a vector because the boss branch edits it by index. The points start at the
        // lower left and go over the top to the right, then back along the bottom; adding one
        // before index 5 would break that branch.
        std::vector<juce::Point<float>> outline { { X (18), 90 }, { X (12), 72 }, { X (20), 50 }, { X (36), 30 }, { X (62), 16 }, { X (94), 16 },
                                                  { X (120), 30 }, { X (138), 52 }, { X (145), 76 }, { X (140), 92 }, { X (122), 95 }, { X (104), 91 },
                                                  { X (86), 96 }, { X (62), 92 }, { X (40), 96 } };
        if (boss)
        {
            // A crown of rising blobs on top.
            outline[4] = { X (58), 12 };
            // Each insert lands one slot after the last, so the new points keep the order written
            // here. outline.begin() is asked for afresh each time because an insert may move the
            // storage and invalidate older iterators.
            outline.insert (outline.begin() + 5, { X (70), 2 });
            outline.insert (outline.begin() + 6, { X (82), 12 });
            outline.insert (outline.begin() + 7, { X (98), 4 });
            outline.insert (outline.begin() + 8, { X (108), 18 });
        }

        const auto bodyShape = smoothClosed (outline);
        // The glow goes under the body, so it shows as a haze outside the outline.
        s.glow (bodyShape, juce::Colour (0xff9ac850).withAlpha (0.35f), 4.0f);
        s.body (bodyShape, light, dark, rim, 2.2f, 1.8f);

        // Pebbles and bubbles in the mud.
        juce::Random rng (boss ? 77 : 31);
        // Each slime has its own fixed seed, so its pebbles fall in the same places on each run.
        for (int i = 0; i < (boss ? 14 : 7); ++i)
        {
            // Before scaling, x lies between 50 and 135, y between 40 and 85 and r between 2 and
            // 5.5. The three values are drawn from rng in this order, so swapping them would
            // scatter the pebbles differently.
            const auto x = X (50.0f + rng.nextFloat() * 85.0f), y = 40.0f + rng.nextFloat() * 45.0f, r = 2.0f + rng.nextFloat() * 3.5f;
            s.fill (ellipse (x, y, r, r * 0.8f), juce::Colour (0x66221608));
            // The highlight is offset up and to the left by 0.3 r, which makes the flat spot look
            // like a lit bubble.
            s.fill (ellipse (x - r * 0.3f, y - r * 0.3f, r * 0.35f, r * 0.3f), juce::Colour (0x55ffefc8));
        }

        if (boss)
        {
            // Moss grown over the crown, glowing faintly: the slime king of the swamp.
            const juce::Colour mossLight (0xff9ee06a), mossDark (0xff2a5a1a), mossRim (0xffe8ffd0);
            // One wide glow serves all the tufts. They are placed by hand 6 or 7 units below the
            // crown points set above, for example y 9 under the point at 2, so moving the crown
            // means moving them as well.
            s.glow (blob (X (84), 12, X (30), 9, 5, 0.2f, 0.0f), juce::Colour (0xff9ee06a).withAlpha (0.5f), 5.0f);
            s.body (blob (X (70), 9, X (9), 7, 5, 0.18f, 0.3f), mossLight, mossDark, mossRim, 1.6f, 1.0f);
            s.body (blob (X (98), 11, X (10), 7, 5, 0.18f, 1.1f), mossLight, mossDark, mossRim, 1.6f, 1.0f);
            s.body (blob (X (58), 18, X (8), 6, 4, 0.2f, 2.0f), mossLight, mossDark, mossRim, 1.6f, 1.0f);
            s.body (blob (X (112), 24, X (7), 5, 4, 0.2f, 0.7f), mossLight, mossDark, mossRim, 1.4f, 1.0f);
        }

        // Gloss.
        s.fill (ellipse (X (52), 30, X (14), 5), juce::Colours::white.withAlpha (0.35f));
        s.fill (ellipse (X (36), 46, X (4), 6), juce::Colours::white.withAlpha (0.25f));

        // Mouth with a drip; eyes looking left.
        const auto mouth = smoothClosed ({ { X (30), 68 }, { X (48), 72 }, { X (70), 70 }, { X (66), 80 }, { X (48), 84 }, { X (33), 78 } });
        // The mouth must come before the boss's teeth, which lie on top of it. They are five
        // touching triangles, each 7 wide, running from x 36 to 71 before scaling.
        s.fill (mouth, juce::Colour (0xff1a0d05), 0.8f);
        if (boss)
            for (int i = 0; i < 5; ++i)
                s.fill (polygon ({ { X (36.0f + 7.0f * (float) i), 70 }, { X (39.5f + 7.0f * (float) i), 76 }, { X (43.0f + 7.0f * (float) i), 70.5f } }), juce::Colour (0xfff2e6cc));
        // Starts at y 82, inside the mouth, and hangs to 94, so it has to be painted after the
        // mouth to seem to run out over the lip.
        s.fill (smoothClosed ({ { X (46), 82 }, { X (50), 82 }, { X (49), 92 }, { X (47.5f), 94 } }), juce::Colour (0xff8a6a34));

        s.eye ({ X (40), 50 }, boss ? 7.5f : 7.0f, juce::Colour (0xffffd24a));
        s.eye ({ X (62), 45 }, boss ? 7.0f : 6.2f, juce::Colour (0xffffd24a));
        if (boss)
            s.eye ({ X (86), 40 }, 5.0f, juce::Colour (0xffffd24a));
    }

    void crusher (Sprite& s, bool boss)
    {
        // As in slime, only horizontal positions are scaled, here from a width of 141. Wheel and
        // eye radii skip X, so they stay round.
        const auto k = s.width / 141.0f;
        const auto X = [k] (float x) { return x * k; };

        // Treads.
        juce::Path tread;
        // The corner radius of 11 is half the height of 22, which makes both ends full half
        // circles. The hull comes later and overlaps the top edge.
        tread.addRoundedRectangle (X (30), 72, X (104), 22, 11);
        s.body (tread, juce::Colour (0xff4a505a), juce::Colour (0xff101216), juce::Colour (0xffb0bccb), 2.0f, 1.2f);
        for (int i = 0; i < 5; ++i)
            s.body (ellipse (X (44.0f + 19.0f * (float) i), 83, 6.5f, 6.5f), juce::Colour (0xff8a94a2), juce::Colour (0xff23272e), juce::Colours::white, 0.8f, 0.8f);

        // Hull, exhaust stack and piston.
        juce::Path stack;
        stack.addRoundedRectangle (X (108), 10, X (11), 24, 2);
        // The stack reaches down to y 34 while the roof there is at about 29, so the hull drawn
        // later hides its foot.
        s.body (stack, juce::Colour (0xff7a8492), juce::Colour (0xff2a3038), juce::Colours::white, 1.6f, 1.0f);
        // There is no fill to go with this glow, so the stack's mouth shows only a hot haze.
        s.glow (ellipse (X (113.5f), 9, 4, 2), juce::Colour (0xffff8a2e), 3.0f);

        if (boss)
        {
            // Armour spikes along the roof.
            for (int i = 0; i < 5; ++i)
            {
                // Spikes start every 13 units and are 10 wide, which leaves gaps of 3. Their feet
                // at y 32 and 33 lie below the roof line, so they must be drawn before the hull,
                // which covers them.
                const auto x = X (50.0f + 13.0f * (float) i);
                s.body (polygon ({ { x, 33 }, { x + X (5), 16 }, { x + X (10), 32 } }), juce::Colour (0xffe4e8ee), juce::Colour (0xff4a525e), juce::Colours::white, 1.6f, 0.8f);
            }
        }

        const auto hull = polygon ({ { X (42), 32 }, { X (124), 28 }, { X (134), 74 }, { X (36), 76 } });
        s.body (hull, juce::Colour (0xffb4c0ce), juce::Colour (0xff343c48), juce::Colours::white);
        s.fill (polygon ({ { X (46), 62 }, { X (130), 60 }, { X (132), 68 }, { X (44), 70 } }), juce::Colour (0xffe0a040));
        // Eight dark slanted stripes over the orange band, 11 units apart. Each is 4 wide and
        // leans 6 to the right at its top, so the first goes from 48 at the bottom to 54 at the
        // top.
        for (int i = 0; i < 8; ++i)
            s.fill (polygon ({ { X (48.0f + 11.0f * (float) i), 70 }, { X (54.0f + 11.0f * (float) i), 60.5f }, { X (58.0f + 11.0f * (float) i), 60.5f }, { X (52.0f + 11.0f * (float) i), 70 } }),
                    juce::Colour (0xff1a1c20));

        juce::Path piston;
        // Reaches from behind the jaw to just inside the hull, so it is drawn after the hull and
        // before the jaw. The regular jaw covers its left end; between the boss's two plates a
        // strip of it shows.
        piston.addRoundedRectangle (X (30), 44, X (16), 12, 3);
        s.body (piston, juce::Colour (0xfff0f4f8), juce::Colour (0xff6a7480), juce::Colours::white, 1.4f, 1.0f);

        // The crushing jaw at the front (left): one plate, or two closing plates for the boss.
        const auto jaw = [&] (float top, float bottom)
        {
            // The back edge is 2 units taller at each end than the front, so the plate tapers
            // towards the teeth.
            const auto plate = polygon ({ { X (10), top }, { X (34), top - 2 }, { X (34), bottom + 2 }, { X (10), bottom } });
            s.body (plate, juce::Colour (0xfff0b850), juce::Colour (0xff5a3808), juce::Colour (0xfffff0c0));
            juce::Path teeth;
            // Teeth are added every 7 units while one can start above bottom - 2. The boss's plate
            // from 14 to 46 gets four, starting at 16, 23, 30 and 37, and ends at 44. The regular
            // one from 24 to 80 gets eight, the last ending at 82, so heights that are 4 more than
            // a multiple of 7 fit evenly.
            for (float y = top + 2; y < bottom - 2; y += 7)
            {
                teeth.startNewSubPath (X (10), y);
                teeth.lineTo (X (3), y + 3.5f);
                teeth.lineTo (X (10), y + 7);
                teeth.closeSubPath();
            }
            s.fill (teeth, juce::Colour (0xffd8dde4), 0.8f);
        };

        if (boss)
        {
            // The plates stop 8 units apart at the front, which leaves the open bite level with
            // the piston.
            jaw (14, 46);
            jaw (54, 86);
        }
        else
        {
            jaw (24, 80);
        }

        // The single eye, in an armoured socket for the boss.
        if (boss)
            s.body (ellipse (X (84), 46, 14, 14), juce::Colour (0xff5a626e), juce::Colour (0xff15181d), juce::Colours::white, 1.6f, 1.0f);
        // Painted last so that it sits on the hull, or on the boss's socket, whose radius of 14
        // leaves a ring of 4 units round the eye.
        s.eye ({ X (84), 46 }, boss ? 10.0f : 9.0f, juce::Colour (0xffff4a3a));
    }
} // namespace

// Draws the regular enemies, each in its own block with its own Sprite. The first three share
// their drawing code with the bosses, so a change there shows in both pictures; the other four are
// drawn only here.
void drawCreatures (const juce::File& out)
{
    {
        Sprite s (330, 159);
        bat (s, false);
        savePng (s.image, out, "HGX_HarshBat.png");
    }
    {
        Sprite s (312, 199);
        slime (s, false);
        savePng (s.image, out, "HGX_MudSlime.png");
    }
    {
        Sprite s (158, 112);
        crusher (s, false);
        savePng (s.image, out, "HGX_MonoCrusher.png");
    }

    // Phase ghost: a doubled, slightly shifted outline as if out of phase with itself.
    {
        Sprite s (277, 264); // 105 x 100
        const auto ghost = smoothClosed ({ { 16, 44 }, { 24, 18 }, { 46, 6 }, { 70, 10 }, { 84, 28 }, { 88, 48 }, { 96, 62 }, { 103, 80 },
                                           { 92, 78 }, { 86, 92 }, { 76, 82 }, { 66, 95 }, { 56, 84 }, { 44, 93 }, { 34, 80 }, { 20, 68 } });
        // A copy is shifted, since the unshifted outline is still needed for the glow and the
        // body.
        auto echo = ghost;
        echo.applyTransform (juce::AffineTransform::translation (-5.0f, 2.0f));
        s.glow (ghost, juce::Colour (0xffb070ff), 6.0f);
        // The echo goes under the body, so only the sliver that sticks out to the left and below
        // is seen, at 40 percent opacity.
        s.fill (echo, juce::Colour (0x6640e0ff));
        s.body (ghost, juce::Colour (0xffe2d4ff), juce::Colour (0xff4a2a8a), juce::Colour (0xffeaf8ff));
        s.fill (ellipse (40, 60, 7, 9), juce::Colour (0xff1a0c30), 0.6f);
        s.eye ({ 31, 36 }, 7.0f, juce::Colour (0xff5af0ff));
        s.eye ({ 53, 33 }, 6.2f, juce::Colour (0xff5af0ff));
        savePng (s.image, out, "HGX_PhaseGhost.png");
    }

    // Clip head: a skull whose top is sheared flat, with a glowing clip bar across it.
    {
        Sprite s (282, 255); // 110.6 x 100
        const auto head = smoothClosed ({ { 20, 16 }, { 58, 13 }, { 94, 16 }, { 99, 34 }, { 99, 60 }, { 92, 78 }, { 76, 93 }, { 42, 93 }, { 24, 82 }, { 13, 62 }, { 12, 36 } });
        s.body (head, juce::Colour (0xfff0685a), juce::Colour (0xff4a0e0c), juce::Colour (0xffffd0c4));

        juce::Path bar;
        bar.addRoundedRectangle (16, 7, 82, 10, 3);
        s.glow (bar, juce::Colour (0xffff3b30), 6.0f);
        // The bar covers y 7 to 17, over the head's top edge at 13 to 16, so it must be drawn
        // after the head to hide that edge.
        s.body (bar, juce::Colour (0xfff4f6f8), juce::Colour (0xff6a7480), juce::Colours::white, 1.6f, 1.0f);
        // The red strip is centred in the bar: it covers y 10.5 to 13.5 within 7 to 17 and stops 6
        // units short of each end.
        s.fill (juce::Path ([&] { juce::Path p; p.addRectangle (22, 10.5f, 70, 3); return p; }()), juce::Colour (0xffff5a4a));

        juce::Path grill;
        grill.addRoundedRectangle (24, 64, 44, 18, 4);
        s.fill (grill, juce::Colour (0xff1c0606), 0.8f);
        // Six touching teeth, 7 units wide each, hang from the top of the grill and span x 27 to
        // 69.
        for (int i = 0; i < 6; ++i)
            s.fill (polygon ({ { 27.0f + 7.0f * (float) i, 64.5f }, { 30.5f + 7.0f * (float) i, 72 }, { 34.0f + 7.0f * (float) i, 64.5f } }), juce::Colour (0xfff2e8dc));

        for (int i = 0; i < 3; ++i)
            s.stroke (smoothOpen ({ { 80, 40.0f + 8.0f * (float) i }, { 92, 40.0f + 8.0f * (float) i } }), 2.4f, juce::Colour (0xaa2a0606));

        s.eye ({ 30, 44 }, 8.0f, juce::Colour (0xffffe04a));
        s.eye ({ 56, 43 }, 7.5f, juce::Colour (0xffffe04a));
        savePng (s.image, out, "HGX_ClipHead.png");
    }

    // Latency leech: a segmented worm, ringed mouth at the left.
    {
        Sprite s (273, 175); // 156 x 100
        // Listed from tail to head. Each segment is painted over the one before, so the order puts
        // the head on top, and the growing radii, 9 to 23, make the body swell towards it.
        const std::pair<juce::Point<float>, float> segments[] = { { { 144, 46 }, 9 }, { { 126, 53 }, 13 }, { { 104, 58 }, 17 },
                                                                  { { 80, 52 }, 20 }, { { 56, 46 }, 22 }, { { 34, 50 }, 23 } };
        for (const auto& [c, r] : segments)
        {
            s.body (ellipse (c.x, c.y, r * 0.95f, r), juce::Colour (0xff66d6bc), juce::Colour (0xff0c3e36), juce::Colour (0xffd4fff4), 2.0f, 1.4f);
            // Clock ticks round each ring: the lag it feeds on.
            for (int t = 0; t < 4; ++t)
            {
                // Four ticks a quarter turn apart, all turned back by 0.7 radians, about 40
                // degrees, so that they sit on the diagonals instead of straight up and across.
                const auto a = juce::MathConstants<float>::halfPi * (float) t - 0.7f;
                const juce::Point<float> dir (std::cos (a), std::sin (a));
                // Lengths follow the segment's radius: on the head, with r 23, a tick runs from
                // about 12.7 to 17.9 units out, clear of the rim.
                s.stroke (smoothOpen ({ c + dir * (r * 0.55f), c + dir * (r * 0.78f) }), 1.2f, juce::Colour (0x990a2e28));
            }
        }

        const auto mouth = ellipse (14, 50, 9, 15);
        s.body (mouth, juce::Colour (0xff9a2a3a), juce::Colour (0xff2a0810), juce::Colour (0xffffb0c0), 1.8f, 1.0f);
        for (int i = 0; i < 8; ++i)
        {
            const auto a = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            const juce::Point<float> c (14, 50);
            // Each tooth has its base just inside the lip and its tip nearer the middle, on two
            // ovals with the mouth's upright shape. For i = 0 the tip is at (17.5, 50) and the
            // base runs from (22, 48.2) to (22, 51.8).
            const auto p0 = c + juce::Point<float> (std::cos (a) * 8.0f, std::sin (a) * 13.0f);
            const auto p1 = c + juce::Point<float> (std::cos (a) * 3.5f, std::sin (a) * 6.0f);
            const juce::Point<float> side (-std::sin (a) * 1.8f, std::cos (a) * 1.8f);
            s.fill (polygon ({ p0 + side, p1, p0 - side }), juce::Colour (0xfff2ece2));
        }
        s.eye ({ 34, 36 }, 4.6f, juce::Colour (0xffa8ff5a));
        savePng (s.image, out, "HGX_LatencyLeech.png");
    }

    // Noise mite: a speckled shell full of static, six legs, mandibles at the left.
    {
        Sprite s (273, 169); // 161.5 x 100
        const juce::Colour leg (0xff2a2e36);
        // Each pass draws a pair of legs, with x at 70, 94 and 118, which makes six. They go
        // before the shell, which hides their upper ends.
        for (int i = 0; i < 3; ++i)
        {
            const auto x = 70.0f + 24.0f * (float) i;
            // As a stroke has no outline of its own, the same curve is drawn twice: 5 wide in near
            // black, then 3 wide in colour, leaving a 1-unit edge.
            s.stroke (smoothOpen ({ { x, 62 }, { x - 14, 78 }, { x - 22, 96 } }), 5.0f, juce::Colour (0xf2070509));
            s.stroke (smoothOpen ({ { x, 62 }, { x - 14, 78 }, { x - 22, 96 } }), 3.0f, leg.brighter (0.4f));
            s.stroke (smoothOpen ({ { x + 8, 60 }, { x + 20, 74 }, { x + 16, 94 } }), 5.0f, juce::Colour (0xf2070509));
            s.stroke (smoothOpen ({ { x + 8, 60 }, { x + 20, 74 }, { x + 16, 94 } }), 3.0f, leg.brighter (0.2f));
        }

        const auto shell = ellipse (98, 48, 50, 32);
        s.body (shell, juce::Colour (0xffc8d0d8), juce::Colour (0xff30363e), juce::Colours::white);
        // The fixed seed keeps the static the same on each run.
        juce::Random rng (5);
        for (int i = 0; i < 90; ++i)
        {
            // The square root spreads the specks evenly over the area; without it they would crowd
            // the centre. A random 0.25 becomes 0.5, and half the radius does enclose a quarter of
            // the area. The factor 0.85 leaves a margin, so even the largest speck, 2.6 units,
            // stays inside the shell.
            const auto a = rng.nextFloat() * juce::MathConstants<float>::twoPi, d = std::sqrt (rng.nextFloat()) * 0.85f;
            // Repeats the shell's centre and radii, so these numbers must change along with the
            // shell ellipse.
            const auto x = 98.0f + std::cos (a) * 50.0f * d, y = 48.0f + std::sin (a) * 32.0f * d;
            const auto sz = 1.0f + rng.nextFloat() * 1.6f;
            juce::Path speck;
            speck.addRectangle (x, y, sz, sz);
            s.fill (speck, rng.nextBool() ? juce::Colour (0xcc12161a) : juce::Colour (0xccf4f8fc));
        }
        s.stroke (smoothOpen ({ { 60, 40 }, { 98, 30 }, { 140, 42 } }), 1.4f, juce::Colour (0x88101418));

        // The feelers go before the head, whose top edge at y 40 meets their roots.
        s.stroke (smoothOpen ({ { 42, 42 }, { 26, 22 }, { 8, 16 } }), 2.0f, juce::Colour (0xff5a6470));
        s.stroke (smoothOpen ({ { 48, 40 }, { 40, 18 }, { 26, 6 } }), 2.0f, juce::Colour (0xff5a6470));
        s.body (ellipse (44, 56, 19, 16), juce::Colour (0xff9aa4ae), juce::Colour (0xff22282e), juce::Colours::white);
        s.fill (smoothClosed ({ { 28, 58 }, { 14, 60 }, { 10, 70 }, { 18, 66 }, { 28, 66 } }), juce::Colour (0xffd8c8a8), 1.0f);
        s.fill (smoothClosed ({ { 30, 66 }, { 20, 72 }, { 20, 80 }, { 26, 73 }, { 34, 70 } }), juce::Colour (0xffd8c8a8), 1.0f);
        s.eye ({ 36, 50 }, 5.5f, juce::Colour (0xff5af0ff));
        savePng (s.image, out, "HGX_NoiseMite.png");
    }
}

// The shared drawing functions are local to this source file, so these wrappers make the boss
// versions reachable from outside. Fixing the flag here also gives them the plain Sprite&
// signature that the table in drawBosses needs for its function pointers.
void drawBatBoss (Sprite& s) { bat (s, true); }
void drawSlimeBoss (Sprite& s) { slime (s, true); }
void drawCrusherBoss (Sprite& s) { crusher (s, true); }
} // namespace art
