#pragma once

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value functions of the host parameters. The text forms
// are what the host's generic editor and the knobs' typed entry show and accept.
namespace ferrovane::text
{
juce::String gainToText (float dB);
float gainFromText (const juce::String& text);

juce::String mixToText (float value);
float mixFromText (const juce::String& text);

juce::String feedbackToText (float value);
float feedbackFromText (const juce::String& text);

juce::String widthToText (float value);
float widthFromText (const juce::String& text);

juce::String offsetToText (float ms);
float offsetFromText (const juce::String& text);

juce::String amountToText (float value);
float amountFromText (const juce::String& text);

juce::String highPassToText (float value);
float highPassFromText (const juce::String& text);

juce::String lowPassToText (float value);
float lowPassFromText (const juce::String& text);

juce::String linkToText (float value);
float linkFromText (const juce::String& text);

// 20 Hz .. 20 kHz from a normalised filter value: 20 * 1000^v.
double filterHzFromNorm (double value);

// "OFF" for 0 Hz or less; whole kilohertz as "NkHz", everything else as "NHz".
juce::String formatHzNoDecimals (double hz);
} // namespace ferrovane::text
