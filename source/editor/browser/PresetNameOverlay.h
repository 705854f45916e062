#pragma once

#include "editor/browser/OverlayParentWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

// Asks for one line of text (a preset name) on a fixed 720 x 320 card centred over the
// window (shrunk as a whole in a window too small for it). It covers the whole window and is
// laid out again, by the same rules, whenever the window changes size, keeping what has been
// typed and the field's focus. It owns itself: when it finishes it removes itself from the
// window, calls back once with (true, the trimmed name) or (false, "") and deletes itself. If
// the window goes away first, the prompt goes with it and never calls back.
//
// OK and Return accept only a trimmed, non-empty name that differs from the trimmed initial
// text, and only once the prompt has been open for 150 ms. A Return is swallowed while it can
// still be the key that opened the prompt, held down and repeating: before anything has been
// typed into the field and within the key-repeat delay (500 ms) after opening. A Return typed
// after the name accepts it. Both times are read from the clock given (high-resolution
// milliseconds; none: the system's), so a test can set them.
void promptPresetNameOverlayAsync (juce::Component& parent,
                                   juce::String title,
                                   juce::String message,
                                   juce::String initialText,
                                   std::function<void (bool, juce::String)> callback,
                                   std::function<double()> clock = {});

class PresetNameOverlay : public juce::Component
{
public:
    static constexpr int cardWidth = 720, cardHeight = 320;
    static constexpr int armDelayMs = 150;
    static constexpr double keyRepeatDelayMs = 500.0;

    PresetNameOverlay (juce::Component& parent,
                       juce::String title,
                       juce::String message,
                       const juce::String& initialText,
                       std::function<void (bool, juce::String)> callback,
                       std::function<double()> clock = {});
    ~PresetNameOverlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // The card's top-left corner for the current size (integer division).
    juce::Rectangle<int> getCardArea() const;

    juce::TextEditor& getNameEditor() { return nameEditor; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::Label& getTitleLabel() { return titleLabel; }
    juce::Label& getMessageLabel() { return messageLabel; }
    juce::Label& getNameLabel() { return nameLabel; }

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
    void updateOkEnabled();
    void okClicked();
    void returnPressed();
    double nowMs() const;
    bool isArmed() const;
    bool mayBeTheOpeningKey() const;
    // Accepts the field's text when it is a usable new name; otherwise nothing happens.
    void acceptIfValid();
    void finish (bool ok, juce::String name);

    juce::Component& parent;
    juce::String title, message;
    std::function<void (bool, juce::String)> onResult;
    juce::String initialTrimmed;
    std::function<double()> clock;
    bool typedSinceOpening = false;
    const double openedAtMs = nowMs();
    std::atomic<bool> finished { false };
    OkButtonLaf okLaf;
    CancelButtonLaf cancelLaf;
    juce::Label titleLabel, messageLabel, nameLabel;
    juce::TextEditor nameEditor;
    juce::TextButton okButton { "OK" }, cancelButton { "Cancel" };
    OverlayParentWatch parentWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameOverlay)
};
