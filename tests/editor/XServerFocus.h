#pragma once

// The X window that has the keyboard focus of the X display (0 when none or no display):
// where the X server sends real key presses.
unsigned long xServerFocusWindow();
