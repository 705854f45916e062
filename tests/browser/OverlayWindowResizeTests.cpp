#include "TestOutput.h"
#include "editor/EditorOnDisplay.h"
#include "editor/RealXInput.h"

#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/PresetBrowserOverlay.h"
#include "editor/browser/PresetNameOverlay.h"

#include <X11/keysym.h>

// The name prompt and the confirm card on the real window, opened and typed into as a user
// does, while the window changes size under them: at every size the card is laid out by the
// rules it opened with (centred, shrunk where the window is too small), its buttons lie in
// the window and take their clicks, the whole window is dimmed, and what was typed, the
// caret and the focus stay as they were. Judged by the pixels the display shows.

namespace
{
constexpr float promptKeepsOfFace = 1.0f - 0xB8 / 255.0f;  // the prompt's dimming, black at 0xB8
constexpr float confirmKeepsOfFace = 1.0f - 0x8C / 255.0f; // the card's dimming, black at 0x8C

struct Size
{
    int width, height;
};
constexpr Size sizesAfterOpening[] = { { 533, 291 }, { 1600, 872 }, { 700, 381 } };

class OverlayOnResizedWindow : public EditorOnDisplayTest
{
protected:
    FerrovaneAudioProcessorEditor& show()
    {
        auto& e = showAt ({ 20, 20 });
        resizeTo ({ 960, 523 });
        return e;
    }

    // The window at a size, its pictures settled and painted. (The editor is a window of its
    // own here; resized, JUCE repaints it only within its former size, and the rest waits
    // for the display server. A host's window, holding the editor, repaints it whole.)
    void resizeTo (Size size)
    {
        editor->setSize (size.width, size.height);
        editor->repaint();
        EXPECT_TRUE (pumpUntil ([&] { return inside (*editor).pictures().settleDueMs() < 0.0; }, 4000));
        widgettest::pumpMessages (250);
    }

    // What the display shows of the face alone at each size, before any overlay opens.
    void recordFaces()
    {
        for (const auto& size : sizesAfterOpening)
        {
            resizeTo (size);
            faces.push_back (readWindowPixels (*editor));
        }
        resizeTo ({ 960, 523 });
    }

    // A child of an overlay as the window shows it (its transform included).
    juce::Rectangle<int> inWindow (juce::Component& child) const { return editor->getLocalArea (&child, child.getLocalBounds()); }

    // The overlay covers the whole window at this size: every pixel outside the card is the
    // face's, dimmed (the window's resize corner, drawn above everything, aside).
    void expectWholeWindowDimmed (const juce::Image& shown, const juce::Image& face, juce::Rectangle<int> card,
                                  float keptOfFace) const
    {
        ASSERT_EQ (shown.getBounds(), face.getBounds());
        juce::Rectangle<int> corner;
        if (editor->resizableCorner != nullptr)
            corner = editor->resizableCorner->getBounds();

        int undimmed = 0;
        juce::Rectangle<int> undimmedArea;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
            {
                const juce::Point<int> p (x, y);
                if (card.expanded (3).contains (p) || corner.contains (p))
                    continue;
                const auto s = shown.getPixelAt (x, y), f = face.getPixelAt (x, y);
                auto darkEnough = [keptOfFace] (int shownChannel, int faceChannel)
                { return (float) shownChannel <= keptOfFace * (float) faceChannel + 6.0f; };
                if (! (darkEnough (s.getRed(), f.getRed()) && darkEnough (s.getGreen(), f.getGreen())
                       && darkEnough (s.getBlue(), f.getBlue())))
                {
                    ++undimmed;
                    undimmedArea = undimmedArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                          : undimmedArea.getUnion ({ x, y, 1, 1 });
                }
            }
        EXPECT_EQ (undimmed, 0) << "pixels of the face left undimmed within " << undimmedArea.toString();
    }

