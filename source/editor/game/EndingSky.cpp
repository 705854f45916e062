/*
 * Turns three band outlines into rectangles of equal coverage, then paints them by one of three
 * routes. layOut must run first and again for each new size: it rasterises the outlines into
 * masks, joins equal pixels into runs and sorts these into groups, so that one colourAt result
 * serves a whole group. paint picks the route from the context's scale and the wash. Only the
 * picture route changes state between frames, in picture and groupPixels, which are reset
 * together.
 */
#include "EndingSky.h"
#include "GamePaintKit.h"

#include <algorithm>
#include <optional>

using GamePaint::washed;

void EndingSky::layOut (int w, int h)
{
    width = w;
    height = h;
    runs.clear();
    groups.clear();
    releasePicture();

    const float fw = (float) w, fh = (float) h;
    const auto turn = juce::AffineTransform::rotation (-juce::MathConstants<float>::pi / 10.0f, fw / 2.0f, fh / 2.0f);
    const juce::Rectangle<float> ellipses[] { { 0.06f * fw, 0.28f * fh, 0.9f * fw, 0.2f * fh },
                                              { 0.12f * fw, 0.34f * fh, 0.82f * fw, 0.15f * fh },
                                              { 0.18f * fw, 0.4f * fh, 0.72f * fw, 0.11f * fh } };
    for (size_t i = 0; i < bands.size(); ++i)
    {
        bands[i].clear();
        bands[i].addEllipse (ellipses[i]);
        bands[i].applyTransform (turn);
    }

    // An empty window leaves no runs and no groups; paint then returns early because its area is
    // empty too.
    if (w <= 0 || h <= 0)
        return;

    // Each band's coverage of every pixel, as the renderer antialiases its outline.
    std::array<juce::Image, bandCount> masks;
    // BitmapData has no default constructor and cannot be copied, so each one is built in place
    // once its mask is drawn.
    std::array<std::optional<juce::Image::BitmapData>, bandCount> pixels;
    for (size_t i = 0; i < masks.size(); ++i)
    {
        masks[i] = juce::Image (juce::Image::SingleChannel, w, h, true);
        {
            juce::Graphics mg (masks[i]);
            mg.setColour (juce::Colours::white);
            mg.fillPath (bands[i]);
        }
        pixels[i].emplace (masks[i], juce::Image::BitmapData::readOnly);
    }

    // Rounds an 8-bit coverage to 0..16: 7 gives 239 / 255 = 0, 8 gives 255 / 255 = 1, 128 gives 8
    // and 255 gives 16.
    std::array<int, 256> steps {};
    for (int a = 0; a < 256; ++a)
        steps[(size_t) a] = (a * coverageSteps + 127) / 255;

    // Runs along each row of pixels with the same coverage; a run with the same place, length
    // and coverage as one in the row above extends that one down instead.
    struct Run
    {
        juce::Rectangle<int> rect;
        int key;
    };
    std::vector<Run> found;
    std::vector<size_t> above, thisRow;
    for (int y = 0; y < h; ++y)
    {
        const juce::uint8* rows[bandCount];
        for (size_t i = 0; i < pixels.size(); ++i)
            rows[i] = pixels[i]->getLinePointer (y);
        // Packs the three steps into one integer, five bits each, which holds 0..16 without
        // overlap. Steps 16, 8 and 0 give 16 + (8 << 5) = 272.
        auto keyAt = [&] (int x)
        { return steps[rows[0][x]] | (steps[rows[1][x]] << 5) | (steps[rows[2][x]] << 10); };

        thisRow.clear();
        // Both index lists are in order of x, so this cursor into the row above only moves forward
        // and each row is matched in one pass.
        size_t a = 0;
        for (int x = 0; x < w;)
        {
            const int key = keyAt (x);
            int end = x + 1;
            while (end < w && keyAt (end) == key)
                ++end;

            while (a < above.size() && found[above[a]].rect.getX() < x)
                ++a;
            if (a < above.size() && found[above[a]].rect.getX() == x && found[above[a]].rect.getWidth() == end - x
                && found[above[a]].key == key)
            {
                // The index goes into this row's list as well, so the next row can extend the same
                // rectangle again.
                found[above[a]].rect.setHeight (found[above[a]].rect.getHeight() + 1);
                thisRow.push_back (above[a]);
            }
            else
            {
                // Uncovered pixels (key 0) form runs too. The runs therefore tile the window
                // without gaps or overlaps, which the opaque fills rely on to show the base
                // colour.
                thisRow.push_back (found.size());
                found.push_back ({ { x, y, end - x, 1 }, key });
            }
            x = end;
        }
        std::swap (above, thisRow);
    }

    // Brings equal keys together so that each group is one unbroken range of runs, from begin up
    // to but not including end.
    std::stable_sort (found.begin(), found.end(), [] (const Run& p, const Run& q) { return p.key < q.key; });
    runs.reserve (found.size());
    for (size_t i = 0; i < found.size(); ++i)
    {
        if (i == 0 || found[i].key != found[i - 1].key)
        {
            Group group;
            for (int b = 0; b < bandCount; ++b)
                group.coverage[(size_t) b] = (float) ((found[i].key >> (5 * b)) & 31) / (float) coverageSteps;
            group.begin = runs.size();
            groups.push_back (group);
        }
        runs.push_back (found[i].rect);
        groups.back().end = runs.size();
    }
}

