/*
 * Builds, lays out, draws and finally disposes of a question card that covers its parent
 * component. The constructor fills the labels and buttons, sizes the overlay and attaches it to
 * the parent; from then on resized() and paint() both derive the card from cardFitIn(), so
 * children and background agree. Buttons, keys and presses outside the card all end in finish(),
 * which lets the first answer through, runs the callback and deletes the object. A parent that
 * resizes or is destroyed reaches the overlay through parentWatch instead.
 */
#include "editor/browser/ConfirmOverlay.h"

#include "editor/browser/CardFit.h"
#include "editor/browser/OverlayKeys.h"

#include <algorithm>
#include <utility>

namespace
{
juce::Font boldFont (float height)
{
    return juce::Font (juce::FontOptions (height, juce::Font::bold));
}

// Text is 40 % of the button's height, held between 16 and 24: a 58 px button gets 23.2 and a 46
// px one 18.4.
float buttonFontHeight (int buttonHeight)
{
    return juce::jlimit (16.0f, 24.0f, 0.4f * (float) buttonHeight);
}

// The card's size where the window leaves it room (an 800 x 380 area less 40 px all round).
constexpr int fullCardWidth = 720, fullCardHeight = 300, cardMargin = 40;

// Centred in the window; shrunk as a whole in a window too small for it.
CardFit cardFitIn (juce::Rectangle<int> window)
{
    // Half sizes are taken separately in whole pixels, so an 800 x 380 window puts the corner at
    // (40, 40). CardFit uses this corner only at full size; a shrunk card is centred by within()
    // itself.
    const juce::Point<int> corner { window.getWidth() / 2 - fullCardWidth / 2, window.getHeight() / 2 - fullCardHeight / 2 };
    return CardFit::within (window, fullCardWidth, fullCardHeight, cardMargin, corner);
}
} // namespace

void promptConfirmOverlayAsync (juce::Component& parent,
                                const juce::String& title,
                                const juce::String& message,
                                const juce::String& okText,
                                const juce::String& cancelText,
                                bool warning,
                                std::function<void (bool)> callback)
{
    // Owns itself from here on; it is deleted after reporting or with the window.
    new ConfirmOverlay (parent, title, message, okText, cancelText, warning, std::move (callback));
}

// The object must come from new, since both finish() and the parent's destruction end in delete
// this. parentWatch is the last member, so it is destroyed first and stops listening before the
// labels and buttons go.
ConfirmOverlay::ConfirmOverlay (juce::Component& parentToCover,
                                const juce::String& titleText,
                                const juce::String& messageText,
                                const juce::String& okButtonText,
                                const juce::String& cancelButtonText,
                                bool showWarning,
                                std::function<void (bool)> callback)
    : parent (parentToCover),
      title (titleText),
      message (messageText),
      okText (okButtonText),
      cancelText (cancelButtonText),
      warning (showWarning),
      onResult (std::move (callback)),
      parentWatch (
          parentToCover, [this] { setBounds (parent.getLocalBounds()); }, [this] { delete this; })
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xF7FFFFFF));
    titleLabel.setFont (boldFont (34.0f));
    addAndMakeVisible (titleLabel);

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (0xB8FFFFFF));
    messageLabel.setFont (juce::Font (juce::FontOptions (18.0f, juce::Font::plain)));
    // A minimum scale of 1 keeps long messages from being squeezed horizontally to fit.
    messageLabel.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (messageLabel);

    const auto setUpButton = [this] (juce::TextButton& button, const juce::String& text, juce::LookAndFeel& look)
    {
        button.setButtonText (text);
        button.addListener (this);
        // Focus stays with the overlay even after a press on a button, so Return and Escape keep
        // arriving in keyPressed().
        button.setWantsKeyboardFocus (false);
        button.setTriggeredOnMouseDown (true);
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xF7FFFFFF));
        button.setLookAndFeel (&look);
    };

    setUpButton (okButton, okText, okLaf);
    addAndMakeVisible (okButton);

    setUpButton (cancelButton, cancelText, cancelLaf);
    addChildComponent (cancelButton);
    // This has to be settled before setBounds() below, because resized() chooses between the
    // two-button and one-button layouts by the button's visibility.
    cancelButton.setVisible (cancelText.isNotEmpty());

    setBounds (0, 0, parent.getWidth(), parent.getHeight());
    setVisible (true);
    // Index -1 puts the overlay in front of its siblings. Keyboard focus is asked for afterwards,
    // because a component can take it only once it is showing on screen.
    parent.addChildComponent (this, -1);
    grabKeyboardFocus();
}

