/*
 * Draws the game's closing pictures: the story ending and the Score Attack result panel. The
 * ending is a function of the time since it began: paintEnding turns the clocks into elapsed
 * milliseconds and hands them to the break-up scene or, from 6000 ms on, to the sky and the crawl.
 * Both scenes share paintSky, which copies ready-made star pictures kept per device scale. The
 * crawl fills word outlines from crawlWords, so layOutCrawl has to run for the current width
 * before the first crawl frame.
 */
#include "GamePainter.h"
#include "GameStageNames.h"

using namespace GamePaint;

namespace
{
const juce::String signalRestoredText ("SIGNAL RESTORED");
const juce::String hiddenRouteText ("A HIDDEN ROUTE HAS BEEN OPENED.");
const juce::String scoreAttackText ("SCORE ATTACK");
const juce::String unlockedText ("UNLOCKED");
const juce::String clickToReturnText ("CLICK TO RETURN");
const juce::String resultTitleText ("SCORE ATTACK RESULT");
const juce::String finalScoreText ("FINAL SCORE");
const juce::String newRecordText ("NEW RECORD");

// These two stand ahead of crawlLines because that array copies them, and static objects in one
// source file are built in the order they are defined. crawlStyle also recognises the two lines by
// comparing with these strings.
const juce::String makerLine ("Mossgrove Audio");
const juce::String creditLine ("Sound, code and pictures by the Ferrovane team");

// The closing crawl; empty lines keep their place.
const juce::String crawlLines[] {
    "THE SESSION SURVIVED.",
    "",
    "Noise collapsed into silence.",
    "Phase returned to alignment.",
    "Clip stopped screaming.",
    "Broken echoes fell back into place.",
    "The last distortion finally disappeared.",
    "",
    "Grovebit restored the signal path.",
    "Bad Mix Core has been sealed.",
    "The control room returned to silence.",
    "The final meter stopped shaking.",
    "No more overload.",
    "No more collapse.",
    "",
    "Thank you for playing.",
    "Thank you for finding this hidden route.",
    "",
    "A new challenge is waiting beyond the mix.",
    "Only the chosen signal may proceed.",
    "",
    creditLine,
    makerLine,
};
// Counts the empty lines too. With 23 entries the last line runs 22 * 34 = 748 px below the first.
constexpr int crawlLineCount = (int) std::size (crawlLines);
constexpr float crawlPitch = 34.0f;

// Joined once here rather than on each frame. Entry i belongs to stage index i, and paintResult
// passes its index through clampedIndex before reading.
const juce::String defeatedByTexts[] {
    juce::String ("DEFEATED BY ") + GameStageNames::names[0], juce::String ("DEFEATED BY ") + GameStageNames::names[1],
    juce::String ("DEFEATED BY ") + GameStageNames::names[2], juce::String ("DEFEATED BY ") + GameStageNames::names[3],
    juce::String ("DEFEATED BY ") + GameStageNames::names[4], juce::String ("DEFEATED BY ") + GameStageNames::names[5],
    juce::String ("DEFEATED BY ") + GameStageNames::names[6], juce::String ("DEFEATED BY ") + GameStageNames::names[7],
    juce::String ("DEFEATED BY ") + GameStageNames::names[8], juce::String ("DEFEATED BY ") + GameStageNames::names[9],
};

float clampf (float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// The look of one crawl line. The colour carries no alpha of its own, so that paintCrawl can
// multiply the separate alpha by its fades. boxHeight is the height the line is centred in, and
// layout and painting have to use the same value.
struct CrawlStyle
{
    juce::uint32 colour;
    float alpha, fontHeight;
    bool bold;
    float boxHeight;
};

// Chosen by the text itself, not by its position, so lines can be added or moved in crawlLines
// without touching this.
CrawlStyle crawlStyle (const juce::String& text)
{
    if (text == makerLine)
        return { 0xffffff, 0.96f, 30.0f, true, 54.0f };
    if (text == creditLine)
        return { 0xffdb4c, 0.72f, 20.0f, false, 40.0f };
    return { 0xffdb4c, 0.88f, 22.0f, false, 40.0f };
}

// The faint blue veil laid over the whole starfield, and the share of what lies under it that
// shows through.
float veilAlpha (float p) { return 0.03f + 0.015f * p; }
} // namespace

// Fills crawlWords with outlines whose x is already in window pixels and whose y counts from the
// top of the line's own box; paintCrawl adds the vertical place. The x values depend on the width,
// so a new width needs a new layout.
void GamePainter::layOutCrawl (int width)
{
    // As juce::Graphics::drawText lays out one line: no fitting, no ellipsis, centred.
    const float Wc = (float) (juce::jmax (width, 440) - 80);
    // Drops the outlines of an earlier layout and leaves an empty entry for a blank line, so that
    // crawlWords and crawlLines keep the same indices.
    crawlWords.assign (crawlLineCount, {});
    for (int i = 0; i < crawlLineCount; ++i)
    {
        const auto& text = crawlLines[i];
        if (text.isEmpty())
            continue;
        const auto style = crawlStyle (text);
        juce::GlyphArrangement arrangement;
        // The line is first set from the origin, then moved into its box. At a width of 1000, Wc
        // is 920 and the box runs from x = 40 to 960.
        arrangement.addCurtailedLineOfText (fonts.get (style.fontHeight, style.bold), text, 0.0f, 0.0f, Wc, false);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), ((float) width - Wc) / 2.0f, 0.0f, Wc, style.boxHeight,
                                   juce::Justification::centred);
        // Each word is kept as its own outline: the renderer sorts every row's edges and grows
        // its tables for a shape with many of them, which a whole line of text has.
        //
        // The curves are broken into lines here once, rather than on every frame they are
        // filled. The lean at most shrinks them and shears them by under 1:1.2, so half a
        // pixel here stays within the renderer's own 0.6 px there.
        auto& words = crawlWords[(size_t) i];
        juce::Path word;
        // Flattens the letters gathered so far into one word. An empty word adds nothing, so
        // double spaces and a trailing space do no harm.
        auto addWord = [&]
        {
            if (word.isEmpty())
                return;
            juce::Path flat;
            for (juce::PathFlatteningIterator it (word, {}, 0.5f); it.next();)
            {
                // A letter can have several closed outlines, such as the ring and the hole of an
                // O. Starting a sub-path at the first segment of each keeps them from being joined
                // by a stray line.
                if (it.subPathIndex == 0)
                    flat.startNewSubPath (it.x1, it.y1);
                flat.lineTo (it.x2, it.y2);
                if (it.closesSubPath)
                    flat.closeSubPath();
            }
            words.push_back (std::move (flat));
            word.clear();
        };
        for (int glyph = 0; glyph < arrangement.getNumGlyphs(); ++glyph)
        {
            const auto& positioned = arrangement.getGlyph (glyph);
            if (positioned.isWhitespace())
            {
                addWord();
                continue;
            }
            juce::Path outline;
            positioned.createPath (outline);
            word.addPath (outline);
        }
        // The last word has no space after it to end it, so it is added here.
        addWord();
    }
}

