#pragma once

#include "editor/face/EditorGeometry.h"

// What the face's objects read from the window they are drawn in, at the moment they need
// it (a posted call may run after the window has changed size or mode). The window
// implements it.
class FaceView
{
public:
    // Scale and centring offset of the face in the window.
    virtual ferrovane::design::LayoutTransform layoutTransform() const = 0;
    // The time mode the window shows: 0 HOST, 1 ms.
    virtual int displayTimeMode() const = 0;

protected:
    ~FaceView() = default;
};
