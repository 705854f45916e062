/*
 * Puts a name prompt over a window and turns typing, clicks and keys into one result for the
 * caller. promptPresetNameOverlayAsync creates the component and adds it to the window; from then
 * on OK, Return, Escape, Cancel and a click beside the card lead to finish(), which reports and
 * deletes the object. OK and Return must first pass time gates measured from openedAtMs, while
 * cancelling has none. Layout, hit testing and painting each work out the card's fit from the
 * current bounds, so they agree without stored geometry.
 */
#include "editor/browser/PresetNameOverlay.h"

#include "editor/browser/CardFit.h"
#include "editor/browser/OverlayKeys.h"

#include <algorithm>
#include <utility>

namespace
{
// The cap matters at full size: a 42 px button gives 0.45 * 42 = 18.9, held to 18, while one
// shrunk to 30 px gets 13.5.
juce::Font buttonFont (int buttonHeight)
{
    return juce::Font (juce::FontOptions (std::min (0.45f * (float) buttonHeight, 18.0f), juce::Font::bold));
}

// The button's own area less 2 px on each side.
juce::Rectangle<float> buttonFace (const juce::Button& button)
{
    return { 2.0f, 2.0f, (float) std::max (button.getWidth() - 4, 0), (float) std::max (button.getHeight() - 4, 0) };
}

// A child's bounds measured from the card's top-left corner at full size; the card's fit turns
// them into the child's real place.
struct ChildPlace
{
    int x, y, w, h;
};

constexpr ChildPlace titlePlace { 52, 34, 616, 58 };
constexpr ChildPlace messagePlace { 52, 98, 616, 28 };
constexpr ChildPlace namePlace { 100, 152, 520, 22 };
constexpr ChildPlace fieldPlace { 100, 184, 520, 36 };
// The buttons and the 18 px gap between them are centred as a group: 231 px lie left of OK and 720
// - (369 + 120) = 231 right of Cancel.
constexpr ChildPlace okPlace { 231, 245, 120, 42 };
constexpr ChildPlace cancelPlace { 369, 245, 120, 42 };

constexpr int promptCardMargin = 24;

// The card centred in the window (integer division), shrunk as a whole in a window too small
// for it.
CardFit promptCardFitIn (juce::Rectangle<int> window)
{
    const int w = PresetNameOverlay::cardWidth, h = PresetNameOverlay::cardHeight;
    // A 1000 x 600 window gives x = (1000 - 48 - 720) / 2 + 24 = 140 and y = (600 - 48 - 320) / 2
    // + 24 = 140. In a window narrower than the card the halved term is negative, and
    // CardFit::within gets that corner as it is.
    const juce::Point<int> corner { (std::max (window.getWidth() - 2 * promptCardMargin, 0) - w) / 2 + promptCardMargin,
                                    (std::max (window.getHeight() - 2 * promptCardMargin, 0) - h) / 2 + promptCardMargin };
    return CardFit::within (window, w, h, promptCardMargin, corner);
}
} // namespace

void promptPresetNameOverlayAsync (juce::Component& parent,
                                   juce::String title,
                                   juce::String message,
                                   juce::String initialText,
                                   std::function<void (bool, juce::String)> callback,
                                   std::function<double()> clock)
{
    // Owns itself from here on; it is deleted when it finishes or with the window.
    auto* prompt = new PresetNameOverlay (parent, std::move (title), std::move (message), initialText, std::move (callback),
                                          std::move (clock));
    // addChildComponent leaves visibility alone, and the focus grab in resized() needs a component
    // that is showing, so this must come before the sizing.
    prompt->setVisible (true);
    parent.addChildComponent (prompt, -1);
    prompt->toFront (true);
    // Sized last: the layout gives the text field the keyboard focus.
    prompt->setBounds (0, 0, parent.getWidth(), parent.getHeight());
}

