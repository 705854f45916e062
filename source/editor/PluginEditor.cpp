#include "PluginEditor.h"
#include "processor/ParameterIds.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorPropertyKeys.h"
#include "editor/EmbeddedImages.h"
#include "editor/browser/GearMenu.h"
#include "editor/face/TextMeasure.h"
#include "editor/game/GameProperties.h"

#include <optional>

namespace design = ferrovane::design;

namespace
{
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;
constexpr int valuePopupHideDelayMs = 2000;

int framesInVerticalStrip (const juce::Image& strip)
{
    if (! strip.isValid() || strip.getWidth() < 1)
        return 1;
    return std::max (1, strip.getHeight() / strip.getWidth());
}

void setKnobPicture (ImageKnobLookAndFeel& look, juce::Image picture, bool filmstrip, juce::Point<float> frameOffset)
{
    look.useFilmstrip = filmstrip;
    look.filmstripVertical = true;
    look.filmstripFrames = filmstrip ? framesInVerticalStrip (picture) : 0;
    look.frameOffset = frameOffset;
    look.knobImage = std::move (picture);
    look.knobScale = 0.98f;
}

void setOverlays (ImageKnobLookAndFeel& look, juce::Image staticOverlay, juce::Image rotatingOverlay)
{
    look.staticOverlayImage = std::move (staticOverlay);
    look.staticOverlayScale = 0.98f;
    look.staticOverlayAlpha = 1.0f;
    look.rotatingOverlayImage = std::move (rotatingOverlay);
    look.rotatingOverlayScale = 0.98f;
    look.rotatingOverlayAlpha = 1.0f;
}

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
      audioProcessor (p)
{
    inputMeter.setInterceptsMouseClicks (false, false);
    outputMeter.setInterceptsMouseClicks (false, false);

    // A click anywhere on the face leaves the keyboard focus with the window itself, which
    // handles no keys, instead of passing it on to the first control that would take it.
    setWantsKeyboardFocus (true);

    loadSharedPictures();
    gameSeat.readRecords();

    const bool lofiOn = isParameterOn (ParamIds::lofiOn, false);
    const bool pingpongOn = isParameterOn (ParamIds::pingpong, false);
    fillKnobLooks (lofiOn, pingpongOn);
    lastLofiOn = lofiOn;
    lastPingPong = pingpongOn;

    configureKnobs();
    installKnobCallbacks();
    configureSwitches (lofiOn);
    addAndMakeVisible (overloadRingsLayer); // after every control: over them all
    displayFrameImage = sharedImages->displayFrame;

    createAttachments();
    createTimeModeAttachment();
    installClickHandlers();
    presetBarCommands.measureTextWidth = [] (const juce::Font& font, const juce::String& text)
    { return measureTextWidthPx (font, text); };

    syncTimeModeButtonsFromParam();
    applyTimeKnobModeSettings (uiTimeMode.load());
    syncStereoUiFromParams (true);
    updateLayoutTransform();
    timeDisplay.updateText();
    installFilterKnobDragFlags();

    lofiAmtKnob.setEnabled (lofiOn);
    lofiAmtKnob.inlineEditEnabled = lofiOn;
    lrOffsetKnob.setEnabled (! pingpongOn);
    lrOffsetKnob.inlineEditEnabled = ! pingpongOn;

    // LoFi+ follows LoFi while the window is open. Here only the parameter's own value is
    // set: the host is not told and the engine keeps its value until the UI loop sends it.
    if (auto* lofiPlus = audioProcessor.apvts.getParameter (ParamIds::lofiPlus))
        lofiPlus->setValue (lofiOn ? 1.0f : 0.0f);

    syncMonoOutUiState (true);
    applyInitialPowerState();
    applyInitialWindowSize();

    startTimer (UiLoop::faceTickMs);
}

FerrovaneAudioProcessorEditor::~FerrovaneAudioProcessorEditor()
{
    // The corner belongs to the base class and outlives the look it was given here.
    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (nullptr);

    windowSize.save (getWidth(), getHeight());
    stopTimer();
    pictures.windowClosed();

    timeDisplay.endEdit();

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
// Layout: the face's transform in the window, and the controls placed by it.

void FerrovaneAudioProcessorEditor::updateLayoutTransform()
{
    const auto transform = design::LayoutTransform::fit (designWidth, designHeight, getWidth(), getHeight());
    uiScale = transform.scale;
    uiOffsetX = transform.offsetX;
    uiOffsetY = transform.offsetY;
}

juce::Rectangle<int> FerrovaneAudioProcessorEditor::mapDesignRect (juce::Rectangle<float> designRect) const
{
    return design::LayoutTransform { uiScale, uiOffsetX, uiOffsetY }.map (designRect);
}

juce::Rectangle<int> FerrovaneAudioProcessorEditor::designAreaInWindow (juce::Rectangle<float> designRect,
                                                                        int left, int top, int right, int bottom) const
{
    return design::growRect (mapDesignRect (designRect), left, top, right, bottom).getIntersection (getLocalBounds());
}

void FerrovaneAudioProcessorEditor::resized()
{
    updateLayoutTransform();
    pictures.followWindowSize();

    if (presetBrowser != nullptr)
    {
        presetBrowser->setBounds (getLocalBounds());
        presetBrowser->repaint();
    }

    windowLayout.place (layoutTransform(), getLocalBounds());

    timeDisplay.placeField();

    windowSize.remember (getWidth(), getHeight());
}

// The window's first size: the stored one where the settings file has it, limited per axis.
void FerrovaneAudioProcessorEditor::applyInitialWindowSize()
{
    const auto rules = design::WindowSizeRules::forDesign (designWidth, designHeight);

    setSize (rules.initialWidth, rules.initialHeight);
    windowConstrainer.setSizeLimits (rules.minWidth, rules.minHeight, rules.maxWidth, rules.maxHeight);
    windowConstrainer.setFaceAspectRatio (rules.aspectRatio);
    setConstrainer (&windowConstrainer);
    setResizable (true, true);
    if (resizableCorner != nullptr)
        resizableCorner->setLookAndFeel (&cornerResizerLook);

    const auto storedSize = windowSize.storedSize (rules.initialWidth, rules.initialHeight);
    const auto stored = rules.clampStoredSize (storedSize.x, storedSize.y);
    const int width = stored.x;
    const int height = stored.y;

    // A stored size keeps its own proportions: it is set directly, not through the constrainer.
    if (width != getWidth() || height != getHeight())
        setBounds (getX(), getY(), width, height);

    windowSize.remember (width, height);
}

//==============================================================================
bool FerrovaneAudioProcessorEditor::isParameterOn (const char* parameterId, bool whenMissing) const
{
    if (auto* value = audioProcessor.apvts.getRawParameterValue (parameterId))
        return value->load() > 0.5f;
    return whenMissing;
}

float FerrovaneAudioProcessorEditor::getRawValue (const char* parameterId, float whenMissing) const
{
    if (auto* value = audioProcessor.apvts.getRawParameterValue (parameterId))
        return value->load();
    return whenMissing;
}

bool FerrovaneAudioProcessorEditor::hasParameter (const char* parameterId) const
{
    return audioProcessor.apvts.getParameter (parameterId) != nullptr;
}

bool FerrovaneAudioProcessorEditor::isStereoOutput() const
{
    auto* bus = audioProcessor.getBus (false, 0);
    return bus != nullptr && bus->getNumberOfChannels() > 1;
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
        designWidth = design::fallbackWidth;
        designHeight = design::fallbackHeight;
    }
}

void FerrovaneAudioProcessorEditor::fillKnobLooks (bool lofiOn, bool pingpongOn)
{
    const auto& images = *sharedImages;
    smallKnobFilmstrip = images.smallKnobFilmstrip;
    smallKnobLightImage = images.smallKnobLight;
    smallKnobImage = images.smallKnobOverlay;

    // Big knobs: the filmstrip with its frames drawn 10 strip pixels lower; without it a
    // single picture turned with the value.
    if (images.bigKnobFilmstrip.isValid())
    {
        setKnobPicture (bigKnobLook, images.bigKnobFilmstrip, true, { 0.0f, 10.0f });
        setKnobPicture (bigKnobLookDim, darkened (images.bigKnobFilmstrip), true, { 0.0f, 10.0f });
    }
    else
    {
        const auto replacement = loadFromBinaryName ("Ferrovane_KnobBig_Light.png");
        setKnobPicture (bigKnobLook, replacement, false, {});
        setKnobPicture (bigKnobLookDim, darkened (replacement), false, {});
    }

    setOverlays (bigKnobLook, images.bigKnobLight, images.bigKnobOverlay);
    setOverlays (bigKnobLookDim, darkened (images.bigKnobLight), darkened (images.bigKnobOverlay));

    if (smallKnobFilmstrip.isValid())
    {
        setKnobPicture (smallKnobLook, smallKnobFilmstrip, true, {});
        setOverlays (smallKnobLook, smallKnobLightImage, smallKnobImage);
    }
    else
    {
        setKnobPicture (smallKnobLook, smallKnobImage, false, {});
    }

    setKnobPicture (linkKnobLook, images.linkKnob, false, {});
    setOverlays (linkKnobLook, images.linkKnobLight, {});

    applySmallKnobImages (lofiAmtKnobLook, lofiOn);
    applySmallKnobImages (lrOffsetKnobLook, ! pingpongOn);
}

void FerrovaneAudioProcessorEditor::applySmallKnobImages (ImageKnobLookAndFeel& look, bool enabled)
{
    look.dimmed = ! enabled;
    setKnobPicture (look, smallKnobFilmstrip, true, {});
    setOverlays (look, smallKnobLightImage, smallKnobImage);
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

    configureFilterLinkKnob();

    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lpfKnob, &hpfKnob, &lofiAmtKnob,
                        &lrOffsetKnob, &outGainKnob, &filterLinkKnob })
        addAndMakeVisible (*knob);
}

