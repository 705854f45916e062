// The embedded pictures: every name resolves and decodes to its size and layout, the
// tolerant name lookup, the darkening of disabled pictures and the shared picture cache.

#include "editor/pictures/EmbeddedImages.h"
#include "editor/pictures/SharedEditorImages.h"

#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
// Expected values for one embedded picture. The order of the table matters too: the shared set
// test pairs its first ten rows with the members of the set.
struct PictureSpec
{
    const char* name;
    int width, height;
    int frames; // vertical filmstrip frames; 1 for a plain picture
};

// Every picture of the window and the game, with the size and layout the code relies on.
const PictureSpec allPictures[] = {
    { "Ferrovane_Background.png", 2133, 1163, 1 },
    { "Ferrovane_KnobBig_RotationFeel_HardFixedLight_filmstrip_256px_64_vertical.png", 256, 16384, 64 },
    { "Ferrovane_KnobBig.png", 796, 796, 1 },
    { "Ferrovane_KnobBig_Light2.png", 776, 692, 1 },
    { "Ferrovane_KnobSmall_NoLight_HardFixedLight_filmstrip_256px_8_vertical.png", 512, 4096, 8 },
    { "Ferrovane_KnobSmall.png", 88, 88, 1 },
    { "Ferrovane_KnobSmall_Light2.png", 88, 88, 1 },
    { "Ferrovane_KnobLink.png", 42, 42, 1 },
    { "Ferrovane_KnobLink_Light2.png", 42, 42, 1 },
    { "Ferrovane_Display_Frame.png", 488, 100, 1 },
    { "Ferrovane_KnobBig_Light.png", 796, 796, 1 },
    { "Ferrovane_Switch_PingPong_off.png", 82, 26, 1 },
    { "Ferrovane_Switch_PingPong_on.png", 82, 26, 1 },
    { "Ferrovane_Switch_PingPong_pressed.png", 82, 26, 1 },
    { "Ferrovane_Switch_LoFi_off.png", 77, 23, 1 },
    { "Ferrovane_Switch_LoFi_on.png", 77, 23, 1 },
    { "Ferrovane_Switch_LoFi_pressed.png", 77, 23, 1 },
    { "Ferrovane_Switch_xwide_off.png", 76, 24, 1 },
    { "Ferrovane_Switch_xwide_on.png", 76, 24, 1 },
    { "Ferrovane_Switch_xwide_pressed.png", 73, 22, 1 },
    { "Ferrovane_Switch_Duck_off.png", 132, 41, 1 },
    { "Ferrovane_Switch_Duck_on.png", 132, 41, 1 },
    { "Ferrovane_Switch_Duck_pressed.png", 132, 41, 1 },
    { "Ferrovane_btn_HOST_off.png", 144, 45, 1 },
    { "Ferrovane_btn_HOST_on.png", 600, 187, 1 },
    { "Ferrovane_btn_HOST_pressed.png", 144, 45, 1 },
    { "Ferrovane_btn_ms_off.png", 134, 43, 1 },
    { "Ferrovane_btn_ms_on.png", 134, 43, 1 },
    { "Ferrovane_btn_ms_pressed.png", 134, 43, 1 },
    { "Ferrovane_btn_TAP_off.png", 129, 76, 1 },
    { "Ferrovane_btn_TAP_on.png", 129, 76, 1 },
    { "Ferrovane_btn_TAP_pressed.png", 129, 76, 1 },
    { "Ferrovane_Power_OFF.png", 199, 70, 1 },
    { "Ferrovane_Power_ON.png", 199, 70, 1 },
    { "Ferrovane_Power_pressed.png", 199, 70, 1 },
    { "Ferrovane_LoFi_Plus_OFF.png", 122, 64, 1 },
    { "Ferrovane_LoFi_Plus_ON.png", 122, 64, 1 },
    { "Mga_logo_emboss_stronger.png", 260, 86, 1 },
    { "HGX_Grovebit.png", 382, 249, 1 },
    { "HGX_HarshBat.png", 330, 159, 1 },
    { "HGX_HarshBat_Boss.png", 486, 278, 1 },
    { "HGX_MudSlime.png", 312, 199, 1 },
    { "HGX_MudSlime_Boss.png", 1536, 1024, 1 },
    { "HGX_PhaseGhost.png", 277, 264, 1 },
    { "HGX_PhaseRift_Boss.png", 1536, 1024, 1 },
    { "HGX_ClipHead.png", 282, 255, 1 },
    { "HGX_MonoCrusher.png", 158, 112, 1 },
    { "HGX_MonoCrusher_Boss.png", 576, 410, 1 },
    { "HGX_LatencyLeech.png", 273, 175, 1 },
    { "HGX_NoiseMite.png", 273, 169, 1 },
    { "HGX_BadMixCore.png", 318, 218, 1 },
};

// Each test gets its own fixture object, so JUCE is started before the test body and shut down
// after it.
class EmbeddedImages : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

// The tests below loop over the table and would not notice a row that went missing, so its length
// is pinned here.
TEST_F (EmbeddedImages, TableHoldsFiftyOnePictures)
{
    EXPECT_EQ (std::size (allPictures), 51u);
}

TEST_F (EmbeddedImages, EveryPictureIsAnEightBitRgbaPngOfItsSizeAndLayout)
{
    for (const auto& spec : allPictures)
    {
        SCOPED_TRACE (spec.name);

        // Starts at an impossible size, so a lookup that returned data without setting the size
        // would fail the check below.
        int size = -1;
        const auto* data = static_cast<const juce::uint8*> (getNamedResourceSmart (spec.name, size));
        ASSERT_NE (data, nullptr);
        // The PNG signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, content 13,
        // checksum 4), together 33. More than that must be there before the fixed offsets below
        // are read.
        ASSERT_GT (size, 33);

        // PNG signature, then the IHDR chunk: bit depth 8, colour type 6 (RGBA).
        EXPECT_EQ (juce::String::fromUTF8 ((const char*) data + 1, 3), "PNG");
        // Signature, chunk length, chunk type, width and height fill bytes 0 to 23 (8 + 4 + 4 + 4
        // + 4), which puts the bit depth at 24 and the colour type at 25.
        EXPECT_EQ (data[24], 8);
        EXPECT_EQ (data[25], 6);

        const auto image = loadFromBinaryName (spec.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
        EXPECT_EQ (image.getWidth(), spec.width);
        EXPECT_EQ (image.getHeight(), spec.height);

        if (spec.frames > 1)
        {
            // Vertical strip of square frames: frame size = width, count = height / width.
            EXPECT_EQ (image.getHeight() % image.getWidth(), 0);
            // For example 16384 / 256 = 64 and 4096 / 512 = 8. The remainder check above is needed
            // because integer division would hide a partial frame at the end.
            EXPECT_EQ (image.getHeight() / image.getWidth(), spec.frames);
        }
    }
}

TEST_F (EmbeddedImages, EveryPictureHasTransparentSurroundingsExceptTheBackground)
{
    for (const auto& spec : allPictures)
    {
        const juce::String name (spec.name);
        if (name == "Ferrovane_Background.png")
            continue;

        SCOPED_TRACE (spec.name);
        const auto image = loadFromBinaryName (spec.name);
        ASSERT_TRUE (image.isValid());

        // Corners of the picture (and of every filmstrip frame) are see-through.
        const int frameH = spec.frames > 1 ? spec.width : spec.height;
        // A plain picture makes one pass with its full height. In a strip, each frame is checked
        // by itself, since artwork reaching a frame's corner would otherwise go unseen between the
        // ends of the strip.
        for (int f = 0; f < spec.frames; ++f)
        {
            // Frame 1 of a strip 256 wide starts at row 256, so the pixels read are (0, 256) and
            // (255, 511): top left and bottom right.
            const int y0 = f * frameH;
            // Faint alpha, below 40 of 255, is tolerated, so a soft shadow or glow may reach the
            // corner.
            EXPECT_LT (image.getPixelAt (0, y0).getAlpha(), 40);
            EXPECT_LT (image.getPixelAt (spec.width - 1, y0 + frameH - 1).getAlpha(), 40);
        }
    }

    const auto background = loadFromBinaryName ("Ferrovane_Background.png");
    EXPECT_EQ (background.getPixelAt (0, 0).getAlpha(), 255);
    // The last pixel of the 2133 by 1163 picture. The background must be opaque at both of these
    // corners.
    EXPECT_EQ (background.getPixelAt (2132, 1162).getAlpha(), 255);
}

TEST_F (EmbeddedImages, LookupFindsTheResourceUnderTheUsualSpellingsOfItsFileName)
{
    int expectedSize = 0;
    // Fetched straight from BinaryData, past the tolerant lookup, as the reference. The spellings
    // are then compared by address, which proves they reach this very resource and not just equal
    // bytes.
    const auto* expected = BinaryData::getNamedResource ("Ferrovane_Background_png", expectedSize);
    ASSERT_NE (expected, nullptr);

    const char* spellings[] = {
        "Ferrovane_Background_png", // the resource name itself
        "Ferrovane_Background.png", // file name: dot for underscore
        "ferrovane_background.png", // other letter case
        "FERROVANE_BACKGROUND_PNG",
        "Ferrovane Background.png", // space for underscore
        "Ferrovane-Background.png", // hyphen for underscore
        "Ferrovane_Background.jpg", // other extension
        "Ferrovane_Background.PNG",
    };

    for (const auto* name : spellings)
    {
        SCOPED_TRACE (name);
        // Reset for every spelling, so a size left over from the previous one cannot pass.
        int size = -1;
        EXPECT_EQ (getNamedResourceSmart (name, size), expected);
        EXPECT_EQ (size, expectedSize);
    }
}

TEST_F (EmbeddedImages, UnknownOrEmptyNamesGiveNothing)
{
    // The last name is two literals that the language joins into Ferrovane_Backgroundx.png. It is
    // one letter away from a real picture, so a lookup that matched only the beginning of a name
    // would be caught.
    for (const auto* name : { "Ferrovane_Nothing.png", "", ".", "png", "Ferrovane_Background" "x.png" })
    {
        SCOPED_TRACE (name);
        // Any value other than 0 will do: the lookup has to overwrite the size even when it finds
        // nothing.
        int size = 123;
        EXPECT_EQ (getNamedResourceSmart (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_FALSE (loadFromBinaryName (name).isValid());
    }

    EXPECT_FALSE (loadFromBinaryName (nullptr).isValid());
}

TEST_F (EmbeddedImages, LoadingTheSamePictureTwiceSharesOneDecode)
{
    const auto a = loadFromBinaryName ("Ferrovane_KnobSmall.png");
    // Spelled in another letter case on purpose: both spellings must lead to the same decoded
    // picture.
    const auto b = loadFromBinaryName ("ferrovane_knobsmall.png");
    ASSERT_TRUE (a.isValid());
    // Compares the pixel storage, not the colours, since two separate decodes would look the same.
    // Both images are still held here, so the storage cannot have been released in between.
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
}

// Writes the components as they are, without premultiplying. For ARGB the caller must therefore
// pass colours already multiplied by alpha; for RGB the alpha is dropped.
juce::Image singlePixel (juce::Image::PixelFormat format, juce::uint8 a, juce::uint8 r, juce::uint8 g, juce::uint8 b)
{
    juce::Image image (format, 1, 1, true);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    // The pixel type has to match the format, because the two lay out their bytes differently in
    // memory.
    if (format == juce::Image::ARGB)
        reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (0, 0))->setARGB (a, r, g, b);
    else
        reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (0, 0))->setARGB (a, r, g, b);

    return image;
}

// Reads the raw premultiplied components of an ARGB image. Image::getPixelAt would convert them
// back to plain colour, and the rounding in that step would blur the exact values compared below.
juce::PixelARGB storedPixel (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, 0));
}

