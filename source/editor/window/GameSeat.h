#pragma once

#include "editor/face/EditorGeometry.h"
#include "editor/face/GameBackdrop.h"
#include "editor/game/GameEnvironment.h"
#include "editor/game/GameFramePlanner.h"
#include "editor/game/GameModel.h"
#include "editor/game/GamePainter.h"
#include "editor/window/WindowClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LoopRepaints;
class WindowSizeSettings;

// The hidden game's seat in the plug-in window: the game itself (rules and state, drawing,
// frame planning) and everything it needs of the window (GameEnvironment): the window's
// clock (window/WindowClock.h), the random source, the window's size, property set,
// timer and settings file, the embedded sprites, and repaints of just the areas a frame
// draws. The UI loop ticks it, the mouse handlers hand it their events while it runs,
// paintOverChildren draws it last, and the HOST and ms buttons feed it the unlock input.
class GameSeat final : private GameEnvironment
{
public:
    // What the seat reads of the face around the game.
    class Face
    {
    public:
        virtual ~Face() = default;
        // The face's transform in the window (its scale sizes the game's drawing).
        virtual ferrovane::design::LayoutTransform layoutTransform() const = 0;
        // The face's area in the window.
        virtual juce::Rectangle<int> faceArea() const = 0;
        // What the face under the game shows (face/GameBackdrop.h).
        virtual void readBackdropInputs (GameBackdrop::Inputs& inputs) const = 0;
    };

    // The window's timer is passed apart because the window inherits it privately.
    GameSeat (juce::Component& window, Face& face, juce::Timer& windowTimer, GameBackdrop& backdrop,
              LoopRepaints& repaints, WindowSizeSettings& settings, const WindowClock& clock);

    // Reads the records kept in the settings file (the window calls it once, when it opens).
    void readRecords();

    bool isRunning() const noexcept { return game.isRunning(); }
    // The game's ending covers the whole window, face and all.
    bool coversWindow() const { return GamePainter::coversWindow (game.state()); }

    // One tick of the running game.
    void tick() { game.tick(); }
    // The power came on while the game ran: it ends.
    void powerTurnedOn() { game.powerTurnedOn(); }
    // A press of HOST (0) or ms (1) while the power is off.
    void pushSecretInputStep (int step) { game.pushSecretInputStep (step); }

    // The mouse while the game runs (it takes the window's clicks).
    void mouseMove (const juce::MouseEvent& e);
    void mouseUp (const juce::MouseEvent& e);

    // Draws the game over the window's children.
    void paint (juce::Graphics& g);
    // Plans the game's next frame and repaints where it draws.
    void repaintFrame();

    // The game's rules and state, for tests and benchmarks.
    GameModel& model() noexcept { return game; }

private:
    // GameEnvironment
    juce::uint32 millisecondCounter() override;
    double highResolutionMs() override;
    float nextRandomFloat() override;
    int nextRandomInt (int maxExclusive) override;
    bool nextRandomBool() override;
    int windowWidth() override;
    int windowHeight() override;
    juce::NamedValueSet& windowProperties() override;
    juce::PropertiesFile* settingsFile() override;
    juce::Image loadSprite (const char* resourceName) override;
    void setFastTimer (bool fast) override;
    void repaintWindow() override;

    juce::Component& window;
    Face& face;
    juce::Timer& timer;
    GameBackdrop& backdrop;
    LoopRepaints& repaints;
    WindowSizeSettings& settings;
    const WindowClock& clock;

    GameModel game { *this };
    GamePainter painter;
    GameFramePlanner frames; // each frame's moment and the areas it repaints
};