void FerrovaneAudioProcessorEditor::installKnobCallbacks()
{
    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lofiAmtKnob, &lrOffsetKnob, &outGainKnob })
        knob->onDragStart = [this] { closeAllInlineEditors(); };

    stereoKnob.onValueChange = [this] { capStereoKnobWhileDragging(); };

    filterLinkKnob.onDragStart = [this] { linkDragStarted(); };
    filterLinkKnob.onDragEnd = [this] { linkDragEnded(); };
    filterLinkKnob.onValueChange = [this] { linkValueChanged(); };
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

void FerrovaneAudioProcessorEditor::installClickHandlers()
{
    hostModeButton.onClick = [this] { handleTimeModeButtonClick (0, 0); };
    msModeButton.onClick = [this] { handleTimeModeButtonClick (1, 1); };
    tapButton.onClick = [this] { handleTapButtonClick(); };
    xWideButton.onClick = [this] { handleXWideClick(); };
}

void FerrovaneAudioProcessorEditor::applyInitialPowerState()
{
    const bool powerOn = isParameterOn (ParamIds::power, true);
    uiLoop.startWithPower (powerOn);
    powerButton.setEnabled (true);
    powerButton.setAlpha (1.0f);
    applyEnableAndDimRule (powerOn, EnablePass::constructor);
}

