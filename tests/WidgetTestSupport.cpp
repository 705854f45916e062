/*
 * Starts one JUCE GUI runtime around all tests of the program and implements the shared test
 * helpers. Waiting rests on a marker call: it is posted last, and the message loop runs until it
 * arrives or the time bound passes. Pictures are read pixel by pixel, with one tolerance check
 * behind both the single-pixel test and the centroid search. MouseDriver calls a component's mouse
 * handlers directly and remembers the last press, so dragTo() and up() need a down() before them
 * to report the right start point.
 */
#include "WidgetTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// GoogleTest calls SetUp before the first test and TearDown after the last, so the runtime exists
// only while tests run, not during static construction or destruction.
class JuceGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

// GoogleTest takes ownership of the object. The variable exists so that the registration runs
// during static initialisation, before the tests start.
[[maybe_unused]] auto* const juceGuiEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment());

// The tolerance is inclusive and applies to each channel alone: with 3, red 250 matches 253 but
// not 254, however well the others agree.
bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
           && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
           && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
           && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}
} // namespace

namespace widgettest
{
namespace
{
// Posts a call that marks its own delivery: the queue delivers in order, so once it has
// arrived, everything posted before it has too.
std::shared_ptr<bool> postDeliveryMark()
{
    // Shared ownership keeps the flag alive if the wait gives up first and the call arrives later.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return delivered;
}

bool runUntilDelivered (const std::shared_ptr<bool>& delivered)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) waitBoundMs;
    while (! *delivered && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    return *delivered;
}
} // namespace

void pumpMessages (int milliseconds)
{
    // However slowly a loaded machine runs the loop, what was posted before is delivered.
    const auto delivered = postDeliveryMark();
    // Runs for the full time even when the mark arrives early, so timers get their chance; the
    // wait below adds time only if the mark is still out.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    runUntilDelivered (delivered);
}

bool deliverPostedMessages()
{
    // Calls that the delivered messages post themselves queue up behind the mark and may still be
    // waiting on return.
    return runUntilDelivered (postDeliveryMark());
}

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Image pointerImage (int size, juce::Colour marker)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    // A size of 64 gives a marker 8 wide at x 28 to 35; a size of 10 would give 1 and is raised to
    // 2.
    const int side = std::max (2, size / 8);
    image.clear ({ (size - side) / 2, 0, side, side }, marker);
    return image;
}

juce::Image snapshot (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, std::max (1, component.getWidth()), std::max (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
{
    const auto actual = image.getPixelAt (x, y);
    if (near (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                         << actual.toDisplayString (true) << ", expected 0x"
                                         << expected.toDisplayString (true);
}

Centroid centroidOf (const juce::Image& image, juce::Colour colour, int tolerance)
{
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
            {
                sx += x;
                sy += y;
                ++count;
            }

    if (count == 0)
        return {};
    // Averages pixel indices, so a block covering columns 28 to 35 has its centre at 31.5, not 32.
    return { true, (float) (sx / count), (float) (sy / count) };
}

juce::Rectangle<int> opaqueBounds (const juce::Image& image, int alphaThreshold)
{
    // The start values lie outside the picture, so the first match sets all four edges, and right
    // stays -1 when nothing matches.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > alphaThreshold)
            {
                left = std::min (left, x);
                top = std::min (top, y);
                right = std::max (right, x);
                bottom = std::max (bottom, y);
            }

    if (right < 0)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}

//==============================================================================
juce::MouseEvent MouseDriver::makeEvent (juce::Point<float> position, juce::ModifierKeys mods, int clicks, bool dragged) const
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, juce::Time::getCurrentTime(), downPosition, downTime,
                             clicks, dragged);
}

void MouseDriver::down (juce::Point<float> position, juce::ModifierKeys::Flags keys)
{
    downPosition = lastPosition = position;
    downTime = juce::Time::getCurrentTime();
    component.mouseDown (makeEvent (position, juce::ModifierKeys (keys | juce::ModifierKeys::leftButtonModifier), 1, false));
}

void MouseDriver::dragTo (juce::Point<float> position, juce::ModifierKeys::Flags keys)
{
    lastPosition = position;
    component.mouseDrag (makeEvent (position, juce::ModifierKeys (keys | juce::ModifierKeys::leftButtonModifier), 1, true));
}

void MouseDriver::up (juce::ModifierKeys::Flags keys)
{
    // Counts as a drag only if the end differs from the press: moving away and back to the start
    // ends as an undragged release.
    component.mouseUp (makeEvent (lastPosition, juce::ModifierKeys (keys), 1, lastPosition != downPosition));
}

void MouseDriver::doubleClick (juce::Point<float> position)
{
    down (position);
    up();
    down (position);
    // Only this event carries a click count of 2; both presses report 1.
    component.mouseDoubleClick (makeEvent (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2, false));
    up();
}

int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getAlpha() - q.getAlpha()), std::abs (p.getRed() - q.getRed()),
                                  std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}
} // namespace widgettest
