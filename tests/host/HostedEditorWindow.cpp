#include "HostedEditorWindow.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <vector>

namespace host
{
namespace
{
constexpr int longestDrainMs = 5000;

// The host's top-level window: it takes the size of the editor it holds. The editor joins it
// once it is on the screen, as a host's plug-in window does it: JUCE's LV2 editor embeds the
// plug-in's view only while it is showing.
class HostFrame final : public juce::Component
{
public:
    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }
};

void stopFollowingForeignWindow (juce::Component& component)
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
        embedding->removeClient();
   #else
    juce::ignoreUnused (component);
   #endif
}

void stopFollowingForeignWindows (juce::Component& component)
{
    stopFollowingForeignWindow (component);
    for (auto* child : component.getChildren())
        stopFollowingForeignWindows (*child);
}

std::vector<juce::Component*> desktopComponents()
{
    std::vector<juce::Component*> result;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        result.push_back (desktop.getComponent (i));
    return result;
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

EditorWindow::EditorWindow (juce::AudioPluginInstance& p) : plugin (p)
{
    const auto before = desktopComponents();
    editor.reset (p.createEditorIfNeeded());
    if (editor == nullptr)
        return;

    // Windows the editor put on the desktop for itself (JUCE's LV2 editor holds the plug-in's
    // view in one).
    for (auto* component : desktopComponents())
        if (std::find (before.begin(), before.end(), component) == before.end())
            ownDesktopWindows.emplace_back (component);

    frame = std::make_unique<HostFrame>();
    frame->setSize (editor->getWidth(), editor->getHeight());
    frame->addToDesktop (0);
    frame->setVisible (true);
    frame->addAndMakeVisible (*editor);
}

EditorWindow::~EditorWindow() { close(); }

bool EditorWindow::close()
{
    if (editor == nullptr)
        return true;

    // The plug-in's own windows leave the host's first, as JUCE's own teardown does it, so
    // nothing the host does from here on moves or resizes them.
    for (auto& window : ownDesktopWindows)
        if (auto* component = window.getComponent())
            stopFollowingForeignWindow (*component);
    stopFollowingForeignWindows (*editor);
    const bool drained = drainMessageQueue();

    frame->removeChildComponent (editor.get());
    plugin.editorBeingDeleted (editor.get());
    editor.reset();
    frame.reset();
    return drained;
}
} // namespace host
