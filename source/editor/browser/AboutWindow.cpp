/*
 * Opens, runs and draws the About window. A request polls until the mouse buttons are released,
 * waits briefly, then builds the window and its content, shows them and hands the window to the
 * owner's slot. OK and the closing keys reach the window through the content's onClose callback,
 * which ends in closeAsync like the other ways of closing. Closing only hides the window, so the
 * object stays in the slot until it is replaced or the owner goes. Every delayed step holds a
 * SafePointer, because the owner or the window can be deleted before the step runs.
 */
#include "editor/browser/AboutWindow.h"

#include "editor/browser/MakerWebHost.h"
#include "editor/pictures/EmbeddedImages.h"

namespace
{
juce::Font aboutFont (float height, bool bold)
{
    return juce::Font (juce::FontOptions (height, bold ? juce::Font::bold : juce::Font::plain));
}

// The uint8 parameter selects the 0 to 255 overload of withAlpha, not the float one that takes 0
// to 1: 0x1F is 31 of 255, about 12% opaque.
juce::Colour whiteAt (juce::uint8 alpha) { return juce::Colours::white.withAlpha (alpha); }

bool anyMouseButtonDown()
{
    // Reads the buttons as they are now, since a timer callback has no mouse event of its own to
    // ask. testFlags is true when either side button is down.
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    return mods.isAnyMouseButtonDown()
        || mods.testFlags (juce::ModifierKeys::backButtonModifier | juce::ModifierKeys::forwardButtonModifier);
}

constexpr int maxMouseChecks = 45; // attempts 0 to 44, 16 ms apart
constexpr int mouseCheckMs = 16;
constexpr int openDelayMs = 60;

void tryOpen (juce::Component::SafePointer<juce::Component> owner, std::unique_ptr<juce::DialogWindow>* slot,
              int attempt)
{
    // slot points into owner, so this check must pass before slot may be used as well.
    if (owner == nullptr)
        return;

    // At attempt 45 the buttons are no longer consulted and the window opens even if one is still
    // held, after about 45 × 16 = 720 ms.
    if (attempt < maxMouseChecks && anyMouseButtonDown())
    {
        juce::Timer::callAfterDelay (mouseCheckMs, [owner, slot, attempt] { tryOpen (owner, slot, attempt + 1); });
        return;
    }

    juce::Timer::callAfterDelay (openDelayMs, [owner, slot]
    {
        juce::MessageManager::callAsync ([owner, slot]
        {
            if (owner != nullptr)
                AboutWindow::createOver (*owner, *slot);
        });
    });
}
} // namespace

//==============================================================================
AboutWindow::AboutWindow()
    : juce::DialogWindow ({}, juce::Colour (0xFF0A0C10), false, true)
{
    // The base class is constructed with its Escape handling off (the first false), so Escape is
    // dealt with in AboutContent::keyPressed.
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setResizable (false, false);
    // Holds because the background colour has full alpha. The content's panel is translucent with
    // rounded corners and needs this solid colour beneath it.
    setOpaque (true);
    setAlwaysOnTop (true);
    setDropShadowEnabled (true);
}

AboutWindow::~AboutWindow()
{
    setVisible (false);
    masterReference.clear();
}

void AboutWindow::activeWindowStatusChanged()
{
    juce::DialogWindow::activeWindowStatusChanged();
    // Focus may move about while the window is being shown, so a deactivation counts only once
    // createOver's timer has armed the window.
    if (closeOnDeactivate && ! isActiveWindow())
        closeAsync();
}

void AboutWindow::closeButtonPressed() { closeAsync(); }

void AboutWindow::closeAsync()
{
    // The flag is not reset, so a window closes once and is then spent; showing About again takes
    // a new object.
    if (closing.exchange (true))
        return;

    // Hiding on a later message lets the button or key handler that asked for it return first.
    juce::Component::SafePointer<AboutWindow> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr)
            self->setVisible (false);
    });
}