TEST_F (EmbeddedImages, DarkeningScalesStoredComponentsRoundingHalfAwayAndKeepsAlpha)
{
    // The input pixel as stored, the factor, and the components expected in the result, whose
    // names start with e.
    struct Case
    {
        juce::Image::PixelFormat format;
        juce::uint8 a, r, g, b;
        float factor;
        juce::uint8 ea, er, eg, eb;
    };

    // The first and last rows differ only in the source format and must give the same result. In
    // the 0.5 row, cutting off the fraction would give 2, 1, 0 and rounding half to even 2, 2, 0,
    // so only half away from zero passes.
    const Case cases[] = {
        { juce::Image::ARGB, 255, 255, 100, 1, 0.45f, 255, 115, 45, 0 }, // 114.75 -> 115, 45 -> 45, 0.45 -> 0
        { juce::Image::ARGB, 255, 200, 100, 0, 0.45f, 255, 90, 45, 0 },
        { juce::Image::ARGB, 128, 128, 64, 2, 0.45f, 128, 58, 29, 1 },  // premultiplied: 57.6, 28.8, 0.9
        { juce::Image::ARGB, 0, 0, 0, 0, 0.45f, 0, 0, 0, 0 },
        { juce::Image::ARGB, 255, 200, 10, 128, 2.0f, 255, 255, 20, 255 }, // limited to 255
        { juce::Image::ARGB, 255, 5, 3, 1, 0.5f, 255, 3, 2, 1 },           // 2.5 -> 3, 1.5 -> 2, 0.5 -> 1
        { juce::Image::RGB, 255, 255, 100, 1, 0.45f, 255, 115, 45, 0 },    // any source format, ARGB result
    };

    for (const auto& c : cases)
    {
        // The rows have no names, so the trace is built from the colour and the factor.
        SCOPED_TRACE (juce::String ((int) c.r) + "," + juce::String ((int) c.g) + "," + juce::String ((int) c.b) + " x " + juce::String (c.factor));
        const auto dark = makeDarkenedCopy (singlePixel (c.format, c.a, c.r, c.g, c.b), c.factor);
        ASSERT_TRUE (dark.isValid());
        // Checked before the pixel is read, because storedPixel takes the bytes as ARGB whatever
        // the image holds.
        EXPECT_EQ (dark.getFormat(), juce::Image::ARGB);

        const auto p = storedPixel (dark);
        EXPECT_EQ (p.getAlpha(), c.ea);
        EXPECT_EQ (p.getRed(), c.er);
        EXPECT_EQ (p.getGreen(), c.eg);
        EXPECT_EQ (p.getBlue(), c.eb);
    }

    // An invalid picture gives an invalid copy, so callers can pass on a failed load without
    // checking it first.
    EXPECT_FALSE (makeDarkenedCopy (juce::Image(), 0.45f).isValid());
}