ConfirmOverlay::~ConfirmOverlay()
{
    // The look-and-feel members are declared after the buttons and so are destroyed before them;
    // the buttons must let go of them first.
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

// The card is laid out in its own coordinates at its full size and shrunk as a whole where
// the window is smaller (CardFit), so that its buttons keep their size relative to the card.
void ConfirmOverlay::resized()
{
    const auto fit = cardFitIn (getLocalBounds());
    cardArea = fit.cardInWindow;

    const int x0 = 38;
    // With 38 px at either side, the content is 644 px wide. The rows add up to by = 28 + 52 + 10
    // + 68 + 14 = 172, the top of the button row.
    const int cw = fullCardWidth - 76;
    const int th = 52, g1 = 10, mh2 = 68, g2 = 14, bh = 58;

    fit.place (titleLabel, { x0, 28, cw, th });
    fit.place (messageLabel, { x0, 28 + th + g1, cw, mh2 });
    const int by = 28 + th + g1 + mh2 + g2;

    if (cancelButton.isVisible())
    {
        // The pair takes 220 + 28 + 220 = 468 px, which leaves 88 px at either end: OK starts at x
        // = 126 and Cancel at x = 374. A change to a button's width or the gap has to be carried
        // into the 468 as well.
        const int off = (cw - 468) / 2;
        const int ow = 220, gap = 28;
        fit.place (okButton, { x0 + off, by, ow, bh });
        fit.place (cancelButton, { x0 + off + ow + gap, by, 220, bh });
    }
    else
    {
        // A lone OK button is smaller, 132 x 46, and is centred across the content and within the
        // 58 px row, which puts it at (294, 178).
        const int ow = 212 - 80;
        fit.place (okButton, { x0 + (cw - ow) / 2, by + (bh - 46) / 2, ow, 46 });
        cancelButton.setBounds ({});
    }
}

// Works in whatever coordinates the given card uses; paint() passes the window rectangle at full
// size and a rectangle at (0, 0) when shrunk. For a card at (0, 0) the corners are (34, 134), (62,
// 78) and (90, 134).
juce::Path ConfirmOverlay::warningTriangle (juce::Rectangle<int> card)
{
    const auto x = (float) (card.getX() + 34);
    const auto y = (float) (card.getY() + 78);

    juce::Path triangle;
    triangle.addTriangle (x, y + 56.0f, x + 28.0f, y, x + 56.0f, y + 56.0f);
    return triangle;
}

void ConfirmOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x8C000000));

    // Drawn in the card's own coordinates, shrunk with its children where it must be.
    const auto fit = cardFitIn (getLocalBounds());
    // At full size the card is drawn straight at its window position. When shrunk, the transform
    // already contains both position and scale, so the shape must switch to the unscaled card at
    // the origin or it would be moved and shrunk twice.
    auto shape = cardArea;
    if (fit.shrunk())
    {
        g.addTransform (fit.cardToWindow());
        shape = { 0, 0, fullCardWidth, fullCardHeight };
    }
    const auto card = shape.toFloat();
    g.setColour (juce::Colour (0xAD000000));
    g.fillRoundedRectangle (card, 22.0f);

    g.setColour (juce::Colour (0x1AFFFFFF));
    // The half-pixel inset keeps the 1 px stroke wholly inside the card's edge.
    g.drawRoundedRectangle (card.getX() + 0.5f, card.getY() + 0.5f,
                            std::max (card.getWidth() - 1.0f, 0.0f), std::max (card.getHeight() - 1.0f, 0.0f),
                            22.0f, 1.0f);

    if (! warning)
        return;

    g.setColour (juce::Colour (0xB4DC503C));
    g.fillPath (warningTriangle (shape));

    // Taken from shape rather than cardArea, so that the mark stays on the triangle under the
    // transform too.
    const int x = shape.getX() + 34, y = shape.getY() + 78;
    g.setColour (juce::Colour (0xB2000000));
    g.setFont (boldFont (42.0f));
    g.drawFittedText ("!", { x, y + 4, 56, 56 }, juce::Justification::centred, 1);
}