// Member order in the class matters here. openedAtMs is initialised through nowMs(), which reads
// clock, so clock must be declared before it. parentWatch is declared last, so it starts watching
// once the other members exist and is destroyed before them. Its second callback deletes the
// prompt without passing through finish(), which is why a vanished window yields no result.
PresetNameOverlay::PresetNameOverlay (juce::Component& parentToCover,
                                      juce::String titleText,
                                      juce::String messageText,
                                      const juce::String& initialText,
                                      std::function<void (bool, juce::String)> callback,
                                      std::function<double()> clockToUse)
    : parent (parentToCover),
      title (std::move (titleText)),
      message (std::move (messageText)),
      onResult (std::move (callback)),
      clock (std::move (clockToUse)),
      parentWatch (
          parentToCover, [this] { setBounds (parent.getLocalBounds()); }, [this] { delete this; })
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xF2FFFFFF));
    titleLabel.setFont (juce::Font (juce::FontOptions (44.0f, juce::Font::bold)));

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (0x8CFFFFFF));
    messageLabel.setFont (juce::Font (juce::FontOptions (22.0f, juce::Font::plain)));

    nameLabel.setText ("Name", juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0x8CFFFFFF));
    nameLabel.setFont (juce::Font (juce::FontOptions (18.0f, juce::Font::plain)));

    // Filled before onTextChange is set and without a change message, so the proposed name does
    // not count as typing.
    nameEditor.setText (initialText, false);
    // Read back from the editor, so later comparisons use the text in the form the field holds it.
    initialTrimmed = nameEditor.getText().trim();
    nameEditor.setMultiLine (false);
    nameEditor.setReturnKeyStartsNewLine (false);
    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setIndents (10, 10);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xEBFFFFFF));
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x961E5AA0));
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    nameEditor.setTextToShowWhenEmpty ({}, juce::Colour (0x59FFFFFF));
    // The text was inserted before textColourId was set, and setting that colour does not recolour
    // existing text.
    nameEditor.applyColourToAllText (juce::Colour (0xEBFFFFFF));

    okButton.setLookAndFeel (&okLaf);
    // The field still holds the initial name, which is not acceptable as a new one;
    // updateOkEnabled() takes over at the first change.
    okButton.setEnabled (false);
    cancelButton.setLookAndFeel (&cancelLaf);

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &messageLabel, &nameLabel, &nameEditor,
                                                                 &okButton, &cancelButton })
        addAndMakeVisible (child);

    // finish() deletes this object and with it the lambda being run, so nothing may follow the
    // call in these handlers.
    okButton.onClick = [this] { okClicked(); };
    cancelButton.onClick = [this] { finish (false, {}); };
    nameEditor.onReturnKey = [this] { returnPressed(); };
    nameEditor.onEscapeKey = [this] { finish (false, {}); };
    nameEditor.onTextChange = [this]
    {
        typedSinceOpening = true;
        updateOkEnabled();
    };
}

PresetNameOverlay::~PresetNameOverlay()
{
    // The look-and-feel objects are members too, so the buttons let go of them before any member
    // is destroyed.
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

juce::Rectangle<int> PresetNameOverlay::getCardArea() const
{
    return promptCardFitIn (getLocalBounds()).cardInWindow;
}

void PresetNameOverlay::resized()
{
    const auto fit = promptCardFitIn (getLocalBounds());
    const auto place = [&fit] (juce::Component& child, ChildPlace p) { fit.place (child, { p.x, p.y, p.w, p.h }); };

    place (titleLabel, titlePlace);
    place (messageLabel, messagePlace);
    place (nameLabel, namePlace);
    place (nameEditor, fieldPlace);
    place (okButton, okPlace);
    place (cancelButton, cancelPlace);

    // Runs on each change of size, so the field has the focus again after the window is resized.
    nameEditor.grabKeyboardFocus();
}

void PresetNameOverlay::updateOkEnabled()
{
    // This must stay the same test as in acceptIfValid(). With the initial name "Lead", typing "
    // Lead " leaves OK disabled, while "lead" enables it because the comparison is case-sensitive.
    const auto text = nameEditor.getText().trim();
    okButton.setEnabled (text.isNotEmpty() && text != initialTrimmed);
}

double PresetNameOverlay::nowMs() const
{
    return clock != nullptr ? clock() : juce::Time::getMillisecondCounterHiRes();
}

// A click or a Return in the first moments after opening is one that was meant for what
// opened the prompt.
bool PresetNameOverlay::isArmed() const
{
    // Opened at 1000 ms, the prompt refuses at 1149 and accepts from 1150.
    return nowMs() - openedAtMs >= armDelayMs;
}

void PresetNameOverlay::okClicked()
{
    // A click that comes too early is dropped, not kept for later.
    if (isArmed())
        acceptIfValid();
}

// The key that opened the prompt (Return in a menu or a field) may still be held: its repeats
// come within the key-repeat delay, and nothing can have been typed between them.
bool PresetNameOverlay::mayBeTheOpeningKey() const
{
    // At 400 ms an untouched field still swallows Return although the prompt is armed; after any
    // edit, even a deletion, only the 150 ms gate is left.
    return ! typedSinceOpening && nowMs() - openedAtMs < keyRepeatDelayMs;
}

void PresetNameOverlay::returnPressed()
{
    if (mayBeTheOpeningKey())
        return;

    if (isArmed())
        acceptIfValid();
}

void PresetNameOverlay::acceptIfValid()
{
    // Checked again because Return reaches this point without asking whether the OK button is
    // enabled.
    auto text = nameEditor.getText().trim();
    if (text.isNotEmpty() && text != initialTrimmed)
        finish (true, std::move (text));
}

void PresetNameOverlay::finish (bool ok, juce::String name)
{
    // Only the first call gets through, so the callback cannot run twice, even if it leads back
    // here.
    if (finished.exchange (true))
        return;

    // The prompt leaves the window before the callback runs, so the callback finds the window
    // without it and can open another overlay.
    setVisible (false);
    if (auto* p = getParentComponent())
        p->removeChildComponent (this);

    // No longer a child, the prompt can still be deleted by parentWatch if the callback destroys
    // the window; the pointer then reads null and prevents a second delete.
    juce::Component::SafePointer<PresetNameOverlay> self (this);
    onResult (ok, std::move (name));

    // The callback closed the window, and the prompt went with it.
    if (self != nullptr)
        delete this;
}

void PresetNameOverlay::mouseDown (const juce::MouseEvent& event)
{
    // The event position and the card area are both in this component's coordinates. A click on
    // the bare card does nothing.
    if (! getCardArea().contains (event.getPosition()))
        finish (false, {});
}

bool PresetNameOverlay::keyPressed (const juce::KeyPress& key)
{
    if (overlay_keys::isPlain (key, juce::KeyPress::escapeKey))
    {
        // The object is gone after this call, so only a constant may be returned.
        finish (false, {});
        return true;
    }

    return false;
}

void PresetNameOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xB8000000));

    // The card is drawn in its own coordinates, shrunk with its children where it must be.
    const auto fit = promptCardFitIn (getLocalBounds());
    float cardX = (float) fit.cardInWindow.getX(), cardY = (float) fit.cardInWindow.getY();
    // When shrunk, the transform carries both position and scale, so drawing starts at 0, 0;
    // otherwise the card is drawn directly at its place in the window.
    if (fit.shrunk())
    {
        g.addTransform (fit.cardToWindow());
        cardX = cardY = 0.0f;
    }
    const juce::Rectangle<float> card (cardX, cardY, (float) cardWidth, (float) cardHeight);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xEB0A0C10), cardX + 360.0f, cardY,
                                             juce::Colour (0xF506080C), cardX + 360.0f, cardY + 320.0f, false));
    g.fillRoundedRectangle (card, 26.0f);

    g.setColour (juce::Colour (0x2EFFFFFF));
    g.drawRoundedRectangle (card, 26.0f, 1.2f);
    g.setColour (juce::Colour (0x0DFFFFFF));
    // The inner highlight sits 1 px inside the card: 720 - 2 = 718 by 320 - 2 = 318, with the
    // radius reduced from 26 to 25 to keep the corners parallel.
    g.drawRoundedRectangle (cardX + 1.0f, cardY + 1.0f, 718.0f, 318.0f, 25.0f, 1.0f);
}

