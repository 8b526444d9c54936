/*
 * Edits the owner's colour list in place through pointers it does not own. Choosing a row sets
 * mSelectedIndex and shows that colour in the palette and on the flash button; a change from
 * either, or from a key, is written back at that index and announced with ChangeColors. Rows and
 * property indices are separate numberings joined by mIndices. Detach clears the pointers, after
 * which the handlers that use them do nothing, so the owner has to call it before its lists die.
 */
#include "controls/ColorPropertyWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include "base/Text.h"
#include "controls/ColorPropertyPalette.h"
#include "controls/IndicatorColors.h"
#include "platform/BevelButton.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Keys.h"
#include "platform/ListBox.h"
#include "platform/Pictures.h"
#include "platform/Ui.h"

namespace {

constexpr int windowWidth = 274;
constexpr int windowHeight = 154;
// With one property the list is put out of sight: everything moves left by the palette's left less
// the list's left.
constexpr int listShift = 131;
const QColor background(0xAA, 0xAA, 0xAA);

// Colours the letter and digit keys choose: cells of the palette.
struct KeyColor {
    char key;
    QRgb color;
};
// Keys are stored in upper case, since HandleKeyDown raises the typed text before comparing. A key
// that is not listed does nothing.
constexpr KeyColor keyColors[] = {
    {' ', 0x000000}, {'0', 0x000000}, {'1', 0x171717}, {'2', 0x2E2E2E}, {'3', 0x454545}, {'4', 0x5C5C5C},
    {'5', 0x737373}, {'6', 0x8B8B8B}, {'7', 0xA2A2A2}, {'8', 0xB9B9B9}, {'9', 0xD0D0D0}, {'B', 0x0000FF},
    {'C', 0x00FFFF}, {'E', 0xFF007F}, {'G', 0x00FF00}, {'H', 0x7FFF00}, {'M', 0xFF00FF}, {'O', 0xFF7F00},
    {'P', 0x7F00FF}, {'R', 0xFF0000}, {'S', 0x007FFF}, {'T', 0x00FF7F}, {'W', 0xFFFFFF}, {'Y', 0xFFFF00},
};

} // namespace

// The three lists are kept by address, so they must stay where they are until Detach. Without an
// owner the window is not placed.
ColorPropertyWindow::ColorPropertyWindow(QWidget *owner, QStringList &names, QList<QColor> &colors,
                                         QList<int> &indices, bool allowsDefault, bool disableFlash, int dx, int dy,
                                         int, int dyBelow)
    : platform::PopupWindow(owner ? owner->window() : nullptr), mNames(&names), mColors(&colors), mIndices(&indices)
{
    setWindowTitle(QStringLiteral("Indicator Colors"));
    SetBackgroundColor(background);
    resize(windowWidth, windowHeight);

    mSource = new platform::ListBox(this);
    mSource->setObjectName(QStringLiteral("Source"));
    mSource->setGeometry(4, 4, 119, 146);
    mSource->SetColumnCount(1);
    mSource->SetHasHeading(false);
    mSource->SetDefaultRowHeight(18);
    mSource->SelectionType = platform::ListBox::SelectionTypes::Single;
    mSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mSource->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mSource->setFocusPolicy(Qt::StrongFocus);
    // The list holds the keyboard focus, so this filter is where the window gets its keys.
    mSource->installEventFilter(this);
    mSource->CellBackgroundPaint = [this](platform::Graphics &g, int row, int) { return Source_CellBackgroundPaint(g, row); };
    mSource->CellTextPaint = [this](platform::Graphics &g, int row, int, int, int, bool) { return Source_CellTextPaint(g, row); };
    // The user cannot empty the selection: a press below the last row does nothing.
    mSource->MouseDown = [this](int x, int y) { return mSource->RowFromXY(x, y) < 0; };
    connect(mSource, &platform::ListBox::Change, this, [this] { Source_Change(); });

    mPalette = new ColorPropertyPalette(this);
    mPalette->setObjectName(QStringLiteral("Palette"));
    mPalette->setGeometry(135, 4, 135, 110);
    // Neither the palette nor the flash button takes the focus; a click on them would otherwise
    // draw the keys away from the list.
    mPalette->setFocusPolicy(Qt::NoFocus);
    connect(mPalette, &ColorPropertyPalette::ChangeColor, this, [this](const QColor &c) { Palette_ChangeColor(c); });
    connect(mPalette, &ColorPropertyPalette::ShowingColorPicker, this, [this](bool showing) { mShowingColorPicker = showing; });

    mFlashLabel = new QLabel(QStringLiteral("Flash Pattern:"), this);
    mFlashLabel->setObjectName(QStringLiteral("FlashLabel"));
    mFlashLabel->setGeometry(136, 114, 72, 16);
    QFont labelFont(platform::Fonts::Lookup(QStringLiteral("System")).family);
    labelFont.setPixelSize(10);
    mFlashLabel->setFont(labelFont);
    mFlashLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    mFlashButton = new platform::BevelButton(QString(), this);
    mFlashButton->setObjectName(QStringLiteral("FlashButton"));
    mFlashButton->setGeometry(136, 130, 133, 20);
    mFlashButton->setFocusPolicy(Qt::NoFocus);
    mFlashButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mFlashButton->setIconSize(QSize(platform::Pictures::flashPictureWidth, platform::Pictures::flashPictureHeight));
    mFlashButton->MouseDown = [this](int x, int y) { return FlashButton_MouseDown(x, y); };

    // One flag per property, false meaning lit. The size is fixed here, so later code checks the
    // bounds in case the owner's list grows.
    mBlink = QList<bool>(mColors->size(), false);
    mPalette->allowsDefault = allowsDefault;
    mDisableFlash = disableFlash;
    for (const QString &name : *mNames)
        mSource->AddRow(name);

    // The list moves to x -127 and, being 119 wide, lies wholly outside, while the palette lands
    // at 4 and the window becomes 143 wide. The list is not hidden, because selection and keys
    // still run through it.
    if (mColors->size() == 1) {
        for (QWidget *control : {static_cast<QWidget *>(mSource), static_cast<QWidget *>(mPalette),
                                 static_cast<QWidget *>(mFlashLabel), static_cast<QWidget *>(mFlashButton)})
            control->move(control->x() - listShift, control->y());
        resize(windowWidth - listShift, windowHeight);
    }

    if (owner)
        PlaceBelow(owner, dx, dy, dyBelow);
}

