#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// Loads the built plug-in bundles the way a Linux host does, through JUCE's hosting
// classes, and drives them block by block.
namespace host
{
enum class Format
{
    vst3,
    lv2
};

const char* formatName (Format format);

// Where the built bundles are, from the command line.
struct Bundles
{
    juce::File vst3;
    juce::File lv2;
    juce::String lv2Uri;
};

// Registers the VST3 and LV2 formats. JUCE's LV2 host reads ~/.lv2 when it is created, so
// main calls this after pointing HOME at the test's own folder with the bundle copied in.
void startHosting (const Bundles& bundles);
void stopHosting();
const Bundles& getBundles();

// Creates a fresh instance of the plug-in in the given format. Returns nullptr and fills
// error when the bundle cannot be found or loaded.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format, double sampleRate, int blockSize,
                                                       juce::String& error);

// The plug-in's own parameters, in the order the host lists them (the host's bypass
// parameter, which the VST3 wrapper adds, left out).
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin);

// The parameter with this host name, or nullptr.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

// The LV2 parameter whose URI ends in ":" + parameterId, or nullptr.
juce::AudioProcessorParameter* findLv2Parameter (juce::AudioPluginInstance& plugin, const juce::String& parameterId);

// Sets a parameter by its normalised value, as host automation would.
void setNormalised (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised);

// Runs a few silent blocks. Hosts hand parameter changes and restored states over while
// processing: VST3 in the process call, LV2 as patch messages in and out of each block.
void settle (juce::AudioPluginInstance& plugin);

// Runs the input through the plug-in in blocks of blockSize (the last one shorter) and
// returns the output. beforeBlock, when given, runs before each block with the index of
// the block's first sample (to move the play head or parameters between blocks).
juce::AudioBuffer<float> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                  int blockSize, const std::function<void (int firstSample)>& beforeBlock = {});
} // namespace host