void PresetNameOverlay::paintOverChildren (juce::Graphics& g)
{
    // The editor's own outlines are transparent, so this underline, brighter with focus, is what
    // marks the field.
    const auto field = nameEditor.getBoundsInParent();
    g.setColour (juce::Colour (nameEditor.hasKeyboardFocus (true) ? 0x6BFFFFFFu : 0x38FFFFFFu));
    g.drawLine ((float) field.getX(), (float) field.getBottom() - 1.0f, (float) field.getRight(),
                (float) field.getBottom() - 1.0f, 1.0f);
}

void PresetNameOverlay::OkButtonLaf::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                           bool over, bool down)
{
    const auto r = buttonFace (button);

    juce::uint32 top = 0xFF243C56, middle = 0xFF1A2E44, bottom = 0xFF122236;
    // Pressed is tested before hover, so it wins when both flags are set.
    if (down)
        top = 0xFF20354C, middle = 0xFF17293C, bottom = 0xFF101E30;
    else if (over)
        top = 0xFF344A62, middle = 0xFF2A3D51, bottom = 0xFF233244;

    juce::ColourGradient fill (juce::Colour (top), r.getCentreX(), r.getY(), juce::Colour (bottom), r.getCentreX(),
                               r.getBottom(), false);
    fill.addColour (0.55, juce::Colour (middle));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (r, 12.0f);

    g.setColour (juce::Colour (0x33FFFFFF));
    g.drawRoundedRectangle (r, 12.0f, 1.0f);

    if (over)
    {
        g.setColour (juce::Colour (0x1FFFFFFF));
        // One pixel inside the face, hence radius 11 against 12. It depends on the hover flag
        // alone, so pressing does not remove it.
        g.drawRoundedRectangle (3.0f, 3.0f, (float) std::max (button.getWidth() - 6, 0),
                                (float) std::max (button.getHeight() - 6, 0), 11.0f, 1.0f);
    }
}

juce::Font PresetNameOverlay::OkButtonLaf::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return buttonFont (buttonHeight);
}

void PresetNameOverlay::CancelButtonLaf::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                               const juce::Colour&, bool over, bool down)
{
    const auto r = buttonFace (button);

    // The fill is a faint black tint that deepens from normal to hover to pressed, while the white
    // border brightens in the same order.
    g.setColour (juce::Colour (down ? 0x12000000u : over ? 0x0D000000u : 0x08000000u));
    g.fillRoundedRectangle (r, 12.0f);

    g.setColour (juce::Colour (down ? 0x57FFFFFFu : over ? 0x3DFFFFFFu : 0x2EFFFFFFu));
    g.drawRoundedRectangle (r, 12.0f, 1.2f);
}

juce::Font PresetNameOverlay::CancelButtonLaf::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return buttonFont (buttonHeight);
}
