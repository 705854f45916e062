/*
 * Turns a snapshot of the update check into a popup menu, places it by its anchor and passes the
 * choice on. show() ties the steps together: build() makes the items, options() works out position
 * and width, and the asynchronous callback delivers the id. Nothing is kept between calls.
 */
#include "editor/browser/GearMenu.h"

#include "engine/AudioMath.h"

namespace GearMenu
{
UpdateState UpdateState::of (const UpdateCheck& check)
{
    return { check.isUpdateAvailable(), check.getLatestVersion(), check.isRunning(), check.getStatus() };
}

namespace
{
// A running check hides the result of the previous one. A status other than failed or upToDate
// falls through to the plain invitation to check.
juce::String checkItemText (const UpdateState& state)
{
    if (state.checkRunning)
        return "Checking for updates...";
    if (state.status == UpdateCheck::Status::failed)
        return "Couldn't check for updates";
    if (state.status == UpdateCheck::Status::upToDate)
        return "Up to date";
    return "Check for Updates";
}
} // namespace

juce::PopupMenu build (const UpdateState& state)
{
    juce::PopupMenu menu;
    menu.addItem (aboutId, "About");

    // A known update takes precedence over a check in progress. The check item is greyed out while
    // one runs, so a second cannot be started from here.
    if (state.updateAvailable)
        menu.addItem (openUpdateId, state.latestVersion.isEmpty() ? juce::String ("Update available")
                                                                  : "Update available: v" + state.latestVersion);
    else
        menu.addItem (checkForUpdatesId, checkItemText (state), ! state.checkRunning);

    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (linksId, "Links");
    return menu;
}

int minimumWidthForScale (float uiScale)
{
    // Scale 1.5 gives 360 px; scale 0.5 would give 120 px and is raised to 180.
    return juce::jmax (180, ferrovane::roundHalfAway (240.0 * (double) uiScale));
}

juce::PopupMenu::Options options (juce::Component& owner, juce::Rectangle<int> anchor, float uiScale)
{
    const auto area = (anchor.getWidth() > 0 && anchor.getHeight() > 0) ? anchor : owner.getLocalBounds();
    // Only the corner is converted to screen coordinates; the size stays in the owner's pixels.
    const auto screenArea = area.withPosition (owner.localPointToGlobal (area.getPosition()));

    return juce::PopupMenu::Options()
        .withTargetScreenArea (screenArea)
        .withMinimumWidth (minimumWidthForScale (uiScale));
}

void show (juce::Component& owner, juce::Rectangle<int> anchor, float uiScale, const UpdateState& state,
           juce::LookAndFeel& look, std::function<void (int)> onResult)
{
    auto menu = build (state);
    menu.setLookAndFeel (&look);

    // showMenuAsync() returns at once, so the owner may be destroyed before the menu closes.
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);
    menu.showMenuAsync (options (owner, anchor, uiScale),
                        [safeOwner, onResult = std::move (onResult)] (int result)
                        {
                            if (safeOwner == nullptr)
                                return;

                            // The menu was a window of its own over the owner's. Without a
                            // compositor nothing may ask the owner to paint where it was
                            // (an item that starts another program leaves its picture
                            // behind), so the owner is repainted whatever was picked.
                            safeOwner->repaint();
                            if (onResult)
                                onResult (result);
                        });
}
} // namespace GearMenu
