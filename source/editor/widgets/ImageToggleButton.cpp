#include "ImageToggleButton.h"

#include "editor/pictures/EmbeddedImages.h"
#include "editor/pictures/ScaledPictureCache.h"

namespace
{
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
    setMouseClickGrabsKeyboardFocus (false);
}

ImageToggleButton::~ImageToggleButton() = default;

juce::Image ImageToggleButton::makeDarkenedCopy (const juce::Image& source, float factor)
{
    return ::makeDarkenedCopy (source, factor);
}

void ImageToggleButton::setImages (juce::Image off, juce::Image on, juce::Image pressed)
{
    offImage = std::move (off);
    onImage = std::move (on);
    pressedImage = std::move (pressed);
    offImageDim = makeDarkenedCopy (offImage, disabledDarkening);
    onImageDim = makeDarkenedCopy (onImage, disabledDarkening);
    pressedImageDim = makeDarkenedCopy (pressedImage, disabledDarkening);
    repaint();
}

void ImageToggleButton::showToggleState (bool shouldBeOn, juce::NotificationType notification)
{
    if (isEnabled())
    {
        setToggleState (shouldBeOn, notification);
        return;
    }

    if (getToggleState() == shouldBeOn)
        return;

    if (! recordedWhileDisabled.has_value())
        recordedWhileDisabled = getToggleState();
    getToggleStateValue() = shouldBeOn;
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

// Enabled again after states were written while disabled: setToggleState acts only on a
// state that differs from the one the button last recorded, so the record is brought to
// the state shown (without a click or state message) before anything else can set it.
void ImageToggleButton::enablementChanged()
{
    juce::Button::enablementChanged();

    if (! isEnabled() || ! recordedWhileDisabled.has_value())
        return;

    const bool recorded = *recordedWhileDisabled;
    recordedWhileDisabled.reset();
    const bool shown = getToggleState();
    if (shown != recorded)
        setToggleState (shown, juce::dontSendNotification);
}

std::unique_ptr<juce::AccessibilityHandler> ImageToggleButton::createAccessibilityHandler()
{
    return std::make_unique<SwitchAccessibilityHandler> (*this);
}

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

    const juce::Image& chosen = disabled ? *dimmed : *picture;
    if (! chosen.isValid())
        return;

    drawScaledPicture (g, chosen, chosen.getBounds(), getLocalBounds().toFloat());
}
