#include "HostedEditorWindow.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace host
{
namespace
{
constexpr int longestDrainMs = 5000;

void stopFollowingForeignWindows (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedding->removeClient();
   #endif

    for (auto* child : component.getChildren())
        stopFollowingForeignWindows (*child);
}
} // namespace

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool drainMessageQueue()
{
    // The queue delivers in order: once this call arrives, everything posted before it has.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) longestDrainMs;
    while (! *delivered && juce::Time::getMillisecondCounter() < deadline)
        pumpMessages (1);

    return *delivered;
}

EditorWindow::EditorWindow (juce::AudioPluginInstance& p) : plugin (p), editor (p.createEditorIfNeeded())
{
    if (editor == nullptr)
        return;

    editor->addToDesktop (0);
    editor->setVisible (true);
}

EditorWindow::~EditorWindow() { close(); }

bool EditorWindow::close()
{
    if (editor == nullptr)
        return true;

    editor->setVisible (false);
    stopFollowingForeignWindows (*editor);
    const bool drained = drainMessageQueue();

    plugin.editorBeingDeleted (editor.get());
    editor.reset();
    return drained;
}
} // namespace host
