/*
 * Drives the duplicate dialog with key presses, as a user would, and checks which source and
 * destination IDs it reports. Ask fills the dialog that Instance returns, collects its Duplicate
 * signal in reports and shows it as a sheet over owner; a test then types, confirms or cancels.
 * The numbers on screen are IDs divided by idMultiplier, so 150 at 100 reads 1.5. A closed dialog
 * is deleted a little later, hence the QPointer and the waits for it to become null.
 */
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "panels/DuplicateWindow.h"

namespace {

class DuplicateWindowTest : public testing::Test {
protected:
    void SetUp() override { owner.show(); }
    // Runs pending deleteLater calls while owner and reports still exist; the members are
    // destroyed only after TearDown.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QPointer<DuplicateWindow> Ask(const QString &name, double multiplier, int64_t source, int64_t proposed)
    {
        DuplicateWindow *dialog = DuplicateWindow::Instance();
        dialog->objectName = name;
        dialog->idMultiplier = multiplier;
        dialog->srcID = source;
        dialog->dstID = proposed;
        // The dialog is also the context object, so the connection ends with it and cannot call
        // into a finished fixture.
        QObject::connect(dialog, &DuplicateWindow::Duplicate, dialog,
                         [this](qint64 s, qint64 d) { reports.append({s, d}); });
        dialog->ShowSheet(&owner);
        return dialog;
    }
    QWidget owner;
    QList<std::pair<qint64, qint64>> reports;
};

TEST_F(DuplicateWindowTest, ACueIsShownInCueNumbersAndTypedNumbersAreTakenExactly)
{
    QPointer<DuplicateWindow> dialog = Ask("Cue", 100, 150, 400);
    EXPECT_EQ(dialog->Caption->text(), "Create a copy of Cue 1.5 as Cue:");
    EXPECT_EQ(dialog->NumberField->Text(), "4");
    EXPECT_EQ(dialog->NumberField->selectedText(), "4") << "typing replaces the proposal";
    EXPECT_TRUE(dialog->DuplicateButton->isEnabled());
    QTest::keyClicks(dialog->NumberField, "2.3");
    QTest::keyClick(dialog->NumberField, Qt::Key_Return);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], std::make_pair(qint64(150), qint64(230)));
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "closed before the handler ran, then gone";
}

TEST_F(DuplicateWindowTest, TabGoesFromTheNumberToDuplicateAndThenToCancel)
{
    QPointer<DuplicateWindow> dialog = Ask("Macro", 1, 1, 2);
    QList<QWidget *> order;
    const QList<QWidget *> controls{dialog->NumberField, dialog->DuplicateButton, dialog->CancelButton};
    QWidget *next = dialog->NumberField;
    // The focus chain is a ring that also holds other widgets, so only the three controls are
    // noted, and the walk stops once it is back at the start.
    do {
        if (controls.contains(next))
            order.append(next);
        next = next->nextInFocusChain();
    } while (next && next != dialog->NumberField && order.size() < controls.size());
    EXPECT_EQ(order, controls);
    dialog->reject();
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(DuplicateWindowTest, GetIDAndGetStringFollowTheMultiplier)
{
    DuplicateWindow dialog;
    struct Case {
        double multiplier;
        const char *text;
        int64_t id;
    };
    // Halves are not rounded away from zero: 234.5 gives 234 and -2.5 gives -2. Plain truncation
    // would not do either, since 2.3 * 100 as a double lies just below 230. Leading blanks and
    // trailing letters are ignored, and text without a number gives 0.
    for (const Case &c : {Case{100, "2.3", 230}, Case{100, "2.345", 234}, Case{1, "-2.5", -2}, Case{1, "abc", 0},
                          Case{1, "12", 12}, Case{100, " 7x", 700}, Case{100, "0.07", 7}, Case{100, "-0.5", -50}}) {
        dialog.idMultiplier = c.multiplier;
        EXPECT_EQ(dialog.GetID(c.text), c.id) << c.text << " x" << c.multiplier;
    }
    dialog.idMultiplier = 100;
    EXPECT_EQ(dialog.GetString(400), "4");
    EXPECT_EQ(dialog.GetString(150), "1.5");
    dialog.idMultiplier = 1;
    EXPECT_EQ(dialog.GetString(7), "7");
}

TEST_F(DuplicateWindowTest, AnEmptyFieldDisablesDuplicateAndEscapeCancels)
{
    QPointer<DuplicateWindow> dialog = Ask("Timer", 1, 3, 12);
    EXPECT_EQ(dialog->Caption->text(), "Create a copy of Timer 3 as Timer:");
    EXPECT_EQ(dialog->NumberField->Text(), "12");
    // One Backspace empties the field because the whole "12" is selected.
    QTest::keyClick(dialog->NumberField, Qt::Key_Backspace);
    EXPECT_FALSE(dialog->DuplicateButton->isEnabled());
    QTest::keyClick(dialog->NumberField, Qt::Key_Return);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog->NumberField, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(DuplicateWindow::Instance()->idMultiplier, 0.0) << "the next use gets a fresh dialog";
    // Nothing shows this dialog, so no closing would remove it.
    delete DuplicateWindow::Instance();
}

TEST_F(DuplicateWindowTest, EachRequestHasItsOwnSheetAndATypedNumberSurvivesReactivation)
{
    QPointer<DuplicateWindow> first = Ask("Macro", 1, 1, 2);
    QWidget otherOwner;
    otherOwner.show();
    DuplicateWindow *second = DuplicateWindow::Instance();
    EXPECT_NE(second, first.data());
    QTest::keyClicks(first->NumberField, "9");
    // Neither an activation nor a hide and show may put the proposed 2 back over the typed 9.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(first, &activate);
    first->hide();
    first->show();
    EXPECT_EQ(first->NumberField->Text(), "9");
    QTest::keyClick(first->NumberField, Qt::Key_Return);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].second, 9);
    delete second;
}

} // namespace
