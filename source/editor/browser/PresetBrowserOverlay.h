#pragma once

#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The preset browser: covers the whole window, dims it slightly and shows a rounded panel
// beside the preset name with the three preset locks, the "Factory" and "User" lists and the
// five preset commands. It performs no preset operation itself: every pick becomes a command
// id for the window's dispatcher (onCommand), and it asks the window to close it (onClose).
// Laid out in window pixels from its own size, which is the window's size.
class PresetBrowserOverlay : public juce::Component
{
public:
    // Command ids a pick sends.
    enum CommandId : int
    {
        userPresetBase = 1000,    // 1001 + i: user preset i
        factoryPresetBase = 2000, // 2001 + i: factory preset i
        openFolderId = 4001,
        saveId = 4002,
        saveAsId = 4003,
        renameId = 4004,
        deleteId = 4005,
        lockMixId = 4101,
        lockStereoId = 4102,
        lockDuckId = 4103
    };

    struct Row
    {
        juce::Rectangle<int> bounds;
        juce::String text;
        int id = 0;
        bool isItem = false;
        bool isSelected = false;
        bool isHeader = false;
    };

    // Width in pixels of a text laid out on one line in a font, whitespace included.
    using TextWidthFunction = std::function<int (const juce::Font&, const juce::String&)>;

    PresetBrowserOverlay (FerrovaneAudioProcessor& processor,
                          juce::Rectangle<int> anchorArea,
                          std::function<void()> onClose,
                          std::function<void (int)> onCommand,
                          juce::StringArray factoryNames,
                          juce::StringArray userNames,
                          TextWidthFunction measureTextWidth = {});
    ~PresetBrowserOverlay() override;

    // The anchor for a window of the given size: the preset name's area once the face has
    // been painted, else the window less 20 px on each side.
    static juce::Rectangle<int> anchorFor (juce::Rectangle<int> presetNameArea, int windowWidth, int windowHeight);

    // The one-line text width the browser measures with unless given another.
    static int measureTextWidth (const juce::Font& font, const juce::String& text);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Lays the panel out for the current size and preset state (every event does this first).
    void rebuildLayout();

    // Scale factor of every size for the current overlay size, and k scaled by it.
    float layoutScale() const;
    int r (float k) const;

    // Layout, as the last rebuildLayout() left it.
    juce::Rectangle<int> panelArea, titleArea, lockMixArea, lockStereoArea, lockDuckArea, listArea, openFolderArea,
        saveArea, saveAsArea, renameArea, deleteArea;
    std::vector<Row> rows;
    int scrollY = 0;
    int maxScroll = 0;
    int contentHeight = 0;

    // Where the text of a row can be clicked: the text and a short margin after it.
    juce::Rectangle<int> getRowTextHitArea (const Row& row) const;

    const juce::StringArray& getFactoryNames() const { return factoryNames; }
    const juce::StringArray& getUserNames() const { return userNames; }

private:
    struct PresetView
    {
        juce::String name;
        int category = FerrovaneAudioProcessor::PresetCategory::Factory;
        bool isUser() const { return category == FerrovaneAudioProcessor::PresetCategory::User; }
    };

    PresetView readCurrentPreset() const;
    bool saveEnabled (const PresetView& current) const;
    void layoutRows (const PresetView& current);
    void layoutCommands();
    void addRowIfVisible (int& rowTop, const juce::String& text, int id, bool isItem, bool isSelected, bool isHeader);
    void drawLockButton (juce::Graphics&, juce::Rectangle<int> area, const juce::String& text, bool locked) const;
    void drawCommandButton (juce::Graphics&, juce::Rectangle<int> area, const juce::String& text, bool enabled) const;
    void drawRows (juce::Graphics&) const;
    void drawScrollbar (juce::Graphics&) const;
    // The command id of a pickable point inside the panel, or 0.
    int commandAt (juce::Point<int> position, const PresetView& current) const;
    // Calls a callback that may delete this overlay.
    static void callDetached (const std::function<void()>& callback);

    FerrovaneAudioProcessor& processor;
    juce::Rectangle<int> anchorArea;
    std::function<void()> onClose;
    std::function<void (int)> onCommand;
    juce::StringArray factoryNames, userNames;
    TextWidthFunction textWidth;
    int commandRowY = 0;
    bool initialScrollDone = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserOverlay)
};