TEST_F (EmbeddedImages, DarkenedCopyLeavesItsSourceAlone)
{
    // A loaded picture shares its pixels with others loaded under the same name, so darkening it
    // in place would darken it for them as well.
    const auto source = loadFromBinaryName ("Ferrovane_KnobSmall.png");
    const auto before = source.getPixelAt (44, 20);
    const auto dark = makeDarkenedCopy (source, 0.45f);

    EXPECT_EQ (source.getPixelAt (44, 20).getARGB(), before.getARGB());
    // Separate pixel storage shows that the result is a real copy and not a second handle to the
    // source.
    EXPECT_NE (dark.getPixelData(), source.getPixelData());
    EXPECT_EQ (dark.getBounds(), source.getBounds());
}

TEST_F (EmbeddedImages, SharedSetHoldsTheTenFacePicturesInOrder)
{
    const auto set = getSharedEditorImages();
    ASSERT_NE (set, nullptr);

    // In the same order as the first ten rows of allPictures, because the loop pairs them by
    // index. Index 1, for example, must be the strip of 256 by 16384. Reordering either list means
    // reordering the other.
    const juce::Image* members[] = { &set->background, &set->bigKnobFilmstrip, &set->bigKnobOverlay, &set->bigKnobLight,
                                     &set->smallKnobFilmstrip, &set->smallKnobOverlay, &set->smallKnobLight,
                                     &set->linkKnob, &set->linkKnobLight, &set->displayFrame };

    for (size_t i = 0; i < std::size (members); ++i)
    {
        SCOPED_TRACE (allPictures[i].name);
        ASSERT_TRUE (members[i]->isValid());
        EXPECT_EQ (members[i]->getWidth(), allPictures[i].width);
        EXPECT_EQ (members[i]->getHeight(), allPictures[i].height);
    }
}

TEST_F (EmbeddedImages, SharedSetLivesWhileHeldAndIsDecodedAgainAfterTheLastHolderLetsGo)
{
    // Watches the set without holding it, so the test can see when the last real holder has gone.
    std::weak_ptr<SharedEditorImages> watch;

    {
        auto first = getSharedEditorImages();
        auto second = getSharedEditorImages();
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first, second);
        EXPECT_EQ (first->background.getPixelData(), second->background.getPixelData());

        watch = first;
        // The second holder remains, so the set must survive this.
        first.reset();
        EXPECT_FALSE (watch.expired()) << "one editor closing keeps the pictures for the other";
    }

    // The block has ended and taken the second holder with it. If the cache held a strong
    // reference of its own, the set would still be alive here.
    EXPECT_TRUE (watch.expired()) << "the cache must not keep the pictures alive on its own";

    const auto again = getSharedEditorImages();
    ASSERT_NE (again, nullptr);
    // A weak pointer never comes back to life, so it stays expired although a set exists again:
    // the new one is a separate object.
    EXPECT_TRUE (watch.expired());
    EXPECT_TRUE (again->background.isValid());
    EXPECT_TRUE (again->bigKnobFilmstrip.isValid());
}

TEST_F (EmbeddedImages, ConcurrentFirstRequestsShareOneSet)
{
    // Declared before the threads, so it is destroyed after them: they write into these slots by
    // reference. Each thread has a slot of its own, which is why the slots need no lock.
    std::shared_ptr<SharedEditorImages> results[4];
    juce::OwnedArray<juce::Thread> threads;

    struct Requester : juce::Thread
    {
        explicit Requester (std::shared_ptr<SharedEditorImages>& r) : juce::Thread ("image request"), result (r) {}
        void run() override { result = getSharedEditorImages(); }
        std::shared_ptr<SharedEditorImages>& result;
    };

    // Each thread starts as soon as it is added, so the requests can overlap while no set exists
    // yet.
    for (auto& r : results)
        threads.add (new Requester (r))->startThread();

    // All threads must have finished before the slots are read. The wait gives up after 60 seconds
    // and returns false, so a deadlock shows as a failure instead of hanging the run.
    for (auto* t : threads)
        EXPECT_TRUE (t->waitForThreadToExit (60000));

    // The slots hold their sets until the end of the test, so a set made for an early thread
    // cannot expire before a late one asks. Different pointers would therefore mean that more than
    // one set was made.
    for (auto& r : results)
    {
        ASSERT_NE (r, nullptr);
        EXPECT_EQ (r, results[0]);
    }
}
} // namespace
