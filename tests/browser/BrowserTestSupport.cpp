#include "BrowserTestSupport.h"

#include "browser/DisplayPoke.h"

#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Sets or clears the immutable flag (not even root may change the folder); false where the
// file system or the process's rights do not allow it.
bool setImmutableFlag (const juce::File& path, bool on)
{
    const int fd = ::open (path.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;

    int flags = 0;
    bool ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok)
    {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close (fd);
    return ok;
}
void pokeDisplay (juce::Component& window)
{
    if (auto* peer = window.getPeer())
        pokeDisplayWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
}
} // namespace

BrowserTestWindow::BrowserTestWindow (FerrovaneAudioProcessor& processor)
    : commands (processor, *this, *this)
{
    setWantsKeyboardFocus (true);
}

BrowserTestWindow::~BrowserTestWindow()
{
    if (presetBrowser != nullptr)
        removeChildComponent (presetBrowser.get());
    presetBrowser.reset();
}

void BrowserTestWindow::paint (juce::Graphics& g)
{
    // A stand-in face: a panel colour and the preset name's box.
    g.fillAll (juce::Colour (0xFF141A22));
    g.setColour (juce::Colour (0xFF2A3340));
    g.fillRect (presetNameArea);
}

void BrowserTestWindow::resized()
{
    if (presetBrowser != nullptr)
    {
        presetBrowser->setBounds (getLocalBounds());
        presetBrowser->repaint();
    }
}

void BrowserTestWindow::repaintWindow()
{
    ++repaints;
    repaint();
}

void BrowserTestWindow::resetWindowSize()
{
    calls.add ("reset");
    setSize (960, 523);
}

//==============================================================================
void BrowserTest::SetUp()
{
    savedHome = juce::String (std::getenv ("HOME"));

    char pattern[] = "/tmp/ferrovane-browser-XXXXXX";
    ASSERT_NE (::mkdtemp (pattern), nullptr);
    home = juce::File (pattern);
    ::setenv ("HOME", pattern, 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    processor = std::make_unique<FerrovaneAudioProcessor>();
    folder = processor->getPresetFolderInternal();
    ASSERT_TRUE (folder.isAChildOf (home));

    window = std::make_unique<BrowserTestWindow> (*processor);
    window->setSize (960, 523);
    window->addToDesktop (0);
    window->setVisible (true);
    // Keys go to the focused component, which needs the window to hold the display's focus.
    ASSERT_TRUE (pumpUntil ([this]
                            {
                                window->grabKeyboardFocus();
                                return window->hasKeyboardFocus (false);
                            }))
        << "the window never got the keyboard focus";

    // The display's report of that focus change can sit unread until the display next sends
    // something, and when it is read it moves the focus back to the window, away from any
    // overlay a test has opened by then. Make the display send something now and let the
    // report be handled before the test begins.
    pokeDisplay (*window);
    pump (50);
    ASSERT_TRUE (pumpUntil ([this]
                            {
                                window->grabKeyboardFocus();
                                return window->hasKeyboardFocus (false);
                            }));
}

void BrowserTest::TearDown()
{
    window.reset();
    pump (30);
    processor.reset();

    for (const auto& path : immutablePaths)
        setImmutableFlag (path, false);
    for (const auto& path : readOnlyPaths)
        path.setReadOnly (false);

    home.deleteRecursively();
    ::setenv ("HOME", savedHome.toRawUTF8(), 1);
}

namespace
{
constexpr auto mouse = juce::MouseInputSource::InputSourceType::mouse;

juce::int64 now()
{
    return juce::Time::currentTimeMillis();
}
} // namespace

void BrowserTest::press (juce::Point<int> position, juce::ModifierKeys mods)
{
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (mouse, position.toFloat(), mods.withFlags (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, now());
    pump (5);
}

void BrowserTest::release (juce::Point<int> position, juce::ModifierKeys mods)
{
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (mouse, position.toFloat(), mods.withoutMouseButtons(), juce::MouseInputSource::defaultPressure,
                            0.0f, now());
    pump (5);
}

void BrowserTest::click (juce::Point<int> position, juce::ModifierKeys mods)
{
    move (position);
    press (position, mods);
    // The window may have gone in the press (a command that closes it): release on the peer
    // only while it is there.
    if (window->getPeer() != nullptr)
        release (position, mods);
}

void BrowserTest::move (juce::Point<int> position)
{
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleMouseEvent (mouse, position.toFloat(), {}, juce::MouseInputSource::defaultPressure, 0.0f, now());
    pump (5);
}

void BrowserTest::wheel (juce::Point<int> position, float deltaY)
{
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    move (position);
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    peer->handleMouseWheel (mouse, position.toFloat(), now(), details);
    pump (5);
}

void BrowserTest::key (const juce::KeyPress& keyPress)
{
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleKeyPress (keyPress);
    pump (20);
}

void BrowserTest::typeText (const juce::String& text)
{
    // Typing is handled at once; only Return and Escape in a text field are delivered later.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    for (auto c : text)
        peer->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    pump (2);
}

bool BrowserTest::pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();
        pump (10);
    }
    return true;
}

