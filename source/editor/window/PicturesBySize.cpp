/*
 * Drops size-dependent pictures in two steps. A new window size is told to the shared cache and
 * the knob looks at once and starts a one-second wait. The settling pass runs later, from
 * settleIfDue(), when the wait is over and a paint has been reported since the change.
 */
#include "editor/window/PicturesBySize.h"

#include "editor/widgets/ImageKnobLookAndFeel.h"

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace
{
constexpr double picturesSettleDelayMs = 1000.0;
} // namespace

PicturesBySize::PicturesBySize (juce::Component& w, std::vector<ImageKnobLookAndFeel*> knobLooks,
                                std::function<double()> clockMs)
    : window (w), looks (std::move (knobLooks)), clock (std::move (clockMs))
{
}

void PicturesBySize::followWindowSize()
{
    if (window.getLocalBounds() == size)
        return;

    size = window.getLocalBounds();
    scaledPictures->windowResized (&window);
    for (auto* look : looks)
        look->windowResized();

    settleDue = clock() + picturesSettleDelayMs;
    // A paint at the old size must not count, so settling waits for the next windowPainted().
    paintedAtSize = false;
}

void PicturesBySize::settleIfDue (double now)
{
    if (settleDue < 0.0 || ! paintedAtSize || now < settleDue)
        return;

    // A negative time means no wait is pending, so each size change settles at most once.
    settleDue = -1.0;
    const auto heldBefore = scaledPictures->bytesHeld();
    scaledPictures->windowSettled (&window);
    for (auto* look : looks)
        look->windowSettled();

   #if defined(__GLIBC__)
    // Large pictures freed in the middle of the heap stay with the process unless the
    // allocator is asked to give the free pages back.
    if (scaledPictures->bytesHeld() < heldBefore)
        malloc_trim (0);
   #else
    juce::ignoreUnused (heldBefore);
   #endif
}

void PicturesBySize::windowClosed()
{
    scaledPictures->windowClosed (&window);
}
