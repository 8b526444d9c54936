/*
 * Edits a list of moments within the hour as text rows, which are the only store: GetSchedule
 * parses them back into seconds. A finished cell edit goes through List_CellAction, which
 * normalises the text, then through SortListCallback and FocusListCallback, each started by a
 * short timer. Closing by Return, Enter or deactivation emits the parsed rows before CloseSelf,
 * and IsClosing keeps that from happening twice.
 */
#include "controls/QVHourlyScheduleWindow.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMetaMethod>
#include <QTimer>

#include "base/Numbers.h"
#include "controls/ListControlFillerBar.h"
#include "controls/RefusedKey.h"
#include "controls/SuperListBox.h"
#include "controls/SuperSpriteButton.h"
#include "core/StringConversions.h"
#include "platform/Keys.h"
#include "platform/Pictures.h"

namespace {
constexpr int64_t kLastSecond = 3599;
} // namespace

QVHourlyScheduleWindow::QVHourlyScheduleWindow(QWidget *anchor, const std::optional<QList<qint16>> &schedule, int dx,
                                               int dy, int height)
    : platform::PopupWindow(anchor ? anchor->window() : nullptr)
{
    resize(200, 174);
    setMinimumSize(200, 174);
    setWindowTitle(QStringLiteral("Hourly Schedule"));
    SetBackgroundColor(QColor(0xFF, 0xEF, 0xE0));

    List = new SuperListBox(this);
    List->setGeometry(12, 12, 176, 130);
    List->SetHasHeading(true);
    List->SetHeading(0, QStringLiteral("Minutes:Seconds (MM:SS)"));
    List->SetDefaultRowHeight(22);
    ListCaption = new ListControlFillerBar(this);
    ListCaption->setGeometry(62, 141, 126, 21);
    DeleteButton = new SuperSpriteButton(this);
    DeleteButton->setGeometry(37, 141, 26, 21);
    DeleteButton->sprite = platform::Pictures::Named(QStringLiteral("List_Remove_Sprite"));
    DeleteButton->setFocusPolicy(Qt::NoFocus);
    NewButton = new SuperSpriteButton(this);
    NewButton->setGeometry(12, 141, 26, 21);
    NewButton->sprite = platform::Pictures::Named(QStringLiteral("List_Add_Sprite"));
    NewButton->setFocusPolicy(Qt::NoFocus);

    connect(List, &SuperListBox::UserChanged, this, &QVHourlyScheduleWindow::CheckDeleteEnabled);
    connect(List, &platform::ListBox::CellAction, this, &QVHourlyScheduleWindow::List_CellAction);
    connect(DeleteButton, &SuperSpriteButton::Action, this, &QVHourlyScheduleWindow::DoDeleteItem);
    connect(NewButton, &SuperSpriteButton::Action, this, &QVHourlyScheduleWindow::DoAddItem);

    // A negative height stands for the anchor's own: with -1 and an anchor 24 high, PlaceBelow
    // gets 23.
    if (anchor)
        PlaceBelow(anchor, dx, dy, (height < 0 ? anchor->height() : height) - 1, false);
    if (schedule)
        for (qint16 value : *schedule)
            List->AddRow(StringConversions::SecondsToMMSS(value));
    // Called once the rows are in, as the last step of construction; it makes the column editable
    // and sets the sort column that SortListCallback relies on.
    Event_Open();
}

QVHourlyScheduleWindow::~QVHourlyScheduleWindow() = default;

void QVHourlyScheduleWindow::Event_Open()
{
    List->SetColumnType(0, platform::ListBox::ColumnTypes::TextField);
    CheckDeleteEnabled();
    List->SetSortedColumn(0);
    List->SetColumnSortDirection(0, 1);
}

void QVHourlyScheduleWindow::CheckDeleteEnabled()
{
    DeleteButton->setEnabled(List->selectedRow() >= 0);
    DeleteButton->update();
}

void QVHourlyScheduleWindow::DoAddItem()
{
    // The new row is appended and opened for editing at once; it moves to its sorted place only
    // after the edit has gone through List_CellAction.
    List->AddRow(QStringLiteral("00:00"));
    List->EditCell(List->LastIndex(), 0);
}

void QVHourlyScheduleWindow::DoDeleteItem()
{
    if (List->selectedRow() >= 0)
        List->RemoveRow(List->selectedRow());
}