QImage ColorPropertyWindow::FlashPatternImage(int pattern)
{
    return IndicatorColors::FlashPatternImage(pattern);
}

// After this ValidProperty and ValidRow return false, which turns later clicks, repaints and key
// presses into no-ops while the window is still closing.
void ColorPropertyWindow::Detach()
{
    mNames = nullptr;
    mColors = nullptr;
    mIndices = nullptr;
}

bool ColorPropertyWindow::ValidProperty(int p) const
{
    return Attached() && p >= 0 && p < mColors->size();
}

// Checks both steps: the row has an entry in mIndices, and that entry points at an existing
// colour.
bool ColorPropertyWindow::ValidRow(int row) const
{
    return Attached() && row >= 0 && row < mIndices->size() && ValidProperty(mIndices->at(row));
}

void ColorPropertyWindow::showEvent(QShowEvent *event)
{
    platform::PopupWindow::showEvent(event);
    mSource->setFocus();
}

bool ColorPropertyWindow::Source_CellBackgroundPaint(platform::Graphics &g, int row)
{
    if (row < mSource->ListCount() && mSource->Selected(row))
        return false; // the list's own highlight
    g.SetDrawingColor(background);
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool ColorPropertyWindow::Source_CellTextPaint(platform::Graphics &g, int row)
{
    if (!ValidRow(row))
        return false;
    // Returning false leaves the name to the list, which draws it in the colour still set. The
    // text colour is therefore put back after the swatch, or replaced by a dimmer one for a
    // default state.
    const QColor t = g.DrawingColor();
    const int p = mIndices->at(row);
    const QColor v = mColors->at(p);
    const int x = g.Width() - 20;
    if (IndicatorColors::IsDefault(v)) {
        g.DrawPicture(platform::Pictures::Named(QStringLiteral("Default")), x, 2);
        g.SetDrawingColor(t.red() > 127 ? platform::ColorFromRGBT(0xFF, 0xFF, 0xFF, 34) : QColor(0x44, 0x44, 0x44));
    } else {
        // mBlink goes by property, not by row, and may be shorter than the colour list.
        const QColor fill = p < mBlink.size() && mBlink[p] ? offColor : v;
        g.SetDrawingColor(fill);
        g.FillOval(x, 2, 14, 14);
        g.SetDrawingColor(QColor(fill.red() / 2, fill.green() / 2, fill.blue() / 2));
        g.DrawOval(x, 2, 14, 14);
        g.SetDrawingColor(t);
    }
    return false;
}

// Carries a new row into the rest of the window. An empty selection or a row without a colour
// leaves the previous property selected.
void ColorPropertyWindow::Source_Change()
{
    const int r = mSource->ListIndex();
    if (r < 0 || !ValidRow(r))
        return;
    mSelectedIndex = mIndices->at(r);
    // Worked out anew for each row, before DisplayColor reads it: a state named "Off" offers no
    // flash pattern.
    mDisableFlash = r < mNames->size() && platform::SameText(mNames->at(r), QStringLiteral("Off"));
    DisplayColor(mColors->at(mSelectedIndex));
}

void ColorPropertyWindow::DisplayColor(const QColor &v)
{
    // SetValue does not raise ChangeColor, so showing a colour cannot loop back into
    // Palette_ChangeColor.
    mPalette->SetValue(v);
    const int n = IndicatorColors::Pattern(v);
    // A default value carries no pattern to choose, so the button is disabled and loses its
    // picture.
    if (!mDisableFlash && n != IndicatorColors::defaultPattern) {
        mFlashButton->setEnabled(true);
        mFlashButton->setIcon(QIcon(QPixmap::fromImage(FlashPatternImage(n))));
    } else {
        mFlashButton->setEnabled(false);
        mFlashButton->setIcon(QIcon());
    }
}

void ColorPropertyWindow::Palette_ChangeColor(const QColor &c)
{
    if (!ValidProperty(mSelectedIndex))
        return;
    (*mColors)[mSelectedIndex] = c;
    // The cell to repaint needs a row, and mIndices serves in this direction too because it is its
    // own inverse: with 1, 0, 2, row 0 shows property 1 and property 1 is in row 0.
    if (mSelectedIndex < mIndices->size())
        mSource->InvalidateCell(mIndices->at(mSelectedIndex), -1);
    DisplayColor(c);
    emit ChangeColors(*mColors);
}

bool ColorPropertyWindow::FlashButton_MouseDown(int x, int y)
{
    if (!ValidProperty(mSelectedIndex))
        return true;
    const int current = IndicatorColors::Pattern(mColors->at(mSelectedIndex));
    QList<platform::PopupEntry> entries;
    // Entries are added in pattern order, so the position chosen in the menu is the pattern number
    // itself.
    for (int n = 0; n < 16; ++n)
        entries.append({IndicatorColors::PatternName(n), true, n == current, FlashPatternImage(n)});
    // The window can be closed, destroyed or detached while the menu is open, so it and the
    // selected property are checked again before the list is written.
    QPointer<ColorPropertyWindow> self(this);
    const int chosen = platform::Ui::Current().PopupMenuEntries(entries, mFlashButton->mapToGlobal(QPoint(x, y)));
    if (!self || chosen < 0 || chosen >= 16 || !ValidProperty(mSelectedIndex))
        return true;
    const QColor changed = IndicatorColors::WithPattern(mColors->at(mSelectedIndex), chosen);
    (*mColors)[mSelectedIndex] = changed;
    DisplayColor(changed);
    emit ChangeColors(*mColors);
    return true;
}

bool ColorPropertyWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every key reaches the window's own handling, Tab included; the list's navigation never runs.
    if (watched == mSource && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key that gives no text is swallowed as well, so it cannot reach the list.
        const QString text = platform::Keys::KeyText(*key);
        if (!text.isEmpty())
            HandleKeyDown(text, key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    return platform::PopupWindow::eventFilter(watched, event);
}

void ColorPropertyWindow::HandleKeyDown(const QString &key, bool shift)
{
    // More keys can arrive after the window has begun to close or has lost its lists.
    if (IsClosing() || !Attached())
        return;
    const char16_t code = key.at(0).unicode();
    switch (code) {
    case 27:
    case 3: CloseSelf(); return;
    case 28:
    case 29:
    case 30:
    case 31:
    case 127:
    case 8: mPalette->MoveSelection(code); return;
    case 9:
    case 13: {
        const int count = mSource->ListCount();
        if (count == 0 || mSelectedIndex >= mIndices->size())
            return;
        // Goes from the selected property to its row, as stepping follows the display order.
        int row = mIndices->at(mSelectedIndex);
        // Wraps at both ends: with 4 rows, forward from row 3 gives 0, and with Shift back from
        // row 0 gives 3.
        row = shift ? (row <= 0 ? count - 1 : row - 1) : (row + 1 >= count ? 0 : row + 1);
        mSource->SetListIndex(row);
        return;
    }
    default: break;
    }
    const QString upper = key.toUpper();
    for (const KeyColor &entry : keyColors) {
        if (upper == QString(QLatin1Char(entry.key))) {
            // The table entries have a zero alpha byte; fromRgb ignores it and makes the colour
            // opaque.
            mPalette->SelectCellByColor(QColor::fromRgb(entry.color));
            return;
        }
    }
}

// The button calls this with a property index on each flip of a flag. The flag is kept even when
// detached; just the repaint needs the lists.
void ColorPropertyWindow::IndicatorUpdate(int p, bool off)
{
    if (p < 0 || p >= mBlink.size())
        return;
    mBlink[p] = off;
    if (Attached() && p < mIndices->size())
        mSource->InvalidateCell(mIndices->at(p), -1);
}

// Takes a display row, not a property index. The list's Change signal then loads the colour
// through Source_Change.
void ColorPropertyWindow::SelectProperty(int row)
{
    if (row >= 0 && row < mSource->ListCount())
        mSource->SetListIndex(row);
}

void ColorPropertyWindow::Event_Deactivate()
{
    // The system colour picker takes the activation while it is open; stay behind it.
    if (mShowingColorPicker)
        return;
    CloseSelf();
}
