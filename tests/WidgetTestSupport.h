#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Helpers for the widget tests: painting components into images, reading pixels,
// placeholder pictures and synthesised mouse events. The JUCE GUI runtime is started once
// for the test program (WidgetTestSupport.cpp); no display is needed.
namespace widgettest
{
// Runs the message loop for a while (timers, window events) and at least until everything
// posted before the call (calls, command messages) has been delivered.
void pumpMessages (int milliseconds = 30);

// Runs the message loop until everything posted so far (calls, command messages such as a
// button's click) has been delivered, however long the machine takes; false only when that
// has not happened within a generous bound.
bool deliverPostedMessages();

// The bound on a wait for something that a correct program does soon: it only ends a
// failing test, never decides a passing one, so it is far longer than a loaded machine needs.
constexpr int waitBoundMs = 20000;

// A picture filled with one colour.
juce::Image solidImage (int width, int height, juce::Colour colour);

// A transparent picture with an opaque marker square centred horizontally at the top
// (a "pointer straight up"), for reading rotations back.
juce::Image pointerImage (int size, juce::Colour marker);

// Paints a component (and its children) into a new ARGB image of its size.
juce::Image snapshot (juce::Component& component);

// True when the pixel's colour is within tolerance of the expected colour, comparing
// alpha and the colour components (unpremultiplied).
::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 3);

// The centre of the pixels whose colour is close to the given one; nullopt-like result
// via found = false when there are none.
struct Centroid
{
    bool found = false;
    float x = 0.0f, y = 0.0f;
};
Centroid centroidOf (const juce::Image& image, juce::Colour colour, int tolerance = 40);

// The largest difference of any channel (alpha and premultiplied colour) between two
// pictures of the same size.
int largestChannelDifference (const juce::Image& a, const juce::Image& b);

// Bounds of the pixels whose alpha is above the threshold.
juce::Rectangle<int> opaqueBounds (const juce::Image& image, int alphaThreshold = 128);

// Synthesised mouse input for one component.
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& target) : component (target) {}

    void down (juce::Point<float> position, juce::ModifierKeys::Flags keys = juce::ModifierKeys::noModifiers);
    // Moves to the position (the same component coordinates as down()) with the keys held.
    void dragTo (juce::Point<float> position, juce::ModifierKeys::Flags keys = juce::ModifierKeys::noModifiers);
    void up (juce::ModifierKeys::Flags keys = juce::ModifierKeys::noModifiers);
    // Down, up, down, double-click, up at one position.
    void doubleClick (juce::Point<float> position);

private:
    juce::MouseEvent makeEvent (juce::Point<float> position, juce::ModifierKeys mods, int clicks, bool dragged) const;

    juce::Component& component;
    juce::Point<float> downPosition, lastPosition;
    juce::Time downTime;
};
} // namespace widgettest
