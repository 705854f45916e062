#include "PluginEditor.h"
#include "state/ParameterIds.h"

#include "editor/face/EditorGeometry.h"
#include "editor/window/EditorPropertyKeys.h"
#include "editor/controls/ControlSetup.h"
#include "editor/window/LoopTimerRate.h"
#include "editor/controls/ParameterReads.h"
#include "editor/browser/GearMenu.h"
#include "editor/face/TextMeasure.h"
#include "editor/game/GameProperties.h"
#include "editor/widgets/MouseRelease.h"

#include <optional>

namespace design = ferrovane::design;

//==============================================================================
FerrovaneAudioProcessorEditor::FerrovaneAudioProcessorEditor (FerrovaneAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      audioProcessor (p),
      windowControls { timeKnob, feedbackKnob, mixKnob, stereoKnob, lpfKnob, hpfKnob, lofiAmtKnob, lrOffsetKnob,
                       outGainKnob, filterLinkKnob, pingPongButton, lofiButton, lofiPlusButton, xWideButton,
                       duckButton, hostModeButton, msModeButton, tapButton, powerButton, inputMeter, outputMeter },
      attachments (p, windowControls),
      timeModes (p, hostModeButton, msModeButton, timeKnob, [this] (int step) { pushSecretInputStep (step); }),
      tapTempo (p, tapButton, timeKnob, timeModes, [this] { return clock.nowMs(); },
                { [this] { timeDisplay.endEdit(); },
                  [this]
                  {
                      timeDisplay.updateText();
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
                    [this] (juce::Component& control) { loopRepaints.child (control); },
                    [this] { repaintLofiIndicatorArea(); }),
      enableRule (p, windowControls, bigKnobLook, bigKnobLookDim, [this] { closeAllInlineEditors(); })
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
    const KnobLooks looks { bigKnobLook,  bigKnobLookDim,  smallKnobLook,
                            linkKnobLook, lofiAmtKnobLook, lrOffsetKnobLook };
    knobPictures::dressAll (looks, *sharedImages, smallKnobPictures, lofiOn, pingpongOn);
    switchFollow.remember (lofiOn, pingpongOn);

    controlSetup::configureKnobs (windowControls, looks, audioProcessor.apvts, knobBubbleLayer);
    filterLink.configureKnob (linkKnobLook);
    installKnobCallbacks();
    controlSetup::configureSwitches (windowControls, lofiPlusOffImage, lofiPlusOnImage, lofiOn);
    controlSetup::addToWindow (*this, windowControls);
    addAndMakeVisible (overloadRingsLayer); // after every control: over them all
    addChildComponent (knobBubbleLayer);    // over the rings, under what opens later
    displayFrameImage = sharedImages->displayFrame;

    attachments.attach();
    timeModes.attach();
    tapTempo.attach();
    presetBarCommands.measureTextWidth = [] (const juce::Font& font, const juce::String& text)
    { return measureTextWidthPx (font, text); };

    timeModes.syncFromParameter();
    timeModes.applyKnobSettings (timeModes.mode());
    stereoControls.syncFromParameters (true);
    updateLayoutTransform();
    timeDisplay.updateText();
    filterLink.connect();

    // LoFi+ follows LoFi while the window is open.
    switchFollow.applyOpeningState (lofiOn, pingpongOn);

    stereoControls.syncMonoOut (true);
    applyInitialPowerState();
    applyInitialWindowSize();

    startTimer (loopTimer::faceTickMs);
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

    for (auto* knob : windowControls.knobs())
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

//==============================================================================
void FerrovaneAudioProcessorEditor::installKnobCallbacks()
{
    for (auto* knob : { &timeKnob, &feedbackKnob, &mixKnob, &stereoKnob, &lofiAmtKnob, &lrOffsetKnob, &outGainKnob })
        knob->onDragStart = [this] { closeAllInlineEditors(); };

    stereoControls.attach(); // the stereo knob's cap, before its attachment sets its value
}

void FerrovaneAudioProcessorEditor::closeAllInlineEditors()
{
    timeDisplay.endEdit();

    for (auto* knob : windowControls.knobs())
        knob->closeInlineEditor();
}

void FerrovaneAudioProcessorEditor::applyInitialPowerState()
{
    const bool powerOn = isParameterOn (ParamIds::power, true);
    uiLoop.startWithPower (powerOn);
    powerButton.setEnabled (true);
    powerButton.setAlpha (1.0f);
    enableRule.apply (powerOn, ControlEnableRule::Pass::constructor);
}

void FerrovaneAudioProcessorEditor::repaintDisplayArea()
{
    const auto area = TimeDisplay::textRepaintArea (layoutTransform(), getLocalBounds());
    if (! area.isEmpty())
        repaint (area);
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
        if (stereoControls.isMonoWarningShown())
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
        gameSeat.paint (g);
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
    in.monoWarning = stereoControls.isMonoWarningShown();
    in.feedbackRaw = feedbackRawValue();
    in.nowCounterMs = clock.counterMs();
    in.nowMs = clock.nowMs();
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
    return timeModes.mode();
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
    FaceLayers::paintRings (g, feedbackKnob.getBounds(), feedbackRawValue(), clock.nowMs());
}

void FerrovaneAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    if (isGameModeActive())
    {
        gameSeat.mouseMove (e);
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
// the bar repaints the whole window after acting. Never after a drag; a long press on the
// spot is a click.
void FerrovaneAudioProcessorEditor::mouseUp (const juce::MouseEvent& e)
{
    if (isGameModeActive())
    {
        gameSeat.mouseUp (e);
        return;
    }

    if (mouseRelease::endsDrag (e))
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
    enableRule.apply (powerOn, ControlEnableRule::Pass::full);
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
    switchFollow.sync (powerOn);
}

bool FerrovaneAudioProcessorEditor::takeStereoSyncRequest()
{
    return stereoControls.takeSyncRequest();
}

void FerrovaneAudioProcessorEditor::syncStereoControls (bool force)
{
    stereoControls.syncMonoOut (false);
    stereoControls.syncFromParameters (force);
}

void FerrovaneAudioProcessorEditor::endTapSequenceIfDue (double now, bool powerOff)
{
    tapTempo.endSequenceIfDue (now, powerOff);
}

void FerrovaneAudioProcessorEditor::sendPendingFilterLinkPair()
{
    filterLink.sendPendingPair();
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
