/*
 * Opens the fade and schedule pickers on an anchor widget, works them with keys and clicks, and
 * compares a log of what they report. Signals from the window under test append to that log, so it
 * shows both the values and their order relative to Closing. Fade times are reported live during
 * editing, whereas a schedule is reported once, on closing. The last tests go through the button
 * that opens the schedule window and takes over its report.
 */
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/QVFadeWindow.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVHourlyScheduleWindow.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"

namespace {

ResourceExtensions::FadeTimes Times(float upTime, float upDelay, float downTime, float downDelay)
{
    ResourceExtensions::FadeTimes t;
    t.upTime = upTime;
    t.upDelay = upDelay;
    t.downTime = downTime;
    t.downDelay = downDelay;
    return t;
}

// Numbers are printed without trailing zeros, so 2.0 appears as 2 and the order matches the
// arguments of Times.
QString Text(const ResourceExtensions::FadeTimes &t)
{
    return QStringLiteral("%1/%2/%3/%4").arg(t.upTime).arg(t.upDelay).arg(t.downTime).arg(t.downDelay);
}

class PickerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        host.Show();
        anchor = new QWidget(host.get());
        anchor->setGeometry(30, 40, 120, 22);
        anchor->show();
    }
    // Objects released with deleteLater wait for an event loop. Delivering those events here
    // removes closed windows while the host and anchor still exist.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    TestWindow host;
    QWidget *anchor = nullptr;
    QStringList log;
};

TEST_F(PickerTest, FadeTimesAreReportedLiveAndCancelPutsBackTheOpeningValues)
{
    QPointer<QVFadeWindow> w = new QVFadeWindow(anchor, Times(2, 0, 3.5f, 1));
    QObject::connect(w, &QVFadeWindow::ChangeFadeTimes,
                     [this](const ResourceExtensions::FadeTimes &t) { log.append(Text(t)); });
    QObject::connect(w, &platform::PopupWindow::Closing, [this] { log.append("Closing"); });
    w->Popup();
    // The anchor is 22 high, so an offset of 21 lets the window overlap its last row of pixels.
    EXPECT_EQ(w->pos(), anchor->mapToGlobal(QPoint(0, 21)));
    EXPECT_EQ(w->UpTimeField->Text(), "2");
    EXPECT_EQ(w->UpDelayField->Text(), "0");
    EXPECT_EQ(w->DownTimeField->Text(), "3.5");
    EXPECT_EQ(w->DownDelayField->Text(), "1");
    EXPECT_TRUE(log.isEmpty());

    w->UpTimeField->setFocus();
    w->UpTimeField->selectAll();
    QTest::keyClicks(w->UpTimeField, "5");
    EXPECT_EQ(log, QStringList({"5/0/3.5/1"}));
    QTest::keyClicks(w->UpTimeField, ".0");
    // A report follows a change of the number, not of the text.
    EXPECT_EQ(log.size(), 1) << "5. and 5.0 are still 5";
    // Backspace turns "5.0" into "5.", so the next 5 makes 5.5. The passing "5." is not reported,
    // which the count of 2 below confirms.
    QTest::keyClick(w->UpTimeField, Qt::Key_Backspace);
    QTest::keyClicks(w->UpTimeField, "5");
    EXPECT_EQ(log.last(), "5.5/0/3.5/1");
    const int beeps = ScriptedUi::Instance().beeps;
    QTest::keyClicks(w->UpTimeField, "a-.");
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 3) << "a letter, a minus and a second point are refused";
    EXPECT_EQ(w->UpTimeField->Text(), "5.5");
    EXPECT_EQ(log.size(), 2);
    // An empty field counts as 0 and is reported like any other change.
    w->DownDelayField->SetText("");
    EXPECT_EQ(log.last(), "5.5/0/3.5/0");

    log.clear();
    QTest::keyClick(w, Qt::Key_Escape);
    // Escape first reports the opening values, because the receiver has already been given the
    // edited ones, and then closes.
    EXPECT_EQ(log, QStringList({"2/0/3.5/1", "Closing"}));
    // Losing activation after closing must not report or close a second time.
    w->Deactivate();
    EXPECT_EQ(log.size(), 2);
}

