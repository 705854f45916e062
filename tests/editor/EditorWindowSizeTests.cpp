#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

#include "editor/face/EditorGeometry.h"
#include "editor/face/MsInlineEditor.h"

// Window size, limits and aspect ratio, the layout transform, and the settings file that
// keeps the size from one opening of the window to the next.

namespace
{
struct SizeLimits
{
    int initialW, initialH, minW, minH, maxW, maxH;
    double aspect;
};

void expectLimits (FerrovaneAudioProcessorEditor& e, const SizeLimits& expected)
{
    EXPECT_EQ (e.getWidth(), expected.initialW);
    EXPECT_EQ (e.getHeight(), expected.initialH);
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), expected.minW);
    EXPECT_EQ (constrainer->getMinimumHeight(), expected.minH);
    EXPECT_EQ (constrainer->getMaximumWidth(), expected.maxW);
    EXPECT_EQ (constrainer->getMaximumHeight(), expected.maxH);
    // The proportions are kept on a drag, but no fixed ratio is announced to the wrappers
    // (a VST3 host would otherwise snap 960 x 523 to 959 x 523).
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 0.0);
    auto* faceConstrainer = dynamic_cast<FaceAspectConstrainer*> (constrainer);
    ASSERT_NE (faceConstrainer, nullptr);
    EXPECT_DOUBLE_EQ (faceConstrainer->getFaceAspectRatio(), expected.aspect);
    EXPECT_TRUE (e.isResizable());
}
} // namespace

TEST_F (EditorTest, OpensAtItsInitialSizeWithLimitsAndFixedAspect)
{
    auto& e = openEditor();
    EXPECT_EQ (inside (e).designWidth(), 2133);
    EXPECT_EQ (inside (e).designHeight(), 1163);
    // 1.5 x 2133 = 3199.5 and 1.5 x 1163 = 1744.5 round to their even neighbours.
    expectLimits (e, { 960, 523, 533, 291, 3200, 1744, 2133.0 / 1163.0 });
}

TEST_F (EditorTest, DraggingTheCornerKeepsTheFaceProportionsAndTheSizeItWasGiven)
{
    auto& e = openEditor();
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    // A drag to the right and down: the width leads, the height follows the face's ratio.
    juce::Rectangle<int> dragged { 0, 0, 1400, 600 };
    constrainer->checkBounds (dragged, e.getBounds(), {}, false, false, true, true);
    EXPECT_EQ (dragged.getWidth(), 1400);
    EXPECT_NEAR (dragged.getHeight(), 1400.0 * 1163.0 / 2133.0, 1.0);

    // Past the maximum, the drag stops at the limits with the proportions kept.
    juce::Rectangle<int> huge { 0, 0, 5000, 5000 };
    constrainer->checkBounds (huge, e.getBounds(), {}, false, false, true, true);
    EXPECT_LE (huge.getWidth(), 3200);
    EXPECT_LE (huge.getHeight(), 1744);
    EXPECT_NEAR ((double) huge.getWidth() / huge.getHeight(), 2133.0 / 1163.0, 0.01);

    // Sizes on the face's ratio to within a pixel, and the size the window already has, are
    // kept as they are (a host that hands the window its own size back changes nothing).
    for (auto [w, h] : { std::pair { 960, 523 }, std::pair { 1200, 654 }, std::pair { 533, 291 } })
    {
        juce::Rectangle<int> onRatio { 0, 0, w, h };
        constrainer->checkBounds (onRatio, e.getBounds(), {}, false, false, false, false);
        EXPECT_EQ (onRatio, juce::Rectangle<int> (0, 0, w, h));
    }
    e.setSize (1000, 500);
    juce::Rectangle<int> own { 0, 0, 1000, 500 };
    constrainer->checkBounds (own, e.getBounds(), {}, false, false, false, false);
    EXPECT_EQ (own, juce::Rectangle<int> (0, 0, 1000, 500));

    // The window's own sizes are set directly and stay exactly as set.
    e.setSize (960, 523);
    EXPECT_EQ (e.getWidth(), 960);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);
}

TEST_F (EditorTest, WithoutBackgroundPictureTheFallbackCanvasSetsTheSizes)
{
    // Editors share one decoded picture set; take its background away while this editor opens.
    auto shared = getSharedEditorImages();
    const auto background = shared->background;
    shared->background = {};

    auto& e = openEditor();
    EXPECT_EQ (inside (e).designWidth(), 2048);
    EXPECT_EQ (inside (e).designHeight(), 1116);
    expectLimits (e, { 922, 502, 512, 279, 3072, 1674, 2048.0 / 1116.0 });
    EXPECT_FALSE (inside (e).backgroundImage().isValid());

    // Nothing is painted without the background; painting must not fail either.
    const auto image = widgettest::snapshot (e);
    EXPECT_TRUE (image.isValid());

    closeEditor();
    shared->background = background;
}

