#pragma once

#include "editor/browser/UpdateCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The gear's menu in the preset bar: About, the update item, Reset Window Size and Links.
// It only chooses: the picked command id (0 when dismissed) goes to the window's command
// dispatcher. Built afresh on every click, so its texts follow the update check.
namespace GearMenu
{
// Command ids of the menu's items.
enum CommandId
{
    aboutId = 5001,
    linksId = 5003,
    openUpdateId = 5004,
    checkForUpdatesId = 5005,
    resetWindowSizeId = 5006
};

// What the menu shows of the update check.
struct UpdateState
{
    bool updateAvailable = false;
    juce::String latestVersion;
    bool checkRunning = false;
    UpdateCheck::Status status = UpdateCheck::Status::none;

    static UpdateState of (const UpdateCheck& check);
};

// The items in order; exactly one of the update item (5004) and the check item (5005).
juce::PopupMenu build (const UpdateState& state);

// max (180, 240 × scale rounded half away from zero) pixels.
int minimumWidthForScale (float uiScale);

// Anchored on anchor (in the owner's pixels; the owner's whole bounds when anchor is
// empty), converted to the screen with its size kept, at least minimumWidthForScale wide.
juce::PopupMenu::Options options (juce::Component& owner, juce::Rectangle<int> anchor, float uiScale);

// Shows the menu asynchronously with the given look. When it closes, owner is repainted
// (whatever was picked, so that no picture of the menu is left on it) and onResult gets the
// picked id, or 0 when the menu was dismissed; neither happens once owner is gone.
void show (juce::Component& owner, juce::Rectangle<int> anchor, float uiScale, const UpdateState& state,
           juce::LookAndFeel& look, std::function<void (int)> onResult);
} // namespace GearMenu