TEST_F(PickerTest, FadeOkReportsOnceAndAClickOutsideReportsNothing)
{
    {
        QPointer<QVFadeWindow> w = new QVFadeWindow(anchor, Times(1, 2, 3, 4));
        QObject::connect(w, &QVFadeWindow::ChangeFadeTimes,
                         [this](const ResourceExtensions::FadeTimes &t) { log.append(Text(t)); });
        QObject::connect(w, &platform::PopupWindow::Closing, [this] { log.append("Closing"); });
        QTest::keyClick(w, Qt::Key_Return);
        // Return reports the values even though nothing was edited.
        EXPECT_EQ(log, QStringList({"1/2/3/4", "Closing"}));
    }
    log.clear();
    {
        QPointer<QVFadeWindow> w = new QVFadeWindow(anchor, Times(1, 2, 3, 4));
        QObject::connect(w, &QVFadeWindow::ChangeFadeTimes,
                         [this](const ResourceExtensions::FadeTimes &t) { log.append(Text(t)); });
        QObject::connect(w, &platform::PopupWindow::Closing, [this] { log.append("Closing"); });
        // Going to 7 and back to 2 leaves the fields equal to the opening values, so cancelling
        // has nothing to undo and only closes.
        w->UpDelayField->SetText("7");
        w->UpDelayField->SetText("2");
        log.clear();
        QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        EXPECT_EQ(log, QStringList({"Closing"})) << "the fields read back to the opening values";
    }
}

class ScheduleWindowTest : public PickerTest {
protected:
    QPointer<QVHourlyScheduleWindow> Open(const QList<qint16> &schedule)
    {
        QPointer<QVHourlyScheduleWindow> w = new QVHourlyScheduleWindow(anchor, schedule, 0, 0, -1);
        QObject::connect(w, &QVHourlyScheduleWindow::ChangeSchedule, [this](const QList<qint16> &values) {
            QStringList texts;
            for (qint16 v : values)
                texts.append(QString::number(v));
            // An empty schedule is logged as "report " with the trailing blank, so it can be told
            // from no report at all.
            log.append("report " + texts.join(','));
        });
        QObject::connect(w, &platform::PopupWindow::Closing, [this] { log.append("Closing"); });
        w->Popup();
        return w;
    }
    static QStringList Rows(QVHourlyScheduleWindow *w)
    {
        QStringList rows;
        for (int r = 0; r < w->List->ListCount(); ++r)
            rows.append(w->List->Cell(r, 0));
        return rows;
    }
    // Types text into a new row and finishes the edit with Return.
    static void AddTyped(QVHourlyScheduleWindow *w, const QString &text)
    {
        QTest::mouseClick(w->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(w->List->IsEditing());
        // Selecting everything makes the typed keys replace whatever text the new cell starts
        // with.
        w->List->ActiveCell()->selectAll();
        QTest::keyClicks(w->List->ActiveCell(), text);
        QTest::keyClick(w->List->ActiveCell(), Qt::Key_Return);
    }
};

TEST_F(ScheduleWindowTest, RowsAreShownAsGivenThenEditedSortedAndFreedOfDuplicates)
{
    QPointer<QVHourlyScheduleWindow> w = Open({1800, 0, 900});
    EXPECT_EQ(w->pos(), anchor->mapToGlobal(QPoint(0, 21)));
    // Entries are seconds within the hour shown as minutes and seconds: 1800 is 30:00. Opening the
    // window does not sort them.
    EXPECT_EQ(Rows(w), QStringList({"30:00", "00:00", "15:00"}));
    EXPECT_EQ(w->List->selectedRow(), -1);
    EXPECT_FALSE(w->DeleteButton->isEnabled());

    AddTyped(w, "45");
    // The new row is still last right after Return; sorting and removal of duplicates come later,
    // so the next check has to wait.
    EXPECT_EQ(w->List->Cell(3, 0), "45:00");
    ASSERT_TRUE(waitUntil([&] { return Rows(w) == QStringList({"00:00", "15:00", "30:00", "45:00"}); }));
    // The next edit may begin only when the list has its focus back.
    ASSERT_TRUE(waitUntil([&] { return w->focusWidget() == w->List; }));

    AddTyped(w, "0");
    ASSERT_TRUE(waitUntil([&] { return Rows(w).size() == 4; })) << "the second 00:00 goes";
    EXPECT_EQ(w->List->selectedRow(), 0);

    struct Typed {
        const char *text;
        const char *row;
        bool beeps;
    };
    // A number without a colon is minutes, and seconds above 59 carry over: 0:75 is 75 seconds, so
    // 01:15. Anything beyond the hour becomes 59:59, while negative or malformed text becomes
    // 00:00, and both beep once.
    for (const Typed &t : {Typed{"61:00", "59:59", true}, Typed{"2:30", "02:30", false}, Typed{"150", "59:59", true},
                           Typed{"0:75", "01:15", false}, Typed{"1:2:3", "00:00", true}, Typed{"-0:01", "00:00", true},
                           Typed{"-5", "00:00", true}}) {
        SCOPED_TRACE(t.text);
        const int beeps = ScriptedUi::Instance().beeps;
        const int before = w->List->ListCount();
        AddTyped(w, t.text);
        // A new row is appended, so the former row count is its index until the list is sorted.
        EXPECT_EQ(w->List->Cell(before, 0), t.row);
        EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + (t.beeps ? 1 : 0));
        ASSERT_TRUE(waitUntil([&] { return !w->List->IsEditing() && w->focusWidget() == w->List; }));
    }
    // The repeated 59:59 and 00:00 rows have each shrunk to one, leaving seven entries.
    ASSERT_TRUE(waitUntil([&] { return Rows(w) == QStringList({"00:00", "01:15", "02:30", "15:00", "30:00", "45:00", "59:59"}); }));
    for (qint16 value : w->GetSchedule())
        EXPECT_GE(value, 0);

    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"report 0,75,150,900,1800,2700,3599", "Closing"}));
    w->Deactivate();
    EXPECT_EQ(log.size(), 2) << "reported and closed once";
}

