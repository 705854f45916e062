#pragma once

// Changes a property of a window from a second connection to the X display. The display
// then sends the window's own connection an event, so that connection reads its queue and
// handles anything that was waiting there unread (such as a focus-in report).
void pokeDisplayWindow (unsigned long windowId);
