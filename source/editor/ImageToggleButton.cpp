/*
 * Shows a button as one of up to three pictures (off, on, pressed) and describes it to screen
 * readers. setImages() prepares a darkened copy of each picture in advance, so paintButton() only
 * has to choose by button state and draw. The accessibility handler sends its actions through the
 * button's own click, so they take the same path as the mouse.
 */
#include "ImageToggleButton.h"

#include "EmbeddedImages.h"
#include "ScaledPictureCache.h"

namespace
{
// Role and actions are fixed when the handler is built, while the checked state is read afresh on
// each query. Whether clicking toggles the button should therefore be settled before the handler
// is created.
class SwitchAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    explicit SwitchAccessibilityHandler (ImageToggleButton& switchToWrap)
        : juce::AccessibilityHandler (switchToWrap,
                                      switchToWrap.getClickingTogglesState() ? juce::AccessibilityRole::toggleButton
                                                                             : juce::AccessibilityRole::button,
                                      actionsFor (switchToWrap)),
          button (switchToWrap)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        // The with... calls return a changed copy, so each result has to be assigned back.
        auto state = juce::AccessibilityHandler::getCurrentState();
        if (button.getClickingTogglesState())
        {
            state = state.withCheckable();
            if (button.getToggleState())
                state = state.withChecked();
        }
        return state;
    }

private:
    // Static because it runs while the base class is still being constructed. Toggle also just
    // triggers a click, since the button flips its own state when clicked; setting the state here
    // as well would flip it twice. triggerClick() works asynchronously, so the state changes after
    // the action returns.
    static juce::AccessibilityActions actionsFor (ImageToggleButton& button)
    {
        auto actions = juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                               [&button] { button.triggerClick(); });
        if (button.getClickingTogglesState())
            actions.addAction (juce::AccessibilityActionType::toggle, [&button] { button.triggerClick(); });
        return actions;
    }

    ImageToggleButton& button;
};
} // namespace

ImageToggleButton::ImageToggleButton() : juce::Button (juce::String())
{
    // A switch is worked with the mouse (or a screen reader's toggle action). It never takes
    // keyboard focus: a focused button toggles on Return, and a switch drawn from pictures
    // has no focus ring to show that it would.
    setWantsKeyboardFocus (false);
    // Without this, a click could still move the focus away from where it was.
    setMouseClickGrabsKeyboardFocus (false);
}

ImageToggleButton::~ImageToggleButton() = default;

juce::Image ImageToggleButton::makeDarkenedCopy (const juce::Image& source, float factor)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::makeDarkenedCopy (source, factor);
}

void ImageToggleButton::setImages (juce::Image off, juce::Image on, juce::Image pressed)
{
    offImage = std::move (off);
    onImage = std::move (on);
    pressedImage = std::move (pressed);
    // Built from the members, because the parameters have been moved from by now.
    offImageDim = makeDarkenedCopy (offImage, disabledDarkening);
    onImageDim = makeDarkenedCopy (onImage, disabledDarkening);
    pressedImageDim = makeDarkenedCopy (pressedImage, disabledDarkening);
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> ImageToggleButton::createAccessibilityHandler()
{
    return std::make_unique<SwitchAccessibilityHandler> (*this);
}

// Pressed wins over on, and on over off. A state without a valid picture falls through: a button
// that is on and held down, with no pressed picture, shows the on picture. Hovering changes
// nothing.
void ImageToggleButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const bool disabled = ! isEnabled();

    const juce::Image* picture = &offImage;
    const juce::Image* dimmed = &offImageDim;
    if (shouldDrawButtonAsDown && pressedImage.isValid())
    {
        picture = &pressedImage;
        dimmed = &pressedImageDim;
    }
    else if (getToggleState() && onImage.isValid())
    {
        picture = &onImage;
        dimmed = &onImageDim;
    }

    // Picture and dimmed copy are picked as a pair above, so a disabled button still shows whether
    // it is on.
    const juce::Image& chosen = disabled ? *dimmed : *picture;
    if (! chosen.isValid())
        return;

    drawScaledPicture (g, chosen, chosen.getBounds(), getLocalBounds().toFloat());
}