void GamePainter::paintEnding (juce::Graphics& g, const GameState& s, const Frame& f)
{
    // Both guards keep the unsigned subtractions from wrapping round to a huge time; where one
    // applies, the ending stands at 0 ms. For example, stageClearUntilMs = 21100 gives a start of
    // 20000, and at nowMs = 26000 e is 6000, the first moment of the crawl.
    const juce::uint32 start = s.stageClearUntilMs >= 1100 ? s.stageClearUntilMs - 1100 : f.nowMs;
    const float e = f.nowMs >= start ? (float) (f.nowMs - start) : 0.0f;

    // e holds whole milliseconds, so the break-up ends at 5999 and paintCrawl, which subtracts
    // 6000, begins at exactly 0.
    if (e <= 5999.0f)
    {
        paintBreakUp (g, s, f, e);
    }
    else
    {
        paintSky (g, f, 0.0f, { f.width, f.height });
        paintCrawl (g, f, e);
    }
}

namespace
{
constexpr int starCount = 160;

// A fixed scatter: the same index and window size give the same place, so the stars hold still
// between frames. Because 997 is prime, the 160 stars get 160 different x values. Star 0 in a
// window 1000 wide lies at 43 / 997 * 1000, about 43.1.
juce::Point<float> starPosition (int i, float w, float h)
{
    return { (float) ((157 * i + 43) % 997) / 997.0f * w, (float) ((263 * i + 91) % 991) / 991.0f * h };
}

// Stars 0, 13, 26 and so on up to 156: 13 of the 160.
bool isBigStar (int i) { return i % 13 == 0; }
} // namespace

