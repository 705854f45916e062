/*
 * Drives an editor that has its own desktop window and checks what comes out at the far end: files
 * on disk, overlays among the editor's children, requests to a local server, or colours in a
 * snapshot. Tests call openOnDisplay() first, because the click positions come from the painted
 * preset bar and the input helpers need the window's peer. Input and overlays take effect through
 * the message loop, so the helpers pump it and slower results are polled with pumpUntil(). The
 * painted warnings are judged by comparing mean colours of one area in two states, not by exact
 * pixels.
 */
#include "TestOutput.h"
#include "EditorTestAccess.h"
#include "browser/DisplayPoke.h"
#include "editor/window/EditorPropertyKeys.h"
#include "editor/game/GameProperties.h"
#include "editor/EditorTestSupport.h"
#include "editor/browser/ConfirmOverlay.h"
#include "editor/browser/GearMenu.h"
#include "editor/browser/PresetBrowserOverlay.h"
#include "editor/browser/PresetNameOverlay.h"
#include "editor/face/FaceWarnings.h"
#include "state/ParameterIds.h"
#include "editor/browser/MakerWebHost.h"
#include "update/LocalHttpServer.h"
#include "update/StandInBrowser.h"

// The real window end to end on a virtual display: the preset name opens the browser and
// its rows and buttons reach the presets on disk, the gear opens its menu, the update check
// started from the menu's command reaches the gear's dot and the cards, the size reset, and
// the face's warnings at high feedback and width. Input goes through the window's peer.
namespace
{
constexpr auto mouse = juce::MouseInputSource::InputSourceType::mouse;

// Mean channel values on the 0 to 255 scale.
struct Colour3
{
    double r = 0, g = 0, b = 0;
    // Red above the mean of green and blue, so any grey gives 0 however bright it is. For example
    // 200, 100, 60 gives 200 - 80 = 120.
    double redness() const { return r - (g + b) / 2.0; }
};

Colour3 meanOver (const juce::Image& image, juce::Rectangle<int> area)
{
    Colour3 sum;
    // Clipped first, because reading pixels outside the bitmap is not allowed; the divisor below
    // then counts only pixels that were read.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            sum.r += c.getRed();
            sum.g += c.getGreen();
            sum.b += c.getBlue();
        }
    // An area wholly outside the picture sums to zero, and the divisor of at least 1 turns that
    // into black instead of a division by zero.
    const double n = std::max (1, area.getWidth() * area.getHeight());
    return { sum.r / n, sum.g / n, sum.b / n };
}

// The texts a component and its children give to accessibility clients (a menu's items).
void collectTitles (juce::Component& c, juce::StringArray& titles)
{
    // Parents come before their children and siblings keep their child order, so the list can be
    // compared with the menu from top to bottom. Components with another role add nothing
    // themselves, but their children are still searched.
    if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
        titles.add (handler->getTitle());
    for (auto* child : c.getChildren())
        collectTitles (*child, titles);
}

// Adds a desktop window, input through its peer and overlay lookup to the editor fixture. The
// helpers use the fixture's current editor, so they work only between openOnDisplay() and
// closeEditor().
class EditorMenuWiring : public EditorTest
{
protected:
    FerrovaneAudioProcessorEditor& openOnDisplay()
    {
        auto& e = openEditor();
        // Gives the editor a window of its own and with it the peer that send() and key() talk to.
        e.addToDesktop (0);
        e.setVisible (true);
        e.toFront (true);
        // The bar's areas are empty until the face has been painted, and a click on the centre of
        // an empty rectangle would miss.
        EXPECT_TRUE (pumpUntil ([&] { return ! inside (e).presetBarAreas().name.isEmpty() && ! inside (e).presetBarAreas().gear.isEmpty(); }))
            << "the face was never painted";
        const auto takeFocus = [&]
        {
            return pumpUntil ([&]
                              {
                                  // Asked for again on every poll, since a request made before the
                                  // window is ready for focus may have no effect.
                                  e.grabKeyboardFocus();
                                  return e.hasKeyboardFocus (true);
                              });
        };
        // The display's report of the focus change can sit unread and, read later, pull the
        // focus away from an overlay a test has opened by then: have it read now.
        takeFocus();
        if (auto* peer = e.getPeer())
            pokeDisplayWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
        widgettest::pumpMessages (50);
        // Reading the delayed report may itself have moved the focus, so it is taken a second time
        // and only this result counts.
        EXPECT_TRUE (takeFocus()) << "the window never got the keyboard focus";
        return e;
    }

