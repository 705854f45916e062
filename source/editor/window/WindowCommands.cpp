#include "editor/window/WindowCommands.h"

#include "editor/browser/AboutWindow.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/MakerWebHost.h"
#include "editor/browser/UpdateCheck.h"
#include "editor/browser/WebLinks.h"
#include "editor/window/WindowSizeSettings.h"

namespace
{
// A card's answer repaints the window, if it is still open.
std::function<void (bool)> repaintWhenAnswered (juce::Component& window)
{
    return [sp = juce::Component::SafePointer<juce::Component> (&window)] (bool)
    {
        if (sp != nullptr)
            sp->repaint();
    };
}
} // namespace

WindowCommands::WindowCommands (Parts p, std::function<juce::Rectangle<int>()> nameArea,
                                std::function<ferrovane::design::WindowSizeRules()> rules)
    : parts (p), presetNameArea (std::move (nameArea)), sizeRules (std::move (rules))
{
    parts.updateCheck.onStateChanged = [this] { parts.window.repaint(); };
    parts.updateCheck.onCard = [this] (const UpdateCheck::Card& card)
    {
        promptConfirmOverlayAsync (parts.window, card.title, card.message, card.okText, card.cancelText, card.warning,
                                   repaintWhenAnswered (parts.window));
    };
}

void WindowCommands::repaintWindow()
{
    parts.window.repaint();
}

juce::Rectangle<int> WindowCommands::getPresetNameArea()
{
    return presetNameArea();
}

std::unique_ptr<juce::Component>& WindowCommands::presetBrowserSlot()
{
    return parts.presetBrowser;
}

void WindowCommands::showAbout()
{
    AboutWindow::openOver (parts.window, parts.aboutWindow);
}

void WindowCommands::openHomePage()
{
    openWebPage (ferrovane::web::homePageUrl());
}

void WindowCommands::openDownloadPage()
{
    openWebPage (parts.updateCheck.getUpdatePageUrl());
}

// A browser that cannot be started says so on a card, with the address to open by hand.
void WindowCommands::openWebPage (const juce::String& url)
{
    if (ferrovane::web::openWebLink (url))
        return;

    promptConfirmOverlayAsync (parts.window, "Web Browser",
                               "Couldn't open the web browser:\n" + ferrovane::web::safeLinkOrProductPage (url), "OK", {},
                               true, repaintWhenAnswered (parts.window));
}

void WindowCommands::checkForUpdates()
{
    parts.updateCheck.start();
}

// Back to the window's first size (960 × 523), written to the settings file at once.
void WindowCommands::resetWindowSize()
{
    const auto rules = sizeRules();
    auto& window = parts.window;
    parts.windowSize.remember (rules.initialWidth, rules.initialHeight);
    window.setBounds (window.getX(), window.getY(), rules.initialWidth, rules.initialHeight);
    window.resized(); // lays the face out again even when the size has not changed
    parts.windowSize.file();
    parts.windowSize.save (window.getWidth(), window.getHeight());
}
