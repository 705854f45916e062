#include "PluginEditor.h"

#include "editor/EditorGeometry.h"
#include "processor/AudioMath.h"

#include <algorithm>

namespace design = ferrovane::design;
using ferrovane::roundHalfAway;

//==============================================================================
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
    followWindowSizeWithPictures();

    if (presetBrowser != nullptr)
    {
        presetBrowser->setBounds (getLocalBounds());
        presetBrowser->repaint();
    }

    const std::pair<juce::Component&, const juce::Rectangle<float>&> controls[] = {
        { timeKnob, design::timeKnob },
        { feedbackKnob, design::feedbackKnob },
        { mixKnob, design::mixKnob },
        { stereoKnob, design::stereoKnob },
        { lpfKnob, design::lpfKnob },
        { hpfKnob, design::hpfKnob },
        { outGainKnob, design::outGainKnob },
        { lofiAmtKnob, design::lofiAmtKnob },
        { lrOffsetKnob, design::lrOffsetKnob },
        { filterLinkKnob, design::filterLinkKnob },
        { pingPongButton, design::pingPongSwitch },
        { lofiButton, design::lofiSwitch },
        { lofiPlusButton, design::lofiPlusIndicator },
        { xWideButton, design::xWideSwitch },
        { duckButton, design::duckSwitch },
        { hostModeButton, design::hostModeButton },
        { msModeButton, design::msModeButton },
        { tapButton, design::tapButton },
        { powerButton, design::powerSwitch },
    };

    const float s = uiScale;

    for (const auto& [component, rect] : controls)
    {
        auto bounds = mapDesignRect (rect);
        if (&component == &lofiAmtKnob)
            bounds.translate (roundHalfAway (-3.0 * s), roundHalfAway (-2.0 * s));
        component.setBounds (bounds);
    }

    // The meters sit a little inside their slots.
    const int inset = roundHalfAway (1.5 * s);
    auto placeMeter = [this, inset] (MiniLedMeter& meter, juce::Rectangle<float> rect)
    {
        const auto mapped = mapDesignRect (rect);
        meter.setBounds (mapped.getX() + inset, mapped.getY(), std::max (0, mapped.getWidth() - 2 * inset),
                         mapped.getHeight());
    };
    placeMeter (inputMeter, design::inputMeter);
    placeMeter (outputMeter, design::outputMeter);

    overloadRingsLayer.setBounds (FaceWarnings::overloadRingsArea (feedbackKnob.getBounds(), uiScale, getLocalBounds()));

    timeDisplay.placeField();

    lastUiWidth = getWidth();
    lastUiHeight = getHeight();
}

//==============================================================================
juce::File FerrovaneAudioProcessorEditor::getUiSettingsFile (const juce::PropertiesFile::Options& options)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE would put the folder straight into the home folder; keep it with the user's
    // other configuration ($XDG_CONFIG_HOME, normally ~/.config).
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + "." + options.filenameSuffix);
   #else
    return options.getDefaultFile();
   #endif
}

void FerrovaneAudioProcessorEditor::initUiSizeProps()
{
    if (uiSettings != nullptr)
        return;

    uiSettingsOptions.applicationName = "MGA Ferrovane";
    uiSettingsOptions.filenameSuffix = "settings";
    uiSettingsOptions.folderName = "Mossgrove Audio";
    uiSettingsOptions.osxLibrarySubFolder = "Application Support";
    uiSettingsOptions.commonToAllUsers = false;
    uiSettingsOptions.ignoreCaseOfKeyNames = false;
    uiSettingsOptions.doNotSave = false;
    uiSettingsOptions.millisecondsBeforeSaving = 3000;
    uiSettingsOptions.storageFormat = juce::PropertiesFile::storeAsXML;
    uiSettingsOptions.processLock = nullptr;

    uiSettings = std::make_unique<juce::PropertiesFile> (getUiSettingsFile (uiSettingsOptions), uiSettingsOptions);
}

void FerrovaneAudioProcessorEditor::saveUiSizeToDisk()
{
    if (uiSettings == nullptr)
        return;

    const int w = lastUiWidth > 0 ? lastUiWidth : getWidth();
    const int h = lastUiHeight > 0 ? lastUiHeight : getHeight();
    if (w <= 0 || h <= 0)
        return;

    if (uiSettings->getIntValue ("ui_lastW", -1) == w && uiSettings->getIntValue ("ui_lastH", -1) == h)
        return;

    uiSettings->setValue ("ui_lastW", w);
    uiSettings->setValue ("ui_lastH", h);
    uiSettings->saveIfNeeded();
}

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

    initUiSizeProps();

    int width = rules.initialWidth;
    int height = rules.initialHeight;

    if (uiSettings != nullptr)
    {
        const auto stored = rules.clampStoredSize (uiSettings->getIntValue ("ui_lastW", rules.initialWidth),
                                                   uiSettings->getIntValue ("ui_lastH", rules.initialHeight));
        width = stored.x;
        height = stored.y;
    }

    // A stored size keeps its own proportions: it is set directly, not through the constrainer.
    if (width != getWidth() || height != getHeight())
        setBounds (getX(), getY(), width, height);

    lastUiWidth = width;
    lastUiHeight = height;
}