std::vector<GamePainter::StarImage> GamePainter::drawStarImages (int width, int height, float deviceScale)
{
    // Each star as it is drawn at full strength, at its own sub-pixel place inside a small
    // picture whose corner sits on a whole window pixel, in physical pixels: a frame then only
    // copies it at the star's twinkle. Big stars carry their cross, which keeps 0.12 / 0.42 of
    // the star's strength.
    std::vector<StarImage> starImages (starCount);
    for (int i = 0; i < starCount; ++i)
    {
        const auto at = starPosition (i, (float) width, (float) height);
        const bool big = isBigStar (i);
        // The margin leaves room for the arms of the cross and for soft edges. A big star at x =
        // 100.4 gets left = 95 and a picture covering 95 to 108, while its cross reaches from 96.4
        // to 105.4.
        const int left = (int) std::floor (at.x) - (big ? 5 : 1), top = (int) std::floor (at.y) - (big ? 5 : 1);
        // Rounded up so that a fractional scale cuts nothing off: 13 * 1.25 = 16.25 becomes 17
        // physical pixels.
        const int size = (int) std::ceil ((float) (big ? 13 : 4) * deviceScale);
        juce::Image image (juce::Image::ARGB, size, size, true);
        {
            juce::Graphics sg (image);
            // Moves the picture's corner to the origin first and scales afterwards, so the drawing
            // below can use plain window coordinates.
            sg.addTransform (juce::AffineTransform::translation ((float) -left, (float) -top).scaled (deviceScale));
            const float z = big ? 2.0f : 1.15f;
            sg.setColour (juce::Colours::white);
            sg.fillEllipse (at.x, at.y, z, z);
            if (big)
            {
                sg.setColour (rgb (0x8cc7ff, 0.12f / 0.42f));
                sg.drawLine (at.x - 4.0f, at.y + 1.0f, at.x + 5.0f, at.y + 1.0f, 1.0f);
                sg.drawLine (at.x + 1.0f, at.y - 4.0f, at.x + 1.0f, at.y + 5.0f, 1.0f);
            }
        }
        starImages[(size_t) i] = { image, { left, top } };
    }
    return starImages;
}

// The scale alone is the key, although the places of the stars also depend on width and height, so
// kept sets are valid for one window size and have to be dropped when it changes. A miss moves the
// front set to second place and builds a new one in front, which also ends the use of references
// returned earlier.
const std::vector<GamePainter::StarImage>& GamePainter::starImagesAt (float deviceScale, int width, int height)
{
    for (auto& set : starSets)
        if (juce::exactlyEqual (set.scale, deviceScale))
            return set.images;

    starSets[1] = std::move (starSets[0]);
    starSets[0] = { deviceScale, drawStarImages (width, height, deviceScale) };
    return starSets[0].images;
}

// Paints the sky inside area, with wash as the share of white mixed into it. Stars are placed from
// the full window size in f, not from area, so a patch lines up with the sky around it.
void GamePainter::paintSky (juce::Graphics& g, const Frame& f, float wash, juce::Rectangle<int> area)
{
    const double ts = f.hiResMs * 0.001;
    const float p = 0.55f + 0.45f * pulse (0.0036 * f.hiResMs);

    // Black, the three nebula bands and a faint veil over everything. Laying the veil over
    // the black and over each band's tint gives the same pixels as laying it over the finished
    // sky (see washed()).
    const auto veil = rgb (0x0d1a2e, veilAlpha (p));
    EndingSky::Colours colours;
    colours.base = juce::Colours::black.overlaidWith (veil);
    colours.tints = { juce::Colour (0xff475c9eu).overlaidWith (veil), juce::Colour (0xff5c70c7u).overlaidWith (veil),
                      juce::Colour (0xff947ad1u).overlaidWith (veil) };
    colours.alphas = { 0.045f + 0.018f * p, 0.03f + 0.012f * p, 0.02f + 0.01f * p };
    colours.wash = wash;
    sky.paint (g, colours, area);

    // The stars lie under the nebula and the veil; drawn over them with the share of their
    // light that comes through, the pixels differ by a few levels at most. White under a
    // wash stays white, so they are drawn the same under one.
    const bool whole = area == juce::Rectangle<int> (f.width, f.height);
    juce::Graphics::ScopedSaveState state (g);
    if (! whole)
        g.reduceClipRegion (area);
    const float through = 1.0f - veil.getFloatAlpha();
    const float scale = GamePaint::deviceScaleOf (g);
    const bool unscaled = juce::exactlyEqual (scale, 1.0f);
    const auto& starImages = starImagesAt (scale, f.width, f.height);
    for (int i = 0; i < starCount; ++i)
    {
        const auto& star = starImages[(size_t) i];
        // These sides have to match the picture sizes in drawStarImages, or stars at the edge of a
        // patch would be left out.
        const int side = isBigStar (i) ? 13 : 4;
        if (! whole && ! area.intersects (juce::Rectangle<int> (star.corner.x, star.corner.y, side, side)))
            continue;
        // The phase and the speed both depend on the index, so the stars do not twinkle together:
        // the factor on ts grows from 0.55 for star 0 to about 4.5 for star 159.
        const float tw = 0.55f + 0.45f * pulse (1.73 * i + (0.55 + 0.025 * i) * ts);
        g.setOpacity ((isBigStar (i) ? 0.42f : 0.24f) * tw * through);
        // The pictures are in physical pixels. At scale 1 they can be copied as they are;
        // otherwise shrinking by 1 / scale cancels the context's own scaling. At scale 2 a big
        // star's 26 pixels cover 13 window pixels.
        if (unscaled)
            g.drawImageAt (star.image, star.corner.x, star.corner.y);
        else
            g.drawImageTransformed (star.image, juce::AffineTransform::scale (1.0f / scale)
                                                    .translated ((float) star.corner.x, (float) star.corner.y));
    }
    g.setOpacity (1.0f);
}

