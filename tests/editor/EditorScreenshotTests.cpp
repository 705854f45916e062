#include "EditorTestSupport.h"
#include "EditorTestAccess.h"

// The window painted at its initial, minimum and maximum sizes, with the power off, in each
// time mode and with a modified preset, written as PNG files into the build tree's
// test-output folder for a look by eye.

namespace
{
void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File (FERROVANE_TEST_OUTPUT_DIR).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

double meanBrightness (const juce::Image& image)
{
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
        {
            sum += image.getPixelAt (x, y).getBrightness();
            ++count;
        }
    return count > 0 ? sum / count : 0.0;
}
} // namespace

TEST_F (EditorTest, ScreenshotsAtInitialMinimumAndMaximumSizeAndWithPowerOff)
{
    setPlain ("lofiOn", 1.0f);
    setPlain ("lofiAmt", 0.6f);
    setPlain ("pingpong", 0.0f);
    processor->inputMeterDb = -12.0f;
    processor->outputMeterDb = -30.0f;

    auto& e = openEditor();
    pumpTicks (4);

    const auto initial = e.createComponentSnapshot (e.getLocalBounds());
    EXPECT_EQ (initial.getWidth(), 960);
    EXPECT_EQ (initial.getHeight(), 523);
    writePng (initial, "editor-initial-960x523.png");

    struct Size
    {
        int w, h;
        const char* name;
    };
    for (const auto& size : { Size { 533, 291, "editor-minimum-533x291.png" }, Size { 1920, 1047, "editor-1920x1047.png" },
                              Size { 3200, 1744, "editor-maximum-3200x1744.png" } })
    {
        e.setSize (size.w, size.h);
        writePng (e.createComponentSnapshot (e.getLocalBounds()), size.name);
    }

    // The face fills the window at every size of its own aspect ratio: no letterbox.
    const auto maximum = e.createComponentSnapshot (e.getLocalBounds());
    EXPECT_GT (maximum.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_GT (maximum.getPixelAt (3197, 1741).getAlpha(), 0);

    e.setSize (960, 523);
    setPlain ("power", 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).timeKnob().getAlpha() < 0.5f; }));
    const auto powerOff = e.createComponentSnapshot (e.getLocalBounds());
    writePng (powerOff, "editor-power-off-960x523.png");

    EXPECT_LT (meanBrightness (powerOff), 0.75 * meanBrightness (initial));
}

TEST_F (EditorTest, ScreenshotsOfTheTimeModesAndAModifiedPreset)
{
    processor->loadFactoryPreset (processor->presets().getFactoryPresetNames()[1]);
    processor->hostBpm = 128.5;
    auto& e = openEditor();

    inside (e).timeModes().setFromUI (0);
    setPlain ("time", 0.5f);
    inside (e).display().updateText();
    ASSERT_EQ (inside (e).displayText(), "HOST 1/8D 128.5");
    writePng (e.createComponentSnapshot (e.getLocalBounds()), "editor-host-mode-960x523.png");

    inside (e).timeModes().setFromUI (1);
    setPlain ("time", 374.0f / 1999.0f);
    inside (e).display().updateText();
    ASSERT_EQ (inside (e).displayText(), "375");
    const auto msMode = e.createComponentSnapshot (e.getLocalBounds());
    writePng (msMode, "editor-ms-mode-960x523.png");

    // A knob turn after a factory load marks the preset: the bar shows " *".
    processor->loadFactoryPreset (processor->presets().getFactoryPresetNames()[1]);
    setPlain ("feedback", 0.8f);
    ASSERT_TRUE (processor->presets().isModified());
    pumpTicks (5);
    writePng (e.createComponentSnapshot (e.getLocalBounds()), "editor-modified-preset-960x523.png");
}
