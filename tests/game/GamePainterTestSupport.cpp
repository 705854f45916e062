/*
 * Builds ready-made game states, paints them with a fresh painter over a flat face colour into an
 * in-memory image, and measures the pixels that come out. The usual path is a state maker, then
 * render with a frame from frameAt, then a counter such as countPixels fed with a colour test.
 * Time comes from the frame and from the fixed nowMs, so the states are meant to be painted with
 * frames near that clock. Colours are compared by red, green and blue only; alpha plays no part.
 */
#include "GamePainterTestSupport.h"

#include "editor/game/GameSpriteFiles.h"
#include "editor/pictures/EmbeddedImages.h"

#include <cstdlib>

namespace GamePainterTest
{
GamePainter::Frame frameAt (int width, int height, juce::uint32 now, double hiResMs)
{
    GamePainter::Frame f;
    f.width = width;
    f.height = height;
    f.nowMs = now;
    f.hiResMs = hiResMs;
    return f;
}

Render render (const GameState& state, const GamePainter::Frame& frame)
{
    Render r;
    // The image has exactly the frame's size, so pixel coordinates in a test are the painter's own
    // coordinates. A pixel the painter leaves alone keeps faceColour exactly.
    r.image = juce::Image (juce::Image::ARGB, frame.width, frame.height, true);
    juce::Graphics g (r.image);
    g.fillAll (faceColour);
    GamePainter painter;
    r.result = painter.paint (g, state, frame);
    return r;
}

GameState playState()
{
    GameState s;
    s.secretModeActive = true;
    s.titleScreenActive = false;
    s.stageIndex = 0;
    s.enemyX = 1.2f; // off screen until a test places it
    s.lives = 5;
    return s;
}

GameState titleState()
{
    GameState s;
    s.secretModeActive = true;
    s.titleScreenActive = true;
    return s;
}

GameState busyStage (int stage)
{
    auto s = playState();
    // A picture that fails to load ends only loadSprites. The failure is recorded, and this
    // function still returns a state.
    loadSprites (s);
    s.stageIndex = stage;
    s.heroY = 0.56f;
    s.bossActive = true;
    s.bossX = 0.8f;
    s.bossY = 0.45f;
    s.bossHp = stage == 9 ? 58 : 6;
    s.twinBossX = 0.62f;
    s.twinBossY = 0.7f;
    s.killCount = 80 + stage;
    s.bonusPoints = 1200 * (stage + 1);
    // Gives 1 to 5 lives in turn: stage 4 has 5, stage 5 has 1 again.
    s.lives = 1 + stage % 5;
    s.scoreAttackMode = stage >= 5;
    s.scoreAttackLoop = 2;
    for (int i = 0; i < 24; ++i)
    {
        // X and Y are parallel arrays and must grow in pairs. The 24 shots run from x 0.16 to
        // 0.804, in five rows from y 0.46 to 0.66.
        s.heroShotX.add (0.16f + 0.028f * (float) i);
        s.heroShotY.add (0.56f + 0.05f * (float) ((i % 5) - 2));
    }
    for (int i = 0; i < 7; ++i)
    {
        s.bossShotX.add (0.7f - 0.06f * (float) i);
        s.bossShotY.add (0.45f + 0.05f * (float) (i - 3));
        s.bossAltShotX.add (0.6f - 0.07f * (float) i);
        s.bossAltShotY.add (0.3f + 0.02f * (float) i);
    }
    s.powerUpActive = true;
    s.powerUpKind = powerUpFiveWay;
    s.powerUpX = 0.45f;
    s.powerUpY = 0.75f;
    // These end times are relative to the fixed nowMs, so a frame with a much later clock would
    // show the effects as over.
    s.fiveWayUntilMs = nowMs + 3400;
    s.guardTextUntilMs = nowMs + 500;
    s.stage10PhaseBreakEndMs = stage == 9 ? nowMs + 300 : 0;
    return s;
}

void loadSprites (GameState& s)
{
    for (const auto& file : gameSpriteFiles)
    {
        // file.sprite is a pointer to a member of GameState, so one loop fills a different image
        // field on each pass.
        s.*file.sprite = loadFromBinaryName (file.fileName);
        // ASSERT_TRUE returns from the function, which is why it must be void. The sprites after a
        // failed one are not loaded.
        ASSERT_TRUE ((s.*file.sprite).isValid()) << file.fileName;
    }
}

// The order must follow gameSpriteFiles, as loadColourSquares pairs the two by index. Channels are
// 0x00, 0x80 or 0xff, so two different entries are at least 127 apart in some channel.
const NamedColour spriteColours[13] {
    { "hero", juce::Colour (0xffffffff) },          { "harshBat", juce::Colour (0xffff0000) },
    { "harshBatBoss", juce::Colour (0xff800000) },  { "mudSlime", juce::Colour (0xff0000ff) },
    { "mudSlimeBoss", juce::Colour (0xff000080) },  { "phaseGhost", juce::Colour (0xffffff00) },
    { "phaseRiftBoss", juce::Colour (0xff808000) }, { "clipHead", juce::Colour (0xff00ffff) },
    { "monoCrusher", juce::Colour (0xffff00ff) },   { "monoCrusherBoss", juce::Colour (0xff800080) },
    { "latencyLeech", juce::Colour (0xff008080) },  { "noiseMite", juce::Colour (0xffff8000) },
    { "badMixCore", juce::Colour (0xff00ff00) },
};

void loadColourSquares (GameState& s)
{
    // Catches a sprite added to one table only. It can't notice a changed order.
    static_assert (std::size (gameSpriteFiles) == std::size (spriteColours));
    for (size_t i = 0; i < std::size (gameSpriteFiles); ++i)
    {
        juce::Image square (juce::Image::ARGB, 64, 64, true);
        square.clear (square.getBounds(), spriteColours[i].colour);
        s.*gameSpriteFiles[i].sprite = square;
    }
}

namespace
{
// Squared distance: enough for finding the nearest colour, and at most 3 * 255 * 255 = 195075,
// well within int.
int distance (juce::Colour a, juce::Colour b)
{
    const int dr = a.getRed() - b.getRed(), dg = a.getGreen() - b.getGreen(), db = a.getBlue() - b.getBlue();
    return dr * dr + dg * dg + db * db;
}
} // namespace

juce::String nearestSprite (juce::Colour c)
{
    // The face is the first candidate and only a strictly smaller distance replaces it. For
    // 0xff900000 the face is 14592 away and harshBatBoss 16 * 16 = 256, so the latter wins.
    juce::String best = "face";
    int bestDistance = distance (c, faceColour);
    for (const auto& named : spriteColours)
        if (const int d = distance (c, named.colour); d < bestDistance)
        {
            bestDistance = d;
            best = named.name;
        }
    return best;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                ++count;
    return count;
}

int countDifferent (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // One channel is enough, and the pixel still counts once. With a tolerance of 2, a
            // difference of 2 is ignored and 3 counts.
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                ++count;
        }
    return count;
}

int longestRun (const juce::Image& image, int x, const std::function<bool (juce::Colour)>& test)
{
    int best = 0, run = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // A failing pixel resets the run, so a column of yes, yes, no, yes, yes, yes gives 3.
        run = test (image.getPixelAt (x, y)) ? run + 1 : 0;
        best = juce::jmax (best, run);
    }
    return best;
}

bool isFace (juce::Colour c, int tolerance)
{
    return std::abs (c.getRed() - faceColour.getRed()) <= tolerance
        && std::abs (c.getGreen() - faceColour.getGreen()) <= tolerance
        && std::abs (c.getBlue() - faceColour.getBlue()) <= tolerance;
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

int nearestOf (juce::Colour c, std::initializer_list<juce::uint32> candidates)
{
    // The start distance is above the largest possible one, so -1 comes back only for an empty
    // list. On a tie the earlier candidate stays.
    int best = -1, bestDistance = 1 << 30, i = 0;
    for (auto rgb : candidates)
    {
        if (const int d = distance (c, juce::Colour (0xff000000u | rgb)); d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
        ++i;
    }
    return best;
}

bool isWhitish (juce::Colour c, int minimum)
{
    return c.getRed() >= minimum && c.getGreen() >= minimum && c.getBlue() >= minimum;
}

bool isReddish (juce::Colour c)
{
    return c.getRed() > 120 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue();
}

bool isGold (juce::Colour c)
{
    // The division is between integers: with green 101 the limit is 50, so blue may be 49 at most.
    return c.getRed() > 110 && c.getGreen() > 80 && c.getBlue() < c.getGreen() / 2;
}

void writePng (const juce::Image& image, const juce::String& fileName)
{
    juce::File folder (FERROVANE_TEST_OUTPUT_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile (fileName);
    // A FileOutputStream opens an existing file at its end, so without the delete a second run
    // would append to the old picture.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace GamePainterTest
