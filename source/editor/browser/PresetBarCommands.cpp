/*
 * Carries out what the user picks in the preset browser and the gear menu. Both kinds of command
 * arrive as one integer id in handlePresetBarMenuResult(), which loads or saves through the
 * processor, starts a dialogue in flows, or passes the request to the host. The open browser lives
 * in a slot owned by the host, and an empty slot means that it is closed. Callbacks that may run
 * later hold weak references, since this object or the window can be gone by then.
 */
#include "editor/browser/PresetBarCommands.h"

#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/GearMenu.h"

PresetBarCommands::PresetBarCommands (FerrovaneAudioProcessor& p, juce::Component& windowComponent, Host& windowHost)
    : processor (p),
      window (&windowComponent),
      host (windowHost),
      flows (p, windowComponent, [this] { host.repaintWindow(); })
{
    // The default way of opening a folder; openPresetFolder() calls whatever this function holds
    // at the time.
    openFolder = [this] (const juce::File& folder) { return fileBrowser.openFolder (folder); };
}

PresetBarCommands::~PresetBarCommands() = default;

PresetBrowserOverlay* PresetBarCommands::getPresetBrowser() const
{
    // Gives null both for an empty slot and for a component of another type.
    return dynamic_cast<PresetBrowserOverlay*> (host.presetBrowserSlot().get());
}

void PresetBarCommands::closePresetBrowser()
{
    auto& slot = host.presetBrowserSlot();
    if (slot == nullptr)
        return;

    // The browser leaves the window before the slot deletes it. With an empty slot the method has
    // already returned, so closing twice is harmless.
    if (window != nullptr)
        window->removeChildComponent (slot.get());
    slot.reset();
    host.repaintWindow();
}

void PresetBarCommands::showPresetNameMenu()
{
    // The preset name works as a toggle: a second click closes the open browser instead of
    // building another.
    if (host.presetBrowserSlot() != nullptr)
    {
        closePresetBrowser();
        return;
    }

    if (window == nullptr)
        return;

    // Both lists are copies handed over to the browser, so it shows the names as they were when it
    // opened.
    auto factoryNames = processor.presets().getFactoryPresetNames();
    auto userNames = processor.listPresetsInFolder (processor.getPresetFolderInternal());

    const auto anchor = PresetBrowserOverlay::anchorFor (host.getPresetNameArea(), window->getWidth(), window->getHeight());

    auto onClose = [weakThis = juce::WeakReference<PresetBarCommands> (this)]
    {
        if (auto* self = weakThis.get())
            self->closePresetBrowser();
    };

    auto onCommand = [weakThis = juce::WeakReference<PresetBarCommands> (this)] (int id)
    {
        if (auto* self = weakThis.get())
            self->handlePresetBarMenuResult (id);
    };

    auto browser = std::make_unique<PresetBrowserOverlay> (processor, anchor, std::move (onClose), std::move (onCommand),
                                                           std::move (factoryNames), std::move (userNames),
                                                           measureTextWidth);
    browser->setBounds (0, 0, window->getWidth(), window->getHeight());

    auto& slot = host.presetBrowserSlot();
    if (slot != nullptr)
        window->removeChildComponent (slot.get());
    slot = std::move (browser);

    // Made visible and added to the window before asking for focus, which a component that is not
    // showing cannot take.
    slot->setVisible (true);
    window->addChildComponent (slot.get(), -1);
    slot->toFront (true);
    slot->grabKeyboardFocus();
}