    void TearDown() override
    {
        // Menus are windows of their own and can outlast the editor. They are closed, and their
        // callbacks pumped, while the editor still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        widgettest::pumpMessages (30);
        EditorTest::TearDown();
    }

    void send (juce::Point<int> position, juce::ModifierKeys mods)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        // Position is relative to the window and mods is the full button state, so a press or a
        // release shows only as a change from the event before.
        peer->handleMouseEvent (mouse, position.toFloat(), mods, juce::MouseInputSource::defaultPressure, 0.0f,
                                juce::Time::currentTimeMillis());
        widgettest::pumpMessages (5);
    }

    void click (juce::Point<int> position)
    {
        // A move without buttons comes first, so the component under the pointer is known before
        // the press.
        send (position, {});
        send (position, juce::ModifierKeys::leftButtonModifier);
        // The press is pumped before the release is sent and may already have closed the editor or
        // its window.
        if (editor != nullptr && editor->getPeer() != nullptr)
            send (position, {});
        widgettest::pumpMessages (30);
    }

    void key (const juce::KeyPress& k)
    {
        // The peer passes the key to whichever component holds the keyboard focus, so a test must
        // settle the focus first.
        editor->getPeer()->handleKeyPress (k);
        widgettest::pumpMessages (20);
    }

    template <typename Overlay>
    Overlay* topOverlay() const
    {
        // Later children lie in front of earlier ones, so the last match is the topmost. The
        // result is null when no overlay of that type is open, which tests also use to see that
        // one has closed.
        Overlay* found = nullptr;
        for (auto* child : editor->getChildren())
            if (auto* overlay = dynamic_cast<Overlay*> (child))
                found = overlay;
        return found;
    }

    PresetBrowserOverlay* clickPresetName()
    {
        // The area is read anew on each call, so the click follows the bar's current layout. The
        // returned pointer is good only while that browser stays open.
        click (inside (*editor).presetBarAreas().name.getCentre());
        return topOverlay<PresetBrowserOverlay>();
    }

    // Painted on the spot at scale 1, so pixel positions equal the editor's own coordinates and
    // component bounds can be used as sampling areas.
    juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    void saveShot (const juce::String& name) { writeTestOutputPng (snapshot(), name + ".png"); }

    juce::String currentName() const
    {
        return processor->presets().getCurrentName();
    }
};
} // namespace

TEST_F (EditorMenuWiring, PresetNameOpensTheBrowserAndAPickedFactoryPresetLoads)
{
    auto& e = openOnDisplay();
    ASSERT_EQ (e.getWidth(), 960);
    ASSERT_EQ (e.getHeight(), 523);

    auto* browser = clickPresetName();
    ASSERT_NE (browser, nullptr) << "a click on the preset name opened no browser";
    EXPECT_EQ (browser->getBounds(), e.getLocalBounds());
    EXPECT_TRUE (browser->getBounds().contains (inside (e).presetBarAreas().name));
    saveShot ("wired-browser-960x523");

    // A factory row other than the current preset.
    const PresetBrowserOverlay::Row* target = nullptr;
    // The row must differ from the current preset in its text as well, or the check on the name
    // after the pick would pass without anything being loaded.
    for (const auto& row : browser->rows)
        if (row.isItem && ! row.isSelected && row.id > PresetBrowserOverlay::factoryPresetBase
            && row.id < PresetBrowserOverlay::factoryPresetBase + 1000 && row.text != currentName())
        {
            target = &row;
            break;
        }
    ASSERT_NE (target, nullptr);
    // Copied before the click, because the pick closes the browser and target points into its
    // rows.
    const auto name = target->text;
    click (browser->getRowTextHitArea (*target).getCentre());

    EXPECT_TRUE (pumpUntil ([&] { return currentName() == name; })) << "picked " << name << ", current " << currentName();
    EXPECT_EQ ((int) processor->presets().getCurrentCategory(), (int) FerrovaneAudioProcessor::PresetCategory::Factory);
    EXPECT_EQ (topOverlay<PresetBrowserOverlay>(), nullptr) << "the browser stays open after a pick";

    // The bar shows the loaded name once the loop has caught up.
    EXPECT_TRUE (pumpUntil ([&] { return inside (e).presetBar().shown().name == name; }));

    // A second click on the name opens it again, and a click outside its panel closes it.
    browser = clickPresetName();
    ASSERT_NE (browser, nullptr);
    // Two pixels in from the bottom left corner: inside the overlay, which covers the whole
    // window, but outside its panel.
    click ({ 2, e.getHeight() - 2 });
    EXPECT_EQ (topOverlay<PresetBrowserOverlay>(), nullptr);
}