void GamePainter::paintBreakUp (juce::Graphics& g, const GameState& s, const Frame& f, float e)
{
    const int w = f.width, h = f.height;
    // Four overlapping ramps from 0 to 1 drive the scene: A runs from 0 to 1200 ms, B from 900 to
    // 1600, Q from 1450 to 2300 and D from 2100 to 2800. At e = 1600, A and B are 1, Q is about
    // 0.18 and D is still 0.
    const float A = juce::jmin (1.0f, e / 1200.0f);
    const float B = clamp01 ((e - 900.0f) / 700.0f);
    const float Q = clamp01 ((e - 1450.0f) / 850.0f);
    const float D = clamp01 ((e - 2100.0f) / 700.0f);
    // The burst position is a share of the window, held away from the edges: 0.95 in a window 1000
    // wide puts the centre at 920.
    const float cx = clampf (s.bossBurstX, 0.1f, 0.92f) * (float) w;
    const float cy = clampf (s.bossBurstY, 0.18f, 0.82f) * (float) h;

    // The white flash, 1.5 s to 2.5 s, lies over everything drawn before it. Rather than
    // blend it over the whole window, every colour under it is drawn washed by it (see
    // washed()); only the picture of the core, which has colours of its own, gets the wash
    // laid over it, on a patch of sky of its own.
    const float flash = clamp01 (1.0f - (e - 1680.0f) / 820.0f) * clamp01 ((e - 1500.0f) / 180.0f);
    const float wash = 0.82f * flash;
    auto lit = [wash] (juce::Colour c) { return washed (c, wash); };
    paintSky (g, f, wash, { w, h });

    // The core is dropped at 1750 ms, when the flash is still at about 0.91 of its peak, so the
    // cut falls in the brightest part. Without a valid sprite the rest of the scene plays on.
    if (e < 1750.0f && s.badMixCoreSprite.isValid())
    {
        const float S = 110.0f + 34.0f * B + 8.0f * (0.55f + 0.45f * pulse (0.018 * f.hiResMs));
        const float opacity = 0.3f + 0.46f * (1.0f - Q);
        if (wash > 0.0f)
        {
            const auto patch = GamePaint::SpriteScaler::boundsCentred (s.badMixCoreSprite, S, cx, cy);
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (patch);
            // The sky already painted here is washed. Painting it again without the wash, under
            // the core, lets the white below fall once on both; otherwise the patch would stand
            // out as a paler box.
            paintSky (g, f, 0.0f, patch);
            sprites.drawCentred (g, s.badMixCoreSprite, S, cx, cy, opacity);
            g.setColour (juce::Colours::white.withAlpha (wash));
            g.fillRect (patch);
        }
        else
        {
            sprites.drawCentred (g, s.badMixCoreSprite, S, cx, cy, opacity);
        }
    }

    // Rays.
    g.setColour (lit (rgb (0x80e0ff, (0.12f + 0.58f * A) * (1.0f - Q))));
    const float ri = 22.0f + 22.0f * B;
    // Until 240 ms the rays have no length; they then grow while B widens them. At 1600 ms they
    // reach from 44 to 44 + 240 = 284 px.
    const float ro = ri + (90.0f + 150.0f * B) * clamp01 ((e - 240.0f) / 1050.0f);
    // One angle added to all ten rays, so they swing together and stay 36 degrees apart.
    const float wobble = 0.28f * pulse (0.0065 * e);
    for (int j = 0; j < 10; ++j)
    {
        const float theta = juce::MathConstants<float>::twoPi * (float) j / 10.0f + wobble;
        const float c = std::cos (theta), sn = std::sin (theta);
        g.drawLine (cx + ri * c, cy + ri * sn, cx + ro * c, cy + ro * sn, 2.0f + 3.0f * B);
    }

    // Glow.
    const float glow = (0.24f + 0.58f * A) * (1.0f - Q);
    const float R = 28.0f + 64.0f * B;
    // The wide faint disc goes first, so that the bright one of radius R lies on top of it.
    g.setColour (lit (rgb (0x59d1ff, 0.1f * glow)));
    g.fillEllipse (disc (cx, cy, 2.2f * R));
    g.setColour (lit (rgb (0xe6ffff, glow)));
    g.fillEllipse (disc (cx, cy, R));

    // Shock ring.
    if (Q > 0.0f)
    {
        // Q * Q * (3 - 2Q) starts and stops gently. In a window 1000 wide the radius is 60 at
        // first, 60 + 780 * 0.5 = 450 at Q = 0.5 and 840 at the end.
        const float Rr = 60.0f + 0.78f * (float) w * Q * Q * (3.0f - 2.0f * Q);
        // The outline of a circle is the band between two circles half its thickness either
        // side: filled as such, it needs no stroking of the circle's path.
        const float half = 0.5f * (5.0f + 18.0f * (1.0f - Q));
        g.setColour (lit (rgb (0xffeb6b, 0.405f * (1.0f - Q))));
        // The path is a member used again each time, so the ring of the frame before has to go
        // first.
        shockRing.clear();
        shockRing.addEllipse (disc (cx, cy, Rr + half));
        shockRing.addEllipse (disc (cx, cy, juce::jmax (0.0f, Rr - half)));
        // With the even-odd rule the area inside both circles counts as a hole. Non-zero winding
        // would fill the whole disc, as both circles run the same way round.
        shockRing.setUsingNonZeroWinding (false);
        g.fillPath (shockRing);
        g.setColour (lit (rgb (0x8cdbff, 0.252f * (1.0f - Q))));
        g.fillEllipse (disc (cx, cy, 0.48f * Rr));
    }

    if (D > 0.0f)
    {
        const int Y = truncated (0.5f * (float) h);
        // Drawn without lit, since white mixed with white stays white. From 2300 ms Q is 1 and the
        // rays, glow and ring have faded to nothing, so this text is then left alone on the sky.
        g.setColour (juce::Colours::white.withAlpha (0.96f * D));
        g.setFont (fonts.get (34.0f, true));
        fittedText (g, signalRestoredText, 40, Y, max0 (w - 80), max0 (h - 40 - Y), juce::Justification::centred);
    }
}

