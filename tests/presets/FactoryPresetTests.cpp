/*
 * Loads factory presets by name and compares what the processor then holds and plays with fixed
 * expectations. The table expectedPresets gives the parameter values for each preset but
 * "Default", whose targets are the parameters' own defaults. The list allFactoryNames fixes the
 * menu order, ties the table to it and feeds the render tests. The remaining tests pin what
 * surrounds a load: the undo history, the modified flag, the reaction to unknown names and the
 * time mode remembered for the next user switch.
 */
#include "PresetTestSupport.h"

#include <cfloat>
#include <cmath>

using Category = FerrovaneAudioProcessor::PresetCategory;

namespace
{
// Normalised values of the delay times and cut-offs the presets use.
constexpr float ms16 = 0.0075037517f, ms18 = 0.008504252f, ms95 = 0.047023512f, ms110 = 0.054527264f,
                ms120 = 0.059529766f, ms145 = 0.07203602f, ms189 = 0.094047025f;
// The cut-offs lie on a logarithmic scale from 20 Hz to 20 kHz: log10 (hz / 20) / 3. So 200 Hz is
// log10 (10) / 3 = 0.3333 and 18000 Hz is log10 (900) / 3 = 0.9847. The delay times above are
// linear, (ms - 1) / 1999: 18 ms gives 17 / 1999 = 0.0085. If a parameter's range changes, its
// constants must be worked out again.
constexpr float hz120 = 0.25938374f, hz150 = 0.2916871f, hz160 = 0.30103f, hz180 = 0.31808084f, hz200 = 0.33333334f,
                hz220 = 0.3471309f, hz250 = 0.36563668f, hz300 = 0.39203042f, hz400 = 0.43367666f, hz3200 = 0.73470664f,
                hz3300 = 0.7391613f, hz3600 = 0.7517575f, hz4000 = 0.76701f, hz4500 = 0.78406084f, hz5000 = 0.7993133f,
                hz5500 = 0.8131109f, hz6000 = 0.8257071f, hz6500 = 0.83729446f, hz7000 = 0.8480227f, hz8000 = 0.8673533f,
                hz8500 = 0.8761296f, hz9000 = 0.8844042f, hz18000 = 0.9847475f;
// The ends of the cut-off range, where each filter has moved as far out of the way as it goes.
constexpr float hpfOff = 0.0f, lpfOff = 1.0f;

// What each preset leaves in the parameters: plain values where the unit is natural,
// normalised values for time, link, lofiAmt and the filters.
struct Expected
{
    // Passed to loadFactoryPreset as it stands, so spelling, case and spaces must match exactly.
    const char* name;
    // 0 is a host-synced note value, 1 is milliseconds. It decides how time is to be read.
    int timeMode;
    // In mode 0 time is a position among the note values, in mode 1 one of the ms constants.
    // Feedback is written in percent although the parameter's plain value is a fraction: 22.0 here
    // stands for 0.22.
    float time, feedbackPercent, mix, link, stereo;
    // No row sets both of these, and the rows with pingpong also have an lrOffset of 0.
    bool xWide, pingpong;
    float lrOffset;
    // In the table lofiPlus comes only together with lofiOn, and lofiAmt is above 0 exactly where
    // lofiOn is set.
    bool lofiOn, lofiPlus;
    float lofiAmt;
    bool duck;
    float hpf, lpf;
};

// The rows are filled by position, and neighbouring bools or floats swapped by mistake still
// compile, so keep to the column header. The rows follow the menu order without "Default".
const Expected expectedPresets[] = {
    // name                  mode time    fb%   mix   link stereo xWide  pingpong lrOff lofiOn lofiPlus amt   duck   hpf     lpf
    { "Init",                0, 0.625f, 0.0f,  0.25f, 0.5f, 0.0f,  false, false, 0.0f,  false, false, 0.0f,  false, hpfOff, lpfOff },
    { "Digital Delay",       0, 0.5f,   22.0f, 0.25f, 0.0f, 1.0f,  false, false, 8.0f,  false, false, 0.0f,  false, hz120,  hz18000 },
    { "Analog Delay",        0, 0.65f,  22.0f, 0.15f, 0.0f, 1.05f, false, false, 12.0f, true,  true,  0.1f,  false, hz180,  hz4500 },
    { "Tape",                0, 0.5f,   22.0f, 0.25f, 0.0f, 1.05f, false, false, 10.0f, true,  false, 0.1f,  false, hz150,  hz5000 },
    { "Duck Delay",          0, 0.5f,   27.5f, 0.25f, 0.0f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  true,  hz200,  hz5000 },
    { "Vocal Shadow 189ms",  1, ms189,  0.0f,  0.1f,  0.0f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  true,  hz200,  hz6000 },
    { "Vocal Slap",          1, ms110,  13.2f, 0.24f, 0.0f, 1.0f,  false, false, 14.0f, false, false, 0.0f,  true,  hz150,  hz6000 },
    { "Vocal Spread",        1, ms16,   0.0f,  0.23f, 0.0f, 1.45f, true,  false, 16.0f, false, false, 0.0f,  true,  hz200,  hz5000 },
    { "Clean Vocal Delay",   0, 0.625f, 15.0f, 0.15f, 0.5f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  true,  hz200,  hz6000 },
    { "Clean Vocal Eighth",  0, 0.45f,  19.8f, 0.18f, 0.0f, 1.25f, false, false, 12.0f, false, false, 0.0f,  true,  hz180,  hz8500 },
    { "Dark Vocal Quarter",  0, 0.65f,  24.2f, 0.18f, 0.0f, 1.3f,  false, false, 14.0f, false, false, 0.0f,  true,  hz220,  hz4500 },
    { "Wide Vocal Slap",     1, ms95,   11.0f, 0.22f, 0.0f, 1.35f, true,  false, 14.0f, false, false, 0.0f,  true,  hz180,  hz6000 },
    { "Vocal Long Delay",    0, 0.625f, 35.0f, 1.0f,  0.0f, 0.7f,  false, true,  0.0f,  true,  true,  0.1f,  true,  hz300,  hz4000 },
    { "Doubler",             1, ms18,   0.0f,  0.22f, 0.0f, 1.3f,  true,  false, 14.0f, false, false, 0.0f,  false, hpfOff, lpfOff },
    { "Wide Doubler",        1, ms18,   0.0f,  0.22f, 0.0f, 1.5f,  true,  false, 16.0f, false, false, 0.0f,  false, hpfOff, lpfOff },
    { "Lead Guitar Space",   1, ms145,  19.8f, 0.2f,  0.0f, 1.35f, false, false, 16.0f, false, false, 0.0f,  false, hz160,  hz7000 },
    { "Tight Lead Offset",   1, ms120,  15.4f, 0.2f,  0.0f, 1.25f, false, false, 10.0f, false, false, 0.0f,  true,  hz150,  hz7000 },
    { "Modern Guitar Width", 0, 0.45f,  24.2f, 0.18f, 0.0f, 1.45f, true,  false, 16.0f, false, false, 0.0f,  false, hz180,  hz6500 },
    { "Guitar Dotted 1/8",   0, 0.5f,   38.0f, 0.56f, 0.0f, 1.25f, false, true,  0.0f,  true,  true,  0.15f, true,  hz400,  hz3300 },
    { "Wide Space",          0, 0.3f,   27.5f, 0.28f, 0.0f, 1.5f,  true,  false, 22.0f, false, false, 0.0f,  false, hz180,  hz6000 },
    { "Wide Synth Delay",    0, 0.65f,  30.8f, 0.24f, 0.0f, 1.5f,  true,  false, 20.0f, false, false, 0.0f,  false, hz160,  hz9000 },
    { "Ambient Width",       0, 0.75f,  35.2f, 0.24f, 0.0f, 1.5f,  true,  false, 22.0f, false, false, 0.0f,  false, hz220,  hz6500 },
    { "Stereo Throw",        0, 0.65f,  38.5f, 0.28f, 0.0f, 1.5f,  true,  false, 18.0f, false, false, 0.0f,  true,  hz220,  hz5500 },
    { "LoFi Wide Throw",     0, 0.65f,  37.4f, 0.24f, 0.0f, 1.5f,  true,  false, 18.0f, true,  true,  0.22f, true,  hz250,  hz3600 },
    { "LoFi Echo",           0, 0.65f,  27.5f, 0.14f, 0.0f, 1.05f, false, false, 14.0f, true,  false, 0.25f, false, hz250,  hz3200 },
    { "PingPong",            0, 0.65f,  22.0f, 0.25f, 0.0f, 1.05f, false, true,  0.0f,  false, false, 0.0f,  false, hz150,  hz9000 },
    { "Rhythmic 1/8",        0, 0.45f,  22.0f, 0.18f, 0.0f, 1.0f,  false, false, 10.0f, false, false, 0.0f,  false, hz180,  hz8000 },
    { "Rhythmic 1/4",        0, 0.65f,  22.0f, 0.18f, 0.0f, 1.0f,  false, false, 12.0f, false, false, 0.0f,  false, hz180,  hz8000 },
};

// "Default" comes first, so row i of the table belongs to name i + 1. A new preset needs an entry
// at the matching place in both.
const juce::StringArray allFactoryNames {
    "Default", "Init", "Digital Delay", "Analog Delay", "Tape", "Duck Delay", "Vocal Shadow 189ms", "Vocal Slap",
    "Vocal Spread", "Clean Vocal Delay", "Clean Vocal Eighth", "Dark Vocal Quarter", "Wide Vocal Slap",
    "Vocal Long Delay", "Doubler", "Wide Doubler", "Lead Guitar Space", "Tight Lead Offset", "Modern Guitar Width",
    "Guitar Dotted 1/8", "Wide Space", "Wide Synth Delay", "Ambient Width", "Stereo Throw", "LoFi Wide Throw",
    "LoFi Echo", "PingPong", "Rhythmic 1/8", "Rhythmic 1/4"
};

// Moves every parameter away from its default, and the power off, so a load must set each.
void scramble (FerrovaneAudioProcessor& processor)
{
    for (const auto& id : FerrovaneAudioProcessor::getAllParamIDs())
    {
        auto* parameter = processor.apvts.getParameter (id);
        // Works on normalised values and always moves by at least half the range: a default of
        // 0.625 goes to 0, one of exactly 0.5 goes to 1.
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);
    }
}
} // namespace

