#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorPropertyKeys.h"
#include "editor/EmbeddedImages.h"
#include "editor/ParameterReads.h"
#include "editor/face/MsInlineEditor.h"

#include <optional>

namespace
{
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;
constexpr int valuePopupHideDelayMs = 2000;
constexpr int uiLoopPeriodMs = 50;

using knobPictures::setKnob;
using knobPictures::setOverlays;

juce::Image darkened (const juce::Image& picture)
{
    return makeDarkenedCopy (picture, ImageToggleButton::disabledDarkening);
}

struct SwitchPictures
{
    const char* off;
    const char* on;
    const char* pressed;
};

void loadSwitchPictures (ImageToggleButton& button, const SwitchPictures& names)
{
    button.setImages (loadFromBinaryName (names.off), loadFromBinaryName (names.on), loadFromBinaryName (names.pressed));
}
} // namespace

//==============================================================================
FerrovaneAudioProcessorEditor::FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      audioProcessor (p),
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
      enableRule (p,
                  { timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
                    outGainKnob, filterLinkKnob, pingPongButton, lofiButton, lofiPlusButton, xWideButton, duckButton,
                    hostModeButton, msModeButton, tapButton, powerButton, inputMeter, outputMeter, bigKnobLook,
                    bigKnobLookDim },
                  [this] { closeAllInlineEditors(); })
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
    fillKnobLooks (lofiOn, pingpongOn);
    switchFollow.remember (lofiOn, pingpongOn);

    configureKnobs();
    installKnobCallbacks();
    configureSwitches (lofiOn);
    addAndMakeVisible (overloadRingsLayer); // after every control: over them all
    displayFrameImage = sharedImages->displayFrame;

    createAttachments();
    timeModes.attach();
    installClickHandlers();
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

    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lpfKnob, &hpfKnob, &lofiAmtKnob,
                        &lrOffsetKnob, &outGainKnob, &filterLinkKnob })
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

void FerrovaneAudioProcessorEditor::fillKnobLooks (bool lofiOn, bool pingpongOn)
{
    const auto& images = *sharedImages;
    smallKnobPictures = { images.smallKnobFilmstrip, images.smallKnobLight, images.smallKnobOverlay };

    // Big knobs: the filmstrip with its frames drawn 10 strip pixels lower; without it a
    // single picture turned with the value.
    if (images.bigKnobFilmstrip.isValid())
    {
        setKnob (bigKnobLook, images.bigKnobFilmstrip, true, { 0.0f, 10.0f });
        setKnob (bigKnobLookDim, darkened (images.bigKnobFilmstrip), true, { 0.0f, 10.0f });
    }
    else
    {
        const auto replacement = loadFromBinaryName ("Ferrovane_KnobBig_Light.png");
        setKnob (bigKnobLook, replacement, false, {});
        setKnob (bigKnobLookDim, darkened (replacement), false, {});
    }

    setOverlays (bigKnobLook, images.bigKnobLight, images.bigKnobOverlay);
    setOverlays (bigKnobLookDim, darkened (images.bigKnobLight), darkened (images.bigKnobOverlay));

    if (smallKnobPictures.filmstrip.isValid())
    {
        setKnob (smallKnobLook, smallKnobPictures.filmstrip, true, {});
        setOverlays (smallKnobLook, smallKnobPictures.light, smallKnobPictures.overlay);
    }
    else
    {
        setKnob (smallKnobLook, smallKnobPictures.overlay, false, {});
    }

    setKnob (linkKnobLook, images.linkKnob, false, {});
    setOverlays (linkKnobLook, images.linkKnobLight, {});

    smallKnobPictures.dress (lofiAmtKnobLook, lofiOn);
    smallKnobPictures.dress (lrOffsetKnobLook, ! pingpongOn);
}

//==============================================================================
void FerrovaneAudioProcessorEditor::configureKnobs()
{
    struct KnobSetup
    {
        SmartKnob& knob;
        ImageKnobLookAndFeel& look;
        const char* parameterId;
        std::optional<double> snapPoint;
    };

    const KnobSetup knobs[] = {
        { timeKnob, bigKnobLook, ParamIds::time, std::nullopt },
        { feedbackKnob, bigKnobLook, ParamIds::feedback, 1.0 },
        { mixKnob, bigKnobLook, ParamIds::mix, std::nullopt },
        { stereoKnob, bigKnobLook, ParamIds::stereo, 1.5 },
        { lpfKnob, smallKnobLook, ParamIds::lpf, 1.0 },
        { hpfKnob, smallKnobLook, ParamIds::hpf, 0.0 },
        { lofiAmtKnob, lofiAmtKnobLook, ParamIds::lofiAmt, 0.0 },
        { lrOffsetKnob, lrOffsetKnobLook, ParamIds::lrOffset, std::nullopt },
        { outGainKnob, smallKnobLook, ParamIds::outGain, 0.0 },
    };

    for (const auto& setup : knobs)
    {
        auto& knob = setup.knob;
        knob.setLookAndFeel (&setup.look);
        knob.setRotaryParameters (rotaryStart, rotaryEnd, true);

        // The attachment replaces this by the parameter's default.
        double doubleClickValue = 0.0;
        if (auto* parameter = audioProcessor.apvts.getParameter (setup.parameterId))
            doubleClickValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        knob.setDoubleClickReturnValue (true, doubleClickValue);
        knob.setPopupDisplayEnabled (true, true, nullptr, valuePopupHideDelayMs);

        knob.inlineValueForm = typedValueFormFor (setup.parameterId);

        knob.snapPoints.clear();
        if (setup.snapPoint.has_value())
            knob.snapPoints.push_back (*setup.snapPoint);
    }

    timeKnob.setPopupDisplayEnabled (false, false, nullptr, valuePopupHideDelayMs);
    feedbackKnob.setName ("feedbackKnob");
    mixKnob.fineDragEnabled = true;

    filterLink.configureKnob (linkKnobLook);

    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lpfKnob, &hpfKnob, &lofiAmtKnob,
                        &lrOffsetKnob, &outGainKnob, &filterLinkKnob })
        addAndMakeVisible (*knob);
}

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

    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lpfKnob, &hpfKnob, &lofiAmtKnob,
                        &lrOffsetKnob, &outGainKnob, &filterLinkKnob })
        knob->closeInlineEditor();
}

void FerrovaneAudioProcessorEditor::configureSwitches (bool lofiOn)
{
    loadSwitchPictures (pingPongButton, { "Ferrovane_Switch_PingPong_off.png", "Ferrovane_Switch_PingPong_on.png",
                                          "Ferrovane_Switch_PingPong_pressed.png" });
    loadSwitchPictures (lofiButton, { "Ferrovane_Switch_LoFi_off.png", "Ferrovane_Switch_LoFi_on.png",
                                      "Ferrovane_Switch_LoFi_pressed.png" });

    if (! lofiPlusOffImage.isValid())
        lofiPlusOffImage = loadFromBinaryName ("Ferrovane_LoFi_Plus_OFF.png");
    if (! lofiPlusOnImage.isValid())
        lofiPlusOnImage = loadFromBinaryName ("Ferrovane_LoFi_Plus_ON.png");
    lofiPlusButton.setImages (lofiOn ? lofiPlusOnImage : lofiPlusOffImage, lofiPlusOnImage, lofiPlusOnImage);

    loadSwitchPictures (xWideButton, { "Ferrovane_Switch_xwide_off.png", "Ferrovane_Switch_xwide_on.png",
                                       "Ferrovane_Switch_xwide_pressed.png" });
    loadSwitchPictures (duckButton, { "Ferrovane_Switch_Duck_off.png", "Ferrovane_Switch_Duck_on.png",
                                      "Ferrovane_Switch_Duck_pressed.png" });
    loadSwitchPictures (hostModeButton, { "Ferrovane_btn_HOST_off.png", "Ferrovane_btn_HOST_on.png",
                                          "Ferrovane_btn_HOST_pressed.png" });
    loadSwitchPictures (msModeButton, { "Ferrovane_btn_ms_off.png", "Ferrovane_btn_ms_on.png",
                                        "Ferrovane_btn_ms_pressed.png" });
    loadSwitchPictures (tapButton, { "Ferrovane_btn_TAP_off.png", "Ferrovane_btn_TAP_on.png",
                                     "Ferrovane_btn_TAP_pressed.png" });

    auto powerOn = loadFromBinaryName ("Ferrovane_Power_ON.png");
    auto powerPressed = loadFromBinaryName ("Ferrovane_Power_pressed.png");
    if (! powerPressed.isValid())
        powerPressed = powerOn;
    powerButton.setImages (loadFromBinaryName ("Ferrovane_Power_OFF.png"), powerOn, powerPressed);

    powerButton.setClickingTogglesState (true);
    addAndMakeVisible (powerButton);
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    for (auto* button : { &pingPongButton, &lofiButton, &xWideButton, &duckButton, &hostModeButton, &msModeButton })
        button->setClickingTogglesState (true);

    lofiPlusButton.setInterceptsMouseClicks (false, false);

    for (auto* button : { &pingPongButton, &lofiButton, &lofiPlusButton, &xWideButton, &duckButton, &hostModeButton,
                          &msModeButton, &tapButton })
        addAndMakeVisible (*button);

    lofiPlusButton.setVisible (false);
}

