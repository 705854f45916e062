#include <X11/Xlib.h>

#include <cstdio>
#include <set>

// A bare Xvfb server answers some of JUCE's window setup with errors (BadAtom among them)
// that Xlib's default handler turns into an exit. Installed before the first window opens,
// this handler logs them (each kind once) instead; JUCE keeps it as the handler to restore
// when it closes its display connection.
namespace
{
int logXError (Display* display, XErrorEvent* event)
{
    static std::set<std::pair<int, int>> seen;
    if (! seen.insert ({ (int) event->error_code, (int) event->request_code }).second)
        return 0;

    char text[128] = {};
    XGetErrorText (display, event->error_code, text, (int) sizeof (text));
    std::fprintf (stderr, "X error ignored (logged once): %s (request %d)\n", text, (int) event->request_code);
    return 0;
}

[[maybe_unused]] const auto previousHandler = XSetErrorHandler (logXError);
} // namespace
