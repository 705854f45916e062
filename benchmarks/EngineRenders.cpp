/*
 * Rendering builds a fresh processor for each held setting, feeds it the same generated signal
 * block by block and writes the output to a file named after the setting. Comparing does not run
 * the engine: it walks the same list of settings, finds both files by name and keeps the largest
 * sample difference. The list therefore ties the two modes together, and both folders need the
 * names it yields now. The exit code is the verdict: 0 when a render finishes or the worst
 * difference is below -120 dBFS, 1 when a comparison fails, 2 for wrong arguments.
 */
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Renders the engine's held sets of settings into files, and compares two folders of such
// renders: the proof that a change to the engine's arithmetic leaves its sound alone.
//   EngineRenders render <folder>
//   EngineRenders compare <before folder> <after folder>
// Each render is 32-bit float, left and right interleaved, of a fixed test signal (noise
// bursts, a sine sweep, clicks and silence) through the plug-in as a host drives it.
namespace
{
// Reports tempo and play state only, with no sample or beat position. Both fields may change
// between blocks, and the next query returns the new values.
class RenderPlayHead : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        return info;
    }
};

struct Setting
{
    // Also the file name, so it has to be unique in the list and the same for both renders being
    // compared.
    std::string name;
    double sampleRate = 48000.0;
    int blockSize = 256;
    // Runs before prepareToPlay, so the engine is prepared with these values already in place.
    std::function<void (FerrovaneAudioProcessor&)> configure;
    // Called before each block with the block's index: automation during the render.
    std::function<void (FerrovaneAudioProcessor&, RenderPlayHead&, int)> duringRender;
};

void set (FerrovaneAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void everyStage (FerrovaneAudioProcessor& p)
{
    set (p, "lofiOn", 1.0f);
    set (p, "lofiPlus", 1.0f);
    set (p, "lofiAmt", 0.7f);
    set (p, "xWide", 1.0f);
    set (p, "stereo", 2.0f);
    set (p, "duck", 1.0f);
    set (p, "pingpong", 1.0f);
    set (p, "hpf", 0.3f);
    set (p, "lpf", 0.7f);
    set (p, "feedback", 0.9f);
    set (p, "timeMode", 0.0f);
    set (p, "time", 0.5f); // 1/8 dotted
}

// Length counts stereo frames, so the result holds twice as many floats. The fixed seed gives the
// same noise on each run, without which two renders could not be compared. The stretches no branch
// covers, 1.4 to 2.0 s and after 2.02 s, stay silent.
std::vector<float> testSignal (double sampleRate, int length)
{
    std::vector<float> s ((size_t) length * 2, 0.0f);
    juce::Random random (7);
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = (double) i / sampleRate;
        float l = 0.0f, r = 0.0f;
        if (t < 0.4)
        {
            l = 0.3f * (random.nextFloat() * 2.0f - 1.0f);
            r = 0.3f * (random.nextFloat() * 2.0f - 1.0f);
        }
        else if (t < 1.4)
        {
            // The phase is accumulated so that the sweep stays continuous while its frequency
            // climbs from 50 Hz at 0.4 s to nearly 8050 Hz at 1.4 s. The right channel runs 1%
            // faster, so the two sides drift apart.
            phase += juce::MathConstants<double>::twoPi * (50.0 + 8000.0 * (t - 0.4)) / sampleRate;
            l = 0.8f * (float) std::sin (phase);
            r = 0.5f * (float) std::sin (phase * 1.01);
        }
        else if (t > 2.0 && t < 2.02)
        {
            l = 1.2f; // over full scale
            r = -0.9f;
        }
        s[(size_t) i * 2] = l;
        s[(size_t) i * 2 + 1] = r;
    }
    return s;
}

