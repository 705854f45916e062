#include "BenchmarkWindow.h"
#include "../tests/editor/EditorTestAccess.h"
#include "editor/pictures/EmbeddedImages.h"
#include "editor/game/GameSpriteFiles.h"
#include "state/ParameterIds.h"

#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#endif

// The cost of one frame of the hidden game at three window sizes, as the window makes it every
// 8 ms while the game runs: the frame planned (what it draws found, the areas to repaint asked
// for), then those areas repainted as the window's peer does it, the face (power off) under
// the game drawn over it. The window's clock advances 8 ms per frame, so pulses move, pulsing
// sprites change size and the ending's sky changes as often as in play; the moment of play or
// of the ending is held in place by moving the state's times along with it.
namespace
{
constexpr std::pair<int, int> windowSizes[] { { 960, 523 }, { 1920, 1047 }, { 3200, 1744 } };

void loadSprites (GameState& s)
{
    for (const auto& file : gameSpriteFiles)
        s.*file.sprite = loadFromBinaryName (file.fileName);
}

// The last boss at its largest and pulsing, in its phase pause, with both volleys, 24 hero
// shots, a capsule and every HUD text. Its times are set by holdAt.
GameState busyPlay()
{
    GameState s;
    loadSprites (s);
    s.secretModeActive = true;
    s.titleScreenActive = false;
    s.stageIndex = 9;
    s.heroY = 0.55f;
    s.bossActive = true;
    s.bossX = 0.8f;
    s.bossY = 0.45f;
    s.bossHp = 57;
    s.killCount = 90;
    s.bonusPoints = 24000;
    s.lives = 2;
    s.scoreAttackMode = true;
    s.scoreAttackLoop = 3;
    for (int i = 0; i < 24; ++i)
    {
        s.heroShotX.add (0.16f + 0.028f * (float) i);
        s.heroShotY.add (0.55f + 0.05f * (float) ((i % 5) - 2));
    }
    for (int i = 0; i < 12; ++i)
    {
        s.bossShotX.add (0.7f - 0.05f * (float) i);
        s.bossShotY.add (0.45f + 0.04f * (float) (i - 6));
        s.bossAltShotX.add (0.6f - 0.04f * (float) i);
        s.bossAltShotY.add (0.3f + 0.03f * (float) i);
    }
    s.powerUpActive = true;
    s.powerUpKind = 5;
    s.powerUpX = 0.45f;
    s.powerUpY = 0.75f;
    s.defeatedBossKind = 8;
    s.bossBurstX = 0.6f;
    s.bossBurstY = 0.3f;
    s.stageIntroIndex = 9;
    return s;
}

// The story ending: its time is set by holdAt.
GameState ending()
{
    auto s = busyPlay();
    s.scoreAttackMode = false;
    s.endingActive = true;
    return s;
}

// Sets the state's times so that at nowMs the play is at the same moment on every frame:
// the phase pause, the fire mode, GUARD, HEAL and the boss burst running, the stage banner
// 500 ms old, and the ending (when it runs) endingMs old.
void holdAt (GameState& s, juce::uint32 nowMs, juce::uint32 endingMs)
{
    const auto later = nowMs + 3600000u;
    s.stage10PhaseBreakEndMs = s.fiveWayUntilMs = s.guardTextUntilMs = s.healTextUntilMs = s.bossBurstUntilMs = later;
    s.stageIntroStartMs = nowMs - 500u;
    if (s.endingActive)
        s.stageClearUntilMs = nowMs - endingMs + 1100u;
}

// A frame of the timed loop, apart from the set-up's, so that a profiler can count it alone.
template <typename Frame>
__attribute__ ((noinline)) void measuredFrame (Frame& frame)
{
    frame();
}

// endingMs: 13650 ms is the crawl with the window full of lines, 1700 ms the break-up with
// the boss, its ring and the flash at once.
void runFrames (benchmark::State& state, GameState moment, juce::uint32 endingMs = 0)
{
    const auto [w, h] = windowSizes[state.range (0)];
    BenchmarkWindow window (w, h);
    auto& editor = *window.editor;

    // The game runs while the power is off.
    if (auto* power = window.processor->apvts.getParameter (ParamIds::power))
        power->setValueNotifyingHost (0.0f);
    inside (editor).tickUiLoop();

    double clockMs = 1.0e7;
    inside (editor).highResolutionMsClock() = [&clockMs] { return clockMs; };

    auto& game = inside (editor).game().editState();
    game = moment;
    inside (editor).tickUiLoop(); // takes the window into game mode, as the timer does
    game = std::move (moment); // and the moment as it was before that tick
    juce::RectangleList<int> areas;
    inside (editor).onLoopRepaint() = [&areas] (juce::Rectangle<int> area) { areas.add (area); };
    auto frame = [&]
    {
        clockMs += 8.0;
        holdAt (game, (juce::uint32) clockMs, endingMs);
        areas.clear();
        if (inside (editor).gameSeat().isRunning())
            inside (editor).gameSeat().repaintFrame();
        else
            areas.add (editor.getLocalBounds());
        window.repaintFrame (areas);
    };

    // Two seconds of frames first, so that every size a pulsing sprite takes has been scaled
    // once (the steady state of a running game).
    for (int i = 0; i < 250; ++i)
        frame();

    // Run under callgrind with --instr-atstart=no, the set-up and the frames above run
    // uninstrumented (at a few times their native cost instead of fifty).
   #ifdef CALLGRIND_START_INSTRUMENTATION
    CALLGRIND_START_INSTRUMENTATION;
   #endif

    double repainted = 0.0;
    for (auto _ : state)
    {
        measuredFrame (frame);
        for (const auto& area : areas)
            repainted += (double) area.getWidth() * (double) area.getHeight();
    }
    // The share of the window a frame repaints.
    state.counters["repainted"] = benchmark::Counter (repainted / (double) (w * h), benchmark::Counter::kAvgIterations);
    state.SetLabel (juce::String (w).toStdString() + "x" + juce::String (h).toStdString());
}

// For reference: the window with the power off and the game not running.
void BM_FaceUnderTheGame (benchmark::State& state) { runFrames (state, GameState {}); }
void BM_GameFrameBusyPlay (benchmark::State& state) { runFrames (state, busyPlay()); }
void BM_GameFrameEndingCrawl (benchmark::State& state) { runFrames (state, ending(), 13650); }
void BM_GameFrameEndingBreakUp (benchmark::State& state) { runFrames (state, ending(), 1700); }
} // namespace

BENCHMARK (BM_FaceUnderTheGame)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GameFrameBusyPlay)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GameFrameEndingCrawl)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GameFrameEndingBreakUp)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
