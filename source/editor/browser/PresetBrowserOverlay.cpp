/*
 * Lays out, paints and hit-tests a floating panel of presets, and turns a click into a command id
 * for the owner's callback. Painting and the mouse press, move and wheel handlers begin with
 * rebuildLayout(), so drawing and hit-testing share one geometry, computed from the current size,
 * scroll offset and preset state. Panel, title, lock and list areas come first, since layoutRows()
 * and layoutCommands() position their parts from them. The scroll offset is what carries over from
 * one layout to the next. Either callback may delete the overlay, so code that runs after one
 * first checks that the object still exists.
 */
#include "editor/browser/PresetBrowserOverlay.h"

#include "editor/browser/OverlayKeys.h"
#include "editor/face/TextMeasure.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace
{
juce::Font plainFont (float height)
{
    return juce::Font (juce::FontOptions (height, juce::Font::plain));
}

juce::Font boldFont (float height)
{
    return juce::Font (juce::FontOptions (height, juce::Font::bold));
}

// The rectangle less 0.5 px at its top and left and 1 px in size, for a crisp 1 px outline.
juce::Rectangle<float> outlineRect (juce::Rectangle<int> area)
{
    // For example, a 100 x 28 box at (10, 20) gives a 99 x 27 outline at (10.5, 20.5). The lower
    // bound of 0 keeps an empty area from getting a size of -1.
    return { (float) area.getX() + 0.5f, (float) area.getY() + 0.5f, (float) std::max (area.getWidth() - 1, 0),
             (float) std::max (area.getHeight() - 1, 0) };
}

// The outline is drawn after the fill so that it stays visible on top. Both colours are ARGB, with
// the opacity in the top byte.
void drawBox (juce::Graphics& g, juce::Rectangle<int> area, juce::uint32 fill, juce::uint32 outline)
{
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (area.toFloat(), 7.0f);
    g.setColour (juce::Colour (outline));
    g.drawRoundedRectangle (outlineRect (area), 7.0f, 1.0f);
}
} // namespace

// The two name lists are taken once and not read again while the overlay lives. An empty measuring
// function is replaced by measureTextWidth(), so textWidth can be called without a test.
PresetBrowserOverlay::PresetBrowserOverlay (FerrovaneAudioProcessor& p,
                                            juce::Rectangle<int> anchor,
                                            std::function<void()> closeCallback,
                                            std::function<void (int)> commandCallback,
                                            juce::StringArray factory,
                                            juce::StringArray user,
                                            TextWidthFunction measureTextWidthFunction)
    : processor (p),
      anchorArea (anchor),
      onClose (std::move (closeCallback)),
      onCommand (std::move (commandCallback)),
      factoryNames (std::move (factory)),
      userNames (std::move (user)),
      textWidth (measureTextWidthFunction ? std::move (measureTextWidthFunction) : TextWidthFunction (&measureTextWidth))
{
    setInterceptsMouseClicks (true, true);
    // Without keyboard focus keyPressed() would not receive Escape.
    setWantsKeyboardFocus (true);
}

PresetBrowserOverlay::~PresetBrowserOverlay() = default;

juce::Rectangle<int> PresetBrowserOverlay::anchorFor (juce::Rectangle<int> presetNameArea, int windowWidth,
                                                      int windowHeight)
{
    if (presetNameArea.getWidth() > 0 && presetNameArea.getHeight() > 0)
        return presetNameArea;

    // A window under 40 px in either direction gives a size of 0 there instead of a negative one.
    return { 20, 20, std::max (windowWidth - 40, 0), std::max (windowHeight - 40, 0) };
}

int PresetBrowserOverlay::measureTextWidth (const juce::Font& font, const juce::String& text)
{
    return measureTextWidthPx (font, text);
}

float PresetBrowserOverlay::layoutScale() const
{
    // The tighter direction decides, so the panel's parts shrink together. 980 x 640 gives 1.0,
    // 1470 x 640 still gives 1.0, and 490 x 640 gives 0.5, which is raised to 0.82.
    return juce::jlimit (0.82f, 1.05f, std::min ((float) getWidth() / 980.0f, (float) getHeight() / 640.0f));
}

