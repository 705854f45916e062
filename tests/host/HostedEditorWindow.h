#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The plug-in's window as a Linux host shows it: the hosted editor inside a window of the
// host's own, and closed in the order that leaves nothing of it behind in the message queue.
namespace host
{
// Runs the message loop for the given time, as a host's loop runs between user actions.
void pumpMessages (int milliseconds);

// Runs the message loop until everything posted before the call has been delivered.
// Returns false when that takes longer than a few seconds.
bool drainMessageQueue();

class EditorWindow
{
public:
    // Creates the plug-in's editor through the hosted instance and shows it inside a
    // top-level window of the host's own, which follows the editor's size.
    explicit EditorWindow (juce::AudioPluginInstance& plugin);
    ~EditorWindow();

    // Null when the plug-in gave no editor.
    juce::AudioProcessorEditor* getEditor() const { return editor.get(); }

    // Closes the window, in this order:
    // 1. the plug-in's windows leave the host's, and the host's embedding views stop
    //    listening to foreign windows: JUCE's XEmbedComponent answers a ConfigureNotify of
    //    its foreign window with a deferred call that holds a raw pointer to itself, so once
    //    it stops listening no new ones come;
    // 2. the queue is drained, so the deferred calls posted so far run while their views
    //    still exist;
    // 3. the editor leaves the host's window and is deleted, with nothing of it left in the
    //    queue; then the host's window goes.
    // Returns false when the queue could not be drained.
    bool close();

private:
    juce::AudioPluginInstance& plugin;
    std::unique_ptr<juce::Component> frame;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::vector<juce::Component::SafePointer<juce::Component>> ownDesktopWindows;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};
} // namespace host
