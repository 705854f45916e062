/*
 * Drives a FerrovaneAudioProcessor from outside, as a host would, and records what it holds.
 * Parameters go in through the host-notifying setter and are read back from the tree's raw values.
 * A snapshot joins those values with the preset and undo status, so comparing two of them shows
 * whether a restore changed anything. State travels as blobs, either saved by a processor or built
 * by hand from XML text.
 */
#include "ProcessorTestSupport.h"

#include <ostream>
#include <stdexcept>

namespace processor_test
{
namespace
{
juce::AudioChannelSet channelSet (int channels)
{
    return channels == 0 ? juce::AudioChannelSet::disabled() : juce::AudioChannelSet::canonicalChannelSet (channels);
}

juce::RangedAudioParameter& parameter (const FerrovaneAudioProcessor& processor, const char* parameterId)
{
    auto* p = processor.apvts.getParameter (parameterId);
    // A mistyped id ends the test with an exception naming it, before the pointer is used.
    if (p == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + parameterId);
    return *p;
}
} // namespace

bool useLayout (FerrovaneAudioProcessor& processor, int inputChannels, int outputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet (inputChannels));
    layout.outputBuses.add (channelSet (outputChannels));
    return processor.setBusesLayout (layout);
}

void setPlain (FerrovaneAudioProcessor& processor, const char* parameterId, float plainValue)
{
    auto& p = parameter (processor, parameterId);
    // The setter takes 0 to 1: on a linear range of -10 to 10, a plain 5 goes in as 0.75.
    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
}

float plain (const FerrovaneAudioProcessor& processor, const char* parameterId)
{
    return processor.apvts.getRawParameterValue (parameterId)->load();
}

bool Snapshot::operator== (const Snapshot& other) const
{
    return values == other.values && presetName == other.presetName && presetCategory == other.presetCategory
           && presetModified == other.presetModified && canUndo == other.canUndo;
}

Snapshot snapshot (FerrovaneAudioProcessor& processor)
{
    Snapshot s;
    for (const auto& id : FerrovaneAudioProcessor::getAllParamIDs())
        s.values[id] = processor.apvts.getRawParameterValue (id)->load();

    const auto current = processor.presets().getCurrentPreset();
    s.presetName = current.name;
    s.presetCategory = current.category;
    s.presetModified = processor.presets().isModified();
    s.canUndo = processor.undoManager.canUndo();
    return s;
}

std::ostream& operator<< (std::ostream& os, const Snapshot& s)
{
    os << "preset '" << s.presetName << "' category " << s.presetCategory << " modified " << s.presetModified
       << " canUndo " << s.canUndo << ";";
    for (const auto& [id, value] : s.values)
        os << " " << id << "=" << value;
    return os;
}

juce::MemoryBlock saveState (FerrovaneAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

void restoreState (FerrovaneAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

juce::MemoryBlock blobFromXmlText (const juce::String& xmlText)
{
    const auto utf8 = xmlText.toUTF8();
    // sizeInBytes counts the terminator, the length field does not: "abc" gives 3, and a blob of 4
    // + 4 + 3 + 1 = 12 bytes.
    const auto length = (juce::uint32) utf8.sizeInBytes() - 1;

    juce::MemoryOutputStream out;
    // writeInt stores the low byte first, so the blob opens with the characters V, C, 2, !.
    out.writeInt ((int) 0x21324356);
    out.writeInt ((int) length);
    out.write (utf8.getAddress(), length);
    out.writeByte (0);
    return out.getMemoryBlock();
}

void makeUndoableChange (FerrovaneAudioProcessor& processor)
{
    // Starts a transaction of its own. The value set below must differ from the current one, since
    // a ValueTree records no undo step for an equal value.
    processor.undoManager.beginNewTransaction();
    auto child = processor.apvts.state.getChildWithProperty ("id", "mix");
    child.setProperty ("value", 0.123f, &processor.undoManager);
}
} // namespace processor_test
