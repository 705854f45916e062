#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorPropertyKeys.h"
#include "editor/ControlSetup.h"
#include "editor/ParameterReads.h"
#include "editor/face/MsInlineEditor.h"

namespace
{
constexpr int uiLoopPeriodMs = 50;
} // namespace

//==============================================================================
FerrovaneAudioProcessorEditor::FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      audioProcessor (p),
      windowControls { timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
                       outGainKnob, filterLinkKnob, pingPongButton, lofiButton, lofiPlusButton, xWideButton,
                       duckButton, hostModeButton, msModeButton, tapButton, powerButton, inputMeter, outputMeter },
      attachments (p, windowControls),
      timeModes (p, hostModeButton, msModeButton, timeKnob, [this] (int step) { pushSecretInputStep (step); }),
      tapTempo (p, tapButton, timeKnob, timeModes, [this] { return nowMs(); },
                { [this]
                  {
                      if (displayInlineEditor != nullptr)
                          endDisplayInlineEdit();
                  },
                  [this]
                  {
                      updateDisplayText();
                      repaintDisplayArea();
                  } }),
      filterLink (p, filterLinkKnob, hpfKnob, lpfKnob, [this] { closeAllInlineEditors(); }),
      stereoControls (p,
                      { stereoKnob, lrOffsetKnob, pingPongButton, xWideButton, bigKnobLook, bigKnobLookDim,
                        lrOffsetKnobLook, smallKnobPictures },
                      [this]
                      {
                          const auto area = FaceWarnings::monoWarningArea (layoutTransform(), warningFont(),
                                                                           getLocalBounds());
                          if (! area.isEmpty())
                              repaint (area);
                      }),
      switchFollow (p,
                    { lofiAmtKnob, lofiAmtKnobLook, lofiPlusButton, lofiPlusOffImage, lofiPlusOnImage, lrOffsetKnob,
                      lrOffsetKnobLook },
                    [this] (juce::Component& control) { loopRepaint (control); },
                    [this] { repaintLofiIndicatorArea(); }),
      enableRule (p, windowControls, bigKnobLook, bigKnobLookDim, [this] { closeAllInlineEditors(); })
{
    inputMeter.setInterceptsMouseClicks (false, false);
    outputMeter.setInterceptsMouseClicks (false, false);

    // A click anywhere on the face leaves the keyboard focus with the window itself, which
    // handles no keys, instead of passing it on to the first control that would take it.
    setWantsKeyboardFocus (true);

    loadSharedPictures();
    initUiSizeProps();
    readGameRecords();

    const bool lofiOn = isParameterOn (ParamIds::lofiOn, false);
    const bool pingpongOn = isParameterOn (ParamIds::pingpong, false);
    const KnobLooks looks { bigKnobLook,  bigKnobLookDim,  smallKnobLook,
                            linkKnobLook, lofiAmtKnobLook, lrOffsetKnobLook };
    knobPictures::dressAll (looks, *sharedImages, smallKnobPictures, lofiOn, pingpongOn);
    switchFollow.remember (lofiOn, pingpongOn);

    controlSetup::configureKnobs (windowControls, looks, audioProcessor.apvts);
    filterLink.configureKnob (linkKnobLook);
    installKnobCallbacks();
    controlSetup::configureSwitches (windowControls, lofiPlusOffImage, lofiPlusOnImage, lofiOn);
    controlSetup::addToWindow (*this, windowControls);
    addAndMakeVisible (overloadRingsLayer); // after every control: over them all
    displayFrameImage = sharedImages->displayFrame;

    attachments.attach();
    timeModes.attach();
    tapTempo.attach();
    connectMenusAndUpdateCheck();

    timeModes.syncFromParameter();
    timeModes.applyKnobSettings (timeModes.mode());
    stereoControls.syncFromParameters (true);
    updateLayoutTransform();
    updateDisplayText();
    filterLink.connect();

    // LoFi+ follows LoFi while the window is open.
    switchFollow.applyOpeningState (lofiOn, pingpongOn);

    stereoControls.syncMonoOut (true);
    applyInitialPowerState();
    applyInitialWindowSize();

    startTimer (uiLoopPeriodMs);
}

FerrovaneAudioProcessorEditor::~FerrovaneAudioProcessorEditor()
{
    // The corner belongs to the base class and outlives the look it was given here.
    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (nullptr);

    saveUiSizeToDisk();
    stopTimer();
    scaledPictures->windowClosed (this);

    if (displayInlineEditor != nullptr)
        endDisplayInlineEdit();

    if (presetBrowser != nullptr)
    {
        removeChildComponent (presetBrowser.get());
        presetBrowser.reset();
        repaint();
    }

    if (aboutWindow != nullptr)
    {
        aboutWindow->setVisible (false);
        aboutWindow.reset();
    }

    for (auto* knob : windowControls.knobs())
        knob->setLookAndFeel (nullptr);
}

//==============================================================================
bool FerrovaneAudioProcessorEditor::isParameterOn (const char* parameterId, bool whenMissing) const
{
    return parameterReads::isOn (audioProcessor.apvts, parameterId, whenMissing);
}

float FerrovaneAudioProcessorEditor::getRawValue (const char* parameterId, float whenMissing) const
{
    return parameterReads::raw (audioProcessor.apvts, parameterId, whenMissing);
}

bool FerrovaneAudioProcessorEditor::hasParameter (const char* parameterId) const
{
    return parameterReads::exists (audioProcessor.apvts, parameterId);
}

bool FerrovaneAudioProcessorEditor::isStereoOutput() const
{
    return parameterReads::isStereoOutput (audioProcessor);
}

double FerrovaneAudioProcessorEditor::nowMs() const
{
    return highResolutionMsClock != nullptr ? highResolutionMsClock() : juce::Time::getMillisecondCounterHiRes();
}

//==============================================================================
void FerrovaneAudioProcessorEditor::loadSharedPictures()
{
    sharedImages = getSharedEditorImages();
    backgroundImage = sharedImages->background;

    if (backgroundImage.isValid() && backgroundImage.getWidth() >= 1 && backgroundImage.getHeight() >= 1)
    {
        designWidth = backgroundImage.getWidth();
        designHeight = backgroundImage.getHeight();
    }
    else
    {
        designWidth = ferrovane::design::fallbackWidth;
        designHeight = ferrovane::design::fallbackHeight;
    }
}

void FerrovaneAudioProcessorEditor::readGameRecords()
{
    game.readRecords (uiSettings.get());
}

//==============================================================================
void FerrovaneAudioProcessorEditor::installKnobCallbacks()
{
    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lofiAmtKnob, &lrOffsetKnob, &outGainKnob })
        knob->onDragStart = [this] { closeAllInlineEditors(); };

    stereoControls.attach(); // the stereo knob's cap, before its attachment sets its value
}

void FerrovaneAudioProcessorEditor::closeAllInlineEditors()
{
    if (displayInlineEditor != nullptr)
        endDisplayInlineEdit();

    for (auto* knob : windowControls.knobs())
        knob->closeInlineEditor();
}

void FerrovaneAudioProcessorEditor::applyInitialPowerState()
{
    const bool powerOn = isParameterOn (ParamIds::power, true);
    getProperties().set (PropKeys::lastPowerOn, powerOn);
    powerButton.setEnabled (true);
    powerButton.setAlpha (1.0f);
    enableRule.apply (powerOn, ControlEnableRule::Pass::constructor);
}

void FerrovaneAudioProcessorEditor::repaintDisplayArea()
{
    const auto area = designAreaInWindow (ferrovane::design::display, 5, 5, 7, 7);
    if (! area.isEmpty())
        repaint (area);
}