// Each size is rounded by itself, so scaled parts need not add up exactly: at 0.82, r (14) is 11
// but r (28) is 23. Use the same r() terms wherever two places must line up.
int PresetBrowserOverlay::r (float k) const
{
    return juce::roundToInt (k * layoutScale());
}

// Name and category come from a single call, so they describe the same preset.
PresetBrowserOverlay::PresetView PresetBrowserOverlay::readCurrentPreset() const
{
    const auto current = processor.presets().getCurrentPreset();
    return { current.name, current.category };
}

// Save needs both unsaved changes and a user preset to write them to; for a factory preset the
// button stays disabled and Save As remains.
bool PresetBrowserOverlay::saveEnabled (const PresetView& current) const
{
    return processor.presets().isModified() && current.isUser();
}

void PresetBrowserOverlay::rebuildLayout()
{
    rows.clear();

    const int W = getWidth(), H = getHeight();
    const int m = r (12), pad = r (10), gap = r (6), rowH = r (28);
    const int nF = factoryNames.size(), nU = userNames.size();

    const int maxW = std::max (260, W - 2 * m);
    // Aims for r (500), but never exceeds the space between the margins. At 980 px wide the result
    // is 500; at 400 x 640 the scale is 0.82, the margin 10, and the wanted 410 is cut to 380.
    const int panelW = std::min (std::max (r (500), std::min (360, maxW)), maxW);

    // The height wanted for showing the lists without scrolling. An empty user list counts as one
    // row, for its placeholder. At scale 1 with ten factory presets and no user presets this is 18
    // * 28 + 30 + 38 + 32 + 24 = 628, which a 640 px window limits to 616.
    const int h0 = (nF + std::max (nU, 1) + 7) * rowH + 3 * pad + r (38) + r (32) + 2 * m;
    const int maxH = std::max (180, H - 2 * m);
    const int panelH = juce::jlimit (180, maxH, h0);

    // Lines up with the anchor's left edge if the panel fits there, else moves left until it ends
    // at the right margin. The left margin wins when both cannot be kept.
    int x = anchorArea.getX() + panelW <= W - m ? anchorArea.getX() : W - m - panelW;
    x = std::max (x, m);

    // Prefers the space below the anchor, then the space above it, and is finally held at the top
    // margin. With the fallback anchor in a 640 px window, a 616 px panel would start at 20 - 6 -
    // 616 = -602, so it lands at 12.
    int y = anchorArea.getBottom() + gap + panelH <= H - m ? anchorArea.getBottom() + gap : anchorArea.getY() - gap - panelH;
    y = std::max (y, m);

    panelArea = { x, y, panelW, panelH };

    const int innerW = panelW - r (24);
    titleArea = { x + m, y + pad, innerW, r (30) };

    const int locksW = juce::roundToInt (0.74f * (float) innerW);
    const int lockGap = r (8);
    const int lockW = (locksW - 2 * lockGap) / 3;
    const int lockY = y + pad + r (34), lockH = r (34);
    lockMixArea = { x + m + (innerW - locksW) / 2, lockY, lockW, lockH };
    lockStereoArea = { lockMixArea.getX() + lockW + lockGap, lockY, lockW, lockH };
    // The last button takes what the division by three left over: a group width of 353 with gaps
    // of 8 gives 112, 112 and 113, so the group still ends at its right edge.
    lockDuckArea = { lockStereoArea.getX() + lockW + lockGap, lockY, locksW - 2 * lockW - 2 * lockGap, lockH };

    // What remains of the panel after the title and lock buttons above and the command area below:
    // a 616 px panel at scale 1 leaves 616 - 190 = 426. A change to the positions of those parts
    // must be matched here.
    listArea = { x + m, y + pad + r (34) + r (46), innerW, panelH - pad - r (34) - r (46) - r (18) - r (82) };

    layoutRows (readCurrentPreset());
    layoutCommands();
}