class FactoryPresetValues : public PresetLibraryTest, public ::testing::WithParamInterface<Expected> {};

// Because of the scramble, a parameter the preset forgets to set shows up as a wrong value instead
// of passing on its default.
TEST_P (FactoryPresetValues, LoadsExactlyItsValues)
{
    const auto& e = GetParam();
    scramble (*processor);
    processor->loadFactoryPreset (e.name);

    constexpr float tolerance = 1.0e-6f;
    // Power and output gain have no column: each preset must switch the power on and leave the
    // gain at 0.
    EXPECT_EQ (normalised ("power"), 1.0f);
    EXPECT_NEAR (plain ("outGain"), 0.0f, tolerance);
    EXPECT_EQ (plain ("timeMode"), (float) e.timeMode);
    EXPECT_FLOAT_EQ (normalised ("time"), e.time);
    // Multiplying by 100 magnifies the rounding of the stored fraction as well, hence the wider
    // tolerance.
    EXPECT_NEAR (plain ("feedback") * 100.0f, e.feedbackPercent, 1.0e-4f);
    EXPECT_NEAR (plain ("mix"), e.mix, tolerance);
    EXPECT_FLOAT_EQ (normalised ("link"), e.link);
    EXPECT_NEAR (plain ("stereo"), e.stereo, tolerance);
    EXPECT_EQ (normalised ("xWide"), e.xWide ? 1.0f : 0.0f);
    EXPECT_EQ (normalised ("pingpong"), e.pingpong ? 1.0f : 0.0f);
    // Offsets reach 22, where neighbouring floats are about 2e-6 apart; a tolerance of 1e-6 would
    // demand exact equality.
    EXPECT_NEAR (plain ("lrOffset"), e.lrOffset, 1.0e-5f);
    EXPECT_EQ (normalised ("lofiOn"), e.lofiOn ? 1.0f : 0.0f);
    EXPECT_EQ (normalised ("lofiPlus"), e.lofiPlus ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ (normalised ("lofiAmt"), e.lofiAmt);
    EXPECT_EQ (normalised ("duck"), e.duck ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ (normalised ("hpf"), e.hpf);
    EXPECT_FLOAT_EQ (normalised ("lpf"), e.lpf);

    EXPECT_EQ (currentName(), e.name);
    EXPECT_EQ (currentCategory(), Category::Factory);
    EXPECT_FALSE (processor->presets().isModified());
    // A load must not leave the silencing on, or it would carry over to the user's next edits.
    EXPECT_FALSE (processor->areParameterSideEffectsSilenced());
    // A later change of time mode starts from this value, so it has to follow the preset even
    // though no user switched the mode.
    EXPECT_EQ (processor->lastTimeModeIndex.load(), e.timeMode);
    // The name is also kept as a property of the state tree, so it travels with the state and not
    // just with the library object.
    EXPECT_EQ (processor->apvts.state.getProperty ("mgaPresetName").toString(), e.name);
    EXPECT_EQ ((int) processor->apvts.state.getProperty ("mgaPresetCat"), 0);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// "Guitar Dotted 1/8" becomes "GuitarDotted18"; two presets differing only in spaces or
// punctuation would clash.
INSTANTIATE_TEST_SUITE_P (AllPresets, FactoryPresetValues, ::testing::ValuesIn (expectedPresets),
                          [] (const auto& testInfo) { return juce::String (testInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

TEST_F (PresetLibraryTest, FactoryNamesAreTheMenuInOrder)
{
    EXPECT_EQ (processor->presets().getFactoryPresetNames(), allFactoryNames);
    EXPECT_EQ (FerrovaneAudioProcessor::getFactoryPresetNames(), allFactoryNames);
    // Catches a preset added to only one of the two lists, which the loop below could miss when
    // the extra name is at the end of the menu.
    EXPECT_EQ ((int) std::size (expectedPresets), allFactoryNames.size() - 1);
    for (int i = 0; i < (int) std::size (expectedPresets); ++i)
        EXPECT_EQ (juce::String (expectedPresets[i].name), allFactoryNames[i + 1]);
}

TEST_F (PresetLibraryTest, DefaultBringsEveryParameterBackToItsDefault)
{
    // Starting from another preset makes sure that the name, too, has to change back to "Default".
    processor->loadFactoryPreset ("LoFi Wide Throw");
    scramble (*processor);
    processor->loadFactoryPreset ("Default");

    for (const auto& id : FerrovaneAudioProcessor::getAllParamIDs())
    {
        auto* parameter = processor->apvts.getParameter (id);
        // Compared exactly, as the default is to be put back and not computed anew.
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }
    EXPECT_EQ (currentName(), "Default");
    EXPECT_FALSE (processor->presets().isModified());
}

TEST_F (PresetLibraryTest, UnknownOrEmptyFactoryNamesChangeNothing)
{
    processor->loadFactoryPreset ("Tape");
    // The edit away from the preset's 0.25 sets the modified flag, so a failed load that cleared
    // it would be noticed.
    setPlain ("mix", 0.9f);
    makeUndoHistory();
    const auto before = snapshot();

    // Wrong case and a trailing space count as unknown: names are neither folded nor trimmed.
    for (const auto* name : { "", "tape", "Nonexistent", "Default " })
    {
        processor->loadFactoryPreset (name);
        EXPECT_EQ (snapshot(), before) << name;
        EXPECT_EQ (currentName(), "Tape") << name;
        EXPECT_TRUE (processor->presets().isModified()) << name;
    }
}

TEST_F (PresetLibraryTest, AFactoryLoadKeepsTheUndoHistoryAndOpensNoTransaction)
{
    makeUndoHistory();
    // The description and the action count together show whether the load added a step of its own
    // or slipped its changes into the user's current one.
    const auto description = processor->undoManager.getUndoDescription();
    const int transactionsBefore = processor->undoManager.getNumActionsInCurrentTransaction();

    processor->loadFactoryPreset ("Vocal Slap");

    EXPECT_TRUE (processor->undoManager.canUndo());
    EXPECT_EQ (processor->undoManager.getUndoDescription(), description);
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), transactionsBefore);
}

TEST_F (PresetLibraryTest, AfterAnMsPresetAUserSwitchToHostConvertsTheDelay)
{
    processor->loadFactoryPreset ("Doubler");
    EXPECT_EQ (processor->lastTimeModeIndex.load(), 1);

    setPlain ("timeMode", 0.0f); // 18 ms at 120 BPM is nearest to the shortest note value
    // Without the conversion the time would stay at the preset's 0.0085, which this exact
    // comparison rejects.
    EXPECT_EQ (normalised ("time"), 0.0f);
    EXPECT_TRUE (processor->presets().isModified());
}

//==============================================================================
// Every preset, fed with noise and then silence, gives finite, bounded output with no
// subnormal numbers.
class FactoryPresetRender : public PresetLibraryTest, public ::testing::WithParamInterface<juce::String> {};

TEST_P (FactoryPresetRender, GivesBoundedFiniteOutput)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    processor->enableAllBuses();
    processor->prepareToPlay (sampleRate, blockSize);
    // Loaded after prepareToPlay, so the preset arrives in a processor that is already set up to
    // run.
    processor->loadFactoryPreset (GetParam());
    // An unknown name changes nothing, so without this stop the test would go on to render the
    // wrong settings.
    ASSERT_EQ (currentName(), GetParam());

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed gives each preset the same noise on every run.
    juce::Random random (0x5eed);
    float peak = 0.0f;
    int subnormals = 0, nonFinite = 0;

    // Whole blocks only: 93 of noise, just under a second, out of 468. The 375 silent ones last 4
    // s and let the repeats fade towards zero, where subnormal numbers would turn up.
    const int noiseBlocks = (int) (1.0 * sampleRate / blockSize);
    const int totalBlocks = (int) (5.0 * sampleRate / blockSize);

    for (int block = 0; block < totalBlocks; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, block < noiseBlocks ? random.nextFloat() - 0.5f : 0.0f);

        // Works in place, which is why the input is written afresh before each block.
        processor->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = buffer.getSample (ch, i);
                // Non-finite samples are counted apart because std::max (peak, NaN) returns peak
                // and would hide them. An exact zero is no subnormal and goes on to the peak.
                if (! std::isfinite (x))
                    ++nonFinite;
                else if (! juce::exactlyEqual (x, 0.0f) && std::abs (x) < FLT_MIN)
                    ++subnormals;
                else
                    peak = std::max (peak, std::abs (x));
            }
        }
    }

    processor->releaseResources();
    EXPECT_EQ (nonFinite, 0);
    EXPECT_EQ (subnormals, 0);
    // The noise stays within 0.5 either way, so the upper bound allows the preset four times the
    // input's peak.
    EXPECT_GT (peak, 0.01f) << "the preset lets sound through";
    EXPECT_LT (peak, 2.0f);
}

INSTANTIATE_TEST_SUITE_P (AllPresets, FactoryPresetRender, ::testing::ValuesIn (allFactoryNames.begin(), allFactoryNames.end()),
                          [] (const auto& testInfo) { return juce::String (testInfo.param).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });
