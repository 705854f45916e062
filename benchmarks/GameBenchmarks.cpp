#include "editor/EmbeddedImages.h"
#include "editor/SharedEditorImages.h"
#include "editor/game/GamePainter.h"

#include <benchmark/benchmark.h>

// The cost of one frame of the hidden game at three window sizes: the face's background,
// already scaled to the window (as the face caches it), with the game drawn over it. The game
// repaints the whole window every 8 ms. Each iteration advances the clocks by 8 ms, so pulses
// move and pulsing sprites change size as they do in play.
namespace
{
constexpr std::pair<int, int> windowSizes[] { { 960, 523 }, { 1920, 1047 }, { 3200, 1744 } };
constexpr juce::uint32 startMs = 5000000;

void loadSprites (GameState& s)
{
    const std::pair<juce::Image*, const char*> files[] {
        { &s.heroSprite, "HGX_Grovebit.png" },           { &s.harshBatSprite, "HGX_HarshBat.png" },
        { &s.harshBatBossSprite, "HGX_HarshBat_Boss.png" }, { &s.mudSlimeSprite, "HGX_MudSlime.png" },
        { &s.mudSlimeBossSprite, "HGX_MudSlime_Boss.png" }, { &s.phaseGhostSprite, "HGX_PhaseGhost.png" },
        { &s.phaseRiftBossSprite, "HGX_PhaseRift_Boss.png" }, { &s.clipHeadSprite, "HGX_ClipHead.png" },
        { &s.monoCrusherSprite, "HGX_MonoCrusher.png" },   { &s.monoCrusherBossSprite, "HGX_MonoCrusher_Boss.png" },
        { &s.latencyLeechSprite, "HGX_LatencyLeech.png" }, { &s.noiseMiteSprite, "HGX_NoiseMite.png" },
        { &s.badMixCoreSprite, "HGX_BadMixCore.png" },
    };
    for (auto& [image, name] : files)
        *image = loadFromBinaryName (name);
}

// The last boss at its largest and pulsing, in its phase pause, with both volleys, 24 hero
// shots, a capsule and every HUD text.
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
    s.stage10PhaseBreakEndMs = startMs + 100000000u;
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
    s.fiveWayUntilMs = startMs + 100000000u;
    s.guardTextUntilMs = startMs + 100000000u;
    s.healTextUntilMs = startMs + 100000000u;
    s.bossBurstUntilMs = startMs + 100000000u;
    s.defeatedBossKind = 8;
    s.bossBurstX = 0.6f;
    s.bossBurstY = 0.3f;
    s.stageIntroIndex = 9;
    s.stageIntroStartMs = startMs;
    return s;
}

// The story ending eMs after it began: 13650 ms is the crawl with the window full of lines,
// 1700 ms the break-up with the boss, its ring and the flash at once.
GameState ending (juce::uint32 eMs)
{
    auto s = busyPlay();
    s.scoreAttackMode = false;
    s.endingActive = true;
    s.stageClearUntilMs = startMs - eMs + 1100;
    return s;
}

void runFrames (benchmark::State& state, const GameState& game)
{
    const auto [w, h] = windowSizes[state.range (0)];
    const auto face = getSharedEditorImages();
    // The face's background is opaque: cached as RGB, it is copied rather than blended.
    const auto background = face->background.rescaled (w, h, juce::Graphics::highResamplingQuality)
                                .convertedToFormat (juce::Image::RGB);
    juce::Image window (juce::Image::RGB, w, h, false);
    GamePainter painter;

    GamePainter::Frame frame;
    frame.width = w;
    frame.height = h;
    frame.uiScale = (float) w / 960.0f * 0.45f;
    frame.nowMs = startMs;
    frame.hiResMs = startMs;

    auto drawFrame = [&]
    {
        juce::Graphics g (window);
        g.drawImageAt (background, 0, 0);
        painter.paint (g, game, frame);
        frame.hiResMs += 8.0; // pulses move; the moment of play or of the ending stays put
    };

    // Four seconds of play first, so that every size a pulsing sprite takes has been scaled
    // once (the steady state of a running game).
    for (int i = 0; i < 500; ++i)
        drawFrame();

    for (auto _ : state)
    {
        drawFrame();
        benchmark::DoNotOptimize (window.getPixelData());
    }
    state.SetLabel (juce::String (w).toStdString() + "x" + juce::String (h).toStdString());
}

// For reference: the face's cached background alone, with the game off.
void BM_FaceBackgroundOnly (benchmark::State& state) { runFrames (state, GameState {}); }
void BM_GameFrameBusyPlay (benchmark::State& state) { runFrames (state, busyPlay()); }
void BM_GameFrameEndingCrawl (benchmark::State& state) { runFrames (state, ending (13650)); }
void BM_GameFrameEndingBreakUp (benchmark::State& state) { runFrames (state, ending (1700)); }
} // namespace

BENCHMARK (BM_FaceBackgroundOnly)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GameFrameBusyPlay)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GameFrameEndingCrawl)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GameFrameEndingBreakUp)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