std::vector<Setting> heldSettings()
{
    std::vector<Setting> list;
    // Registers three variants of each setting. Over four seconds they make 750 blocks of 256,
    // 12000 of 64 and 1764 of 100.
    auto add = [&list] (std::string name, std::function<void (FerrovaneAudioProcessor&)> configure,
                        std::function<void (FerrovaneAudioProcessor&, RenderPlayHead&, int)> during = {})
    {
        list.push_back ({ name, 48000.0, 256, configure, during });
        list.push_back ({ name + "-192k-64", 192000.0, 64, configure, during });
        list.push_back ({ name + "-44k-100", 44100.0, 100, configure, during });
    };

    add ("defaults", [] (FerrovaneAudioProcessor&) {});
    add ("every-stage", everyStage);
    // The override has to follow everyStage, which sets lofiPlus to 1.
    add ("every-stage-lofi", [] (FerrovaneAudioProcessor& p) { everyStage (p); set (p, "lofiPlus", 0.0f); });
    add ("lofi-light", [] (FerrovaneAudioProcessor& p) { set (p, "lofiOn", 1.0f); set (p, "lofiAmt", 0.15f); });
    add ("lofi-plus-full", [] (FerrovaneAudioProcessor& p) { set (p, "lofiOn", 1.0f); set (p, "lofiPlus", 1.0f); set (p, "lofiAmt", 1.0f); });
    add ("feedback-105", [] (FerrovaneAudioProcessor& p) { set (p, "feedback", 1.05f); });
    add ("feedback-110-every-stage", [] (FerrovaneAudioProcessor& p) { everyStage (p); set (p, "feedback", 1.1f); });
    add ("feedback-110-pingpong", [] (FerrovaneAudioProcessor& p) { set (p, "feedback", 1.1f); set (p, "pingpong", 1.0f); });
    add ("mode-ms", [] (FerrovaneAudioProcessor& p) { set (p, "timeMode", 1.0f); set (p, "time", 0.137f); set (p, "lrOffset", 7.3f); });
    add ("mode-ms-short", [] (FerrovaneAudioProcessor& p) { set (p, "timeMode", 1.0f); set (p, "time", 0.0f); set (p, "feedback", 0.8f); });
    add ("mode-host-1-32T", [] (FerrovaneAudioProcessor& p) { set (p, "time", 0.0f); set (p, "feedback", 0.7f); });
    add ("mode-host-1bar", [] (FerrovaneAudioProcessor& p) { set (p, "time", 1.0f); });
    add ("filters-mix-gain", [] (FerrovaneAudioProcessor& p)
         { set (p, "hpf", 0.45f); set (p, "lpf", 0.5f); set (p, "mix", 0.8f); set (p, "outGain", -4.0f); set (p, "stereo", 0.3f); });

    // Automation while it plays: the time glides, the amounts and the mix ramp, the filters
    // sweep, the power and the transport cut in.
    add ("moving", everyStage, [] (FerrovaneAudioProcessor& p, RenderPlayHead& head, int block)
         {
             // Climbs from 0 at block 0 to 1 at block 96, then starts again at block 97. The
             // periods below are different primes, so the changes mostly land on different blocks
             // and pick up varying values. Events are tied to block numbers, not time: block 300
             // falls at 1.6 s at 48 kHz but at 0.1 s at 192 kHz.
             const float x = (float) (block % 97) / 96.0f;
             if (block % 13 == 0)
                 set (p, "lofiAmt", x);
             if (block % 29 == 0)
                 set (p, "time", x);
             if (block % 17 == 0)
                 set (p, "mix", 1.0f - x);
             if (block % 11 == 0)
                 set (p, "hpf", 0.5f * x);
             if (block == 300)
                 head.playing = true;
             // everyStage chose timeMode 0, so the mode switches in mid-render while time keeps
             // changing every 29th block.
             if (block == 400)
                 set (p, "timeMode", 1.0f);
             // Off for five blocks, 500 to 504, which is about 27 ms at 48 kHz in blocks of 256.
             if (block == 500)
                 set (p, "power", 0.0f);
             if (block == 505)
                 set (p, "power", 1.0f);
             if (block == 600)
                 head.bpm = 97.0;
         });

    for (const auto& preset : FerrovaneAudioProcessor::getFactoryPresetNames())
    {
        // Spaces and slashes become underscores, because a slash in the name would be read as a
        // folder in the output path.
        const auto name = "preset-" + preset.replaceCharacters (" /", "__").toStdString();
        // The preset name is captured by value because the function is called after this loop has
        // ended. Presets get the 48 kHz variant only.
        list.push_back ({ name, 48000.0, 256, [preset] (FerrovaneAudioProcessor& p) { p.loadFactoryPreset (preset); }, {} });
    }
    return list;
}

