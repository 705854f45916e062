/*
 * Asks the X server over a connection opened and closed within each call.
 */
#include "XServerFocus.h"

#include <X11/Xlib.h>

unsigned long xServerFocusWindow()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 0;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus (display, &focused, &revert);
    XCloseDisplay (display);
    // PointerRoot is 1, not a window; None is already 0.
    return focused == PointerRoot ? 0 : (unsigned long) focused;
}