// Accepts minutes alone or minutes and seconds: "5" becomes 300 seconds and "5:30" becomes 330.
// More than one colon is refused with a beep and leaves 0.
void QVHourlyScheduleWindow::List_CellAction(int row, int column)
{
    const QStringList parts = List->Cell(row, column).split(u':');
    double seconds = 0;
    bool beep = false;
    if (parts.size() == 1) {
        seconds = platform::LeadingNumber(parts[0]) * 60;
    } else if (parts.size() == 2) {
        seconds = platform::LeadingNumber(parts[0]) * 60 + platform::LeadingNumber(parts[1]);
    } else {
        beep = true;
    }
    // Clamped while still a double, since converting a value outside the integer's range is
    // undefined.
    int64_t whole = int64_t(std::clamp(seconds, -1e9, 1e9));
    // A negative entry would end the timer's stored schedule (its end marker is -1).
    const bool negative = whole < 0 || List->Cell(row, column).trimmed().startsWith(u'-');
    // The sign is also looked for in the text because the sum can hide it: "-0:30" adds up to a
    // positive 30.
    if (negative) {
        beep = true;
        whole = 0;
    } else if (whole > kLastSecond) {
        // An entry past the hour is cut, not dropped: "75:00" gives 4500 and is stored as 3599,
        // the last second.
        beep = true;
        whole = kLastSecond;
    }
    if (beep)
        RefusedKey::Refuse();
    List->SetCell(row, column, StringConversions::SecondsToMMSS(whole));
    // Sorting moves and removes rows, so it waits until this handler has returned. With the window
    // as context, the timer does nothing once the window is gone.
    QTimer::singleShot(1, this, &QVHourlyScheduleWindow::SortListCallback);
}

void QVHourlyScheduleWindow::SortListCallback()
{
    List->Sort();
    // Sorting has put equal texts next to each other. Going from the bottom up, a removal shifts
    // only rows already compared; three equal rows shrink to one in two steps. With fewer than two
    // rows the loop does not run.
    for (int row = List->ListCount() - 2; row >= 0; --row) {
        if (List->Cell(row, 0) == List->Cell(row + 1, 0)) {
            List->RemoveRow(row + 1);
            List->setSelectedRow(row);
        }
    }
    QTimer::singleShot(1, this, &QVHourlyScheduleWindow::FocusListCallback);
}

void QVHourlyScheduleWindow::FocusListCallback()
{
    if (focusWidget() != List)
        List->setFocus();
}

QList<qint16> QVHourlyScheduleWindow::GetSchedule() const
{
    QList<qint16> schedule;
    for (int row = 0; row < List->ListCount(); ++row) {
        const QStringList parts = List->Cell(row, 0).split(u':');
        // A row that is not exactly two parts is left out, so the result can be shorter than the
        // list.
        if (parts.size() != 2)
            continue;
        const double seconds = platform::LeadingNumber(parts[0]) * 60 + platform::LeadingNumber(parts[1]);
        // Never below 0: the timer's file ends its schedule at -1.
        schedule.append(qint16(std::clamp<int64_t>(int64_t(seconds), 0, kLastSecond)));
    }
    return schedule;
}

bool QVHourlyScheduleWindow::Event_KeyDown(const QString &key)
{
    // Keys that arrive during closing are swallowed: true keeps them from the base class too.
    if (IsClosing())
        return true;
    if (key == QStringLiteral("\r") || key == QString(QChar(3))) {
        // The rows are parsed only when someone listens.
        if (isSignalConnected(QMetaMethod::fromSignal(&QVHourlyScheduleWindow::ChangeSchedule)))
            emit ChangeSchedule(GetSchedule());
        CloseSelf();
        return true;
    }
    if (key == QString(QChar(27))) {
        CloseSelf();
        return true;
    }
    return false;
}

void QVHourlyScheduleWindow::keyPressEvent(QKeyEvent *event)
{
    if (!Event_KeyDown(platform::Keys::KeyText(*event)))
        platform::PopupWindow::keyPressEvent(event);
}

void QVHourlyScheduleWindow::Event_Deactivate()
{
    // Closing after a key can itself deactivate the window; without this test the schedule could
    // be reported again, even after Escape.
    if (IsClosing())
        return;
    emit ChangeSchedule(GetSchedule());
    CloseSelf();
}
