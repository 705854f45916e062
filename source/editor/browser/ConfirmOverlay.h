#pragma once

#include "editor/browser/OverlayParentWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The window's only message box: a card over the whole window with a title, a message, an OK
// button and an optional Cancel button, optionally marked with a warning triangle. It is laid
// out again, by the same rules, whenever the window changes size. It owns itself: after one
// result it calls back, removes itself from the window and deletes itself.
// If the window goes away first, the card goes with it and never calls back.
//
// An empty cancelText gives a single OK button. The callback gets true for OK (button or
// Return) and false for Cancel, Escape or a press outside the card; it may be empty.
void promptConfirmOverlayAsync (juce::Component& parent,
                                const juce::String& title,
                                const juce::String& message,
                                const juce::String& okText,
                                const juce::String& cancelText,
                                bool warning,
                                std::function<void (bool)> callback);

class ConfirmOverlay : public juce::Component,
                       private juce::Button::Listener
{
public:
    ConfirmOverlay (juce::Component& parent,
                    const juce::String& title,
                    const juce::String& message,
                    const juce::String& okText,
                    const juce::String& cancelText,
                    bool warning,
                    std::function<void (bool)> callback);
    ~ConfirmOverlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    juce::Rectangle<int> getCardArea() const { return cardArea; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::Label& getTitleLabel() { return titleLabel; }
    juce::Label& getMessageLabel() { return messageLabel; }

    // The three corners of the warning triangle for a card at the given place.
    static juce::Path warningTriangle (juce::Rectangle<int> card);

    struct OkButtonLaf : juce::LookAndFeel_V4
    {
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool over, bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    struct CancelButtonLaf : juce::LookAndFeel_V4
    {
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool over, bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

private:
    void buttonClicked (juce::Button*) override;
    void finish (bool result);

    juce::Component& parent;
    juce::String title, message, okText, cancelText;
    bool warning = false;
    std::function<void (bool)> onResult;
    juce::Label titleLabel, messageLabel;
    juce::TextButton okButton { "OK" }, cancelButton { "Cancel" };
    OkButtonLaf okLaf;
    CancelButtonLaf cancelLaf;
    juce::Rectangle<int> cardArea;
    bool finished = false;
    OverlayParentWatch parentWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmOverlay)
};
