#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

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
        // A size the window already has (a stored size keeps its own proportions) or one that
        // is the face's ratio to within a pixel's rounding (960 x 523, 1200 x 654) is only
        // held to the limits; any other size is brought to the face's proportions. The ratio
        // is in force only while the base class works out such a size.
        const bool unchanged = bounds.getWidth() == previousBounds.getWidth()
                               && bounds.getHeight() == previousBounds.getHeight();
        if (unchanged || isOnFaceRatio (bounds.getWidth(), bounds.getHeight()))
        {
            juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                           isStretchingLeft, isStretchingBottom, isStretchingRight);
            return;
        }

        setFixedAspectRatio (faceAspectRatio);
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                       isStretchingLeft, isStretchingBottom, isStretchingRight);
        setFixedAspectRatio (0.0);
    }

    bool isOnFaceRatio (int width, int height) const noexcept
    {
        if (faceAspectRatio <= 0.0 || width <= 0 || height <= 0)
            return false;
        return std::abs ((double) width - (double) height * faceAspectRatio) <= 1.0
               || std::abs ((double) height - (double) width / faceAspectRatio) <= 1.0;
    }

private:
    double faceAspectRatio = 0.0;
};
