/*
 * Drives the delete and rename windows with simulated keys and clicks and checks what they show
 * and report. Each window is held through a QPointer because it destroys itself after closing, and
 * the tests wait for that pointer to turn null to know that it is done. Results come back through
 * the signals DeleteCueStack and RenameCueStack, caught by a QSignalSpy or by a lambda, which must
 * be connected before the key or click that raises them. Both windows raise their signal while
 * still visible and close afterwards.
 */
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "editors/cues/CueStackDialogs.h"
#include "platform/TextField.h"

namespace {

class CueStackDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(600, 400);
        owner.show();
    }
    // A null receiver covers every object, so deletions still queued run now, while owner, which
    // is destroyed only after TearDown, is alive.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QWidget owner;
};

TEST_F(CueStackDialogsTest, DeleteNamesTheKindAndHandsTheNameBackBeforeClosing)
{
    QPointer<DeleteCueStackWindow> zone = new DeleteCueStackWindow(false, QStringLiteral("Stage"), &owner);
    EXPECT_EQ(zone->windowTitle(), QStringLiteral("Delete Cue Stack"));
    EXPECT_EQ(zone->Caption()->text(), QStringLiteral("Are you sure you want to delete the zone \"Stage\"?"));
    EXPECT_EQ(zone->size(), QSize(400, 120));
    // The layout adds up inside 400 by 120: Delete ends at 300 + 80 = 380, leaving 20 to the
    // right, and Cancel ends at 208 + 80 = 288, leaving 12 between the buttons.
    EXPECT_EQ(zone->DeleteButton()->geometry(), QRect(300, 80, 80, 20));
    EXPECT_EQ(zone->CancelButton()->geometry(), QRect(208, 80, 80, 20));
    zone->open();
    // Starts false, so the check below also fails when the handler never runs.
    bool shownWhileHandled = false;
    QStringList names;
    QObject::connect(zone.data(), &DeleteCueStackWindow::DeleteCueStack, &owner, [&](const QString &name) {
        names << name;
        shownWhileHandled = zone && zone->isVisible();
    });
    QTest::keyClick(zone.data(), Qt::Key_Return);
    EXPECT_EQ(names, QStringList{QStringLiteral("Stage")});
    EXPECT_TRUE(shownWhileHandled);
    EXPECT_TRUE(waitUntil([&] { return zone.isNull(); }));

    QPointer<DeleteCueStackWindow> stack = new DeleteCueStackWindow(true, QStringLiteral("Main"), &owner);
    EXPECT_EQ(stack->Caption()->text(), QStringLiteral("Are you sure you want to delete the cue stack \"Main\"?"));
}

TEST_F(CueStackDialogsTest, CancelAndEscapeRaiseNothingInEitherWindow)
{
    for (bool escape : {false, true}) {
        QPointer<DeleteCueStackWindow> del = new DeleteCueStackWindow(true, QStringLiteral("Main"), &owner);
        // The spy keeps its own list of emissions, so it can still be counted once the window is
        // gone.
        QSignalSpy deleted(del.data(), &DeleteCueStackWindow::DeleteCueStack);
        del->open();
        if (escape)
            QTest::keyClick(del.data(), Qt::Key_Escape);
        else
            QTest::mouseClick(del->CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return del.isNull(); })) << escape;
        EXPECT_EQ(deleted.count(), 0) << escape;

        QPointer<RenameCueStackWindow> ren = new RenameCueStackWindow(true, QStringLiteral("Main"), &owner);
        QSignalSpy renamed(ren.data(), &RenameCueStackWindow::RenameCueStack);
        ren->open();
        // A really different name is typed, so the zero count below comes from cancelling and not
        // from the rule that an unchanged name raises nothing.
        QTest::keyClicks(ren->NameField(), QStringLiteral("Other"));
        if (escape)
            QTest::keyClick(ren->NameField(), Qt::Key_Escape);
        else
            QTest::mouseClick(ren->CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return ren.isNull(); })) << escape;
        EXPECT_EQ(renamed.count(), 0) << escape;
    }
}

TEST_F(CueStackDialogsTest, RenameOpensWithTheNameSelectedAndRenameAtOnceOnlyCloses)
{
    QPointer<RenameCueStackWindow> ren = new RenameCueStackWindow(false, QStringLiteral("Stage"), &owner);
    EXPECT_EQ(ren->windowTitle(), QStringLiteral("Rename Cue Stack"));
    EXPECT_EQ(ren->Caption()->text(), QStringLiteral("Enter a new name for the zone \"Stage\":"));
    EXPECT_EQ(ren->NameField()->geometry(), QRect(20, 46, 360, 22));
    ren->open();
    EXPECT_EQ(ren->NameField()->text(), QStringLiteral("Stage"));
    EXPECT_EQ(ren->NameField()->selectedText(), QStringLiteral("Stage"));
    // Enabled although the name is still the old one: the old name disables the button only once
    // the user has typed.
    EXPECT_TRUE(ren->RenameButton()->isEnabled());
    QSignalSpy renamed(ren.data(), &RenameCueStackWindow::RenameCueStack);
    QTest::keyClick(ren->NameField(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return ren.isNull(); }));
    EXPECT_EQ(renamed.count(), 0);
}

TEST_F(CueStackDialogsTest, RenameTypingFollowsTheEntryRulesAndTheOldNameInAnyCase)
{
    QPointer<RenameCueStackWindow> ren = new RenameCueStackWindow(true, QStringLiteral("Main"), &owner);
    ren->open();
    platform::TextField *field = ren->NameField();
    SuperPushButton *rename = ren->RenameButton();

    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(rename->isEnabled()) << "an empty name";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(ren.isNull()) << "Return does nothing while Rename is disabled";

    QTest::keyClicks(field, QStringLiteral("mAIN"));
    EXPECT_FALSE(rename->isEnabled()) << "the old name in other letters";
    // Seven characters are typed and only the last, the digit 2, gets through, which also makes
    // the name differ from "Main".
    QTest::keyClicks(field, QStringLiteral(" -_/.\"2"));
    EXPECT_EQ(field->text(), QStringLiteral("mAIN2")) << "only letters and digits are taken";
    EXPECT_TRUE(rename->isEnabled());
    // 5 characters are there and 12 are typed: 17 would result, so the last two, k and l, are
    // dropped.
    QTest::keyClicks(field, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(field->text(), QStringLiteral("mAIN2abcdefghij")) << "at most 15 characters";

    // The field is full at 15 characters, so the new name has to replace the selection.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Front"));
    QStringList got;
    QObject::connect(ren.data(), &RenameCueStackWindow::RenameCueStack, &owner,
                     [&](const QString &oldName, const QString &newName) {
                         got << oldName << newName << (ren && ren->isVisible() ? "shown" : "gone");
                     });
    QTest::mouseClick(rename, Qt::LeftButton);
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(got, (QStringList{"Main", "Front", "shown"}));
    EXPECT_TRUE(waitUntil([&] { return ren.isNull(); }));
}

} // namespace
