#include "editor/PluginEditor.h"

// The HOST and ms buttons feed this while the power is off. It keeps the last four presses
// (0 HOST, 1 ms); a pause of more than two seconds starts a fresh sequence.
void FerrovaneAudioProcessorEditor::pushSecretInputStep (int step)
{
    const auto now = juce::Time::getMillisecondCounter();

    if (lastSecretInputMs != 0 && now - lastSecretInputMs > 2000)
        secretInputSteps.clearQuick();
    lastSecretInputMs = now;

    secretInputSteps.add (step);
    while (secretInputSteps.size() > 4)
        secretInputSteps.remove (0);

    repaint();
}