//==============================================================================
// The face: its objects draw and act; the window reads what they draw from and sends them
// its mouse. While the hidden game runs, moves and releases go to the game.

void FerrovaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    pictures.windowPainted();
    if (! backgroundImage.isValid())
        return;

    const auto face = faceArea();
    auto paintFace = [this] (juce::Graphics& fg) { faceLayers.paint (fg, faceInputs()); };

    if (gameBackdrop.isActive() && gameSeat.coversWindow())
        return; // the game's ending covers it all
    if (gameBackdrop.isActive())
    {
        gameBackdrop.paint (g, *this, face, [this] (GameBackdrop::Inputs& inputs) { readBackdropInputs (inputs); },
                            paintFace);
        // The badge pulses as it does on the face: its area is painted live over the kept face.
        if (monoWarningShown)
            gameBackdrop.paintLive (g, FaceWarnings::monoWarningArea (layoutTransform(), warningFont(), getLocalBounds()), paintFace);
    }
    else
    {
        paintFace (g);
    }
}

void FerrovaneAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (isGameModeActive())
        paintGameLayer (g);
}

FaceLayers::Inputs FerrovaneAudioProcessorEditor::faceInputs() const
{
    FaceLayers::Inputs in;
    in.transform = layoutTransform();
    in.window = getLocalBounds();
    in.face = faceArea();
    in.designWidth = designWidth;
    in.designHeight = designHeight;
    in.background = backgroundImage;
    in.displayFrame = displayFrameImage;
    in.lofiPlusOff = lofiPlusOffImage;
    in.lofiPlusOn = lofiPlusOnImage;

    // Undo and redo as the UI loop last saw them (the live state until the loop has looked).
    auto& props = getProperties();
    in.presetBar = { in.transform, in.window, presetBarRepaintArea(),
                     props.getWithDefault (PropKeys::lastCanUndo, audioProcessor.canUndo()),
                     props.getWithDefault (PropKeys::lastCanRedo, audioProcessor.canRedo()),
                     updateCheck.isUpdateAvailable() };

    in.lofiOpacity = lofiIndicatorOpacity();
    const bool hasPower = hasParameter (ParamIds::power);
    in.powerOff = hasPower && ! isParameterOn (ParamIds::power, true);
    in.powerRaw = hasPower ? std::optional<float> (getRawValue (ParamIds::power, 1.0f)) : std::nullopt;
    in.gameRunning = isGameModeActive();
    in.unlockCueEndMs = unlockCueEndMs();
    in.monoWarning = monoWarningShown;
    in.feedbackRaw = feedbackRawValue();
    return in;
}

// What the face under the game can show that may change while the game runs: every
// parameter (the host may automate them) and the display's text.
void FerrovaneAudioProcessorEditor::readBackdropInputs (GameBackdrop::Inputs& inputs) const
{
    for (auto* parameter : audioProcessor.getParameters())
        inputs.push_back (parameter->getValue());
    inputs.push_back ((double) timeDisplay.text().hashCode()); // exactly
}

juce::Rectangle<int> FerrovaneAudioProcessorEditor::faceArea() const
{
    auto M = [s = uiScale] (int v) { return juce::roundToInt ((float) v * s); };
    return { uiOffsetX, uiOffsetY, M (designWidth), M (designHeight) };
}

ferrovane::design::LayoutTransform FerrovaneAudioProcessorEditor::layoutTransform() const
{
    return { uiScale, uiOffsetX, uiOffsetY };
}

int FerrovaneAudioProcessorEditor::displayTimeMode() const
{
    return uiTimeMode.load();
}

FaceWarnings::FontSource FerrovaneAudioProcessorEditor::warningFont() const
{
    return FaceLayers::fontSource();
}

std::optional<float> FerrovaneAudioProcessorEditor::feedbackRawValue() const
{
    if (! hasParameter (ParamIds::feedback))
        return std::nullopt;
    return getRawValue (ParamIds::feedback, 0.0f);
}

juce::uint32 FerrovaneAudioProcessorEditor::unlockCueEndMs() const
{
    return (juce::uint32) (juce::int64) getProperties().getWithDefault (GameKeys::traceHintEndMs, 0);
}

float FerrovaneAudioProcessorEditor::lofiIndicatorOpacity() const
{
    return FaceLayers::lofiOpacityFor (isParameterOn (ParamIds::lofiOn, false), getRawValue (ParamIds::lofiAmt, 0.0f));
}

void FerrovaneAudioProcessorEditor::paintOverloadRings (juce::Graphics& g)
{
    FaceLayers::paintRings (g, feedbackKnob.getBounds(), feedbackRawValue());
}

void FerrovaneAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    if (isGameModeActive())
    {
        gameMouseMove (e);
        return;
    }

    setMouseCursor (presetBar.actsAt (e.getPosition()) ? juce::MouseCursor (juce::MouseCursor::PointingHandCursor)
                                                        : juce::MouseCursor());
}

void FerrovaneAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor());
}

// The name and the gear open what they open and repaint nothing here; every other area of
// the bar repaints the whole window after acting. Never after a drag.
void FerrovaneAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (isGameModeActive())
    {
        gameMouseUp (e);
        return;
    }

    if (e.mouseWasDraggedSinceMouseDown())
        return;

    switch (presetBar.click (e.getPosition()))
    {
        case PresetBar::Click::none: return;
        case PresetBar::Click::openBrowser: showPresetNameMenu(); return;
        case PresetBar::Click::openGearMenu: showGearMenu(); return;
        case PresetBar::Click::acted: repaint(); return;
    }
}

void FerrovaneAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (hasParameter (ParamIds::power) && ! isParameterOn (ParamIds::power, true))
        return;
    timeDisplay.doubleClick (e.getPosition());
}

// The preset name opens the preset browser over the window; the gear opens the gear menu,
// anchored on its hit rectangle.
void FerrovaneAudioProcessorEditor::showPresetNameMenu()
{
    presetBarCommands.showPresetNameMenu();
}