void ConfirmOverlay::buttonClicked (juce::Button* button)
{
    // The overlay listens to its two buttons only, so a button other than OK is Cancel.
    finish (button == &okButton);
}

bool ConfirmOverlay::keyPressed (const juce::KeyPress& key)
{
    if (overlay_keys::isPlain (key, juce::KeyPress::returnKey))
    {
        finish (true);
        return true;
    }

    if (overlay_keys::isPlain (key, juce::KeyPress::escapeKey))
    {
        finish (false);
        return true;
    }

    // Other keys, and Return or Escape with a modifier held, are left unhandled so that JUCE can
    // offer them to the parent.
    return false;
}

void ConfirmOverlay::mouseDown (const juce::MouseEvent& event)
{
    // cardArea is in window pixels whether or not the card is shrunk, so the event's position
    // compares with it directly. A press on the card's own background does nothing.
    if (! cardArea.contains (event.getPosition()))
        finish (false);
}

// The single way out with an answer. The flag is set before the callback runs, so a callback that
// leads back here cannot report twice.
void ConfirmOverlay::finish (bool result)
{
    // A second press in the same moment (mouse-down on a button, then a key) finds it done.
    if (std::exchange (finished, true))
        return;

    // Still on screen while the callback runs: a card it opens shows above this one.
    juce::Component::SafePointer<ConfirmOverlay> self (this);
    // The callback may destroy this object, so no member may be touched after it until self has
    // been checked.
    if (onResult)
        onResult (result);

    // The callback closed the window, and the card went with it.
    if (self == nullptr)
        return;

    // The current parent is asked for again, since the callback may already have taken the overlay
    // out of it.
    if (auto* p = getParentComponent())
        p->removeChildComponent (this);

    delete this;
}

void ConfirmOverlay::OkButtonLaf::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool over, bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const juce::Rectangle<float> face (0.6f, 0.6f, std::max (w - 1.2f, 0.0f), std::max (h - 1.2f, 0.0f));

    // A pressed button is also hovered, so down is tested first. The base colour is opaque; the
    // gradient's two ends replace its alpha with 0xBE so that the card shows through.
    const juce::Colour base (down ? 0xFF0A1A2Cu : over ? 0xFF172C43u : 0xFF0E243Cu);
    g.setGradientFill (juce::ColourGradient (base.brighter (0.14f).withAlpha ((juce::uint8) 0xBE), face.getCentreX(),
                                             face.getY(), base.darker (0.3f).withAlpha ((juce::uint8) 0xBE),
                                             face.getCentreX(), face.getBottom(), false));
    g.fillRoundedRectangle (face, 18.0f);

    g.setColour (juce::Colour (over ? 0x24FFFFFFu : 0x1AFFFFFFu));
    // Two thin rims lie inside the face, the inner one with a smaller radius to follow the curve.
    // The max() calls keep a tiny button from giving a negative size.
    g.drawRoundedRectangle (1.1f, 1.1f, std::max (w - 2.2f, 0.0f), std::max (h - 2.2f, 0.0f), 18.0f, 1.0f);
    g.setColour (juce::Colour (0x08FFFFFF));
    g.drawRoundedRectangle (2.6f, 2.6f, std::max (w - 5.2f, 0.0f), std::max (h - 5.2f, 0.0f), 16.0f, 1.0f);
}

juce::Font ConfirmOverlay::OkButtonLaf::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return boldFont (buttonFontHeight (buttonHeight));
}

void ConfirmOverlay::CancelButtonLaf::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour&, bool over, bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // There is no fill, only an outline whose alpha rises from 0x2E at rest to 0x3D when hovered
    // and 0x4C when pressed.
    g.setColour (juce::Colour (down ? 0x4CFFFFFFu : over ? 0x3DFFFFFFu : 0x2EFFFFFFu));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 18.0f, 1.0f);
}

juce::Font ConfirmOverlay::CancelButtonLaf::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return boldFont (buttonFontHeight (buttonHeight));
}
