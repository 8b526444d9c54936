/*
 * Edits a 32-bit mask held in mDate, of which the check boxes, the Select menu and the Frequency
 * menu are views. A table with one entry per kind gives captions, bit position, grid and
 * ready-made masks, and BuildUI makes the boxes from it. A box click changes one bit, then
 * refreshes the Select mark and OK; a Select row replaces the whole mask, then refreshes the
 * boxes. A counter keeps menu changes made by the code from being taken for the user's. OK and
 * deactivation emit the mask before closing.
 */
#include "controls/QVDateWindow.h"

#include <QKeyEvent>
#include <QLabel>

#include "controls/SuperPushButton.h"
#include "platform/Anchors.h"
#include "platform/BevelButton.h"
#include "platform/CheckBox.h"
#include "platform/PopupMenu.h"

namespace {

// Describes one kind of mask. Caption k belongs to pattern bit firstBit + k, so the captions must
// stay in bit order.
struct KindLayout {
    QStringList captions;
    int firstBit;
    bool downFirst; // fill down 4 rows, then the next column; else across 7 columns
    int columnStep;
    int boxWidth;
    const char *menu;
    // Row numbers count the "-" lines of menu too: "Weekdays" is row 2, after the first separator.
    // A line inserted in menu shifts the numbers of the rows below it.
    QList<std::pair<int, uint32_t>> rowMasks; // Select rows that stand for a mask
};

const KindLayout *LayoutOf(int64_t kind)
{
    // A firstBit of 24 puts Sunday at 0x80000000 >> 24, which is 0x80, and 16 puts January at
    // 0x8000. The masks here must agree with those QVDateButton::GetDateString puts into words.
    static const KindLayout layouts[4] = {
        {{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
         24, true, 132, 120, "Every Day of the Week\n-\nWeekdays\nWeekends\n-\nNone",
         {{0, 0xFE}, {2, 0x7C}, {3, 0x82}, {5, 0}}},
        {{"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"},
         16, true, 132, 120,
         "Every Month\n-\nOdd Months\nEven Months\n-\n1st Quarter\n2nd Quarter\n3rd Quarter\n4th Quarter\n-\nNone",
         {{0, 0xFFF0}, {2, 0xAAA0}, {3, 0x5550}, {5, 0xE000}, {6, 0x1C00}, {7, 0x380}, {8, 0x70}, {10, 0}}},
        {[] {
             QStringList days;
             for (int d = 1; d <= 31; ++d)
                 days.append(QString::number(d));
             return days;
         }(),
         0, false, 60, 48, "Every Day\n-\nOdd Days\nEven Days\n-\nNone",
         {{0, 0xFFFFFFFE}, {2, 0xAAAAAAAA}, {3, 0x55555554}, {5, 0}}},
        {[] {
             QStringList years;
             for (int y = 2014; y <= 2045; ++y)
                 years.append(QString::number(y));
             return years;
         }(),
         0, false, 60, 52, "Every Year\n-\nOdd Years\nEven Years\n-\nLeap Years\nNon-Leap Years\n-\nNone",
         {{0, 0xFFFFFFFF}, {2, 0x55555555}, {3, 0xAAAAAAAA}, {5, 0x22222222}, {6, 0xDDDDDDDD}, {8, 0}}},
    };
    // Callers must handle null: an unknown kind leaves the window without item boxes or Select
    // rows.
    return kind >= 0 && kind < 4 ? &layouts[kind] : nullptr;
}

// The ordinal byte of each Frequency row; separators and "Any" give 0.
uint8_t OrdinalOfRow(int row)
{
    if (row >= 2 && row <= 6)
        return uint8_t(row - 1);
    // Row 8 is "Last", 255, and each row below counts one down: row 9, "2nd from Last", gives 254.
    if (row >= 8 && row <= 12)
        return uint8_t(255 - (row - 8));
    return 0;
}

// The inverse of OrdinalOfRow: 253 gives 8 + 2 = 10, "3rd from Last". 6 to 250 have no row and
// show as "Any", while the byte in mDate stays as it was.
int RowOfOrdinal(uint8_t ordinal)
{
    if (ordinal >= 1 && ordinal <= 5)
        return ordinal + 1;
    if (ordinal >= 251)
        return 8 + (255 - ordinal);
    return 0;
}

} // namespace

QVDateWindow::QVDateWindow(QWidget *anchor, int64_t kind, uint32_t mask)
    : platform::PopupWindow(anchor ? anchor->window() : nullptr), mDate(mask), mDateType(kind)
{
    setFixedSize(436, 172);
    SetBackgroundColor(QColor(0xD8, 0xE8, 0xFF));

    // Stays hidden; BuildUI takes the font and height of the real boxes from it.
    mTemplate = new platform::CheckBox(QStringLiteral("Checkbox Template"), this);
    mTemplate->setGeometry(12, 12, 150, 20);
    mTemplate->hide();

    mFrequencyLabel = new QLabel(QStringLiteral("Frequency:"), this);
    mFrequencyLabel->setGeometry(320, 12, 70, 20);
    platform::Anchors::Lock(mFrequencyLabel, platform::Anchors::Top | platform::Anchors::Right);

    mFrequencyPopupMenu = new platform::PopupMenu(this);
    mFrequencyPopupMenu->setGeometry(320, 33, 104, 20);
    const char *ordinals[] = {"1st", "2nd", "3rd", "4th", "5th"};
    mFrequencyPopupMenu->AddRow(QStringLiteral("Any"), 0);
    mFrequencyPopupMenu->AddSeparatorRow();
    for (const char *text : ordinals)
        mFrequencyPopupMenu->AddRow(QLatin1String(text), 0);
    mFrequencyPopupMenu->AddSeparatorRow();
    mFrequencyPopupMenu->AddRow(QStringLiteral("Last"), 0);
    for (const char *text : {"2nd from Last", "3rd from Last", "4th from Last", "5th from Last"})
        mFrequencyPopupMenu->AddRow(QLatin1String(text), 0);
    mFrequencyPopupMenu->SetListIndex(0);
    platform::Anchors::Lock(mFrequencyPopupMenu, platform::Anchors::Top | platform::Anchors::Right);

    mSelectButton = new platform::BevelButton(QStringLiteral("Select"), this);
    mSelectButton->setGeometry(12, 139, 82, 22);
    platform::Anchors::Lock(mSelectButton, platform::Anchors::Bottom | platform::Anchors::Left);

    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setGeometry(252, 139, 80, 20);
    platform::Anchors::Lock(mCancelButton, platform::Anchors::Bottom | platform::Anchors::Right);
    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setGeometry(344, 139, 80, 20);
    platform::Anchors::Lock(mOKButton, platform::Anchors::Bottom | platform::Anchors::Right);

    connect(mOKButton, &SuperPushButton::Action, this, &QVDateWindow::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &QVDateWindow::CancelButton_Action);
    connect(mSelectButton, &platform::BevelButton::Action, this, &QVDateWindow::SelectButton_Action);
    connect(mFrequencyPopupMenu, &platform::PopupMenu::Change, this, &QVDateWindow::FrequencyPopupMenu_Change);

    // The window's corner on the anchor's left edge, one point above its bottom edge.
    if (anchor)
        PlaceBelow(anchor, 0, 0, anchor->height() - 1, false);
    // Comes last because it fills the Select menu and shows or hides the Frequency widgets made
    // above.
    BuildUI(mDateType, mDate);
}

QVDateWindow::~QVDateWindow() = default;

bool QVDateWindow::BitTest(uint32_t value, int64_t n)
{
    // The range is tested before the shift, since shifting a 32-bit value by a negative count or
    // by 32 and more is undefined in C++.
    return n >= 0 && n < 32 && (value & (0x80000000u >> n)) != 0;
}

void QVDateWindow::BitSet(uint32_t &value, int64_t n, bool on)
{
    if (n < 0 || n >= 32)
        return;
    if (on)
        value |= 0x80000000u >> n;
    else
        value &= ~(0x80000000u >> n);
}

int64_t QVDateWindow::FirstBit() const
{
    const KindLayout *layout = LayoutOf(mDateType);
    return layout ? layout->firstBit : 0;
}

void QVDateWindow::BuildUI(int64_t kind, uint32_t)
{
    mFrequencyLabel->hide();
    mFrequencyPopupMenu->hide();
    const KindLayout *layout = LayoutOf(kind);
    if (layout) {
        for (int k = 0; k < layout->captions.size(); ++k) {
            // Friday, k = 5, lands in column 1, row 1 when filling down; day 31, k = 30, in column
            // 2, row 4 when filling across. A fifth row ends at 12 + 4 * 24 + 20 = 128, clear of
            // the buttons at 139.
            const int column = layout->downFirst ? k / 4 : k % 7;
            const int row = layout->downFirst ? k % 4 : k / 7;
            auto *box = new platform::CheckBox(layout->captions.at(k), this);
            box->setFont(mTemplate->font());
            box->setGeometry(12 + column * layout->columnStep, 12 + row * 24, layout->boxWidth, mTemplate->height());
            box->show();
            // k is both the index into mBoxes and the bit offset from firstBit, so boxes must be
            // appended in caption order.
            connect(box, &platform::CheckBox::Action, this, [this, k] { CheckboxTemplate_Action(k); });
            mBoxes.append(box);
        }
        PopulateMenu(QLatin1String(layout->menu));
    } else {
        PopulateMenu(QString());
    }
    if (kind == 0) {
        mFrequencyLabel->show();
        mFrequencyPopupMenu->show();
    }
    SetPopupValue();
    SetControlValues();
}

void QVDateWindow::PopulateMenu(const QString &rows)
{
    mSelectButton->DeleteAllMenuRows();
    if (rows.isEmpty())
        return;
    for (const QString &row : rows.split(u'\n'))
        mSelectButton->AddMenuRow(row);
}

void QVDateWindow::SetControlValues()
{
    const int64_t first = FirstBit();
    for (int k = 0; k < mBoxes.size(); ++k)
        mBoxes.at(k)->SetValue(BitTest(mDate, first + k));
    if (mDateType == 0) {
        // While the counter is above zero FrequencyPopupMenu_Change returns at once. Otherwise a
        // Change raised here could write 0 over an ordinal that has no row.
        ++mDisablePopupChanges;
        mFrequencyPopupMenu->SetListIndex(RowOfOrdinal(Date_Byte1()));
        --mDisablePopupChanges;
    }
}

// Marks a Select row only when its mask equals the whole of mDate. Weekdays with the 1st week,
// 0x17C, differ from 0x7C, so the mark becomes -1.
void QVDateWindow::SetPopupValue()
{
    ++mDisablePopupChanges;
    if (mDate != 0) {
        int marked = -1;
        if (const KindLayout *layout = LayoutOf(mDateType))
            for (const auto &[row, mask] : layout->rowMasks)
                if (mask == mDate)
                    marked = row;
        mSelectButton->SetMenuValue(marked);
    }
    --mDisablePopupChanges;
}

void QVDateWindow::CheckboxTemplate_Action(int index)
{
    // Must come first, as both calls below read mDate. Ticking Monday, index 1, sets pattern bit
    // 25, which is 0x40.
    BitSet(mDate, FirstBit() + index, mBoxes.at(index)->Value());
    SetPopupValue();
    EnableOKButton();
}

// A days-of-the-week mask of 0x100 holds an ordinal but no day, so it disables OK.
void QVDateWindow::EnableOKButton()
{
    // For days of the week only the day bits count, not the ordinal.
    mOKButton->setEnabled(mDateType == 0 ? (mDate & 0xFF) != 0 : mDate != 0);
}

void QVDateWindow::SelectButton_Action()
{
    if (mDisablePopupChanges > 0)
        return;
    const int row = mSelectButton->MenuValue();
    const KindLayout *layout = LayoutOf(mDateType);
    if (row < 0 || !layout)
        return;
    // The mask replaces all of mDate, so for days of the week the ordinal returns to 0 and the
    // refresh below shows "Any". A row without an entry leaves mDate alone.
    for (const auto &[maskRow, mask] : layout->rowMasks)
        if (maskRow == row)
            mDate = mask;
    SetControlValues();
}

void QVDateWindow::FrequencyPopupMenu_Change()
{
    if (mDisablePopupChanges > 0)
        return;
    // Replaces bits 8 to 15 only: 0x7C with row 2, "1st", becomes 0x17C. The day bits stay, so the
    // state of OK needs no update.
    Date_Byte1(OrdinalOfRow(mFrequencyPopupMenu->ListIndex()));
}

void QVDateWindow::OKButton_Action()
{
    if (IsClosing())
        return;
    // Sent before closing, so the button stores the new date while it still holds its pointer to
    // this window.
    emit ChangeDate(mDate);
    CloseSelf();
}

void QVDateWindow::CancelButton_Action()
{
    CloseSelf();
}

void QVDateWindow::Event_Deactivate()
{
    // Closing can itself take the activation away, and the mask must not be reported a second
    // time.
    if (IsClosing())
        return;
    // A click elsewhere keeps a valid edit and drops an empty one.
    if (mOKButton->isEnabled())
        emit ChangeDate(mDate);
    CloseSelf();
}

void QVDateWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (mOKButton->isEnabled())
            OKButton_Action();
        // Return and Enter are used up here even while OK is disabled, so the base class does not
        // see them.
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CancelButton_Action();
        return;
    }
    platform::PopupWindow::keyPressEvent(event);
}
