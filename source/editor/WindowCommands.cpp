#include "PluginEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/browser/AboutWindow.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/MakerWebHost.h"
#include "editor/browser/WebLinks.h"
#include "editor/face/TextMeasure.h"

// What the preset browser and the gear menu ask of the window: the About window, the maker's
// web pages, the update check with its cards, and the window size reset. The command ids
// themselves are sorted out by presetBarCommands.

namespace design = ferrovane::design;

// Called once by the constructor.
void FerrovaneAudioProcessorEditor::connectMenusAndUpdateCheck()
{
    presetBarCommands.measureTextWidth = [] (const juce::Font& font, const juce::String& text)
    { return measureTextWidthPx (font, text); };

    updateCheck.onStateChanged = [this] { repaint(); };
    updateCheck.onCard = [this] (const UpdateCheck::Card& card)
    {
        promptConfirmOverlayAsync (*this, card.title, card.message, card.okText, card.cancelText, card.warning,
                                   [sp = juce::Component::SafePointer<juce::Component> (this)] (bool)
                                   {
                                       if (sp != nullptr)
                                           sp->repaint();
                                   });
    };
}

void FerrovaneAudioProcessorEditor::showAbout()
{
    AboutWindow::openOver (*this, aboutWindow);
}

void FerrovaneAudioProcessorEditor::openHomePage()
{
    openWebPage (ferrovane::web::homePageUrl());
}

void FerrovaneAudioProcessorEditor::openDownloadPage()
{
    openWebPage (updateCheck.getUpdatePageUrl());
}

// A browser that cannot be started says so on a card, with the address to open by hand.
void FerrovaneAudioProcessorEditor::openWebPage (const juce::String& url)
{
    if (ferrovane::web::openWebLink (url))
        return;

    promptConfirmOverlayAsync (*this, "Web Browser",
                               "Couldn't open the web browser:\n" + ferrovane::web::safeLinkOrProductPage (url), "OK", {},
                               true, [sp = juce::Component::SafePointer<juce::Component> (this)] (bool)
                               {
                                   if (sp != nullptr)
                                       sp->repaint();
                               });
}

void FerrovaneAudioProcessorEditor::checkForUpdates()
{
    updateCheck.start();
}

// Back to the window's first size (960 × 523), written to the settings file at once.
void FerrovaneAudioProcessorEditor::resetWindowSize()
{
    const auto rules = design::WindowSizeRules::forDesign (designWidth, designHeight);
    windowSize.remember (rules.initialWidth, rules.initialHeight);
    setBounds (getX(), getY(), rules.initialWidth, rules.initialHeight);
    updateLayoutTransform();
    resized();
    windowSize.file();
    windowSize.save (getWidth(), getHeight());
}
