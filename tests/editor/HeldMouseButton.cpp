/*
 * Fakes the press over an X connection of its own, which stays open until the destructor has sent
 * the release.
 */
#include "editor/HeldMouseButton.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

HeldMouseButton::HeldMouseButton()
{
    auto* d = XOpenDisplay (nullptr);
    display = d;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (d != nullptr && XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XTestFakeButtonEvent (d, 1, True, CurrentTime);
        // Xlib buffers requests; this waits until the server has processed the press.
        XSync (d, False);
        held = true;
    }
}

HeldMouseButton::~HeldMouseButton()
{
    release();
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

void HeldMouseButton::release()
{
    // Also covers a failed constructor, where display may be null.
    if (! held)
        return;
    auto* d = static_cast<Display*> (display);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
    held = false;
}
