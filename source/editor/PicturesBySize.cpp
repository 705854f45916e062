#include "PluginEditor.h"

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

// Pictures kept for window sizes. The scaled pictures (shared by the open windows) and the
// knob looks' composites are made for the size the window is drawn at. When the window takes
// a new size, what it draws from then on belongs to that size, and what belonged to the size
// before the previous one goes; once it has drawn itself at the new size and kept it for a
// moment, the pictures of its sizes before go as well. Resizing back from a large window to
// a small one thus gives the memory of the large pictures back.

namespace
{
constexpr double settleDelayMs = 1000.0;
} // namespace

std::array<ImageKnobLookAndFeel*, 6> FerrovaneAudioProcessorEditor::knobLooks()
{
    return { &bigKnobLook, &smallKnobLook, &linkKnobLook, &lofiAmtKnobLook, &lrOffsetKnobLook, &bigKnobLookDim };
}

void FerrovaneAudioProcessorEditor::followWindowSizeWithPictures()
{
    if (getLocalBounds() == picturesSize)
        return;

    picturesSize = getLocalBounds();
    scaledPictures->windowResized (this);
    for (auto* look : knobLooks())
        look->windowResized();

    picturesSettleDueMs = nowMs() + settleDelayMs;
    paintedAtPicturesSize = false;
}

void FerrovaneAudioProcessorEditor::settlePicturesIfDue (double now)
{
    if (picturesSettleDueMs < 0.0 || ! paintedAtPicturesSize || now < picturesSettleDueMs)
        return;

    picturesSettleDueMs = -1.0;
    const auto heldBefore = scaledPictures->bytesHeld();
    scaledPictures->windowSettled (this);
    for (auto* look : knobLooks())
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
