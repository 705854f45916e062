#pragma once

#include "WidgetTestSupport.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/PresetBarCommands.h"
#include "editor/browser/PresetBrowserOverlay.h"
#include "editor/browser/PresetNameOverlay.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A window on the (virtual) display that hosts the preset commands the way the plug-in's
// window does: it holds the browser slot, lays the browser out on resize and counts what
// the dispatcher asks of it.
class BrowserTestWindow : public juce::Component,
                          public PresetBarCommands::Host
{
public:
    explicit BrowserTestWindow (FerrovaneAudioProcessor& processor);
    ~BrowserTestWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void repaintWindow() override;
    juce::Rectangle<int> getPresetNameArea() override { return presetNameArea; }
    std::unique_ptr<juce::Component>& presetBrowserSlot() override { return presetBrowser; }
    void showAbout() override { calls.add ("about"); }
    void openHomePage() override { calls.add ("home"); }
    void openDownloadPage() override { calls.add ("download"); }
    void checkForUpdates() override { calls.add ("update"); }
    void resetWindowSize() override;

    juce::Rectangle<int> presetNameArea { 300, 40, 360, 30 };
    std::unique_ptr<juce::Component> presetBrowser;
    juce::StringArray calls;
    int repaints = 0;
    PresetBarCommands commands;
};

// A processor with its user's home in a fresh temporary folder, so the preset folder is
// real and empty, and a window of 960 x 523 on the display. Input goes through the window's
// peer, as the display server delivers it.
class BrowserTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // Mouse and keys through the window's peer (window coordinates).
    void click (juce::Point<int> position, juce::ModifierKeys mods = {});
    void press (juce::Point<int> position, juce::ModifierKeys mods = {});
    void release (juce::Point<int> position, juce::ModifierKeys mods = {});
    void move (juce::Point<int> position);
    void wheel (juce::Point<int> position, float deltaY);
    void key (const juce::KeyPress& keyPress);
    void typeText (const juce::String& text);

    static void pump (int milliseconds = 30) { widgettest::pumpMessages (milliseconds); }
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = widgettest::waitBoundMs);

    void resizeWindow (int width, int height);

    // The overlays currently on the window, front last.
    template <typename Overlay>
    std::vector<Overlay*> overlays() const
    {
        std::vector<Overlay*> found;
        for (auto* child : window->getChildren())
            if (auto* overlay = dynamic_cast<Overlay*> (child))
                found.push_back (overlay);
        return found;
    }

    template <typename Overlay>
    Overlay* topOverlay() const
    {
        const auto all = overlays<Overlay>();
        return all.empty() ? nullptr : all.back();
    }

    PresetBrowserOverlay* openBrowser();

    // Preset files and state.
    juce::File writeUserPreset (const juce::String& fileName, float mix = 0.4f);
    juce::StringArray presetFiles() const;
    void setCurrent (FerrovaneAudioProcessor::PresetCategory category, const juce::String& name, bool modified = false);
    juce::String currentName() const;
    int currentCategory() const;
    // Makes a folder unwritable for this process; false when that is not possible (root).
    bool makeReadOnly (const juce::File& dir);

    // Saves a picture of the window to the test output folder.
    juce::File saveScreenshot (const juce::String& name);

    juce::File home, folder;
    std::unique_ptr<FerrovaneAudioProcessor> processor;
    std::unique_ptr<BrowserTestWindow> window;

private:
    juce::String savedHome;
    juce::Array<juce::File> immutablePaths, readOnlyPaths;
};

// A dialogue's child shown (its bounds in the dialogue, its transform included) where the
// card's full-size layout puts it (onCard, in the card's own coordinates), scaled by scale
// about the card's corner, within a pixel, and inside the card.
void expectAtScaledPlace (juce::Component& child, juce::Rectangle<int> onCard, juce::Rectangle<int> card, float scale);