namespace
{
constexpr int focusRetryMs = 20, focusRetries = 50;

// The keyboard focus for the content as soon as its window can take it. On Linux the window
// is mapped by the X server (and the window manager) after setVisible returns, and a focus
// asked for before that is refused, and a window manager may keep the focus on the window the
// menu was opened from, which left Escape and Return dead until a click. So the request is
// repeated on later messages until the window has the system's focus and the content has it
// within the window, once, or for a second.
void focusContentWhenShown (juce::Component::SafePointer<AboutWindow> window, int triesLeft)
{
    if (window == nullptr || ! window->isVisible() || triesLeft <= 0)
        return;

    auto* content = window->getContentComponent();
    auto* peer = window->getPeer();
    // A child holding the focus, such as the OK button, counts too. A missing peer means the
    // window is not ready, so the retries go on.
    if (content == nullptr || (peer != nullptr && peer->isFocused() && content->hasKeyboardFocus (true)))
        return;

    if (peer != nullptr && window->isShowing())
    {
        window->toFront (true);
        content->grabKeyboardFocus();
    }
    juce::Timer::callAfterDelay (focusRetryMs, [window, triesLeft] { focusContentWhenShown (window, triesLeft - 1); });
}
} // namespace

void AboutWindow::openOver (juce::Component& owner, std::unique_ptr<juce::DialogWindow>& slot)
{
    tryOpen (juce::Component::SafePointer<juce::Component> (&owner), &slot, 0);
}

void AboutWindow::createOver (juce::Component& owner, std::unique_ptr<juce::DialogWindow>& slot)
{
    auto window = std::make_unique<AboutWindow>();
    auto content = std::make_unique<AboutContent>();

    juce::Component::SafePointer<AboutWindow> safeWindow (window.get());
    content->onClose = [safeWindow]
    {
        if (safeWindow != nullptr)
            safeWindow->closeAsync();
    };
    // The size must be set before setContentOwned, whose true argument makes the window fit itself
    // to the content.
    content->setSize (AboutContent::contentWidth, AboutContent::contentHeight);

    // Ownership passes to the window on the next line, so the plain pointer is taken first.
    auto* contentPtr = content.get();
    window->setContentOwned (content.release(), true);
    window->centreAroundComponent (&owner, contentPtr->getWidth(), contentPtr->getHeight());
    // Must come before the focus request, as JUCE gives keyboard focus only to a component that is
    // showing.
    window->setVisible (true);
    contentPtr->grabKeyboardFocus();
    window->toFront (true);

    juce::Timer::callAfterDelay (armingDelayMs, [safeWindow]
    {
        if (safeWindow != nullptr)
            safeWindow->armCloseOnDeactivate();
    });

    // A previous window is destroyed here, after the new one is visible; the new one is then
    // raised again.
    slot = std::move (window);
    slot->toFront (true);
    focusContentWhenShown (safeWindow, focusRetries);
}

//==============================================================================
AboutContent::AboutContent()
{
    setWantsKeyboardFocus (true);

    okButton.setLookAndFeel (&okLaf);
    okButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (okButton);

    logo = loadFromBinaryName ("Mga_logo_emboss_stronger.png");
}

AboutContent::~AboutContent()
{
    // Detaches the button from okLaf before either member is destroyed, so teardown does not
    // depend on their declaration order.
    okButton.setLookAndFeel (nullptr);
}

juce::String AboutContent::versionText()
{
    return juce::String ("Version  ") + ferrovane::web::pluginVersion;
}

bool AboutContent::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto character = key.getTextCharacter();
    // The plain codes and the character test catch Return, Enter and Escape presses whose key code
    // differs from JUCE's platform-dependent constants.
    const bool closes = code == 13 || code == 27 || code == juce::KeyPress::returnKey
                     || code == juce::KeyPress::escapeKey || character == 13 || character == 10;
    if (! closes)
        return false;

    if (onClose)
        onClose();
    // The key is consumed even when no onClose is set.
    return true;
}

void AboutContent::resized()
{
    const int cw = juce::jmax (getWidth() - 48, 0);
    const int ch = juce::jmax (getHeight() - 36, 0);
    const int m = juce::jmin (ch, 270);
    // At 620 × 360, cw is 572, ch 324 and m 270, so the button sits at x = 226 + 24 = 250 and y =
    // 270 + 3 + 18 = 291, centred on x = 310.
    okButton.setBounds ((cw - 120) / 2 + 24, m + (juce::jmin (ch - m, 48) - 42) / 2 + 18, 120, 42);
}