TEST_F (EditorMenuWiring, SaveAsFromTheBrowserWritesTheNamedFile)
{
    openOnDisplay();
    processor->apvts.getParameter (ParamIds::mix)->setValueNotifyingHost (0.3f);

    auto* browser = clickPresetName();
    ASSERT_NE (browser, nullptr);
    click (browser->saveAsArea.getCentre());

    ASSERT_TRUE (pumpUntil ([&] { return topOverlay<PresetNameOverlay>() != nullptr; })) << "Save As opened no prompt";
    // Lets the prompt's arming delay run out, with 50 ms to spare, before anything is typed or
    // clicked.
    widgettest::pumpMessages (PresetNameOverlay::armDelayMs + 50);
    auto* prompt = topOverlay<PresetNameOverlay>();
    EXPECT_EQ (topOverlay<PresetBrowserOverlay>(), nullptr);
    saveShot ("wired-save-as-prompt-960x523");

    prompt->getNameEditor().grabKeyboardFocus();
    // Selects whatever name the prompt suggests, so that the typed text replaces it and is not
    // added to it.
    key (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    for (auto c : juce::String ("Wired Echo"))
        key (juce::KeyPress ((int) c, {}, c));
    ASSERT_EQ (prompt->getNameEditor().getText(), "Wired Echo");
    click (prompt->getOkButton().getBounds().getCentre());

    const auto file = processor->getPresetFolderInternal().getChildFile ("Wired Echo.xml");
    ASSERT_TRUE (pumpUntil ([&] { return file.existsAsFile(); })) << file.getFullPathName();
    // The preset must land under the fixture's home folder and nowhere else on the machine.
    EXPECT_TRUE (file.isAChildOf (home));
    EXPECT_TRUE (file.loadFileAsString().contains ("mix"));
    EXPECT_EQ (currentName(), "Wired Echo");
    EXPECT_EQ ((int) processor->presets().getCurrentCategory(), (int) FerrovaneAudioProcessor::PresetCategory::User);
    EXPECT_EQ (topOverlay<PresetNameOverlay>(), nullptr);

    // The new preset is listed under "User" and marked when the browser opens again.
    browser = clickPresetName();
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->getUserNames().contains ("Wired Echo"));
}

TEST_F (EditorMenuWiring, GearOpensItsMenuWithTheItemsInOrder)
{
    auto& e = openOnDisplay();
    // The menu opens as a desktop window of its own, not as a child of the editor, so it is found
    // by the desktop's count going up.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    click (inside (e).presetBarAreas().gear.getCentre());
    juce::Component* menu = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
                            {
                                auto& desktop = juce::Desktop::getInstance();
                                if (desktop.getNumComponents() <= windowsBefore)
                                    return false;
                                // The newest window is last in the desktop's list. It may be there
                                // before it is on screen, hence the wait for isShowing().
                                menu = desktop.getComponent (desktop.getNumComponents() - 1);
                                return menu != editor.get() && menu->isShowing();
                            }))
        << "a click on the gear opened no menu";

    juce::StringArray titles;
    collectTitles (*menu, titles);
    EXPECT_EQ (titles, (juce::StringArray { "About", "Check for Updates", "Reset Window Size", "Links" }));
    EXPECT_GE (menu->getWidth(), GearMenu::minimumWidthForScale (inside (e).uiScale()));
    // Anchored on the gear: the menu opens next to it.
    const auto gearOnScreen = e.localAreaToGlobal (inside (e).presetBarAreas().gear);
    // A loose bound: it rules out a menu opened elsewhere on the display without fixing on which
    // side of the gear it appears.
    EXPECT_LT (std::abs (menu->getScreenBounds().getCentreY() - gearOnScreen.getCentreY()), 400);

    // A dismissed menu does nothing.
    const auto nameBefore = currentName();
    juce::PopupMenu::dismissAllActiveMenus();
    widgettest::pumpMessages (50);
    EXPECT_EQ (currentName(), nameBefore);
    // No About window, no running check and an unchanged size together show that no menu command
    // ran on dismissal.
    EXPECT_EQ (inside (e).aboutWindow(), nullptr);
    EXPECT_FALSE (inside (e).updateCheck().isRunning());
    EXPECT_EQ (e.getWidth(), 960);
}

