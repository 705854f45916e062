#include "HostedEditorWindow.h"

#include <juce_gui_extra/juce_gui_extra.h>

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

    stopFollowingForeignWindows (*editor);
    const bool drained = drainMessageQueue();

    frame->removeChildComponent (editor.get());
    plugin.editorBeingDeleted (editor.get());
    editor.reset();
    frame.reset();
    return drained;
}
} // namespace host