// Stacks the rows from the top of the list, shifted up by the scroll offset, then derives the
// scroll range from where the stack ended. Row bounds are therefore in overlay coordinates and go
// stale as soon as scrollY changes.
void PresetBrowserOverlay::layoutRows (const PresetView& current)
{
    rows.clear();
    int rowTop = listArea.getY() - scrollY;

    addRowIfVisible (rowTop, "Factory", 0, false, false, true);
    // The category is compared as well as the name, so a user preset named like a factory one does
    // not mark both rows.
    for (int i = 0; i < factoryNames.size(); ++i)
        addRowIfVisible (rowTop, factoryNames[i], factoryPresetBase + 1 + i, true,
                         current.category == FerrovaneAudioProcessor::PresetCategory::Factory
                             && factoryNames[i] == current.name,
                         false);

    rowTop += r (6);

    addRowIfVisible (rowTop, "User", 0, false, false, true);
    // The placeholder has id 0 and is not an item, which keeps it from being picked.
    if (userNames.isEmpty())
        addRowIfVisible (rowTop, "No user presets", 0, false, false, false);

    for (int i = 0; i < userNames.size(); ++i)
        addRowIfVisible (rowTop, userNames[i], userPresetBase + 1 + i, true, current.isUser() && userNames[i] == current.name,
                         false);

    // Adding scrollY back cancels the shift the rows started with, so the height is the same at
    // every scroll position.
    contentHeight = rowTop - listArea.getY() + scrollY;
    maxScroll = std::max (0, contentHeight - listArea.getHeight());

    // Runs on the first layout only, to bring the current user preset into view. The flag is set
    // before the nested layoutRows() call below, which would otherwise enter this block again.
    if (! std::exchange (initialScrollDone, true))
    {
        if (current.isUser() && current.name.isNotEmpty() && contentHeight > listArea.getHeight())
        {
            const auto selected = std::find_if (rows.begin(), rows.end(), [] (const Row& row)
                                                { return row.isSelected && ! row.isHeader && row.id > userPresetBase; });

            if (selected != rows.end())
            {
                const auto row = selected->bounds;
                // Centres the selected row in the list. Its bounds already include the scroll
                // shift, so scrollY is added back: a row centred 700 px down the content in a 426
                // px list asks for 700 - 213 = 487, limited to the scroll range.
                scrollY = juce::jlimit (0, maxScroll, scrollY + row.getY() + row.getHeight() / 2 - listArea.getY()
                                                          - listArea.getHeight() / 2);
                // The rows were placed with the old offset and have to be built again.
                layoutRows (current);
                return;
            }
        }
    }

    scrollY = std::min (scrollY, maxScroll);
}

// Advances rowTop for the caller, so the order of the calls is the order on screen.
void PresetBrowserOverlay::addRowIfVisible (int& rowTop, const juce::String& text, int id, bool isItem, bool isSelected,
                                            bool isHeader)
{
    // Every entry gets a row; the list area clips those outside it when painting.
    const int rowH = r (28);
    rows.push_back ({ { panelArea.getX() + r (14), rowTop, panelArea.getWidth() - r (28), rowH }, text, id, isItem,
                      isSelected, isHeader });
    rowTop += rowH;
}