// Mixes the bands in index order, each over the result so far, then the wash, and rounds once at
// the end. A base channel of 10 with a tint of 110, alpha 0.2 and coverage 0.5 moves by 0.1 * 100
// to 20; a wash of 0.2 then adds 0.2 * 235, giving 67.
juce::Colour EndingSky::colourAt (const Colours& colours, const std::array<float, bandCount>& coverage)
{
    float rgb[] { (float) colours.base.getRed(), (float) colours.base.getGreen(), (float) colours.base.getBlue() };
    for (size_t i = 0; i < coverage.size(); ++i)
    {
        const float a = colours.alphas[i] * coverage[i];
        const auto tint = colours.tints[i];
        rgb[0] += a * ((float) tint.getRed() - rgb[0]);
        rgb[1] += a * ((float) tint.getGreen() - rgb[1]);
        rgb[2] += a * ((float) tint.getBlue() - rgb[2]);
    }
    auto channel = [&colours] (float v) { return (juce::uint8) juce::roundToInt (v + colours.wash * (255.0f - v)); };
    return juce::Colour (channel (rgb[0]), channel (rgb[1]), channel (rgb[2]));
}

void EndingSky::paint (juce::Graphics& g, const Colours& colours)
{
    paint (g, colours, { width, height });
}

void EndingSky::paint (juce::Graphics& g, const Colours& colours, juce::Rectangle<int> area)
{
    area = area.getIntersection ({ width, height });
    if (area.isEmpty())
        return;

    // Runs are whole pixels only while a pixel of the window is a pixel of the context.
    if (! juce::exactlyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f))
        paintOutlines (g, colours, area);
    else if (colours.wash > 0.0f)
        paintRuns (g, colours, area);
    else
        paintPicture (g, colours, area);
}

// The stored pixels must go with the picture: if they stayed, a new picture would skip groups
// whose colour had not changed and show unwritten memory.
void EndingSky::releasePicture()
{
    picture = {};
    groupPixels.clear();
}

// Brings the whole picture up to date even when area is small, because groupPixels speaks for all
// of a group's runs; only the copy to the window is clipped.
void EndingSky::paintPicture (juce::Graphics& g, const Colours& colours, juce::Rectangle<int> area)
{
    if (picture.isNull())
    {
        // Left uncleared, since every group starts at 0 and so gets filled on the first pass.
        picture = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        groupPixels.assign (groups.size(), 0);
    }

    {
        // A software image hands out its own memory, so runs skipped below keep the pixels of
        // earlier frames. The block closes this access before the picture is drawn.
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        jassert (pixels.pixelStride == (int) sizeof (juce::uint32));
        for (size_t i = 0; i < groups.size(); ++i)
        {
            // Opaque, so never 0.
            const auto pixel = colourAt (colours, groups[i].coverage).getPixelARGB().getNativeARGB();
            if (pixel == groupPixels[i])
                continue;
            groupPixels[i] = pixel;
            for (size_t r = groups[i].begin; r < groups[i].end; ++r)
            {
                const auto& run = runs[r];
                for (int y = run.getY(); y < run.getBottom(); ++y)
                    std::fill_n (reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (run.getX(), y)), run.getWidth(), pixel);
            }
        }
    }

    juce::Graphics::ScopedSaveState state (g);
    if (area != juce::Rectangle<int> (width, height))
        g.reduceClipRegion (area);
    g.drawImageAt (picture, 0, 0);
}

// Works for any area without a kept picture. Since the runs do not overlap, the order of the fills
// does not affect the result.
void EndingSky::paintRuns (juce::Graphics& g, const Colours& colours, juce::Rectangle<int> area) const
{
    const bool whole = area == juce::Rectangle<int> (width, height);
    for (const auto& group : groups)
    {
        g.setColour (colourAt (colours, group.coverage));
        for (size_t i = group.begin; i < group.end; ++i)
        {
            if (whole)
                g.fillRect (runs[i]);
            else if (const auto part = runs[i].getIntersection (area); ! part.isEmpty())
                g.fillRect (part);
        }
    }
}

// Lets the renderer blend the bands over the base, in the same order as colourAt, with edges
// antialiased at the context's own scale.
void EndingSky::paintOutlines (juce::Graphics& g, const Colours& colours, juce::Rectangle<int> area) const
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    g.setColour (washed (colours.base, colours.wash));
    g.fillRect (area);
    for (size_t i = 0; i < bands.size(); ++i)
    {
        // The wash goes into each colour before blending, while colourAt applies it last; a linear
        // mix toward white gives the same in either order, apart from rounding. The band's alpha
        // is set after the wash.
        g.setColour (washed (colours.tints[i], colours.wash).withAlpha (colours.alphas[i]));
        g.fillPath (bands[i]);
    }
}
