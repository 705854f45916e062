/*
 * Gives the engine a fresh set of parameters and host facts for each processed block, then copies
 * its meter readings into members of the processor. The last accepted tempo stays in hostBpm
 * between calls. Preparing and bypassed processing do not ask the play head, so they pass on that
 * stored tempo.
 */
#include "PluginProcessor.h"

#include <cmath>

// The host's audio callbacks: the parameters and the host's transport go into the engine,
// its meters come out to the window.

ferrovane::DelayEngine::Parameters FerrovaneAudioProcessor::readParameters() noexcept
{
    ferrovane::DelayEngine::Parameters p;
    p.power = raw.power.read();
    p.outGain = raw.outGain.read();
    p.timeMode = raw.timeMode.read();
    p.time = raw.time.read();
    p.mix = raw.mix.read();
    p.feedback = raw.feedback.read();
    p.stereo = raw.stereo.read();
    p.xWide = raw.xWide.read();
    p.pingpong = raw.pingpong.read();
    p.lrOffset = raw.lrOffset.read();
    p.lofiOn = raw.lofiOn.read();
    p.lofiPlus = raw.lofiPlus.read();
    p.lofiAmt = raw.lofiAmt.read();
    p.hpf = raw.hpf.read();
    p.lpf = raw.lpf.read();
    p.duck = raw.duck.read();
    return p;
}

// Without followPlayHead, positionKnown and playing keep the defaults of the Host struct, and the
// tempo is the stored one.
ferrovane::DelayEngine::Host FerrovaneAudioProcessor::readHost (bool followPlayHead) noexcept
{
    ferrovane::DelayEngine::Host host;
    host.offline = isNonRealtime();
    host.inputChannels = getTotalNumInputChannels();
    host.outputChannels = getTotalNumOutputChannels();

    if (followPlayHead)
    {
        double bpm = 0.0;
        if (auto* currentPlayHead = getPlayHead())
        {
            if (const auto position = currentPlayHead->getPosition())
            {
                // A missing tempo becomes 0, which fails the range check below, so the previous
                // tempo stays in force.
                bpm = position->getBpm().orFallback (0.0);
                host.positionKnown = true;
                host.playing = position->getIsPlaying();
            }
        }

        if (std::isfinite (bpm) && bpm >= 20.0 && bpm <= 400.0)
        {
            // Rounded to hundredths, so tiny jitter in the host's tempo does not reach the engine:
            // 120.004 is stored as 120.0.
            const double rounded = std::round (bpm * 100.0) / 100.0;
            if (std::abs (rounded - hostBpm.load()) > 1.0e-4)
                hostBpm.exchange (rounded);
        }
    }

    host.tempoBpm = hostBpm.load();
    return host;
}

void FerrovaneAudioProcessor::publishMeters() noexcept
{
    const auto& meters = engine.meters();
    inputMeterDb.exchange (meters.inputDb);
    outputMeterDb.exchange (meters.outputDb);
    inputClipHold.exchange (meters.inputClipHold);
    outputClipHold.exchange (meters.outputClipHold);
}

//==============================================================================
void FerrovaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The engine's lines hold ten seconds whatever the block size.
    juce::ignoreUnused (maximumExpectedSamplesPerBlock);
    // The play head is left alone here because JUCE makes it valid only inside the process
    // callback.
    engine.prepare (sampleRate, readParameters(), readHost (false));
    // Replaces the readings of the previous run before the first block arrives.
    publishMeters();
}

void FerrovaneAudioProcessor::releaseResources()
{
    engine.release();
}

void FerrovaneAudioProcessor::hardResetDelayAndLoopState()
{
    engine.hardReset();
}

void FerrovaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Decaying feedback can sink into denormal numbers, which are slow to compute; they are
    // flushed to zero until this scope ends.
    const juce::ScopedNoDenormals noDenormals;

    const bool audible = buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0;
    // An empty buffer still reaches the engine, but the play head is not asked and the published
    // meters keep their last values.
    engine.process (buffer, readParameters(), readHost (audible));
    if (audible)
        publishMeters();
}

void FerrovaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    // The parameters are not read while bypassed; the engine gets only the audio and the host
    // facts.
    engine.processBypassed (buffer, readHost (false));
    publishMeters();
}