void AboutContent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    const juce::Rectangle<float> panel (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xEB0A0C10), (float) w / 2.0f, 0.0f,
                                             juce::Colour (0xF506080C), (float) w / 2.0f, (float) h, false));
    g.fillRoundedRectangle (panel, 18.0f);
    g.setColour (whiteAt (0x1F));
    g.drawRoundedRectangle (panel, 18.0f, 1.0f);

    if (logo.isValid())
    {
        const juce::Rectangle<float> area (28.0f, 18.0f, (float) juce::jmax (w - 56, 0),
                                           (float) juce::jmax (juce::jmin (h, 140) - 36, 0));
        // The cap of 1 means the logo shrinks to fit but is not enlarged. At full size the area is
        // 564 × 104, so a logo 208 high would be drawn at half scale.
        const float scale = juce::jmin (1.0f, area.getWidth() / (float) logo.getWidth(),
                                        area.getHeight() / (float) logo.getHeight());
        const auto drawn = juce::Rectangle<float> ((float) logo.getWidth() * scale, (float) logo.getHeight() * scale)
                               .withCentre (area.getCentre());
        g.setOpacity (0.38f);
        g.drawImage (logo, drawn);
        g.setOpacity (1.0f);
    }

    const int cw = juce::jmax (w - 48, 0);
    const int ch = juce::jmax (h - 36, 0);
    const int lb = juce::jmin (ch, 120);
    // r is the height still free below the logo band. Each row and gap takes at most what is left,
    // so in a short window they shrink to zero instead of going negative. At full height it runs
    // 204, 160, 154, 130.
    int r = ch - lb;

    const int th = juce::jmin (r, 44);
    const juce::Rectangle<int> title (24, 18 + lb, cw, th);
    r -= th;
    const int g1 = juce::jmin (r, 6);
    r -= g1;
    g.setColour (whiteAt (0xF5));
    g.setFont (aboutFont (30.0f, true));
    g.drawFittedText ("MGA Ferrovane", title, juce::Justification::centred, 1);

    const int mh = juce::jmin (r, 24);
    const juce::Rectangle<int> maker (24, title.getBottom() + g1, cw, mh);
    r -= mh;
    const int g2 = juce::jmin (r, 14);
    g.setColour (whiteAt (0x9E));
    g.setFont (aboutFont (16.0f, false));
    g.drawFittedText ("Mossgrove Audio", maker, juce::Justification::centred, 1);

    // The offset of 81 is half the pill's width less the left margin, 105 - 24, which centres it:
    // 286 - 81 = 205, and 205 + 105 = 310. Its height is fixed, unlike the rows above.
    const juce::Rectangle<int> pill (cw / 2 - 81, maker.getBottom() + g2, 210, 28);
    g.setColour (juce::Colour (0x1C50AAFF));
    g.fillRoundedRectangle (pill.toFloat(), 12.0f);
    g.setColour (whiteAt (0x2E));
    g.drawRoundedRectangle (pill.toFloat(), 12.0f, 1.0f);
    g.setColour (whiteAt (0xD1));
    g.setFont (aboutFont (14.0f, false));
    g.drawFittedText (versionText(), pill, juce::Justification::centred, 1);
}

void AboutContent::OkButtonLaf::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                      bool highlighted, bool down)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // Pressed takes precedence over hovered.
    const int a = down ? 87 : (highlighted ? 66 : 51);

    const juce::Rectangle<float> body (0.6f, 0.6f, juce::jmax (w - 1.2f, 0.0f), juce::jmax (h - 1.2f, 0.0f));
    // These colour literals carry no alpha byte and would be invisible without withAlpha. The top
    // is slightly fainter than the bottom: 49 against 51 at rest, 84 against 87 when pressed.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x78BDFF).withAlpha ((juce::uint8) juce::roundToInt (0.96 * a)),
                                             0.0f, body.getY(),
                                             juce::Colour (0x3D82C4).withAlpha ((juce::uint8) a),
                                             0.0f, body.getBottom(), false));
    g.fillRoundedRectangle (body, 12.0f);

    g.setColour (whiteAt (highlighted ? 0x29 : 0x1F));
    g.drawRoundedRectangle ({ 1.1f, 1.1f, juce::jmax (w - 2.2f, 0.0f), juce::jmax (h - 2.2f, 0.0f) }, 12.0f, 1.0f);
    g.setColour (whiteAt (0x0A));
    g.drawRoundedRectangle ({ 2.6f, 2.6f, juce::jmax (w - 5.2f, 0.0f), juce::jmax (h - 5.2f, 0.0f) }, 10.0f, 1.0f);
}

void AboutContent::OkButtonLaf::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (whiteAt (0xEB));
    g.setFont (aboutFont (16.0f, true));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}