    // At every size after opening: the overlay laid out over the whole window, its card
    // centred with its buttons inside the window, the face around it dimmed.
    template <typename Overlay>
    void resizeUnder (const juce::String& name, juce::Component::SafePointer<Overlay>& overlay,
                      std::initializer_list<juce::Component*> reachable, float keptOfFace,
                      const std::function<void()>& expectKept)
    {
        for (size_t i = 0; i < std::size (sizesAfterOpening); ++i)
        {
            const auto size = sizesAfterOpening[i];
            const auto sizeText = juce::String (size.width) + "x" + juce::String (size.height);
            SCOPED_TRACE (name + " at " + sizeText);
            resizeTo (size);
            ASSERT_NE (overlay, nullptr);

            const auto window = editor->getLocalBounds();
            const auto card = overlay->getCardArea();
            EXPECT_EQ (overlay->getBounds(), window);
            EXPECT_NEAR (card.getCentreX(), window.getCentreX(), 1) << card.toString();
            EXPECT_NEAR (card.getCentreY(), window.getCentreY(), 1) << card.toString();
            EXPECT_TRUE (window.contains (card)) << card.toString();
            for (auto* child : reachable)
                EXPECT_TRUE (window.contains (inWindow (*child))) << child->getName() << " at " << inWindow (*child).toString();

            const auto shown = readWindowPixels (*editor);
            expectWholeWindowDimmed (shown, faces[i], card, keptOfFace);
            expectKept();
            writeTestOutputPng (shown, "overlay-resized-" + name + "-" + sizeText + ".png");
        }
    }

    RealXInput input { [] (int ms) { widgettest::pumpMessages (ms); } };
    std::vector<juce::Image> faces;
};
} // namespace

// Save As from the preset browser: a name is typed, the caret moved into it, and the window
// resized small, large and in between; typing then goes on where the caret was, and Return
// saves the name. Delete's card for that preset follows the same sizes, and its Cancel,
// clicked in the smallest window, keeps the preset.
TEST_F (OverlayOnResizedWindow, PromptAndCardFollowTheWindowSizeKeepingTextAndFocus)
{
    ASSERT_TRUE (input.ready());
    auto& e = show();
    recordFaces();

    auto openBrowser = [&]
    {
        input.click (e, inside (e).presetBarAreas().name.getCentre());
        EXPECT_TRUE (pumpUntil ([&] { return frontChild<PresetBrowserOverlay>() != nullptr; }));
        return frontChild<PresetBrowserOverlay>();
    };

    // Save As, a typed name and the caret one letter back.
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    input.click (e, browser->saveAsArea.getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return frontChild<PresetNameOverlay>() != nullptr; })) << "Save As opened no prompt";
    juce::Component::SafePointer<PresetNameOverlay> prompt (frontChild<PresetNameOverlay>());
    auto& field = prompt->getNameEditor();
    ASSERT_TRUE (pumpUntil ([&] { return field.hasKeyboardFocus (false); }));
    input.type ("dub");
    input.key (XK_Left);
    ASSERT_EQ (field.getText(), "dub");
    ASSERT_EQ (field.getCaretPosition(), 2);

    resizeUnder ("name-prompt", prompt, { &prompt->getOkButton(), &prompt->getCancelButton(), &field },
                 promptKeepsOfFace,
                 [&]
                 {
                     EXPECT_EQ (field.getText(), "dub");
                     EXPECT_EQ (field.getCaretPosition(), 2);
                     EXPECT_TRUE (field.hasKeyboardFocus (false));
                 });

    input.type ("x");
    EXPECT_EQ (field.getText(), "duxb") << "typing goes on at the caret";
    input.key (XK_Return);
    const auto saved = processor->getPresetFolderInternal().getChildFile ("duxb.xml");
    ASSERT_TRUE (pumpUntil ([&] { return saved.existsAsFile(); })) << "Return saved no preset";
    EXPECT_EQ (prompt, nullptr);

    // Delete's card for the saved preset, over the face that now shows its name.
    faces.clear();
    recordFaces();
    browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    input.click (e, browser->deleteArea.getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return frontChild<ConfirmOverlay>() != nullptr; })) << "Delete opened no card";
    juce::Component::SafePointer<ConfirmOverlay> card (frontChild<ConfirmOverlay>());

    resizeUnder ("confirm-card", card, { &card->getOkButton(), &card->getCancelButton() }, confirmKeepsOfFace,
                 [&] { EXPECT_TRUE (card->hasKeyboardFocus (false)); });

    resizeTo (sizesAfterOpening[0]);
    input.click (e, inWindow (card->getCancelButton()).getCentre());
    EXPECT_TRUE (pumpUntil ([&] { return card == nullptr; })) << "Cancel, clicked in the smallest window, closed nothing";
    EXPECT_TRUE (saved.existsAsFile());

    e.removeFromDesktop();
}