void PresetBrowserOverlay::layoutCommands()
{
    const int x = panelArea.getX(), y = panelArea.getY();
    const int panelW = panelArea.getWidth(), panelH = panelArea.getHeight();

    const int cmdH = r (28);
    // The width shared by the four buttons of the bottom row. Here cmdH also stands for the two
    // side insets, as both are r (28). A 500 px panel at scale 1 gives 0.64 * 472, rounded to 302.
    const int A = juce::roundToInt (0.64f * (float) (panelW - cmdH));
    const int rowX = x + r (14) + (panelW - cmdH - A) / 2;
    commandRowY = y + panelH - r (24) - cmdH;

    const int openW = juce::roundToInt (0.34f * (float) A);
    openFolderArea = { rowX + (A - openW) / 2, commandRowY - cmdH - r (8), openW, cmdH };

    const int gapC = r (8);
    const int btnW = (A - 3 * gapC) / 4;
    saveArea = { rowX, commandRowY, btnW, cmdH };
    saveAsArea = { rowX + btnW + gapC, commandRowY, btnW, cmdH };
    renameArea = { rowX + 2 * (btnW + gapC), commandRowY, btnW, cmdH };
    // Delete absorbs the rounding remainder: a row of 302 with gaps of 8 gives three buttons of 69
    // and a last one of 71.
    deleteArea = { rowX + 3 * (btnW + gapC), commandRowY, A - 3 * btnW - 3 * gapC, cmdH };
}

juce::Rectangle<int> PresetBrowserOverlay::getRowTextHitArea (const Row& row) const
{
    // The empty rectangle contains no point, so headers and the placeholder cannot be hit.
    if (row.isHeader || row.id == 0 || row.text.isEmpty())
        return {};

    // Must match the badge space in drawRows(), or the clickable area would drift away from the
    // drawn text.
    const int badge = row.isSelected ? r (36) : 0;
    const int textW = textWidth (plainFont ((float) r (16)), row.text);
    const int maxW = std::max (0, row.bounds.getWidth() - 2 * badge);
    // At scale 1 a 50 px text gets 68 px and a 4 px text gets the minimum of 24. A long text is
    // limited to the width drawRows() gives it.
    const int hitW = textW + r (18) < r (24) ? r (24) : std::min (maxW, textW + r (18));
    return { row.bounds.getX() + badge, row.bounds.getY(), hitW, row.bounds.getHeight() };
}

// Serves both the click and the cursor shape, so the hand appears exactly where a click does
// something. A disabled button gives 0, like empty space. The lock buttons are handled by the
// callers.
int PresetBrowserOverlay::commandAt (juce::Point<int> position, const PresetView& current) const
{
    if (openFolderArea.contains (position))
        return openFolderId;
    if (saveArea.contains (position))
        return saveEnabled (current) ? saveId : 0;
    if (saveAsArea.contains (position))
        return saveAsId;
    if (renameArea.contains (position))
        return current.isUser() ? renameId : 0;
    if (deleteArea.contains (position))
        return current.isUser() ? deleteId : 0;

    // Rows scrolled out of the list are hidden behind the panel's other parts: not pickable.
    if (! listArea.contains (position))
        return 0;

    for (const auto& row : rows)
        if (row.isItem && row.id != 0 && getRowTextHitArea (row).contains (position))
            return row.id;

    return 0;
}

void PresetBrowserOverlay::callDetached (const std::function<void()>& callback)
{
    // A copy: the callback deletes this overlay, and with it the member it came from.
    if (auto copy = callback)
        copy();
}

void PresetBrowserOverlay::mouseDown (const juce::MouseEvent& event)
{
    rebuildLayout();
    const auto position = event.getPosition();

    if (! panelArea.contains (position))
    {
        callDetached (onClose);
        return;
    }

    // The casts give the three pairs one type, which the braced list needs in order to be deduced.
    for (const auto& [area, id] : { std::pair { lockMixArea, (int) lockMixId }, std::pair { lockStereoArea, (int) lockStereoId },
                                    std::pair { lockDuckArea, (int) lockDuckId } })
    {
        if (area.contains (position))
        {
            // A lock click leaves the browser open so that several can be switched in a row. The
            // command might still delete the overlay, hence the check before repaint().
            juce::Component::SafePointer<PresetBrowserOverlay> self (this);
            if (onCommand)
                onCommand (id);
            if (self != nullptr)
                repaint();
            return;
        }
    }

    const int id = commandAt (position, readCurrentPreset());
    // A click on empty panel space or a disabled button leaves the browser open.
    if (id == 0)
        return;

    juce::Component::SafePointer<PresetBrowserOverlay> self (this);
    // Calls a copy, since a command that deletes the overlay would also destroy the onCommand
    // member while it is running.
    if (auto command = onCommand)
        command (id);

    // Closing follows the command, and is skipped if the command has already removed the overlay.
    if (self != nullptr)
        callDetached (onClose);
}

