/*
 * Carries out saving under a new name, renaming and deleting a preset, each begun by a prompt
 * shown over the window. The start methods return at once, and the work happens later in the
 * prompt's callback, which first tests that this object and the window still exist. A failed
 * operation is reported by showPresetError(), which prefers the processor's last error text to the
 * caller's fallback. The window is then repainted to show the new state.
 */
#include "editor/browser/PresetFlows.h"

#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/PresetNameOverlay.h"

namespace
{
using Category = FerrovaneAudioProcessor::PresetCategory;

// Two preset names that would share a file: compared as file names, ignoring letter case.
bool sameFileName (const juce::String& a, const juce::String& b)
{
    // Both names are sanitized first, so different spellings that lead to one file count as equal;
    // "Pad" and "pad" also match, as some file systems treat them as the same file.
    return FerrovaneAudioProcessor::sanitizePresetName (a).equalsIgnoreCase (FerrovaneAudioProcessor::sanitizePresetName (b));
}

bool isTaken (const juce::StringArray& existing, const juce::String& candidate)
{
    for (const auto& name : existing)
        if (sameFileName (name, candidate))
            return true;
    return false;
}
} // namespace

PresetFlows::PresetFlows (FerrovaneAudioProcessor& p, juce::Component& windowToCover, std::function<void()> repaintWindow)
    : processor (p), window (&windowToCover), repaint (std::move (repaintWindow))
{
}

PresetFlows::~PresetFlows() = default;

bool PresetFlows::isWindowShowing() const
{
    return window != nullptr && window->isShowing();
}

// Wraps a prompt callback so that a late answer is dropped once this object or the window is gone.
// The action receives the object as a parameter instead of capturing this, which could dangle by
// then.
std::function<void (bool, juce::String)> PresetFlows::guarded (std::function<void (PresetFlows&, bool, juce::String)> action)
{
    return [weakFlows = juce::WeakReference<PresetFlows> (this), windowRef = window, action = std::move (action)] (
               bool ok, juce::String text)
    {
        if (auto* flows = weakFlows.get(); flows != nullptr && windowRef != nullptr)
            action (*flows, ok, std::move (text));
    };
}

void PresetFlows::showPresetError (const juce::String& fallback)
{
    if (window == nullptr)
        return;

    auto message = processor.getLastPresetError();
    // The fallback appears only if the processor has no message: a name clash in saveAs() shows
    // its own text, not "Save failed."
    if (message.isEmpty())
        message = fallback;

    promptConfirmOverlayAsync (*window, "Preset", message, "OK", {}, true,
                               [this, weakFlows = juce::WeakReference<PresetFlows> (this)] (bool)
                               {
                                   // The weak reference is tested first because window and repaint
                                   // are members, and reading them after this object's end would
                                   // be invalid.
                                   if (weakFlows != nullptr && window != nullptr)
                                       repaint();
                               });
}

juce::String PresetFlows::proposeSaveAsName() const
{
    const auto current = processor.presets().getCurrentPreset();
    auto proposal = current.name;
    const int category = current.category;

    // Cuts the name at the first asterisk, so "Warm Pad *" becomes "Warm Pad". A name with nothing
    // before the asterisk falls back to "Preset".
    proposal = proposal.trim().upToFirstOccurrenceOf ("*", false, false).trim();
    if (proposal.isEmpty())
        proposal = "Preset";

    if (category == Category::Factory)
        proposal << " Copy";

    // Compared as file names: "Rhythmic 1/8 Copy" is taken when "Rhythmic 1_8 Copy" exists.
    const auto existing = processor.listPresetsInFolder (processor.getPresetFolderInternal());
    if (! isTaken (existing, proposal))
        return proposal;

    // Numbering starts at 2 because the plain name counts as the first: "Warm Pad Copy" is
    // followed by "Warm Pad Copy 2".
    for (int n = 2; n <= 999; ++n)
    {
        const auto candidate = proposal + " " + juce::String (n);
        if (! isTaken (existing, candidate))
            return candidate;
    }

    // With every number taken the plain proposal is returned although it exists; saveAs() still
    // refuses to overwrite a file.
    return proposal;
}

void PresetFlows::startSaveAs()
{
    if (! isWindowShowing())
        return;

    promptPresetNameOverlayAsync (*window, "Save Preset As", "Enter preset name:", proposeSaveAsName(),
                                  guarded ([] (PresetFlows& flows, bool ok, juce::String text)
                                           {
                                               const auto name = text.trim();
                                               // Cancelling or entering only spaces ends the flow
                                               // without an error.
                                               if (! ok || name.isEmpty())
                                                   return;

                                               if (! flows.saveAs (name))
                                                   flows.showPresetError ("Save failed.");
                                               flows.repaint();
                                           }));
}

bool PresetFlows::saveAs (const juce::String& name)
{
    // Clears the message of an earlier operation, so that a failure here is not reported with the
    // wrong text.
    processor.setLastPresetError ({});

    const auto sanitized = FerrovaneAudioProcessor::sanitizePresetName (name);
    const auto file = processor.getUserPresetFileForName (sanitized);

    // An existing preset is never overwritten by this path, even if its file appeared while the
    // prompt was open.
    if (file.existsAsFile())
    {
        processor.setLastPresetError ("A preset with that name already exists.");
        return false;
    }

    // An empty File means there is no path to write to, and the test order keeps it from reaching
    // savePresetToFile().
    if (file == juce::File() || ! processor.savePresetToFile (file))
    {
        processor.setLastPresetError ("Couldn't write preset file.");
        return false;
    }

    // The new preset becomes current only after its file has been written, so a failed save leaves
    // the selection as it was.
    processor.setCurrentPresetLocked (Category::User, sanitized, true);
    return true;
}

void PresetFlows::startRename()
{
    if (window == nullptr)
        return;

    const auto current = processor.presets().getCurrentName();

    promptPresetNameOverlayAsync (*window, "Rename Preset", "Enter new preset name:", current,
                                  guarded ([] (PresetFlows& flows, bool ok, juce::String text)
                                           {
                                               // Cancelling or an empty text skips the rename, and
                                               // the window is just repainted.
                                               if (ok && text.isNotEmpty() && ! flows.rename (text))
                                                   flows.showPresetError ("Rename failed.");
                                               flows.repaint();
                                           }));
}

bool PresetFlows::rename (const juce::String& newName)
{
    return processor.presets().renameCurrentUserPreset (newName);
}

void PresetFlows::startDelete()
{
    if (window == nullptr)
        return;

    // This prompt's callback takes only a bool, so it cannot use guarded() and makes the same two
    // checks itself.
    promptConfirmOverlayAsync (*window, "Delete Preset", "Delete the selected User preset?\nThis cannot be undone.",
                               "Delete", "Cancel", true,
                               [weakFlows = juce::WeakReference<PresetFlows> (this), windowRef = window] (bool ok)
                               {
                                   auto* flows = weakFlows.get();
                                   if (flows == nullptr || windowRef == nullptr)
                                       return;

                                   // The preset to delete is the one current when the answer
                                   // arrives; nothing about it is remembered from when the prompt
                                   // opened.
                                   if (ok && ! flows->processor.deleteCurrentUserPreset())
                                       flows->showPresetError ("Delete failed.");
                                   flows->repaint();
                               });
}
