#include "GameFramePlanner.h"

#include "editor/pictures/DrawnAreaRecorder.h"

#include <algorithm>

namespace
{
// The window's painting is clipped to the areas it repaints, and every shape filled under a
// clip of many rectangles costs more for each of them; a few boxes around what is drawn cost
// less than many tight ones. So boxes that overlap, or come within a few pixels of each other,
// become one, and then the two whose joining adds the least area join until few remain.
constexpr int maxBoxes = 8;
constexpr int joiningGap = 12;

using Box = juce::Rectangle<int>;

juce::int64 areaOf (Box b)
{
    return (juce::int64) b.getWidth() * b.getHeight();
}

void joinNeighbours (std::vector<Box>& boxes)
{
    for (bool joined = true; joined;)
    {
        joined = false;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].expanded (joiningGap).intersects (boxes[j]))
                {
                    boxes[i] = boxes[i].getUnion (boxes[j]);
                    boxes.erase (boxes.begin() + (std::ptrdiff_t) j);
                    joined = true;
                    j = i; // boxes[i] grew: look at the rest again
                }
    }
}

void joinDownTo (std::vector<Box>& boxes, size_t count)
{
    joinNeighbours (boxes);
    while (boxes.size() > count)
    {
        size_t bestI = 0, bestJ = 1;
        auto bestCost = std::numeric_limits<juce::int64>::max();
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
            {
                const auto cost = areaOf (boxes[i].getUnion (boxes[j])) - areaOf (boxes[i]) - areaOf (boxes[j]);
                if (cost < bestCost)
                {
                    bestCost = cost;
                    bestI = i;
                    bestJ = j;
                }
            }
        boxes[bestI] = boxes[bestI].getUnion (boxes[bestJ]);
        boxes.erase (boxes.begin() + (std::ptrdiff_t) bestJ);
        joinNeighbours (boxes);
    }
}
} // namespace

const std::vector<juce::Rectangle<int>>& GameFramePlanner::plan (GamePainter& painter, const GameState& state,
                                                                  const GamePainter::Frame& f)
{
    const juce::Rectangle<int> window (f.width, f.height);
    const bool covers = GamePainter::coversWindow (state);

    drawnNow.clear();
    if (covers)
    {
        drawnNow.push_back (window);
    }
    else
    {
        DrawnAreaRecorder recorder (window);
        juce::Graphics g (recorder);
        painter.paint (g, state, f);
        drawnNow = recorder.areas();
        joinDownTo (drawnNow, maxBoxes);
    }

    toRepaint.clear();
    if (covers || ! drawnLastKnown)
    {
        toRepaint.push_back (window);
    }
    else
    {
        toRepaint = drawnLast;
        toRepaint.insert (toRepaint.end(), drawnNow.begin(), drawnNow.end());
        joinDownTo (toRepaint, maxBoxes);
    }

    std::swap (drawnLast, drawnNow);
    drawnLastKnown = true;
    frame = f;
    return toRepaint;
}

std::optional<GamePainter::Frame> GameFramePlanner::planned (int width, int height) const
{
    if (frame.has_value() && frame->width == width && frame->height == height)
        return frame;
    return std::nullopt;
}

void GameFramePlanner::forget()
{
    drawnLastKnown = false;
    frame.reset();
}
