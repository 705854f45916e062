#pragma once

#include "GamePainter.h"
#include "GameState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// Plans each frame of the running game before the window paints it: the moment it shows and
// the parts of the window it repaints.
//
// A frame of play draws the hero, shots, sprites and the HUD over the face; most of the window
// shows the face alone, the same from one frame to the next. So a frame repaints only what the
// frame before it drew (where the face comes back) and what it draws itself. What a frame draws
// is found by painting it, when it is planned, into a context that only notes the areas it
// would touch (DrawnAreaRecorder); the window then paints the same frame, at the same clocks,
// so the two agree. A frame that covers the window (the story ending) repaints all of it, and
// so does the first frame after forget().
class GameFramePlanner
{
public:
    // Plans frame for state and returns the areas of the window to repaint: a few boxes that
    // do not overlap.
    const std::vector<juce::Rectangle<int>>& plan (GamePainter& painter, const GameState& state, const GamePainter::Frame& frame);

    // The frame planned last, while its window size still holds; otherwise none.
    std::optional<GamePainter::Frame> planned (int width, int height) const;

    // What the window shows is no longer what was planned (it was resized, the face under the
    // game changed, the game began or ended): the next frame repaints the whole window.
    void forget();

private:
    std::optional<GamePainter::Frame> frame;
    std::vector<juce::Rectangle<int>> drawnLast, drawnNow, toRepaint;
    bool drawnLastKnown = false;
};