// Ids are sorted by range first and by single value last. The lock items are tested before the
// ranges and return early, so they can never be taken for a preset.
void PresetBarCommands::handlePresetBarMenuResult (int id)
{
    if (id >= PresetBrowserOverlay::lockMixId && id <= PresetBrowserOverlay::lockDuckId)
    {
        using Lock = ferrovane::PresetLibrary::Lock;
        // An id in this range that is neither mix nor stereo toggles the duck lock, so a new id
        // placed between them would do so as well.
        processor.presets().toggleLock (id == PresetBrowserOverlay::lockMixId      ? Lock::mix
                                        : id == PresetBrowserOverlay::lockStereoId ? Lock::stereoWidth
                                                                                   : Lock::duck);
        // A lock toggle does not close the browser here, so an open one is repainted to show the
        // new state.
        if (auto* browser = host.presetBrowserSlot().get())
            browser->repaint();
        host.repaintWindow();
        return;
    }

    if (id == 0)
        return;

    if (id >= 2000 && id <= 2999)
    {
        // Preset ids start at base + 1, so that id becomes index 0. An id equal to the base gives
        // -1, which loadFactoryPreset() ignores.
        loadFactoryPreset (id - (PresetBrowserOverlay::factoryPresetBase + 1));
        host.repaintWindow();
        return;
    }

    if (id >= 1000 && id <= 1999)
    {
        loadUserPreset (id - (PresetBrowserOverlay::userPresetBase + 1));
        host.repaintWindow();
        return;
    }

    // Ids in the 3000s load nothing and only cause a repaint.
    if (id >= 3000 && id <= 3999)
    {
        host.repaintWindow();
        return;
    }

    switch (id)
    {
        case PresetBrowserOverlay::openFolderId: openPresetFolder(); break;
        case PresetBrowserOverlay::saveId: saveCurrentUserPreset(); break;
        // Save As, Rename and Delete go through post(), so their dialogues open after the current
        // callback has returned.
        case PresetBrowserOverlay::saveAsId: post (&PresetFlows::startSaveAs); break;
        case PresetBrowserOverlay::renameId: post (&PresetFlows::startRename); break;
        case PresetBrowserOverlay::deleteId: post (&PresetFlows::startDelete); break;
        case GearMenu::aboutId: host.showAbout(); break;
        case GearMenu::linksId: host.openHomePage(); break;
        case GearMenu::openUpdateId: host.openDownloadPage(); break;
        case GearMenu::checkForUpdatesId: host.checkForUpdates(); break;
        case GearMenu::resetWindowSizeId:
            host.resetWindowSize();
            host.repaintWindow();
            break;
        default: break;
    }
}

void PresetBarCommands::loadFactoryPreset (int index)
{
    const auto& names = processor.presets().getFactoryPresetNames();

    if (juce::isPositiveAndBelow (index, names.size()))
        processor.loadFactoryPreset (names[index]);
}

void PresetBarCommands::loadUserPreset (int index)
{
    // The folder as it is now, not as the browser listed it.
    const auto names = processor.listPresetsInFolder (processor.getPresetFolderInternal());

    // If the folder has lost presets since it was listed, an index past the new end loads nothing.
    if (juce::isPositiveAndBelow (index, names.size()))
        processor.loadUserPreset (names[index]);
}

void PresetBarCommands::saveCurrentUserPreset()
{
    if (! processor.saveCurrentUserPreset())
        flows.showPresetError ("Save failed.");

    host.repaintWindow();
}

void PresetBarCommands::openPresetFolder()
{
    const auto folder = processor.getPresetFolderInternal();
    // A missing folder is created first, so that there is something to open. The result is not
    // looked at here: if creation fails, the opening step decides what the user sees.
    if (folder.getFullPathName().isNotEmpty() && ! folder.exists())
        folder.createDirectory();

    // An empty openFolder and one that returns false both lead to the message below.
    if (openFolder && openFolder (folder))
        return;

    if (window != nullptr)
        promptConfirmOverlayAsync (*window, "Preset", "Couldn't open the preset folder:\n" + folder.getFullPathName(), "OK",
                                   {}, true, [this, weakThis = juce::WeakReference<PresetBarCommands> (this)] (bool)
                                   {
                                       // The message outlives this call, so the host is reached
                                       // only while this object still exists.
                                       if (weakThis != nullptr)
                                           host.repaintWindow();
                                   });
}

// Queues a PresetFlows method on the message thread. Both this object and the window are checked
// when it runs, not when it is queued; if either has gone, the request is dropped silently.
void PresetBarCommands::post (void (PresetFlows::*flow)())
{
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<PresetBarCommands> (this), windowRef = window, flow]
                                     {
                                         if (auto* self = weakThis.get(); self != nullptr && windowRef != nullptr)
                                             (self->flows.*flow)();
                                     });
}
