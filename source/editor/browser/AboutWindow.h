#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

// The About window: a small borderless, always-on-top window centred over the plug-in's
// window with the maker's logo, "MGA Ferrovane", "Mossgrove Audio", the version pill and OK.
// It hides itself on OK, Return, Enter, Escape, its close button, or when it loses focus
// (from 180 ms after it opened); the owner deletes it when the next one opens or when the
// owner closes.
class AboutWindow : public juce::DialogWindow
{
public:
    AboutWindow();
    ~AboutWindow() override;

    void activeWindowStatusChanged() override;
    void closeButtonPressed() override;
    // No frame: the content fills the whole window.
    juce::BorderSize<int> getBorderThickness() const override { return {}; }

    // Hides the window asynchronously, once however often it is asked.
    void closeAsync();

    // Losing focus closes the window from now on (set 180 ms after opening).
    void armCloseOnDeactivate() noexcept { closeOnDeactivate = true; }
    bool isArmedToCloseOnDeactivate() const noexcept { return closeOnDeactivate; }

    static constexpr int armingDelayMs = 180;

    // Opens a new About window over owner and stores it in slot (a member of owner),
    // deleting the window held there before. Nothing opens synchronously: while a mouse
    // button is held the opening waits (16 ms steps, 45 checks at most), then follows
    // 60 ms later. Nothing happens once owner is gone.
    static void openOver (juce::Component& owner, std::unique_ptr<juce::DialogWindow>& slot);

    // Creates, shows and arms the window at once (the last step of openOver).
    static void createOver (juce::Component& owner, std::unique_ptr<juce::DialogWindow>& slot);

private:
    bool closeOnDeactivate = false;
    std::atomic<bool> closing { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (AboutWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};

// The window's content, 620 × 360.
class AboutContent : public juce::Component
{
public:
    AboutContent();
    ~AboutContent() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    static constexpr int contentWidth = 620, contentHeight = 360;
    static juce::String versionText();

    class OkButtonLaf : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    };

    OkButtonLaf okLaf;
    std::function<void()> onClose;
    juce::TextButton okButton { "OK" };
    juce::Image logo;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutContent)
};
