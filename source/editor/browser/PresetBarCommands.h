#pragma once

#include "editor/browser/FileBrowserLauncher.h"
#include "editor/browser/PresetBrowserOverlay.h"
#include "editor/browser/PresetFlows.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The one place where a command id picked in the preset browser or the gear menu becomes an
// action, and the owner of the preset browser's opening and closing. It reaches the window
// only through Host; the window's overlays are shown over the window component.
//
// Ids: 1001 + i user preset i, 2001 + i factory preset i, 3000-3999 repaint only, 4001-4005
// Open Folder, Save, Save As, Rename, Delete, 4101-4103 the MIX, STEREO and DUCK locks,
// 5001 About, 5003 home page, 5004 download page, 5005 update check, 5006 window size reset
// (the gear menu's ids, GearMenu::CommandId).
class PresetBarCommands
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;

        virtual void repaintWindow() = 0;
        // Where the preset name is drawn (empty before the face is first painted).
        virtual juce::Rectangle<int> getPresetNameArea() = 0;
        // The slot that holds the open preset browser; the window lays it out and deletes it.
        virtual std::unique_ptr<juce::Component>& presetBrowserSlot() = 0;

        virtual void showAbout() = 0;
        virtual void openHomePage() = 0;
        virtual void openDownloadPage() = 0;
        virtual void checkForUpdates() = 0;
        // Back to the default window size, written to the settings file at once.
        virtual void resetWindowSize() = 0;
    };

    PresetBarCommands (FerrovaneAudioProcessor& processor, juce::Component& window, Host& host);
    ~PresetBarCommands();

    void handlePresetBarMenuResult (int id);

    // Opens the preset browser, or closes it when it is open.
    void showPresetNameMenu();
    void closePresetBrowser();
    PresetBrowserOverlay* getPresetBrowser() const;

    // Measures row texts in the browser; the browser's own measure when not set.
    PresetBrowserOverlay::TextWidthFunction measureTextWidth;

    // Shows a folder in the file browser; false when nothing could be started.
    std::function<bool (const juce::File&)> openFolder;

    PresetFlows& getFlows() { return flows; }

private:
    void loadFactoryPreset (int index);
    void loadUserPreset (int index);
    void saveCurrentUserPreset();
    void openPresetFolder();
    // Runs a flow later on the message thread, once the browser has closed, while the
    // window and this dispatcher still exist.
    void post (void (PresetFlows::*flow)());

    FerrovaneAudioProcessor& processor;
    juce::Component::SafePointer<juce::Component> window;
    Host& host;
    PresetFlows flows;
    FileBrowserLauncher fileBrowser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBarCommands)
    JUCE_DECLARE_NON_COPYABLE (PresetBarCommands)
};
