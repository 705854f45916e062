/*
 * Divides the bar's width as a budget and turns the result into whole-pixel rectangles. The bar is
 * mapped to the window and cut to an inner bar, whose width goes first to the left group, then to
 * the right group, with the rest left for the name. Inside the two outer groups a Run hands out
 * boxes from left to right and narrows them, down to 0, once its width is used up. The hit
 * rectangles come last, since they are grown from the finished boxes and then clipped.
 */
#include "PresetBarLayout.h"

#include "editor/face/EditorGeometry.h"
#include "engine/AudioMath.h"

#include <algorithm>

using ferrovane::roundHalfAway;

namespace
{
using Rect = juce::Rectangle<int>;

// Overlap of two rectangles; (0, 0, 0, 0) when they do not meet (touching edges give an
// empty rectangle at the touching place).
Rect intersect (Rect a, Rect b)
{
    const int left = std::max (a.getX(), b.getX());
    const int right = std::min (a.getRight(), b.getRight());
    const int top = std::max (a.getY(), b.getY());
    const int bottom = std::min (a.getBottom(), b.getBottom());
    if (right < left || bottom < top)
        return {};
    return { left, top, right - left, bottom - top };
}

Rect expanded (Rect r, int a, int b)
{
    return { r.getX() - a, r.getY() - b, std::max (0, r.getWidth() + 2 * a), std::max (0, r.getHeight() + 2 * b) };
}

// Takes up to want from what is left of a run and returns the amount taken.
int take (int& left, int want)
{
    const int taken = juce::jlimit (0, std::max (0, left), want);
    left -= taken;
    return taken;
}

// A horizontal run of boxes: x advances by each box or gap taken, all limited to the run.
struct Run
{
    int x, left;

    int next (int want)
    {
        const int width = take (left, want);
        x += width;
        return width;
    }
};
} // namespace

