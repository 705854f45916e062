#pragma once

// Holds the left mouse button of the X display down (through the XTEST extension) for the
// life of the object, or until release(): a real button state that every window and
// juce::ModifierKeys::getCurrentModifiersRealtime see.
class HeldMouseButton
{
public:
    HeldMouseButton();
    ~HeldMouseButton();

    void release();
    bool isHeld() const noexcept { return held; }

private:
    void* display = nullptr;
    bool held = false;
};