void GamePainter::paintCrawl (juce::Graphics& g, const Frame& f, float e)
{
    const int w = f.width, h = f.height;
    const float fw = (float) w, fh = (float) h;
    const float d = e - 6000.0f;
    // The height of the first line's centre. In a window 600 high it starts at 516 and rises 708
    // px in 10.5 s, about 67 px a second.
    const float scroll = 0.86f * fh - 1.18f * fh * d / 10500.0f;
    const float fadeIn = juce::jmin (1.0f, d / 700.0f);

    {
        // The clip ends with this block, so the closing texts further down are not held to the 36
        // px margin.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (36, 36, max0 (w - 72), max0 (h - 72));

        for (int i = 0; i < crawlLineCount; ++i)
        {
            const auto& text = crawlLines[i];
            const float y = crawlPitch * (float) i + scroll;
            if (text.isEmpty() || y < -60.0f || y > fh + 60.0f)
                continue;

            // Lines fade over 90 px at the top and bottom. In a window 600 high they are clear at
            // y = -30 and 630 and at full strength from 60 to 540, so the lines skipped above, 60
            // px outside, would not have shown.
            const float F = clamp01 ((y + 30.0f) / 90.0f) * clamp01 ((fh - y + 30.0f) / 90.0f) * fadeIn;
            const auto style = crawlStyle (text);
            g.setColour (rgb (style.colour, style.alpha * F));

            // Lines lean back and shrink as they rise: (x, y) goes to
            // (w/2 + sx ((x - w/2) + k (y - yi)), yi + sy (y - yi)).
            const float z = clamp01 (1.0f - y / (0.92f * fh));
            const float sx = 1.0f - 0.32f * z, sy = 1.0f - 0.48f * z, k = -0.72f * z;
            const auto lean = juce::AffineTransform (sx, sx * k, fw / 2.0f * (1.0f - sx) - sx * k * y, 0.0f, sy, y * (1.0f - sy));
            const float boxTop = (float) roundAway (y - style.boxHeight / 2.0f);
            // The outline has to be moved to its place before the lean, because the lean is worked
            // out around (w/2, y) in window coordinates and leaves that point where it is.
            const auto place = juce::AffineTransform::translation (0.0f, boxTop).followedBy (lean);
            for (const auto& word : crawlWords[(size_t) i])
                g.fillPath (word, place);
        }
    }

    // The closing texts wait for the last crawl line. They begin to show when it is 80 px above
    // the window and are at full strength at 240 px; at yl = -160, r is 0.5.
    const float yl = crawlPitch * (float) (crawlLineCount - 1) + scroll;
    if (yl < -80.0f)
    {
        const float r = clamp01 ((-80.0f - yl) / 160.0f);
        // yFraction sets the top of the box, not the middle of the text. The box runs down to 40
        // px above the bottom, so in a window 600 high 0.38 centres the text near y = 394.
        auto centredAt = [&] (const juce::String& text, float yFraction)
        {
            const int Y = truncated (yFraction * fh);
            fittedText (g, text, 40, Y, max0 (w - 80), max0 (h - 40 - Y), juce::Justification::centred);
        };
        g.setColour (juce::Colours::white.withAlpha (0.78f * r));
        g.setFont (fonts.get (18.0f, true));
        centredAt (hiddenRouteText, 0.38f);
        g.setColour (rgb (0xff941f, 0.98f * r));
        g.setFont (fonts.get (34.0f, true));
        centredAt (scoreAttackText, 0.49f);
        g.setColour (juce::Colours::white.withAlpha (0.96f * r));
        g.setFont (fonts.get (28.0f, true));
        centredAt (unlockedText, 0.61f);

        if (e >= 12000.0f && yl <= -300.0f)
        {
            // Needs no factor r, which is already 1 by the time the last line is 300 px above the
            // window.
            g.setColour (juce::Colours::white.withAlpha (0.35f + 0.45f * (pulse (0.008 * f.hiResMs) + 1.0f) / 2.0f));
            g.setFont (fonts.get (16.0f, true));
            centredAt (clickToReturnText, 0.78f);
        }
    }
}