TEST_F(ScheduleWindowTest, DeletingEscapeAndAClickOutside)
{
    {
        QPointer<QVHourlyScheduleWindow> w = Open({60, 120});
        // The click lands 5 pixels into the second row: below the heading and one row of 22.
        QTest::mouseClick(w->List->viewport(), Qt::LeftButton, {}, QPoint(20, w->List->HeadingHeight() + 22 + 5));
        EXPECT_EQ(w->List->selectedRow(), 1);
        EXPECT_TRUE(w->DeleteButton->isEnabled());
        QTest::mouseClick(w->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Rows(w), QStringList({"01:00"}));
        QTest::keyClick(w, Qt::Key_Escape);
        // The deletion is dropped with the window; Escape closes without any report.
        EXPECT_EQ(log, QStringList({"Closing"}));
        w->Deactivate();
        EXPECT_EQ(log, QStringList({"Closing"})) << "nothing reported after Escape";
    }
    log.clear();
    {
        QPointer<QVHourlyScheduleWindow> w = Open({});
        // Losing activation accepts the list, unlike Escape.
        w->Deactivate();
        EXPECT_EQ(log, QStringList({"report ", "Closing"})) << "an empty list reports an empty schedule";
    }
}

TEST_F(ScheduleWindowTest, TheButtonShowsItsEntriesAndTakesTheReport)
{
    auto *button = new QVHourlyScheduleButton(host.get());
    button->setGeometry(10, 10, 300, 20);
    button->show();
    EXPECT_EQ(button->Text(), "None");
    int changes = 0;
    QObject::connect(button, &QVHourlyScheduleButton::UserChanged, [&] { ++changes; });
    button->schedule(QList<qint16>({900, 0, 1800}));
    EXPECT_EQ(button->Text(), "15m, 0m, 30m");
    EXPECT_EQ(button->schedule(), QList<qint16>({900, 0, 1800}));
    (void)button->Render();
    // Setting the schedule from code and drawing the button do not count as a user change.
    EXPECT_EQ(changes, 0);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 10));
    QPointer<QVHourlyScheduleWindow> editor = button->ScheduleWindow();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(button->Highlighted());
    const QImage pressed = button->Render();
    EXPECT_NEAR(pressed.pixelColor(4, 10).hsvSaturationF(), 0.6, 0.02) << "orange while the editor is open";
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 10));
    // A second click while the editor is open must keep the same window instead of opening
    // another.
    EXPECT_EQ(button->ScheduleWindow(), editor.data());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(button->Highlighted());

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 10));
    editor = button->ScheduleWindow();
    ASSERT_TRUE(editor);
    editor->Deactivate();
    EXPECT_EQ(changes, 1) << "a report even when nothing was edited";
    // The order is still as given: without an edit the list is not sorted, so the report leaves it
    // unchanged.
    EXPECT_EQ(button->schedule(), QList<qint16>({900, 0, 1800}));

    button->setEnabled(false);
    const QImage disabled = button->Render();
    const QColor fill = disabled.pixelColor(4, 10);
    EXPECT_EQ(fill.hsvSaturation(), 0) << "a disabled button is grey";
}

TEST_F(ScheduleWindowTest, AButtonDestroyedWhileItsEditorIsOpen)
{
    auto *button = new QVHourlyScheduleButton(host.get());
    button->setGeometry(10, 10, 300, 20);
    button->show();
    button->OpenScheduleEditor();
    QPointer<QVHourlyScheduleWindow> editor = button->ScheduleWindow();
    ASSERT_TRUE(editor);
    delete button;
    // The editor has to outlive its button. Its report now has no receiver, and Return must still
    // close it.
    QTest::keyClick(editor, Qt::Key_Return);
    // The pointer becomes null only when the window is really destroyed, which may take a further
    // turn of the event loop.
    EXPECT_TRUE(waitUntil([&] { return editor.isNull(); }));
}

} // namespace