PresetBarLayout PresetBarLayout::compute (float scale, int offsetX, int offsetY, Rect editorBounds,
                                          const TextWidths& widths)
{
    const float s = scale;
    const float F = fontHeightFor (s);
    PresetBarLayout l;

    l.bar = ferrovane::design::LayoutTransform { s, offsetX, offsetY }.map (ferrovane::design::presetBar);

    // Inner bar: the cuts are taken left, right, top, bottom, each from what is left.
    {
        // A bar too small for its cuts ends at size 0: at scale 1, a width of 40 gives 28 to the
        // left cut and the remaining 12 to the right one.
        int w = l.bar.getWidth(), h = l.bar.getHeight();
        const int cutX = roundHalfAway (28.0 * s), cutY = roundHalfAway (12.0 * s);
        const int left = take (w, cutX);
        take (w, cutX);
        const int top = take (h, cutY);
        take (h, cutY);
        l.inner = { l.bar.getX() + left, l.bar.getY() + top, w, h };
    }

    const int innerX = l.inner.getX(), innerY = l.inner.getY(), innerW = l.inner.getWidth(), innerH = l.inner.getHeight();
    const int p14 = roundHalfAway (14.0 * s);
    const int p7 = roundHalfAway (7.0 * s);

    const int arrowW = roundHalfAway (0.8 * l.bar.getHeight());
    const float abW = widths.ab + 10.0f * s;
    const float undoW = widths.undo + 10.0f * s;
    const float redoW = widths.redo + 10.0f * s;
    const float gearW = widths.gear + 10.0f * s;

    // The left group is limited to the inner width and the right group to what that leaves, so
    // midW cannot go negative.
    const int Lw = juce::jlimit (0, innerW, roundHalfAway (0.3 * F + 2.0 * arrowW + 2.0 * 14.0 * s));
    const int Rw = juce::jlimit (0, innerW - Lw, roundHalfAway (1.05 * F + abW + undoW + 1.05 * F + redoW
                                                                 + (0.1 * F + 1.05 * F) + gearW + 2.0 * 14.0 * s));
    const int midW = innerW - Lw - Rw;

    // Each group moves right by its own amount. The same amounts shift the copies of the bar that
    // clip the hit rectangles below, so the two uses must stay equal.
    const int L = roundHalfAway (50.0 * s);
    const int N = roundHalfAway (90.0 * s);
    const int Q = roundHalfAway (105.0 * s);

    // Left group: padding, previous arrow, gap, next arrow.
    {
        // Both paddings come off the width here, but only the first one moves the start of the
        // run.
        int left = Lw;
        take (left, p14);
        take (left, p14);
        Run run { innerX + L + p14, left };
        const int prevX = run.x;
        const int prevW = run.next (arrowW);
        run.next (roundHalfAway (0.3 * F));
        const int nextX = run.x;
        const int nextW = run.next (arrowW);
        l.prevArrow = { prevX, innerY, prevW, innerH };
        l.nextArrow = { nextX, innerY, nextW, innerH };
    }

    // Name: drawn across the middle region, hit by a box as wide as the name.
    {
        // At scale 1 a name 50 wide makes 80 and is raised to 120; one 200 wide makes 230, or midW
        // where that is smaller.
        int boxW = roundHalfAway (roundHalfAway (30.0 * s) + widths.name);
        const int minBoxW = roundHalfAway (120.0 * s);
        boxW = boxW < minBoxW ? minBoxW : std::min (boxW, midW);
        l.nameText = { innerX + Lw + N, innerY, midW, innerH };
        l.nameBox = { innerX + Lw + N + (midW - boxW) / 2, innerY, boxW, innerH };
    }

    // Right group: padding, A/B, gap, undo, gap, redo, gap, gear.
    {
        int left = Rw;
        take (left, p14);
        take (left, p14);
        Run run { innerX + innerW - Rw + Q + p14, left };
        auto box = [&run, innerY, innerH] (int want)
        {
            // Read before run.next moves x past this box.
            const int x = run.x;
            return Rect { x, innerY, run.next (want), innerH };
        };
        l.abBox = box (roundHalfAway (abW));
        run.next (roundHalfAway (1.05 * F));
        l.undoBox = box (roundHalfAway (undoW));
        run.next (roundHalfAway (1.05 * F));
        l.redoBox = box (roundHalfAway (redoW));
        run.next (roundHalfAway (0.1 * F + 1.05 * F));
        l.gearBox = box (roundHalfAway (std::max (1.2f * F, gearW)));
    }

    const Rect barL = l.bar.translated (L, 0), barN = l.bar.translated (N, 0), barQ = l.bar.translated (Q, 0);

    l.prevArea = intersect (expanded (l.prevArrow, p14, p7), barL);
    l.nextArea = intersect (expanded (l.nextArrow, p14, p7), barL);
    l.nameArea = intersect (expanded (l.nameBox, p14, p7), barN);
    l.abArea = intersect (expanded (l.abBox, p14, p7), barQ);
    l.undoArea = intersect (expanded (l.undoBox, p14, p7), barQ);

    {
        const int redoX = l.redoBox.getX();
        // At scale 1 the gap between undo and redo is 27; undo's area reaches 14 into it and
        // redo's 6, so they stay apart. On the right, redo's area reaches 6 + 9 = 15 into a gap of
        // 30, and the gear's reaches 4 from the other side.
        const int left = redoX - roundHalfAway (0.45 * p14);
        const int right = std::min (redoX + l.redoBox.getWidth() + roundHalfAway (0.45 * p14)
                                        + roundHalfAway (0.3 * (0.1 * F + 1.05 * F)),
                                    l.gearBox.getX() - 1);
        const int top = innerY - p7;
        const int bottom = innerY + innerH + p7;
        l.redoArea = intersect ({ left, top, std::max (0, right - left), bottom - top }, barQ);
        // When the gear's limit falls left of the start, the area becomes the zero rectangle
        // instead of an empty one placed at left.
        if (right < left)
            l.redoArea = {};
    }

    // Clipped by the editor's bounds instead of the bar, so it may reach past the bar: at scale 1
    // it grows 13 up and down, while the inner bar is inset by 12.
    l.gearArea = intersect (expanded (l.gearBox, roundHalfAway (0.25 * p14), roundHalfAway (1.8 * p7)), editorBounds);
    return l;
}
