#include "editor/PluginEditor.h"

// The HOST and ms buttons feed this while the power is off (0 HOST, 1 ms); the game keeps
// the presses and unlocks itself on the right four.
void FerrovaneAudioProcessorEditor::pushSecretInputStep (int step)
{
    game.pushSecretInputStep (step);
}
