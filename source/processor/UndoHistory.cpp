#include "PluginProcessor.h"

namespace
{
// Marks the parameter changes an undo or redo makes, for listeners on any thread.
struct UndoRedoScope
{
    explicit UndoRedoScope (std::atomic<bool>& flagToSet) : flag (flagToSet) { flag = true; }
    ~UndoRedoScope() { flag = false; }
    UndoRedoScope (const UndoRedoScope&) = delete;
    UndoRedoScope& operator= (const UndoRedoScope&) = delete;

    std::atomic<bool>& flag;
};
} // namespace

bool FerrovaneAudioProcessor::canUndo() const
{
    const juce::ScopedLock sl (undoLock);
    return undoManager.canUndo();
}

bool FerrovaneAudioProcessor::canRedo() const
{
    const juce::ScopedLock sl (undoLock);
    return undoManager.canRedo();
}

bool FerrovaneAudioProcessor::undo()
{
    const juce::ScopedLock sl (undoLock);
    const UndoRedoScope inside (performingUndoRedo);
    return undoManager.undo();
}

bool FerrovaneAudioProcessor::redo()
{
    const juce::ScopedLock sl (undoLock);
    const UndoRedoScope inside (performingUndoRedo);
    return undoManager.redo();
}

void FerrovaneAudioProcessor::beginUndoTransaction (const juce::String& name)
{
    const juce::ScopedLock sl (undoLock);
    undoManager.beginNewTransaction (name);
}

// Whether a parameter change comes from an undo or redo. Parameter listeners run on any
// thread; the undo manager's own flag is written by the thread that undoes (the message
// thread), so only that thread reads it.
bool FerrovaneAudioProcessor::isPerformingUndoRedo() const noexcept
{
    return performingUndoRedo.load() || (juce::MessageManager::existsAndIsCurrentThread() && undoManager.isPerformingUndoRedo());
}