void FerrovaneAudioProcessorEditor::createAttachments()
{
    auto& tree = audioProcessor.apvts;

    // A parameter missing from the tree gets no attachment.
    // A control is named for screen readers after its parameter.
    // Each gesture opens its undo step through the processor (UndoableAttachments.h).
    auto attachSlider = [this, &tree] (const char* parameterId, juce::Slider& slider) -> std::unique_ptr<SliderAttachment>
    {
        auto* parameter = tree.getParameter (parameterId);
        if (parameter == nullptr)
            return nullptr;
        slider.setTitle (parameter->getName (64));
        return std::make_unique<SliderAttachment> (audioProcessor, *parameter, slider);
    };

    auto attachButton = [this, &tree] (const char* parameterId, ImageToggleButton& button) -> std::unique_ptr<ButtonAttachment>
    {
        auto* parameter = tree.getParameter (parameterId);
        if (parameter == nullptr)
            return nullptr;
        button.setTitle (parameter->getName (64));
        return std::make_unique<ButtonAttachment> (audioProcessor, *parameter, button);
    };

    filterLinkKnob.setTitle ("Filter link");
    hostModeButton.setTitle ("Host tempo sync");
    msModeButton.setTitle ("Milliseconds");
    tapButton.setTitle ("Tap tempo");

    timeAttachment = attachSlider (ParamIds::time, timeKnob);
    feedbackAttachment = attachSlider (ParamIds::feedback, feedbackKnob);
    mixAttachment = attachSlider (ParamIds::mix, mixKnob);
    stereoAttachment = attachSlider (ParamIds::stereo, stereoKnob);
    lpfAttachment = attachSlider (ParamIds::lpf, lpfKnob);
    hpfAttachment = attachSlider (ParamIds::hpf, hpfKnob);
    lofiAmtAttachment = attachSlider (ParamIds::lofiAmt, lofiAmtKnob);
    lrOffsetAttachment = attachSlider (ParamIds::lrOffset, lrOffsetKnob);
    outGainAttachment = attachSlider (ParamIds::outGain, outGainKnob);

    pingPongAttachment = attachButton (ParamIds::pingpong, pingPongButton);
    lofiOnAttachment = attachButton (ParamIds::lofiOn, lofiButton);
    lofiPlusAttachment = attachButton (ParamIds::lofiPlus, lofiPlusButton);
    xWideAttachment = attachButton (ParamIds::xWide, xWideButton);
    duckAttachment = attachButton (ParamIds::duck, duckButton);
    powerAttachment = attachButton (ParamIds::power, powerButton);
}

// HOST and ms connect when their parameter attaches, X-Wide with the stereo knob.
void FerrovaneAudioProcessorEditor::installClickHandlers()
{
    tapTempo.attach();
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
