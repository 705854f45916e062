#pragma once

#include "editor/pictures/ScaledPictureCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

// A switch drawn from pictures: the off picture, the on picture while the toggle state is
// on, the pressed picture while the mouse holds it down, and darkened copies of all three
// while the switch (or a parent) is disabled. Each picture is stretched over the button,
// drawn from a copy resampled once to the button's size (ScaledPictureCache).
// A missing on or pressed picture falls back to the next one down; a switch without
// pictures draws nothing. Whether a click toggles, handlers and attachments are the owner's.
// It never takes keyboard focus, so no key can work it.
class ImageToggleButton : public juce::Button
{
public:
    ImageToggleButton();
    ~ImageToggleButton() override;

    // Takes the three pictures, makes their darkened copies once and repaints.
    void setImages (juce::Image off, juce::Image on, juce::Image pressed);

    // The darkening used for disabled pictures (factor 0.45 throughout the window).
    static juce::Image makeDarkenedCopy (const juce::Image& source, float factor);

    static constexpr float disabledDarkening = 0.45f;

    // Shows on or off whether or not the switch is enabled. A disabled juce::Button ignores
    // setToggleState, so a parameter that changes while the power is off would otherwise be
    // lost, and the switch would show the opposite of what is heard even after the power
    // returns. While disabled the state is written straight to the toggle value (no click or
    // state message goes out); enabling the switch again brings the button's own record of
    // its last state in line. Enabled, it is setToggleState with the given notification.
    void showToggleState (bool shouldBeOn, juce::NotificationType notification);

    juce::Image offImage;
    juce::Image onImage;
    juce::Image pressedImage;
    juce::Image offImageDim;
    juce::Image onImageDim;
    juce::Image pressedImageDim;

protected:
    // Screen readers meet a switch that toggles as a toggle button (checkable, checked while
    // on) and one that does not (TAP) as a button; both can be pressed.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void enablementChanged() override;

private:
    // The state the button itself last recorded (its setToggleState compares against it),
    // while a state written during disablement differs from it; none otherwise.
    std::optional<bool> recordedWhileDisabled;

    std::shared_ptr<ScaledPictureCache> scaledPictures = ScaledPictureCache::getShared();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};