TEST_F (EditorTest, LayoutTransformPlacesTheControls)
{
    struct Case
    {
        int w, h;
        float scale;
        int offsetX, offsetY;
        juce::Rectangle<int> timeKnob, inputMeter, lofiAmtKnob;
    };

    const Case cases[] = {
        // Initial size: the canvas is 959 pixels wide, the amount knob moves by (-1, -1).
        { 960, 523, 959.0f / 2133.0f, 0, 0, { 179, 143, 119, 119 }, { 77, 162, 6, 109 }, { 283, 402, 54, 54 } },
        // Wider than the face: bars left and right.
        { 1000, 500, 917.0f / 2133.0f, 41, 0, { 213, 137, 114, 114 }, { 115, 155, 5, 104 }, { 311, 384, 52, 52 } },
        // Design size: the meters lose 2 pixels on each side, the amount knob moves by (-3, -2).
        { 2133, 1163, 1.0f, 0, 0, { 399, 318, 265, 265 }, { 172, 360, 13, 242 }, { 628, 894, 121, 121 } },
        // Taller than the face: bars at top and bottom.
        { 1920, 1080, 1920.0f / 2133.0f, 0, 16, { 359, 302, 239, 239 }, { 154, 340, 13, 218 }, { 565, 821, 109, 109 } },
    };

    auto& e = openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        e.setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (inside (e).uiScale(), c.scale);
        EXPECT_EQ (inside (e).uiOffsetX(), c.offsetX);
        EXPECT_EQ (inside (e).uiOffsetY(), c.offsetY);
        EXPECT_EQ (inside (e).timeKnob().getBounds(), c.timeKnob);
        EXPECT_EQ (inside (e).inputMeter().getBounds(), c.inputMeter);
        EXPECT_EQ (inside (e).lofiAmtKnob().getBounds(), c.lofiAmtKnob);
        EXPECT_EQ (inside (e).windowSize().rememberedWidth(), c.w);
        EXPECT_EQ (inside (e).windowSize().rememberedHeight(), c.h);
    }
}

TEST_F (EditorTest, RestoresTheSavedSizeClampedPerAxis)
{
    struct Case
    {
        juce::String storedW, storedH;
        int expectedW, expectedH;
    };

    const Case cases[] = {
        { "1400", "700", 1400, 700 }, // its own proportions, not the face's
        { "5000", "100", 3200, 291 },
        { "0", "-20", 533, 291 },
        { "200", "5000", 533, 1744 },
        { "abc", "", 533, 291 },      // unreadable numbers read as 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.storedW + " x " + c.storedH);
        juce::StringPairArray values;
        values.set ("ui_lastW", c.storedW);
        values.set ("ui_lastH", c.storedH);
        writeSettings (values);

        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.expectedW);
        EXPECT_EQ (e.getHeight(), c.expectedH);
        EXPECT_EQ (inside (e).windowSize().rememberedWidth(), c.expectedW);
        EXPECT_EQ (inside (e).windowSize().rememberedHeight(), c.expectedH);
        closeEditor();
    }
}

TEST_F (EditorTest, ClosingWritesTheWindowSizeIntoTheSettingsFile)
{
    ASSERT_FALSE (settingsFile().exists());

    openEditor().setSize (1200, 654);
    closeEditor();

    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_FALSE (home.getChildFile ("Mossgrove Audio").exists()) << "no folder straight in the home folder";

    const auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");

    juce::StringPairArray stored;
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        stored.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
    EXPECT_EQ (stored.size(), 2);
    EXPECT_EQ (stored["ui_lastW"], "1200");
    EXPECT_EQ (stored["ui_lastH"], "654");

    // The next window opens at the saved size.
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1200);
    EXPECT_EQ (e.getHeight(), 654);
}

TEST_F (EditorTest, AnUnchangedSizeLeavesTheSettingsFileUntouched)
{
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                              "  <VALUE name=\"ui_lastW\" val=\"1100\"/>\n"
                              "  <VALUE name=\"ui_lastH\" val=\"600\"/>\n"
                              "  <VALUE name=\"secret_scoreAttackHighScore\" val=\"4321\"/>\n"
                              "</PROPERTIES>\n";
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText (text));
    const auto before = settingsFile().getLastModificationTime();
    juce::MemoryBlock bytesBefore;
    ASSERT_TRUE (settingsFile().loadFileAsData (bytesBefore));

    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1100);
    EXPECT_EQ (inside (e).game().state().bestScore, 4321);
    EXPECT_EQ (inside (e).game().state().lastLoop, 1); // absent records keep their defaults
    closeEditor();

    juce::MemoryBlock bytesAfter;
    ASSERT_TRUE (settingsFile().loadFileAsData (bytesAfter));
    EXPECT_EQ (bytesAfter, bytesBefore);
    EXPECT_EQ (settingsFile().getLastModificationTime(), before);
}

TEST_F (EditorTest, SizeRulesFollowTheDesignCanvas)
{
    const auto rules = ferrovane::design::WindowSizeRules::forDesign (2133, 1163);
    EXPECT_EQ (rules.clampStoredSize (5000, 100), juce::Point<int> (3200, 291));
    EXPECT_EQ (rules.clampStoredSize (1000, 700), juce::Point<int> (1000, 700));

    const auto invalid = ferrovane::design::LayoutTransform::fit (0, 1163, 960, 523);
    EXPECT_EQ (invalid.scale, 1.0f);
    EXPECT_EQ (invalid.offsetX, 0);
    EXPECT_EQ (invalid.offsetY, 0);
}

TEST_F (EditorTest, OpenOverlaysFollowTheWindowSize)
{
    auto& e = openEditor();

    // The preset browser covers the whole window; the display's millisecond field sits
    // centred in the display's text box.
    inside (e).presetBrowser() = std::make_unique<juce::Component>();
    e.addAndMakeVisible (*inside (e).presetBrowser());
    inside (e).displayField() = std::make_unique<MsInlineEditor>();
    e.addAndMakeVisible (*inside (e).displayField());

    struct Case
    {
        int w, h;
        juce::Rectangle<int> field;
    };
    for (const auto& c : { Case { 2133, 1163, { 923, 452, 171, 48 } }, Case { 960, 523, { 416, 203, 77, 24 } } })
    {
        e.setSize (c.w, c.h);
        EXPECT_EQ (inside (e).presetBrowser()->getBounds(), e.getLocalBounds());
        EXPECT_EQ (inside (e).displayField()->getBounds(), c.field);
    }

    // Closing the window with both open removes them.
    closeEditor();
}