void BrowserTest::resizeWindow (int width, int height)
{
    window->setSize (width, height);
    pump (30);
}

PresetBrowserOverlay* BrowserTest::openBrowser()
{
    window->commands.showPresetNameMenu();
    pump (20);
    return window->commands.getPresetBrowser();
}

juce::File BrowserTest::writeUserPreset (const juce::String& fileName, float mix)
{
    folder.createDirectory();
    auto file = folder.getChildFile (fileName);
    EXPECT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMS><PARAM id=\"mix\" value=\""
                                           + juce::String (mix) + "\"/></PARAMS>\r\n",
                                       false, false, nullptr));
    return file;
}

juce::StringArray BrowserTest::presetFiles() const
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

void BrowserTest::setCurrent (FerrovaneAudioProcessor::PresetCategory category, const juce::String& name, bool modified)
{
    processor->setCurrentPresetLocked (category, name, true);
    processor->presets().setModified (modified);
}

juce::String BrowserTest::currentName() const
{
    return processor->presets().getCurrentName();
}

int BrowserTest::currentCategory() const
{
    return processor->presets().getCurrentCategory();
}

bool BrowserTest::makeReadOnly (const juce::File& dir)
{
    if (setImmutableFlag (dir, true))
    {
        immutablePaths.add (dir);
        return true;
    }

    // Without the flag only the mode is left, which root ignores.
    if (::geteuid() == 0)
        return false;

    readOnlyPaths.add (dir);
    return dir.setReadOnly (true);
}

juce::File BrowserTest::saveScreenshot (const juce::String& name)
{
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    const auto file = juce::File (FERROVANE_TEST_OUTPUT_DIR).getChildFile ("browser").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

void expectAtScaledPlace (juce::Component& child, juce::Rectangle<int> onCard, juce::Rectangle<int> card, float scale)
{
    // The bounds in the parent are the whole pixels that the transformed bounds touch.
    const auto shown = child.getBoundsInParent();
    const auto expected = (onCard.toFloat() * scale).translated ((float) card.getX(), (float) card.getY());
    EXPECT_NEAR ((float) shown.getX(), expected.getX(), 1.0f) << shown.toString();
    EXPECT_NEAR ((float) shown.getY(), expected.getY(), 1.0f) << shown.toString();
    EXPECT_NEAR ((float) shown.getRight(), expected.getRight(), 1.0f) << shown.toString();
    EXPECT_NEAR ((float) shown.getBottom(), expected.getBottom(), 1.0f) << shown.toString();
    EXPECT_TRUE (card.expanded (1).contains (shown)) << shown.toString() << " outside " << card.toString();
}
