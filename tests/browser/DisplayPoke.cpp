/*
 * Rewrites a one-byte property over a short-lived X connection, syncing before it closes so the
 * server has processed the change; without a display it does nothing.
 */
#include "browser/DisplayPoke.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

void pokeDisplayWindow (unsigned long windowId)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    const auto property = XInternAtom (display, "FERROVANE_TEST_POKE", False);
    const unsigned char value = 1;
    XChangeProperty (display, (Window) windowId, property, XA_INTEGER, 8, PropModeReplace, &value, 1);
    XSync (display, False);
    XCloseDisplay (display);
}
