/*
 * Keeps one format manager and one set of bundle locations for the whole program, and builds
 * plug-in instances from them. startHosting has to run before loadPlugin, because the format
 * lookup goes through the manager it creates. A loaded instance is then driven through process,
 * which cuts a signal into blocks, and settle is the same path fed with silence. The parameter
 * lookups all search the list from ownParameters, so the bypass parameter is never found by name
 * or ID.
 */
#include "PluginHost.h"

namespace host
{
namespace
{
Bundles bundles;
std::unique_ptr<juce::AudioPluginFormatManager> manager;

juce::AudioPluginFormatManager& formatManager()
{
    jassert (manager != nullptr);
    return *manager;
}

juce::AudioPluginFormat* findFormat (Format format)
{
    // Formats are matched by the name JUCE reports, so the strings in formatName must equal those
    // names exactly, or the lookup returns nullptr and loadPlugin reports missing hosting support.
    auto& manager = formatManager();
    for (int i = 0; i < manager.getNumFormats(); ++i)
        if (manager.getFormat (i)->getName() == formatName (format))
            return manager.getFormat (i);
    return nullptr;
}
} // namespace

const char* formatName (Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

void startHosting (const Bundles& b)
{
    bundles = b;
    manager = std::make_unique<juce::AudioPluginFormatManager>();
    manager->addFormat (std::make_unique<juce::VST3PluginFormat>());
    manager->addFormat (std::make_unique<juce::LV2PluginFormat>());
}

void stopHosting() { manager.reset(); }

const Bundles& getBundles() { return bundles; }

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format, double sampleRate, int blockSize,
                                                       juce::String& error)
{
    auto* pluginFormat = findFormat (format);
    if (pluginFormat == nullptr)
    {
        error = juce::String ("no hosting support for ") + formatName (format);
        return nullptr;
    }

    // The two formats are searched by different keys: VST3 by the bundle's path on disk, LV2 by
    // the plug-in's URI.
    const auto identifier = format == Format::vst3 ? bundles.vst3.getFullPathName() : bundles.lv2Uri;
    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, identifier);

    if (found.isEmpty())
    {
        error = juce::String (formatName (format)) + " plug-in not found: " + identifier;
        return nullptr;
    }

    // When a bundle describes several plug-ins, the first one found is taken.
    return formatManager().createPluginInstance (*found[0], sampleRate, blockSize, error);
}

juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter())
            result.add (parameter);
    return result;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : ownParameters (plugin))
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

juce::AudioProcessorParameter* findLv2Parameter (juce::AudioPluginInstance& plugin, const juce::String& parameterId)
{
    for (auto* parameter : ownParameters (plugin))
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID().endsWith (":" + parameterId))
                return parameter;
    return nullptr;
}

void setNormalised (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    auto* parameter = findParameter (plugin, name);
    // An unknown name stops a debug build here; a release build leaves the plug-in unchanged.
    jassert (parameter != nullptr);
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalised);
}

void settle (juce::AudioPluginInstance& plugin)
{
    // A block size of 0 would keep the loop in process from advancing, so at least 1 is used. With
    // 256 the silence is 1024 samples, run as four blocks.
    const int blockSize = std::max (1, plugin.getBlockSize());
    juce::AudioBuffer<float> silence (2, 4 * blockSize);
    silence.clear();
    process (plugin, silence, blockSize);
}

juce::AudioBuffer<float> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                  int blockSize, const std::function<void (int)>& beforeBlock)
{
    // processBlock works in place, so the block needs room for whichever is largest: the input's
    // channels, the plug-in's inputs or its outputs. Channels the input lacks stay silent.
    const int channels = std::max ({ input.getNumChannels(), plugin.getTotalNumInputChannels(),
                                     plugin.getTotalNumOutputChannels() });
    const int total = input.getNumSamples();

    juce::AudioBuffer<float> output (plugin.getTotalNumOutputChannels(), total);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        // 1000 samples in blocks of 256 start at 0, 256, 512 and 768, and the last block has 232
        // samples.
        const int n = std::min (blockSize, total - start);
        if (beforeBlock)
            beforeBlock (start);

        // The final true keeps the memory already allocated when the last block is shorter.
        block.setSize (channels, n, false, false, true);
        block.clear();
        for (int c = 0; c < std::min (channels, input.getNumChannels()); ++c)
            block.copyFrom (c, 0, input, c, start, n);

        midi.clear();
        plugin.processBlock (block, midi);

        for (int c = 0; c < output.getNumChannels(); ++c)
            output.copyFrom (c, start, block, c, 0, n);
    }

    return output;
}
} // namespace host