TEST_F (EditorMenuWiring, UpdateCheckCommandShowsTheDotOrTheCard)
{
    LocalHttpServer server;
    struct Case
    {
        const char* name;
        juce::String body;
        bool dot;
        const UpdateCheck::Card* card;
    };
    // A case expects either the dot or a card, and a null card stands for the dot. The leading v
    // of v1.3.0 must not hinder the comparison, and a reply that is not JSON has to end in the
    // failure card, not in the one for being up to date.
    const Case cases[] = {
        { "newer", R"({"latest_version":"v1.3.0","download_url":"https://dl.example/f.zip"})", true, nullptr },
        { "current", R"({"latest_version":"1.2.1"})", false, &UpdateCheck::upToDateCard() },
        { "html", "<html>portal</html>", false, &UpdateCheck::failedCard() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalHttpServer::Reply reply;
        reply.body = c.body;
        server.setReply (juce::String ("/") + c.name, reply);
        // The address is set before the command runs, and a path per case keeps one reply from
        // being taken for another.
        setUpdateDocumentUrlForTests (server.url (juce::String ("/") + c.name));

        auto& e = openOnDisplay();
        const auto before = snapshot();
        // Passing the result straight to the handler starts the check as the menu item would,
        // without opening the menu. The check runs in the background, so it must still be running
        // when the handler returns.
        inside (e).handlePresetBarMenuResult (5005);
        EXPECT_TRUE (inside (e).updateCheck().isRunning());
        ASSERT_TRUE (pumpUntil ([&] { return ! inside (e).updateCheck().isRunning(); }));
        widgettest::pumpMessages (60);

        EXPECT_EQ (inside (e).updateCheck().isUpdateAvailable(), c.dot);

        auto* card = topOverlay<ConfirmOverlay>();
        if (c.card == nullptr)
        {
            EXPECT_EQ (card, nullptr);
            EXPECT_TRUE (server.receivedRequests().joinIntoString ("\n").containsIgnoreCase ("Accept: application/json"));

            // The menu's update item then opens the download link, and Links the home page.
            StandInBrowser browser;
            inside (e).handlePresetBarMenuResult (5004);
            // Read after each command, so every launch is matched with the command that caused it.
            EXPECT_EQ (browser.nextStart(), juce::StringArray ("https://dl.example/f.zip"));
            inside (e).handlePresetBarMenuResult (5003);
            EXPECT_EQ (browser.nextStart(), juce::StringArray (ferrovane::web::homePageUrl()));
        }
        else
        {
            ASSERT_NE (card, nullptr) << "no card after the check";
            EXPECT_EQ (card->getTitleLabel().getText(), c.card->title);
            EXPECT_EQ (card->getMessageLabel().getText(), c.card->message);
            saveShot (juce::String ("wired-update-card-") + c.name + "-960x523");
            // The virtual display may report the new window's focus only now, after the card
            // took the keyboard focus; a user's click on the card gives it back the same way.
            pumpUntil ([&] { return e.getPeer() != nullptr && e.getPeer()->isFocused(); }, 1000);
            // Escape goes to the focused component, so without focus inside the card it would
            // never get there.
            if (! card->hasKeyboardFocus (true))
                card->grabKeyboardFocus();
            key (juce::KeyPress (juce::KeyPress::escapeKey));
            EXPECT_TRUE (pumpUntil ([&] { return topOverlay<ConfirmOverlay>() == nullptr; }));
        }

        // The gear's dot, on the face as it is once any card has gone.
        const double redGain = meanOver (snapshot(), inside (e).presetBarAreas().gear).redness() - meanOver (before, inside (e).presetBarAreas().gear).redness();
        if (c.dot)
            EXPECT_GT (redGain, 3.0) << "no update dot on the gear";
        else
            EXPECT_LT (std::abs (redGain), 1.0);
        // The next case starts with a new editor, free of this one's dot and check result.
        closeEditor();
    }
}

TEST_F (EditorMenuWiring, AboutCommandOpensTheAboutWindowOverTheEditorUntilItCloses)
{
    auto& e = openOnDisplay();
    inside (e).handlePresetBarMenuResult (5001);
    ASSERT_TRUE (pumpUntil ([&] { return inside (e).aboutWindow() != nullptr && inside (e).aboutWindow()->isShowing(); }))
        << "About opened no window";
    // Goes null when the window is deleted, so it can be tested after the editor that owned the
    // window has gone.
    const juce::Component::SafePointer<juce::Component> about (inside (e).aboutWindow().get());
    EXPECT_TRUE (inside (e).aboutWindow()->isAlwaysOnTop());
    EXPECT_EQ (inside (e).aboutWindow()->getScreenBounds().getCentre(), e.getScreenBounds().getCentre());

    closeEditor();
    widgettest::pumpMessages (30);
    EXPECT_EQ (about, nullptr) << "the About window outlived the editor";
}

TEST_F (EditorMenuWiring, ResetWindowSizeGoesBackTo960x523AndStoresIt)
{
    auto& e = openOnDisplay();
    // Moves away from 960x523 first, or the reset would have nothing to change.
    e.setSize (1440, 785);
    widgettest::pumpMessages (30);
    inside (e).handlePresetBarMenuResult (5006);
    EXPECT_EQ (e.getWidth(), 960);
    EXPECT_EQ (e.getHeight(), 523);
    // Parsed from the file on disk, which shows that the size was written out at once and not only
    // kept in memory.
    const auto settings = juce::parseXML (settingsFile());
    ASSERT_NE (settings, nullptr) << settingsFile().getFullPathName();
    const auto text = settings->toString();
    EXPECT_TRUE (text.contains ("\"ui_lastW\" val=\"960\"")) << text;
    EXPECT_TRUE (text.contains ("\"ui_lastH\" val=\"523\"")) << text;
}

TEST_F (EditorMenuWiring, DangerRingsAndBadgeShowOnTheRealFace)
{
    auto& e = openOnDisplay();
    const auto t = inside (e).layoutTransform();
    const auto danger = FaceWarnings::dangerLabelArea (t, inside (e).warningFont(), e.getLocalBounds());
    const auto knob = inside (e).feedbackKnob().getBounds();
    // A strip just outside the knob's bounds, so the knob turning from 0.5 to 1.1 cannot pass for
    // the rings.
    const auto ring = juce::Rectangle<int> (knob.getX() - 6, knob.getY(), 6, knob.getHeight()); // left of the knob
    const auto badge = FaceWarnings::monoWarningBox (t, inside (e).warningFont()).toNearestInt();

    auto settle = [&]
    {
        // The loop is ticked by hand because the warnings follow the parameters through it; a
        // snapshot taken straight after setPlain() could still show the old state.
        for (int i = 0; i < 8; ++i)
            inside (e).tickUiLoop();
        widgettest::pumpMessages (20);
        return snapshot();
    };

    setPlain (ParamIds::feedback, 0.5f);
    setPlain (ParamIds::stereo, 1.0f);
    // Feedback at half and normal width give the reference picture; the areas are the same in
    // both, so only the warnings should add colour.
    const auto calm = settle();

    setPlain (ParamIds::feedback, 1.1f);
    setPlain (ParamIds::xWide, 1.0f);
    setPlain (ParamIds::stereo, 1.8f);
    const auto hot = settle();
    EXPECT_TRUE (inside (e).monoWarningShown());
    writeTestOutputPng (hot, "wired-warnings-960x523.png");

    EXPECT_GT (meanOver (hot, danger).redness(), meanOver (calm, danger).redness() + 5.0) << "DANGER does not glow";
    EXPECT_GT (meanOver (hot, ring).redness(), meanOver (calm, ring).redness() + 3.0) << "no overload rings";
    // Amber is strong in red and green and weak in blue, so r + g - 2b picks it out while grey
    // gives 0. For example 200, 150, 20 gives 310.
    const auto amber = meanOver (hot, badge), plain = meanOver (calm, badge);
    EXPECT_GT (amber.r + amber.g - 2.0 * amber.b, plain.r + plain.g - 2.0 * plain.b + 5.0) << "no MONO WARNING badge";
}

TEST_F (EditorMenuWiring, UnlockCueGlowsOverTheDisplayOnlyWhileThePowerIsOff)
{
    auto& e = openOnDisplay();
    // The cue's end is a time on the window's clock, which the test sets.
    constexpr double opened = 1.0e9, endMs = opened + 60000.0;
    double now = opened;
    inside (e).highResolutionMsClock() = [&now] { return now; };
    const auto cue = FaceWarnings::unlockCueArea (inside (e).layoutTransform(), e.getLocalBounds());
    auto withCue = [&] (bool powerOn, bool cueRunning)
    {
        setPlain (ParamIds::power, powerOn ? 1.0f : 0.0f);
        // An end time of 0 means no cue. The snapshot below paints at once and reads the new
        // property, so no tick is needed in between.
        e.getProperties().set (GameKeys::traceHintEndMs, cueRunning ? (juce::int64) endMs : (juce::int64) 0);
        return meanOver (snapshot(), cue).redness();
    };

    // Both sides of a comparison have the same power state, so the face's own change when it is
    // switched off cancels out.
    EXPECT_GT (withCue (false, true), withCue (false, false) + 3.0) << "no cue with the power off";
    EXPECT_NEAR (withCue (true, true), withCue (true, false), 0.5) << "a cue with the power on";
    // Exactly at the end time the cue must already be gone: the end itself is not part of its run.
    now = endMs;
    EXPECT_NEAR (withCue (false, true), withCue (false, false), 0.5) << "a cue past its end";
}
