#pragma once

#include "editor/pictures/ScaledPictureCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ImageKnobLookAndFeel;

// Pictures kept for window sizes. The scaled pictures (shared by the open windows) and the
// knob looks' composites are made for the size the window is drawn at. When the window takes
// a new size, what it draws from then on belongs to that size, and what belonged to the size
// before the previous one goes; once it has drawn itself at the new size and kept it for a
// moment, the pictures of its sizes before go as well. Resizing back from a large window to
// a small one thus gives the memory of the large pictures back.
class PicturesBySize
{
public:
    // clock gives high-resolution milliseconds.
    PicturesBySize (juce::Component& window, std::vector<ImageKnobLookAndFeel*> knobLooks, std::function<double()> clock);

    // The window's resized(): a new size starts its settling time.
    void followWindowSize();
    // The window's paint(): it has drawn itself at its present size.
    void windowPainted() noexcept { paintedAtSize = true; }
    // The UI loop: once the window has painted at its size and kept it for a second, the
    // pictures of its sizes before go.
    void settleIfDue (double now);
    // The window closes: the copies only it drew go.
    void windowClosed();

    // When the window counts as settled at its size (-1: it has).
    double settleDueMs() const noexcept { return settleDue; }
    // The scaled pictures of the open windows.
    ScaledPictureCache& cache() noexcept { return *scaledPictures; }

private:
    juce::Component& window;
    std::vector<ImageKnobLookAndFeel*> looks;
    std::function<double()> clock;
    std::shared_ptr<ScaledPictureCache> scaledPictures = ScaledPictureCache::getShared();

    juce::Rectangle<int> size; // the window size the pictures are kept for
    double settleDue = -1.0;
    bool paintedAtSize = false;
};
