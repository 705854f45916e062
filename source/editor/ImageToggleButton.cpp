#include "ImageToggleButton.h"

#include "EmbeddedImages.h"
#include "ScaledPictureCache.h"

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