void FerrovaneAudioProcessorEditor::showGearMenu()
{
    // A menu needs a window on a screen to open next to.
    if (getPeer() == nullptr || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;
    GearMenu::show (*this, presetBar.areas().gear, uiScale, GearMenu::UpdateState::of (updateCheck), popupLaf,
                    [this] (int id) { handlePresetBarMenuResult (id); });
}

//==============================================================================
// What the UI loop asks of the face and the controls.

void FerrovaneAudioProcessorEditor::applyFullEnableAndDimRule (bool powerOn)
{
    applyEnableAndDimRule (powerOn, EnablePass::full);
}

// The preset's name, modified mark and A/B slot change without the window's doing (a knob
// turn marks the preset modified, the host restores a state): the bar is repainted whole when
// they no longer match what the display shows, or when a paint left it mixed. The repaint
// draws the present state (or a newer one, which the next pass sees).
void FerrovaneAudioProcessorEditor::followPresetBarState()
{
    if (presetBar.takeStateChange())
        repaintPresetBarArea();
}

// The LoFi+ indicator follows the LoFi amount knob while it turns.
void FerrovaneAudioProcessorEditor::followLofiIndicator()
{
    const float shown = faceLayers.lofiIndicatorShown();
    if (shown >= 0.0f && ! juce::exactlyEqual (lofiIndicatorOpacity(), shown))
        repaintLofiIndicatorArea();
}

bool FerrovaneAudioProcessorEditor::refreshDisplayText()
{
    return timeDisplay.refreshText();
}

// LoFi amount knob, the LoFi+ coupling and the offset knob follow their switches.
void FerrovaneAudioProcessorEditor::syncSwitches (bool powerOn)
{
    const bool lofiOn = isParameterOn (ParamIds::lofiOn, false);

    if (lofiOn != lastLofiOn)
    {
        lastLofiOn = lofiOn;
        if (! lofiOn)
            lofiAmtKnob.closeInlineEditor();
        lofiAmtKnob.setEnabled (lofiOn && powerOn);
        lofiAmtKnob.inlineEditEnabled = lofiOn && powerOn;
        lofiAmtKnobLook.dimmed = ! lofiOn;
        loopRepaints.child (lofiAmtKnob);
    }

    auto& lofiPlusProperties = lofiPlusButton.getProperties();
    if (lofiOn != (bool) lofiPlusProperties.getWithDefault (PropKeys::lastLofiPlusOn, false))
    {
        lofiPlusProperties.set (PropKeys::lastLofiPlusOn, lofiOn);
        if (auto* lofiPlus = audioProcessor.apvts.getParameter (ParamIds::lofiPlus))
            lofiPlus->setValueNotifyingHost (lofiOn ? 1.0f : 0.0f);
        lofiPlusButton.setImages (lofiOn ? lofiPlusOnImage : lofiPlusOffImage, lofiPlusOnImage, lofiPlusOnImage);
        lofiPlusButton.showToggleState (lofiOn, juce::dontSendNotification);
        loopRepaints.child (lofiPlusButton);
        repaintLofiIndicatorArea();
    }

    const bool pingpongOn = isParameterOn (ParamIds::pingpong, false);
    if (pingpongOn != lastPingPong)
    {
        lastPingPong = pingpongOn;
        const bool enabled = powerOn && isStereoOutput() && ! pingpongOn;
        if (! enabled)
            lrOffsetKnob.closeInlineEditor();
        lrOffsetKnob.setEnabled (enabled);
        lrOffsetKnob.inlineEditEnabled = enabled;
        lrOffsetKnobLook.dimmed = ! enabled;
        loopRepaints.child (lrOffsetKnob);
    }
}

bool FerrovaneAudioProcessorEditor::takeStereoSyncRequest()
{
    return stereoSyncPending.exchange (false);
}

void FerrovaneAudioProcessorEditor::syncStereoControls (bool force)
{
    syncMonoOutUiState (false);
    syncStereoUiFromParams (force);
}

juce::Rectangle<int> FerrovaneAudioProcessorEditor::presetBarRepaintArea() const
{
    return uiLoop.presetBarRepaintArea();
}

void FerrovaneAudioProcessorEditor::repaintPresetBarArea()
{
    loopRepaints.area (presetBarRepaintArea());
}

void FerrovaneAudioProcessorEditor::repaintLofiIndicatorArea()
{
    loopRepaints.area (designAreaInWindow (design::lofiPlusIndicator, 6, 6, 6, 6));
}