void PresetBrowserOverlay::mouseMove (const juce::MouseEvent& event)
{
    rebuildLayout();
    const auto position = event.getPosition();
    const auto current = readCurrentPreset();

    const bool onLock = lockMixArea.contains (position) || lockStereoArea.contains (position)
                     || lockDuckArea.contains (position);
    const bool pickable = onLock || (panelArea.contains (position) && commandAt (position, current) != 0);

    setMouseCursor (pickable ? juce::MouseCursor (juce::MouseCursor::PointingHandCursor) : juce::MouseCursor());
}

void PresetBrowserOverlay::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor());
}

void PresetBrowserOverlay::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    rebuildLayout();

    if (! listArea.contains (event.getPosition()) || maxScroll <= 0)
        return;

    // A positive deltaY moves towards the top of the list; 0.25 at scale 1 is 30 px. The rows take
    // their new places in the layout that the repaint starts with.
    scrollY = juce::jlimit (0, maxScroll, scrollY - juce::roundToInt ((float) r (120) * wheel.deltaY));
    repaint();
}

bool PresetBrowserOverlay::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves other keys to the parent components.
    if (! overlay_keys::isPlain (key, juce::KeyPress::escapeKey))
        return false;

    callDetached (onClose);
    return true;
}

void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    rebuildLayout();

    g.fillAll (juce::Colour (0x14000000));
    g.setColour (juce::Colour (0x73000000));
    // The panel's shadow, shifted down 4 px; it has to be painted before the panel that covers
    // most of it.
    g.fillRoundedRectangle (panelArea.translated (0, 4).toFloat(), 12.0f);

    const auto panel = panelArea.toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFA0D121C), panel.getCentreX(), panel.getY(),
                                             juce::Colour (0xFC06090F), panel.getCentreX(), panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (juce::Colour (0x21FFFFFF));
    g.drawRoundedRectangle (outlineRect (panelArea), 12.0f, 1.0f);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (panelArea);

        g.setColour (juce::Colour (0xB8FFFFFF));
        g.setFont (boldFont ((float) r (17)));
        g.drawText ("Preset Locks", titleArea, juce::Justification::centred, false);

        drawLockButton (g, lockMixArea, "MIX", processor.presets().isLocked (ferrovane::PresetLibrary::Lock::mix));
        drawLockButton (g, lockStereoArea, "STEREO", processor.presets().isLocked (ferrovane::PresetLibrary::Lock::stereoWidth));
        drawLockButton (g, lockDuckArea, "DUCK", processor.presets().isLocked (ferrovane::PresetLibrary::Lock::duck));
    }

    drawRows (g);
    drawScrollbar (g);

    // Skips the separator line when the button row has no width.
    if (deleteArea.getRight() > saveArea.getX())
    {
        g.setColour (juce::Colour (0x0EFFFFFF));
        g.fillRect (saveArea.getX(), commandRowY - r (10), deleteArea.getRight() - saveArea.getX(), 1);
    }

    drawBox (g, openFolderArea, 0x0AFFFFFF, 0x13FFFFFF);
    g.setColour (juce::Colour (0x94FFFFFF));
    g.setFont (boldFont ((float) r (11)));
    g.drawText ("Open Folder", openFolderArea, juce::Justification::centred, true);

    const auto current = readCurrentPreset();
    drawCommandButton (g, saveArea, "Save", saveEnabled (current));
    drawCommandButton (g, saveAsArea, "Save As...", true);
    drawCommandButton (g, renameArea, "Rename", current.isUser());
    drawCommandButton (g, deleteArea, "Delete", current.isUser());
}