void GamePainter::paintResult (juce::Graphics& g, const GameState& s, const Frame& f)
{
    const int w = f.width, h = f.height;
    // The rows hang at fixed distances from Y0, while the click prompt is measured from the
    // panel's bottom edge. At a width of 1000 the panel is 912 wide and its text column 864, set
    // in by 24 px on both sides.
    const int Y0 = truncated (0.22f * (float) h), H0 = truncated (0.58f * (float) h), cw = max0 (w - 136);
    const float sc = f.uiScale;
    const auto centred = juce::Justification::centred;

    const juce::Rectangle<float> panel (44.0f, (float) Y0, (float) max0 (w - 88), (float) H0);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb8));
    g.fillRoundedRectangle (panel, 18.0f);
    g.setColour (juce::Colour (0xd1ffdb4cu));
    g.drawRoundedRectangle (panel, 18.0f, 2.0f);

    g.setColour (juce::Colour (0xf5ffdb4cu));
    g.setFont (fonts.get (26.0f, true));
    fittedText (g, resultTitleText, 68, Y0 + 18, cw, 44, centred);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb8));
    g.setFont (fonts.get (18.0f, true));
    fittedText (g, finalScoreText, 68, Y0 + 70, cw, 26, centred);

    if (s.newRecord)
    {
        g.setFont (fonts.get (36.0f * sc, true));
        const int bw = roundAway (430.0f * sc), bh = roundAway (74.0f * sc);
        const int x0 = 68 + (cw - bw) / 2;
        // Centres the box on the 66 px score row and lowers it by 9 scaled pixels. At sc = 1, bh
        // is 74, so the box starts at Y0 + 96 + 9 - 4.
        const int y0 = Y0 + 96 + roundAway (9.0f * sc) + (66 - bh) / 2;
        const int one = roundAway (sc);
        const float p = 0.55f + 0.45f * pulse (0.01 * f.hiResMs);

        // Four passes in one font: a dark shadow below, a yellow edge up and left, an orange edge
        // down and right, and the bright face last so that it covers their middle.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8a));
        fittedText (g, newRecordText, x0, y0 + roundAway (4.0f * sc), bw, bh, centred);
        g.setColour (rgb (0xfffa1f, 0.44f + 0.26f * p));
        fittedText (g, newRecordText, x0 - one, y0 - one, bw, bh, centred);
        g.setColour (rgb (0xff9405, 0.4f + 0.24f * p));
        fittedText (g, newRecordText, x0 + one, y0 + one, bw, bh, centred);
        g.setColour (rgb (0xffff59, 0.62f + 0.24f * p));
        fittedText (g, newRecordText, x0, y0, bw, bh, centred);
    }

    // Drawn after NEW RECORD, which shares this row, so the number stays on top.
    const int score = s.bonusPoints + s.killCount;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf5));
    g.setFont (fonts.get (46.0f, true));
    // The lambda uses no value that is missing from the key; keep it so in all these cached texts,
    // so that a changed number also changes the key.
    fittedText (g, resultScoreText.get ({ score, 0, 0 }, [score] { return juce::String (score); }),
                68, Y0 + 96, cw, 66, centred);

    // The best score and NEW RECORD share the score row, so one or the other is drawn. This one is
    // pushed 132 scaled pixels to the right of centre and aligned right.
    if (! s.newRecord)
    {
        const int best = s.bestScore;
        const int bw = roundAway (250.0f * sc), bh = roundAway (32.0f * sc);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x9e));
        g.setFont (fonts.get (13.0f, true));
        fittedText (g, resultBestText.get ({ best, 0, 0 }, [best] { return "BEST SCORE  " + juce::String (best); }),
                    68 + (cw - bw) / 2 + roundAway (132.0f * sc), Y0 + 96 + roundAway (6.0f * sc) + (66 - bh) / 2, bw, bh,
                    juce::Justification::centredRight);
    }

    // stageIndex counts from 0 and is shown from 1; the loop number is shown as it is.
    const int loop = s.scoreAttackLoop, stage = s.stageIndex + 1, time = s.resultTimeSec;
    g.setColour (juce::Colour (0xe0b8e0ffu));
    g.setFont (fonts.get (18.0f, true));
    fittedText (g, resultLoopText.get ({ loop, stage, 0 }, [loop, stage]
                                       { return "LOOP " + juce::String (loop) + " / STAGE " + juce::String (stage); }),
                68, Y0 + 168, cw, 30, centred);

    g.setColour (juce::Colour (0xd6ffdb4cu));
    g.setFont (fonts.get (17.0f, true));
    fittedText (g, resultTimeText.get ({ time, 0, 0 }, [time] { return "TIME  " + minutesSeconds (time); }),
                68, Y0 + 198, cw, 30, centred);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xb2));
    g.setFont (fonts.get (16.0f, false));
    fittedText (g, defeatedByTexts[GameStageNames::clampedIndex (s.stageIndex)], 68, Y0 + 228, cw, 30, centred);

    const float p = 0.55f + 0.45f * pulse (0.006 * f.hiResMs);
    g.setFont (fonts.get (15.0f, true));
    // The shadow keeps a steady strength while the two passes over it pulse with p.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x9e));
    fittedText (g, clickToReturnText, 68, Y0 + H0 - 55, cw, 30, centred);
    g.setColour (rgb (0xffdb4c, 0.18f + 0.28f * p));
    fittedText (g, clickToReturnText, 69, Y0 + H0 - 56, cw, 30, centred);
    g.setColour (juce::Colours::white.withAlpha (0.46f + 0.42f * p));
    fittedText (g, clickToReturnText, 68, Y0 + H0 - 56, cw, 30, centred);
}
