/*
 * Sends synthetic pointer, button and key events through a private X connection, and reads pixels
 * back from the X server. The input methods use the connection opened in the constructor without
 * testing it, so ready() must be true before they are called. They sync after sending, then pump,
 * so the window gets time to handle what arrived. The two pixel readers are free functions that
 * open and close a connection of their own, so they need no RealXInput.
 */
#include "editor/RealXInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

RealXInput::RealXInput (std::function<void (int)> pumpMessages) : pump (std::move (pumpMessages))
{
    auto* d = XOpenDisplay (nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTEST the connection is closed and nulled, so ready() reports a missing extension
    // just as it does a missing display.
    if (d != nullptr && ! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (d);
        d = nullptr;
    }
    display = d;
}

RealXInput::~RealXInput()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void RealXInput::moveTo (juce::Component& window, juce::Point<int> local)
{
    const auto onScreen = window.localPointToGlobal (local);
    // Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds;
    // CurrentTime is 0, so there is none.
    XTestFakeMotionEvent (asDisplay (display), -1, onScreen.x, onScreen.y, CurrentTime);
    // Flushes Xlib's buffer and waits until the server has processed the event; otherwise it could
    // still be queued here while pump runs.
    XSync (asDisplay (display), False);
    pump (30);
}

void RealXInput::button (bool down)
{
    XTestFakeButtonEvent (asDisplay (display), 1, down ? True : False, CurrentTime);
    XSync (asDisplay (display), False);
    pump (30);
}

void RealXInput::click (juce::Component& window, juce::Point<int> local)
{
    moveTo (window, local);
    button (true);
    button (false);
}

void RealXInput::doubleClick (juce::Component& window, juce::Point<int> local)
{
    moveTo (window, local);
    for (int i = 0; i < 2; ++i)
    {
        XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
        XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
        XSync (asDisplay (display), False);
        pump (20);
    }
    pump (60);
}

void RealXInput::drag (juce::Component& window, juce::Point<int> from, juce::Point<int> to)
{
    moveTo (window, from);
    button (true);
    constexpr int steps = 8;
    // Multiplying before dividing makes step 8 land exactly on the target: from 0 to 20 the stops
    // are 2, 5, 7, 10, 12, 15, 17, 20.
    for (int step = 1; step <= steps; ++step)
        moveTo (window, from + (to - from) * step / steps);
    button (false);
}

void RealXInput::press (juce::Component& window, juce::Point<int> local)
{
    moveTo (window, local);
    button (true);
}

void RealXInput::release()
{
    button (false);
}

void RealXInput::pressHoldRelease (juce::Component& window, juce::Point<int> from, juce::Point<int> to, int holdMs)
{
    moveTo (window, from);
    // Not button (true), whose 30 ms pump would run before the clock below is read.
    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    XSync (asDisplay (display), False);
    const auto pressed = juce::Time::getMillisecondCounterHiRes();
    if (to != from)
        moveTo (window, to);
    // Time spent in moveTo counts towards the hold. The clock can pass holdMs between the two
    // readings, hence the minimum of 1.
    while (juce::Time::getMillisecondCounterHiRes() - pressed < (double) holdMs)
        pump (juce::jmax (1, holdMs - (int) (juce::Time::getMillisecondCounterHiRes() - pressed)));
    button (false);
}

void RealXInput::key (unsigned long keysym)
{
    auto* d = asDisplay (display);
    const auto code = XKeysymToKeycode (d, (KeySym) keysym);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    XSync (d, False);
    pump (30);
}

void RealXInput::type (const juce::String& digitsAndLetters)
{
    for (auto c : digitsAndLetters)
    {
        const char text[] = { (char) c, 0 };
        // Letters and digits are their own keysym names, but a space has to be spelled out. No
        // Shift is sent, so 'A' presses the same key as 'a'.
        key (XStringToKeysym (c == ' ' ? "space" : text));
    }
}

namespace
{
// The pixels of an X drawable over an area of it (drawable pixels), or a null image.
juce::Image readDrawablePixels (Display* display, Drawable drawable, juce::Rectangle<int> area)
{
    auto destroy = [] (XImage* i) { XDestroyImage (i); }; // a macro of Xutil's
    // The area must lie inside the drawable, or XGetImage raises a BadMatch error.
    std::unique_ptr<XImage, decltype (destroy)> shown (
        XGetImage (display, drawable, area.getX(), area.getY(), (unsigned) area.getWidth(), (unsigned) area.getHeight(),
                   AllPlanes, ZPixmap),
        destroy);
    if (shown == nullptr)
        return {};

    // Shifts out the mask's trailing zeros: pixel 0x123456 with mask 0xff00 gives shift 8 and
    // 0x34.
    auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1u) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return (juce::uint8) ((pixel >> shift) & mask);
    };

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (shown.get(), x, y);
            image.setPixelAt (x, y, juce::Colour (channel (pixel, shown->red_mask), channel (pixel, shown->green_mask),
                                                  channel (pixel, shown->blue_mask)));
        }
    return image;
}
} // namespace

juce::Image readWindowPixels (juce::Component& window)
{
    std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
    if (display == nullptr || window.getPeer() == nullptr)
        return {};

    return readDrawablePixels (display.get(), (Window) window.getPeer()->getNativeHandle(), window.getLocalBounds());
}

juce::Image readScreenPixels (juce::Component& window)
{
    std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
    if (display == nullptr || window.getPeer() == nullptr)
        return {};

    // Screen bounds fit here because the root window's origin is the screen's.
    return readDrawablePixels (display.get(), DefaultRootWindow (display.get()), window.getScreenBounds());
}