void PresetBrowserOverlay::drawRows (juce::Graphics& g) const
{
    juce::Graphics::ScopedSaveState clip (g);
    // Rows are laid out beyond the list's edges when it scrolls, and this clip keeps them off the
    // locks and commands.
    g.reduceClipRegion (listArea);

    for (const auto& row : rows)
    {
        const auto b = row.bounds;

        if (row.isHeader)
        {
            g.setColour (juce::Colour (0x7AFFFFFF));
            g.setFont (boldFont ((float) r (12)));
            g.drawText (row.text, b, juce::Justification::centredLeft, false);
            continue;
        }

        if (row.isSelected)
        {
            g.setColour (juce::Colour (0x2E449CFF));
            // One pixel is left free above and below, so the highlight does not touch the
            // neighbouring rows.
            g.fillRoundedRectangle ((float) b.getX(), (float) b.getY() + 1.0f, (float) std::max (b.getWidth(), 0),
                                    (float) std::max (b.getHeight() - 2, 0), 6.0f);
        }

        const int badge = row.isSelected ? r (36) : 0;

        if (row.isSelected)
        {
            g.setColour (juce::Colour (0xDC82BEFF));
            g.setFont (boldFont ((float) r (12)));
            g.drawText ("ON", juce::Rectangle<int> (b.getX(), b.getY(), r (32), b.getHeight()), juce::Justification::centred,
                        false);
        }

        // The placeholder is drawn fainter than the presets that can be picked.
        g.setColour (juce::Colour (row.isItem ? 0xDBFFFFFFu : 0x52FFFFFFu));
        g.setFont (plainFont ((float) r (16)));
        g.drawText (row.text,
                    juce::Rectangle<int> (b.getX() + badge, b.getY(), std::max (b.getWidth() - 2 * badge, 0),
                                          std::max (b.getHeight(), 0)),
                    juce::Justification::centredLeft, true);
    }
}

void PresetBrowserOverlay::drawScrollbar (juce::Graphics& g) const
{
    if (maxScroll <= 0 || listArea.getWidth() <= 0 || listArea.getHeight() <= 0)
        return;

    const int bw = r (4);
    const int x = panelArea.getRight() - r (10);
    const int listH = listArea.getHeight();
    const auto radius = (float) bw / 2.0f;

    g.setColour (juce::Colour (0x14FFFFFF));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, listArea.getY(), bw, listH).toFloat(), radius);

    // The thumb's share of the track equals the visible share of the content: a 426 px list over
    // 852 px of content gives 213. The r (34) minimum keeps it visible in long lists.
    const int th = std::max (r (34), juce::roundToInt ((float) listH * (float) listH / (float) std::max (contentHeight, listH)));
    const int travel = std::max (listH - th, 1);
    // Maps the scroll range onto the free part of the track, so the thumb reaches the bottom
    // exactly when scrollY equals maxScroll.
    const int thumbY = listArea.getY() + juce::roundToInt ((float) scrollY / (float) maxScroll * (float) travel);

    g.setColour (juce::Colour (0x4CFFFFFF));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, thumbY, bw, th).toFloat(), radius);
}

void PresetBrowserOverlay::drawLockButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                                           bool locked) const
{
    drawBox (g, area, locked ? 0x52449CFFu : 0x12FFFFFFu, locked ? 0x38FFFFFFu : 0x1AFFFFFFu);
    g.setColour (juce::Colour (locked ? 0xF5FFFFFFu : 0xB8FFFFFFu));
    g.setFont (boldFont ((float) r (15)));
    g.drawText (text, area, juce::Justification::centred, false);
}

void PresetBrowserOverlay::drawCommandButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                                              bool enabled) const
{
    drawBox (g, area, enabled ? 0x12FFFFFFu : 0x04FFFFFFu, enabled ? 0x1FFFFFFFu : 0x09FFFFFFu);
    g.setColour (juce::Colour (enabled ? 0xC2FFFFFFu : 0x38FFFFFFu));
    g.setFont (boldFont ((float) r (12)));
    g.drawText (text, area, juce::Justification::centred, true);
}
