#include "editor/window/GameSeat.h"

#include "editor/pictures/EmbeddedImages.h"
#include "editor/window/LoopRepaints.h"
#include "editor/window/LoopTimerRate.h"
#include "editor/window/WindowSizeSettings.h"

GameSeat::GameSeat (juce::Component& w, Face& f, juce::Timer& windowTimer, GameBackdrop& b, LoopRepaints& r,
                    WindowSizeSettings& s, const WindowClock& c)
    : window (w), face (f), timer (windowTimer), backdrop (b), repaints (r), settings (s), clock (c)
{
}

void GameSeat::readRecords()
{
    game.readRecords (&settings.file());
}

void GameSeat::mouseMove (const juce::MouseEvent& e)
{
    window.setMouseCursor (juce::MouseCursor());
    game.mouseMove (e.getPosition());
}

void GameSeat::mouseUp (const juce::MouseEvent& e)
{
    game.mouseUp (e.getPosition());
}

// The frame planned last, at the clocks it was planned at, so that what is painted is what
// was planned. A frame not planned (the window's size changed since) is painted at the
// clocks as they are, and the next frame repaints the whole window.
void GameSeat::paint (juce::Graphics& g)
{
    if (const auto frame = frames.planned (window.getWidth(), window.getHeight()))
    {
        painter.paintOver (g, game.state(), window, *frame);
        return;
    }

    frames.forget();
    painter.paintOver (g, game.state(), window, face.layoutTransform().scale, millisecondCounter(), highResolutionMs());
}

// The game asks for this after every change it makes. Only the parts of the window that the
// last frame and this one draw are repainted, unless the face under the game is to be painted
// afresh (the game has only begun, or the face shows something new).
void GameSeat::repaintFrame()
{
    if (! backdrop.isActive()
        || ! backdrop.isCurrent (window, face.faceArea(), [this] (GameBackdrop::Inputs& inputs) { face.readBackdropInputs (inputs); }))
        frames.forget();

    const auto frame = GamePainter::frameOver (window, face.layoutTransform().scale, millisecondCounter(), highResolutionMs());
    for (const auto& area : frames.plan (painter, game.state(), frame))
        repaints.area (area);
}

//==============================================================================
juce::uint32 GameSeat::millisecondCounter()
{
    return clock.counterMs();
}

double GameSeat::highResolutionMs()
{
    return clock.nowMs();
}

float GameSeat::nextRandomFloat()
{
    return juce::Random::getSystemRandom().nextFloat();
}

int GameSeat::nextRandomInt (int maxExclusive)
{
    return juce::Random::getSystemRandom().nextInt (maxExclusive);
}

bool GameSeat::nextRandomBool()
{
    return juce::Random::getSystemRandom().nextBool();
}

int GameSeat::windowWidth()
{
    return window.getWidth();
}

int GameSeat::windowHeight()
{
    return window.getHeight();
}

juce::NamedValueSet& GameSeat::windowProperties()
{
    return window.getProperties();
}

juce::PropertiesFile* GameSeat::settingsFile()
{
    return &settings.file();
}

juce::Image GameSeat::loadSprite (const char* resourceName)
{
    return loadFromBinaryName (resourceName);
}

void GameSeat::setFastTimer (bool fast)
{
    loopTimer::setRate (timer, fast);
}

void GameSeat::repaintWindow()
{
    repaintFrame();
}
