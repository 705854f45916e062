#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the window at the face's proportions while the user drags its corner (or the
// Standalone's frame), without announcing a fixed aspect ratio to the plug-in wrappers.
//
// A VST3 host checks every size it is asked for through JUCE's wrapper, and the wrapper snaps
// any size with a fixed aspect ratio to width = height x ratio, rounded to the nearest pixel.
// The face's own sizes (960 x 523 initially, sizes kept in the settings file) are not exact
// multiples of the ratio, so they would come back a pixel narrower (959 x 523). Reporting no
// fixed ratio lets the host keep exactly the size the window asked for; the face letterboxes
// any other proportions a host imposes.
class FaceAspectConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void setFaceAspectRatio (double widthOverHeight) noexcept { faceAspectRatio = widthOverHeight; }
    double getFaceAspectRatio() const noexcept { return faceAspectRatio; }

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override
    {
        // The ratio is in force only while the base class works out a drag.
        setFixedAspectRatio (faceAspectRatio);
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom, isStretchingRight);
        setFixedAspectRatio (0.0);
    }

private:
    double faceAspectRatio = 0.0;
};