// A new processor per call keeps delay contents and parameter values from leaking from one setting
// into the next.
std::vector<float> render (const Setting& setting)
{
    FerrovaneAudioProcessor processor;
    RenderPlayHead head;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.setPlayHead (&head);
    setting.configure (processor);
    processor.setRateAndBufferSizeDetails (setting.sampleRate, setting.blockSize);
    processor.prepareToPlay (setting.sampleRate, setting.blockSize);

    // The signal ends at 2.02 s, so nearly half of the four seconds records the tail.
    const int length = (int) (setting.sampleRate * 4.0);
    const auto input = testSignal (setting.sampleRate, length);
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, setting.blockSize);
    juce::MidiBuffer midi;
    int block = 0;
    for (int pos = 0; pos < length; pos += setting.blockSize, ++block)
    {
        // Shortens the last block if the length is not a multiple of the block size; the present
        // settings all divide evenly.
        const int n = std::min (setting.blockSize, length - pos);
        // Old samples are not kept, since the loop below overwrites them all, and the last flag
        // reuses the existing allocation.
        buffer.setSize (2, n, false, false, true);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, input[(size_t) (pos + i) * 2 + (size_t) c]);
        if (setting.duringRender)
            setting.duringRender (processor, head, block);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                output[(size_t) (pos + i) * 2 + (size_t) c] = buffer.getSample (c, i);
    }
    return output;
}

// A file that cannot be opened gives an empty vector, which the comparison reports as missing. A
// trailing fragment shorter than one float is dropped.
std::vector<float> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::vector<float> data;
    float x;
    while (in.read (reinterpret_cast<char*> (&x), sizeof x))
        data.push_back (x);
    return data;
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that JUCE is up before a processor is built and is shut down after the
    // last one is gone.
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::ScopedNoDenormals noDenormals;
    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "render" && argc == 3)
    {
        for (const auto& setting : heldSettings())
        {
            const auto output = render (setting);
            std::ofstream out (std::string (argv[2]) + "/" + setting.name + ".f32", std::ios::binary);
            out.write (reinterpret_cast<const char*> (output.data()), (std::streamsize) (output.size() * sizeof (float)));
            std::printf ("%s\n", setting.name.c_str());
        }
        return 0;
    }

    if (command == "compare" && argc == 4)
    {
        // Stands for no difference at all, whose logarithm would be minus infinity.
        double worst = -400.0;
        for (const auto& setting : heldSettings())
        {
            const auto a = readFile (std::string (argv[2]) + "/" + setting.name + ".f32");
            const auto b = readFile (std::string (argv[3]) + "/" + setting.name + ".f32");
            if (a.size() != b.size() || a.empty())
            {
                std::printf ("%-40s missing or of another length\n", setting.name.c_str());
                // 0 dBFS is above the -120 limit and nothing later can bring the result back under
                // it, so one unusable pair fails the whole comparison.
                worst = 0.0;
                continue;
            }
            double peak = 0.0, signal = 0.0;
            for (size_t i = 0; i < a.size(); ++i)
            {
                peak = std::max (peak, std::abs ((double) a[i] - (double) b[i]));
                signal = std::max (signal, std::abs ((double) a[i]));
            }
            // A peak difference of 0.001 gives -60 dB. One of 0.000001 gives -120 dB, right at the
            // limit, which the strict test below is meant to exclude.
            const double db = peak > 0.0 ? 20.0 * std::log10 (peak) : -400.0;
            worst = std::max (worst, db);
            std::printf ("%-40s difference peak %8.1f dBFS (signal peak %.3f)\n", setting.name.c_str(), db, signal);
        }
        std::printf ("worst %.1f dBFS\n", worst);
        return worst < -120.0 ? 0 : 1;
    }

    std::fprintf (stderr, "usage: EngineRenders render <folder> | compare <before> <after>\n");
    return 2;
}
