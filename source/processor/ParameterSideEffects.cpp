/*
 * Responds to parameter changes: TIME MODE rewrites TIME, LINK moves HPF and LPF, and other
 * changes just mark the preset as modified. Both couplings stay out of state restores and undo
 * steps, which bring their own values. An atomic flag makes a nested or simultaneous run of the
 * same coupling give up, so each exit after taking the flag must release it.
 */
#include "PluginProcessor.h"
#include "state/ParameterIds.h"

#include "engine/AudioMath.h"
#include "engine/NoteValues.h"

#include <algorithm>
#include <cmath>

namespace
{
// The band between the two filters, in natural logarithms of Hz, kept inside 20 Hz .. 20 kHz.
constexpr double lnMinHz = 2.995732273553991;  // ln 20
constexpr double lnMaxHz = 9.903487552536127;  // ln 20000
constexpr double lnRange = 6.907755278982137;  // ln 1000

// Leaves hi at least 1 Hz above lo. When they meet or cross, lo wins and hi moves: 500 and 300
// become 500 and 520.
void clampBand (double& lo, double& hi)
{
    lo = std::clamp (lo, 20.0, 19999.0);
    hi = std::clamp (hi, 21.0, 20000.0);
    if (lo + 1.0 >= hi)
        hi = std::min (lo + 20.0, 20000.0);
}
} // namespace

void FerrovaneAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (areParameterSideEffectsSilenced())
        return;

    if (parameterID == ParamIds::timeMode)
        runTimeModeConversion (newValue);
    else if (parameterID == ParamIds::link)
        runLinkCoupling (newValue);
    else
        presetLibrary.setModified (true);
}

// Keeps the delay's length when the time mode switches: a note value becomes the
// nearest millisecond value and back, at the current host tempo.
void FerrovaneAudioProcessor::runTimeModeConversion (float newValue)
{
    if (timeModeChangeInProgress.exchange (true))
        return;

    const int newIndex = ferrovane::roundHalfAway (newValue);
    // Stored before the checks below, so that a restore or undo also updates it and the next
    // switch converts from the right mode.
    const int oldIndex = lastTimeModeIndex.exchange (newIndex);

    if (newIndex == oldIndex || restoringState || isPerformingUndoRedo())
    {
        timeModeChangeInProgress = false;
        return;
    }

    const float t = std::clamp (raw.time.peek(), 0.0f, 1.0f);
    const double beatMs = ferrovane::beatMsFromBpm (hostBpm.load());

    // One beat at 120 BPM is 500 ms, which the ms scale stores as 499 / 1999, about 0.25.
    double ms = oldIndex == 1 ? (double) std::clamp (ferrovane::roundHalfAway (1.0 + 1999.0 * t), 1, 2000)
                              : (double) ferrovane::hostBeatsFromTimeNorm (t) * beatMs;
    // Has to precede the clamp, which would let a NaN through.
    if (! std::isfinite (ms))
        ms = 250.0;
    ms = std::clamp (ms, 1.0, 2000.0);

    double newTime = newIndex == 1 ? (ms - 1.0) / 1999.0 : (double) ferrovane::timeNormFromHostBeats (ms / beatMs);
    if (! std::isfinite (newTime))
        newTime = t;

    if (timeParameter != nullptr)
    {
        const float n = (float) std::clamp (newTime, 0.0, 1.0);
        if (std::abs (n - t) < 1.0e-6f)
        {
            timeModeChangeInProgress = false;
            return;
        }
        timeParameter->setValueNotifyingHost (n);
    }

    timeModeChangeInProgress = false;
    presetLibrary.setModified (true);
}

// Slides the high-pass/low-pass band across the spectrum, keeping its width: LINK places
// the band's centre between the lowest and the highest position at which it still fits.
void FerrovaneAudioProcessor::runLinkCoupling (float newValue)
{
    if (restoringState || isPerformingUndoRedo())
        return;

    if (linkUpdateInProgress.exchange (true))
        return;

    const double h = std::clamp ((double) raw.hpf.peek(), 0.0, 1.0);
    const double l = std::clamp ((double) raw.lpf.peek(), 0.0, 1.0);
    double lo = h <= 1.0e-7 ? 20.0 : 20.0 * std::pow (1000.0, h);
    double hi = l >= 0.9999999 ? 20000.0 : 20.0 * std::pow (1000.0, l);
    clampBand (lo, hi);

    double half = std::max (std::log (hi) - std::log (lo), 1.0e-4) / 2.0;
    // In normalised terms, HPF 0.2 and LPF 0.8 are 0.6 apart, so the centre can run from 0.3 to
    // 0.7. LINK at 1 picks 0.7, giving HPF 0.4 and LPF 1.
    const double cMin = lnMinHz + half;
    const double cMax = lnMaxHz - half;
    double centre;

    // Rounding can cause this when the band already fills the spectrum; there is then no room to
    // slide, and the full range is used.
    if (cMin > cMax)
    {
        centre = (lnMinHz + lnMaxHz) / 2.0;
        half = lnRange / 2.0;
    }
    else
    {
        const double x = std::isfinite (newValue) ? std::clamp ((double) newValue, 0.0, 1.0) : 0.0;
        centre = cMin + (cMax - cMin) * x;
    }

    double newLo = std::exp (centre - half);
    double newHi = std::exp (centre + half);
    clampBand (newLo, newHi);

    // Within half a hertz of an end, snaps to exactly 0 or 1, so rounding in exp and log cannot
    // leave a filter just short of it.
    const double newH = newLo <= 20.5 ? 0.0 : std::log (newLo / 20.0) / lnRange;
    const double newL = newHi >= 19999.5 ? 1.0 : std::log (newHi / 20.0) / lnRange;

    auto moveIfChanged = [] (juce::RangedAudioParameter* parameter, double target, double current)
    {
        const float clamped = (float) std::clamp (target, 0.0, 1.0);
        if (parameter != nullptr && std::abs (clamped - current) > 1.0e-6)
            parameter->setValueNotifyingHost (clamped);
    };

    moveIfChanged (hpfParameter, newH, h);
    moveIfChanged (lpfParameter, newL, l);

    // Released after both writes, so a LINK change they set off is dropped.
    linkUpdateInProgress = false;
    presetLibrary.setModified (true);
}
