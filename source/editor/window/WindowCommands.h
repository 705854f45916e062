#pragma once

#include "editor/browser/PresetBarCommands.h"
#include "editor/face/EditorGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class UpdateCheck;
class WindowSizeSettings;

// What the preset browser and the gear menu ask of the window: the About window, the maker's
// web pages, the update check with its cards, and the window size reset. The command ids
// themselves are sorted out by PresetBarCommands, which this serves as its host.
class WindowCommands final : public PresetBarCommands::Host
{
public:
    // The window's parts the commands work on.
    struct Parts
    {
        juce::Component& window;
        UpdateCheck& updateCheck;
        std::unique_ptr<juce::DialogWindow>& aboutWindow;
        std::unique_ptr<juce::Component>& presetBrowser;
        WindowSizeSettings& windowSize;
    };

    // presetNameArea: where the preset bar draws the name (window pixels); sizeRules: the
    // window-size rules of the face's design.
    WindowCommands (Parts parts, std::function<juce::Rectangle<int>()> presetNameArea,
                    std::function<ferrovane::design::WindowSizeRules()> sizeRules);

    void repaintWindow() override;
    juce::Rectangle<int> getPresetNameArea() override;
    std::unique_ptr<juce::Component>& presetBrowserSlot() override;
    void showAbout() override;
    void openHomePage() override;
    void openDownloadPage() override;
    void checkForUpdates() override;
    void resetWindowSize() override;

private:
    void openWebPage (const juce::String& url);

    Parts parts;
    std::function<juce::Rectangle<int>()> presetNameArea;
    std::function<ferrovane::design::WindowSizeRules()> sizeRules;
};
