/*
 * Exercises the list box from outside: synthetic mouse, key and drag events go in, and selection,
 * texts, notices and painted pixels are checked. Most tests share a fixture that shows a new list
 * for each test and turns a row and column into a point in the viewport. Owner hooks are lambdas
 * that log their calls and whose boolean result decides whether the list carries on with its own
 * handling; notices are Qt signals, counted by spies or logged. A spy is created after the setup
 * steps whose notices must not count.
 */
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "platform/ListBox.h"

using platform::ListBox;

namespace {

// A list shown offscreen, 300 x 200, one text column, with helpers to reach its cells by mouse.
class ListBoxTest : public testing::Test {
protected:
    // Runs before each test, so no rows, hooks or selection carry over. A failed assertion here
    // keeps the test body from running.
    void SetUp() override
    {
        list = std::make_unique<ListBox>();
        list->resize(300, 200);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    // Numbers start at 0 on every call and rows are appended, so a text's number equals its row
    // index only if the list was empty.
    void Fill(int count, const QString &prefix = QStringLiteral("Row "))
    {
        for (int i = 0; i < count; ++i)
            list->AddRow(prefix + QString::number(i));
    }

    // A point inside the cell, in the viewport where mouse events arrive.
    QPoint At(int row, int column = 0, int dx = 40) const
    {
        // Aims at the middle of the row, less the rows scrolled away. The row need not exist: with
        // three rows, At(6) is a point in the empty space below them. The default offset of 40
        // clears a folder's triangle, which tests reach with an offset of 6.
        const int y = list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                      list->DefaultRowHeight() / 2;
        return QPoint(list->ColumnLeft(column) + dx, y);
    }

    // Mouse and drag events are sent here, while key events go to the list itself.
    QWidget *Surface() const { return list->viewport(); }

    // Reads column 0 only, for the rows present now; children of a closed folder are not among
    // them.
    QStringList Texts() const
    {
        QStringList texts;
        for (int r = 0; r < list->ListCount(); ++r)
            texts.append(list->Cell(r, 0));
        return texts;
    }

    std::unique_ptr<ListBox> list;
};

TEST_F(ListBoxTest, ColumnWidthsTextGivesPixelsPercentagesAndShares)
{
    struct Case {
        QString widths;
        int columns;
        QList<int> expected;
    };
    // Widths are shared out of the viewport, which is narrower than the list wherever the frame
    // takes room.
    const int w = list->viewport()->width();
    // Percentages and shares round down, and the last sharing column takes the remainder so that
    // no pixel is lost. For a viewport of 299, "2*,*" gives 598 / 3 = 199 and 299 - 199 = 100;
    // "50" over three columns gives 50, 124 and 125. A star after 100% is left with 0.
    const QList<Case> cases = {
        {"30,72,25%", 3, {30, 72, int(w * 0.25)}},
        {"*", 1, {w}},
        {"40,*", 2, {40, w - 40}},
        {"2*,*", 2, {(w * 2) / 3, w - (w * 2) / 3}},
        {"50", 3, {50, (w - 50) / 2, w - 50 - (w - 50) / 2}}, // missing fields share what is left
        {"100%,*", 2, {w, 0}},
    };
    // All cases run on the same list, so each one also shows that new widths text replaces what
    // the case before it set.
    for (const Case &c : cases) {
        list->SetColumnCount(c.columns);
        list->SetColumnWidths(c.widths);
        QList<int> actual;
        for (int col = 0; col < c.columns; ++col)
            actual.append(list->ColumnWidth(col));
        EXPECT_EQ(actual, c.expected) << c.widths.toStdString();
    }
}

TEST_F(ListBoxTest, PaintingTouchesOnlyTheRowsInView)
{
    list->SetColumnCount(2);
    for (int i = 0; i < 10000; ++i)
        list->AddRow(QStringList{QString::number(i), QStringLiteral("x")});
    QList<int> backgroundRows, textRows;
    // Called once for each cell, not once for each row, hence the limit of two calls per row slot
    // below. Returning false leaves the background to the list.
    list->CellBackgroundPaint = [&](platform::Graphics &, int row, int) {
        backgroundRows.append(row);
        return false;
    };
    list->CellTextPaint = [&](platform::Graphics &, int row, int, int, int, bool) {
        textRows.append(row);
        return false;
    };
    const int rowSlots = list->VisibleRowCount() + 1; // the last one may show in part

    // Renders synchronously, so the hooks have run by the time it returns.
    list->grab();
    // Without this, a list that painted nothing would satisfy the upper limit that follows.
    ASSERT_FALSE(backgroundRows.isEmpty());
    EXPECT_LE(backgroundRows.size(), rowSlots * 2);
    EXPECT_LE(*std::max_element(textRows.begin(), textRows.end()), rowSlots - 1);

    // The hooks only append, so the rows of the first grab would break the lower bound of 5000.
    backgroundRows.clear();
    textRows.clear();
    list->SetScrollPosition(5000);
    EXPECT_EQ(list->ScrollPosition(), 5000);
    list->grab();
    EXPECT_LE(backgroundRows.size(), rowSlots * 2);
    EXPECT_GE(*std::min_element(textRows.begin(), textRows.end()), 5000);
    // From position 5000 the rows in view are 5000 to 5000 + rowSlots - 1, the last perhaps cut
    // off.
    EXPECT_LT(*std::max_element(textRows.begin(), textRows.end()), 5000 + rowSlots);
}

TEST_F(ListBoxTest, EmptyRowsBelowTheLastGetBackgroundButNoText)
{
    Fill(2);
    QList<int> backgroundRows, textRows;
    // The row passed in can lie past the last one, so a handler that looks up row data has to
    // check it against ListCount first.
    list->CellBackgroundPaint = [&](platform::Graphics &, int row, int) {
        backgroundRows.append(row);
        return false;
    };
    list->CellTextPaint = [&](platform::Graphics &, int row, int, int, int, bool) {
        textRows.append(row);
        return false;
    };
    list->grab();
    // Row 2 is the first slot without a row, as the two rows are 0 and 1; the next check takes the
    // last slot that is fully visible.
    EXPECT_TRUE(backgroundRows.contains(2));
    EXPECT_TRUE(backgroundRows.contains(list->VisibleRowCount() - 1));
    for (int row : textRows)
        EXPECT_LT(row, 2);
}

TEST_F(ListBoxTest, TextPaintFollowsBackgroundWithABaselineAndTheGraphicsAsLeft)
{
    Fill(1);
    QStringList order;
    int baseline = -1;
    list->CellBackgroundPaint = [&](platform::Graphics &g, int row, int) {
        if (row == 0) {
            order.append("background");
            g.SetDrawingColor(Qt::white);
            // The context is clipped to the cell: its origin is the cell's corner and its size the
            // cell's size.
            g.FillRect(0, 0, g.Width(), g.Height());
        }
        // True says the handler painted the background itself. Other rows answer false and keep
        // the list's own.
        return row == 0;
    };
    list->CellTextPaint = [&](platform::Graphics &g, int row, int, int, int y, bool) {
        order.append("text");
        baseline = y;
        // The list draws the text itself, in the colour the handler left.
        g.SetDrawingColor(QColor(255, 0, 0));
        // False for row 0 makes the list draw the text after the handler has set the colour; true
        // for the others suppresses it.
        return row != 0;
    };
    // Solid block characters give unblended ink, so a pixel of exactly the handler's red can be
    // found; thin letters might show only mixed shades.
    list->SetCell(0, 0, QStringLiteral("██████"));
    const QImage image = list->viewport()->grab().toImage();
    EXPECT_EQ(order, (QStringList{"background", "text"}));
    EXPECT_GT(baseline, list->DefaultRowHeight() / 2);
    EXPECT_LE(baseline, list->DefaultRowHeight());
    bool redFound = false;
    for (int x = 0; x < 60 && !redFound; ++x)
        for (int y = 0; y < list->DefaultRowHeight() && !redFound; ++y)
            redFound = image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(redFound);
}

TEST_F(ListBoxTest, PressRunsMouseDownThenCellClickThenSelection)
{
    Fill(5);
    QStringList log;
    list->MouseDown = [&](int, int) {
        // Every entry includes the current selection, so the log shows not just the order of the
        // calls but also that the row is still unselected during both press hooks.
        log.append(QStringLiteral("MouseDown sel=%1").arg(list->ListIndex()));
        return false;
    };
    list->CellClick = [&](int row, int column, int x, int y) {
        log.append(QStringLiteral("CellClick %1,%2 at %3,%4 sel=%5").arg(row).arg(column).arg(x).arg(y).arg(list->ListIndex()));
        return false;
    };
    QObject::connect(list.get(), &ListBox::Change, [&] { log.append(QStringLiteral("Change sel=%1").arg(list->ListIndex())); });

    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(2, 0, 40));
    // The hook gets coordinates inside the cell: 40 is the offset passed to At, and 9 is half a
    // row's height, with nothing added for the two rows above.
    EXPECT_EQ(log, (QStringList{"MouseDown sel=-1", "CellClick 2,0 at 40,9 sel=-1", "Change sel=2"}));
}

TEST_F(ListBoxTest, ClaimedPressGetsDragAndUpAndNothingElse)
{
    Fill(5);
    int cellClicks = 0;
    QList<QPoint> drags, ups;
    // Claiming the press here cuts off cell clicks and selection, and routes later moves and the
    // release to the drag and up signals.
    list->MouseDown = [](int, int) { return true; };
    list->CellClick = [&](int, int, int, int) { return ++cellClicks, false; };
    QObject::connect(list.get(), &ListBox::MouseDrag, [&](int x, int y) { drags.append({x, y}); });
    QObject::connect(list.get(), &ListBox::MouseUp, [&](int x, int y) { ups.append({x, y}); });

    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(1));
    QTest::mouseMove(Surface(), At(3));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(3));
    EXPECT_EQ(cellClicks, 0);
    EXPECT_EQ(list->ListIndex(), -1);
    // Only the presence of drags is checked, not their number, while the release has to come
    // exactly once.
    ASSERT_FALSE(drags.isEmpty());
    ASSERT_EQ(ups.size(), 1);
    // Hooks get control coordinates: the viewport's offset inside the frame is added.
    EXPECT_EQ(ups.first(), At(3) + list->viewport()->geometry().topLeft());
}

TEST_F(ListBoxTest, ConsumedCellClickLeavesTheSelection)
{
    Fill(5);
    list->SetListIndex(1);
    // Consumes clicks on row 3 only. The click on row 4 then shows that a consumed press does not
    // block the next one.
    list->CellClick = [](int row, int, int, int) { return row == 3; };
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(3));
    EXPECT_EQ(list->ListIndex(), 1);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(4));
    EXPECT_EQ(list->ListIndex(), 4);
}

TEST_F(ListBoxTest, SelectionChangesByCodeAreNoticedOnceEach)
{
    Fill(5);
    QSignalSpy changes(list.get(), &ListBox::Change);
    list->SetListIndex(2);
    EXPECT_EQ(changes.size(), 1);
    list->SetListIndex(2); // no change, no notice
    EXPECT_EQ(changes.size(), 1);
    list->SetSelected(4, true); // single selection: moves, as one change
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->ListIndex(), 4);
    list->SetSelected(3, false); // already off
    EXPECT_EQ(changes.size(), 2);
    // Clearing the selection counts as a change too, because row 4 was selected.
    list->SetListIndex(-1);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(list->ListIndex(), -1);
    list->SetListIndex(7); // no such row: nothing happens
    EXPECT_EQ(changes.size(), 3);
}

TEST_F(ListBoxTest, NoticeRunsBeforeTheSetterReturnsAndMayChangeTheSelectionAgain)
{
    Fill(5);
    QList<int> seen;
    QObject::connect(list.get(), &ListBox::Change, [&] {
        seen.append(list->ListIndex());
        // The condition ends the recursion: the nested call raises a second notice, which sees
        // index 2 and sets nothing. Both notices are finished before the outer SetListIndex(1)
        // returns.
        if (list->ListIndex() == 1)
            list->SetListIndex(2);
    });
    list->SetListIndex(1);
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
}

// The selection goes {1}, {1, 3}, {3, 4, 5}, {3, 5}, {0}. A control click toggles one row and
// moves the anchor to it, a shift click replaces the selection with the range from the anchor, and
// a plain click starts afresh.
TEST_F(ListBoxTest, MultipleSelectionWithCommandAndShiftClicks)
{
    Fill(6);
    list->SelectionType = ListBox::SelectionTypes::Multiple;
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(1));
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, At(3));
    EXPECT_TRUE(list->Selected(1));
    EXPECT_TRUE(list->Selected(3));
    EXPECT_EQ(list->SelCount(), 2);
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ShiftModifier, At(5));
    EXPECT_EQ(list->SelCount(), 3); // 3, 4, 5 from the last anchor
    EXPECT_TRUE(list->Selected(4));
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, At(4));
    EXPECT_FALSE(list->Selected(4));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(0));
    EXPECT_EQ(list->SelCount(), 1);
}

TEST_F(ListBoxTest, PressBelowTheLastRowSelectsNothing)
{
    Fill(3);
    list->SetListIndex(1);
    // Row 6 does not exist, and a press in the empty space clears the selection instead of leaving
    // row 1 selected.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(6));
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(ListBoxTest, KeysGoThroughTheKeyTableAndTheOwnerFirst)
{
    Fill(30);
    QStringList keys;
    list->KeyDown = [&](const QString &key) {
        keys.append(key);
        // Only "x" is claimed; for the other keys the owner's false lets the list move its
        // selection.
        return key == QStringLiteral("x");
    };
    list->setFocus();
    // With nothing selected, Down starts at row 0. The next Down and Up go to row 1 and back.
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::keyClick(list.get(), Qt::Key_Down);
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::keyClick(list.get(), Qt::Key_Up); // stays on the first row
    EXPECT_EQ(list->ListIndex(), 0);
    QTest::keyClick(list.get(), Qt::Key_End);
    EXPECT_EQ(list->ListIndex(), 29);
    // The selection is scrolled into view.
    EXPECT_GE(29, list->ScrollPosition());
    EXPECT_LT(29, list->ScrollPosition() + list->VisibleRowCount());
    QTest::keyClick(list.get(), Qt::Key_X);
    // The owner sees each key, including those the list then handles. Down arrives as character
    // 31, Up as 30 and End as 4.
    EXPECT_EQ(keys, (QStringList{QString(QChar(31)), QString(QChar(31)), QString(QChar(30)), QString(QChar(30)),
                                 QString(QChar(4)), "x"}));

    // Home is not claimed and moves the selection from row 29 to 0; Down is claimed, so the
    // selection stays at 0 instead of going to 1.
    list->KeyDown = [](const QString &key) { return key == QString(QChar(31)); };
    QTest::keyClick(list.get(), Qt::Key_Home);
    QTest::keyClick(list.get(), Qt::Key_Down); // taken by the owner
    EXPECT_EQ(list->ListIndex(), 0);
}

TEST_F(ListBoxTest, FolderChildrenComeOnExpandAndGoOnCollapse)
{
    list->Hierarchical = true;
    list->AddFolder(QStringLiteral("Device A"));
    list->AddRow(QStringLiteral("Device B"));
    // Rows added while this signal is being handled become children of the row being expanded:
    // they land below it with an indent of 1, not at the end of the list.
    QObject::connect(list.get(), &ListBox::ExpandRow, [&](int row) {
        list->AddRow(QStringLiteral("Show 1"));
        list->AddFolder(QStringLiteral("Show 2"));
        EXPECT_EQ(row, 0);
    });
    QSignalSpy collapses(list.get(), &ListBox::CollapseRow);

    // A press on the disclosure triangle expands, without selecting.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(0, 0, 6));
    EXPECT_TRUE(list->Expanded(0));
    EXPECT_EQ(Texts(), (QStringList{"Device A", "Show 1", "Show 2", "Device B"}));
    EXPECT_EQ(list->RowIndent(1), 1);
    EXPECT_TRUE(list->RowIsFolder(2));
    EXPECT_EQ(list->ListIndex(), -1);

    // The owner may insert children later too.
    list->InsertRow(3, QStringLiteral("Show 3"), 1);
    // Selects the child before the spy exists, so the single change counted below comes from the
    // collapse.
    list->SetListIndex(3);
    QSignalSpy changes(list.get(), &ListBox::Change);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(0, 0, 6));
    EXPECT_FALSE(list->Expanded(0));
    EXPECT_EQ(collapses.size(), 1);
    EXPECT_EQ(Texts(), (QStringList{"Device A", "Device B"}));
    // The selected child went with its folder.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(list->ListIndex(), -1);

    // Keys: Right expands the selected folder, Left collapses it.
    list->SetListIndex(0);
    list->setFocus();
    QTest::keyClick(list.get(), Qt::Key_Right);
    // Collapsing removed the children for good, so expanding asks the owner again. The two rows it
    // adds bring the count to 4; "Show 3", inserted by hand, does not come back.
    EXPECT_EQ(list->ListCount(), 4);
    QTest::keyClick(list.get(), Qt::Key_Left);
    EXPECT_EQ(list->ListCount(), 2);

    // A folder made a plain row loses its children.
    list->SetExpanded(0, true);
    // Needs the folder open, as a closed one has no child rows to lose.
    list->SetRowIsFolder(0, false);
    EXPECT_EQ(Texts(), (QStringList{"Device A", "Device B"}));
}

TEST_F(ListBoxTest, DoubleClickFollowsThePress)
{
    Fill(3);
    QStringList log;
    QObject::connect(list.get(), &ListBox::Change, [&] { log.append("Change"); });
    QObject::connect(list.get(), &ListBox::DoubleClick, [&] { log.append(QStringLiteral("DoubleClick %1").arg(list->ListIndex())); });
    QTest::mouseDClick(Surface(), Qt::LeftButton, {}, At(1));
    // The logged index shows that the row is already selected when DoubleClick is raised. Only the
    // ends of the log are checked, so the number of changes between them is left open.
    EXPECT_EQ(log.last(), "DoubleClick 1");
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(1)); // a double click ends with a release
    EXPECT_EQ(log.first(), "Change");
}

TEST_F(ListBoxTest, ContextualClickBuildsAMenuAndReportsTheChosenEntry)
{
    Fill(3);
    QVariant chosenTag;
    QPoint menuAt;
    list->ConstructContextualMenu = [&](platform::ContextualMenu &menu, int x, int y) {
        menuAt = QPoint(x, y);
        EXPECT_EQ(list->ListIndex(), 2); // the row was selected first
        // The second argument is the tag the action reads back, and a false third argument
        // disables the entry.
        menu.Append(QStringLiteral("Open Show…"), 1);
        menu.AppendSeparator();
        menu.Append(QStringLiteral("Delete Show…"), 10, false);
        menu.Append(QStringLiteral("Set Active Show"), 11, true, true);
        return true;
    };
    list->ContextualMenuAction = [&](const platform::ContextualMenu::Item &item) {
        chosenTag = item.tag;
        return true;
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    // Queued before the click because the menu is opened and answered while the click is being
    // handled. Answers are entry indexes from 0 with the separator counted, so 3 is "Set Active
    // Show" with tag 11.
    ui.popupAnswers.enqueue(3);
    QTest::mouseClick(Surface(), Qt::RightButton, {}, At(2));
    ASSERT_EQ(ui.CountOf("popup"), 1);
    EXPECT_EQ(ui.calls.last().detail, "Open Show…\n-\nDelete Show…\nSet Active Show");
    EXPECT_EQ(chosenTag, QVariant(11));
    // The menu hook gets control coordinates, so the viewport's offset inside the frame has to be
    // added to the clicked point.
    EXPECT_EQ(menuAt, At(2) + list->viewport()->geometry().topLeft());

    // A disabled entry cannot be chosen.
    chosenTag = {};
    // Index 2 is the disabled "Delete Show…". The tag is reset first, since the 11 from the
    // previous click would look like a choice.
    ui.popupAnswers.enqueue(2);
    QTest::mouseClick(Surface(), Qt::RightButton, {}, At(2));
    EXPECT_FALSE(chosenTag.isValid());
}

TEST_F(ListBoxTest, ContextualClickIsVisibleToThePressHandlers)
{
    Fill(2);
    QList<bool> contextual;
    // The comma expression logs the flag and then answers false, so the press goes on to
    // CellClick, which logs it again and consumes it.
    list->MouseDown = [&](int, int) { return contextual.append(list->IsContextualClick()), false; };
    list->CellClick = [&](int, int, int, int) { return contextual.append(list->IsContextualClick()), true; };
    QTest::mouseClick(Surface(), Qt::RightButton, {}, At(0));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(0));
    EXPECT_EQ(contextual, (QList<bool>{true, true, false, false}));
    // The flag holds only while a press is being handled.
    EXPECT_FALSE(list->IsContextualClick());
}

TEST_F(ListBoxTest, CellEditingEndsWithCellActionAndEscapePutsTheTextBack)
{
    list->SetColumnCount(2);
    list->AddRow(QStringList{"Dimmer", "10"});
    QList<QPair<int, int>> actions;
    QObject::connect(list.get(), &ListBox::CellAction, [&](int row, int column) { actions.append({row, column}); });

    list->EditCell(0, 1);
    ASSERT_NE(list->ActiveCell(), nullptr);
    EXPECT_EQ(list->ActiveCell()->text(), "10");
    // Typing replaces "10" instead of extending it, so the editor has to open with its text
    // selected.
    QTest::keyClicks(list->ActiveCell(), "42");
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(list->Cell(0, 1), "42");
    EXPECT_FALSE(list->IsEditing());
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first(), qMakePair(0, 1));

    list->EditCell(0, 0);
    QTest::keyClicks(list->ActiveCell(), "Strobe");
    QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
    EXPECT_EQ(list->Cell(0, 0), "Dimmer");
    // Escape restores "Dimmer" but still raises CellAction, so a handler cannot take the signal as
    // proof of a new text.
    EXPECT_EQ(actions.size(), 2);

    // The owner sees the editor's keys first.
    list->CellKeyDown = [](int, int, const QString &key) { return key == QStringLiteral(" "); };
    list->EditCell(0, 0);
    // The owner claims the space, so it never reaches the editor; a and b do.
    QTest::keyClicks(list->ActiveCell(), "a b");
    EXPECT_EQ(list->ActiveCell()->text(), "ab");
    // Removing the edited row ends the edit without a result.
    list->RemoveRow(0);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(actions.size(), 2);
}

TEST_F(ListBoxTest, TextFieldColumnEditsOnAClickOnTheSelectedRow)
{
    list->SetColumnType(0, ListBox::ColumnTypes::TextField);
    Fill(3);
    // This press only selects row 1. The same click repeated opens the editor, as the row is
    // already selected by then.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(1));
    EXPECT_FALSE(list->IsEditing());
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(1));
    EXPECT_TRUE(list->IsEditing());
    // A press elsewhere ends the edit.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(2));
    EXPECT_FALSE(list->IsEditing());
    // The press that ends the edit is not swallowed; it also selects the row it hits.
    EXPECT_EQ(list->ListIndex(), 2);
}

TEST_F(ListBoxTest, CheckBoxCellsToggleAndReportCellAction)
{
    list->SetColumnCount(2);
    list->SetColumnWidths("100,*");
    list->SetColumnType(1, ListBox::ColumnTypes::CheckBox);
    list->AddRow(QStringList{"Port A", ""});
    QSignalSpy actions(list.get(), &ListBox::CellAction);
    // Column 1 begins at x = 100, so this press falls at 108, on the box. The later one at 160 is
    // in the same cell but beside the box, and changes nothing.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(0, 1, 8));
    EXPECT_EQ(list->CellCheck(0, 1), ListBox::CheckStates::Checked);
    ASSERT_EQ(actions.size(), 1);
    // The signal's arguments are row and column, so index 1 is the column.
    EXPECT_EQ(actions.first().at(1).toInt(), 1);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(0, 1, 60)); // beside the box
    EXPECT_EQ(list->CellCheck(0, 1), ListBox::CheckStates::Checked);
    EXPECT_EQ(actions.size(), 1);
}

TEST_F(ListBoxTest, DragReorderMovesTheRowUnlessTheOwnerKeepsIt)
{
    Fill(5);
    list->EnableDragReorder = true;
    list->SetListIndex(0);
    QList<QPair<int, int>> drops;
    bool keep = false;
    // Returning true permits the drag. With no hook set, as at the end of this test, no drag
    // starts.
    list->DragRow = [](platform::DragItem &, int) { return true; };
    list->DragReorderRows = [&](int newPosition, int parentRow) {
        drops.append({newPosition, parentRow});
        // True tells the list that the owner has dealt with the drop, so the list leaves its rows
        // alone.
        return keep;
    };
    auto drag = [&](int from, int to) {
        QTest::mousePress(Surface(), Qt::LeftButton, {}, At(from));
        // A small first step comes before the jump to the target row, so the list sees the drag
        // under way before the drop position is reached.
        QTest::mouseMove(Surface(), At(from) + QPoint(0, 8));
        QTest::mouseMove(Surface(), At(to));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(to));
    };
    drag(0, 3); // down: lands where row 3 was, after it
    EXPECT_EQ(Texts(), (QStringList{"Row 1", "Row 2", "Row 3", "Row 0", "Row 4"}));
    EXPECT_EQ(list->ListIndex(), 3); // the selection went with the row
    // The position reported is the index the row has after the move. Taking "Row 4" out at 4 and
    // putting it in at 1 gives 1, 4, 2, 3, 0, just as 0 to 3 put "Row 0" at index 3.
    drag(4, 1); // up: lands before row 1
    EXPECT_EQ(Texts(), (QStringList{"Row 1", "Row 4", "Row 2", "Row 3", "Row 0"}));
    keep = true;
    drag(0, 4);
    EXPECT_EQ(Texts(), (QStringList{"Row 1", "Row 4", "Row 2", "Row 3", "Row 0"}));
    // The third drop is reported although the owner kept the rows in place. A parent of -1 means
    // the top level.
    EXPECT_EQ(drops, (QList<QPair<int, int>>{{3, -1}, {1, -1}, {4, -1}}));

    // Without a DragRow that allows it, nothing moves.
    list->DragRow = nullptr;
    drops.clear();
    drag(0, 4);
    EXPECT_TRUE(drops.isEmpty());
}

// Records the drag that would leave the list instead of running the platform's drag loop.
class RecordingListBox : public ListBox {
public:
    QByteArray carried;
    QImage picture;

protected:
    void BeginDrag(platform::DragItem &drag) override
    {
        // Copied during the call, since the item is only borrowed by reference and the check runs
        // after the release.
        carried = drag.RawData(QStringLiteral("qv2.show"));
        picture = drag.DragPicture;
    }
};

TEST(ListBoxDrag, RowDragCarriesWhatTheOwnerPutOnTheItem)
{
    RecordingListBox list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.AddRow(QStringLiteral("Demo"));
    list.EnableDrag = true;
    list.DragRow = [](platform::DragItem &drag, int row) {
        // The escape \x1e ends before "shows" because s is not a hex digit; a text starting with a
        // digit or with a to f would be read as part of it. The row number appended here proves
        // which row the hook was given.
        drag.SetRawData(QStringLiteral("qv2.show"), QByteArray("1234\x1eshows/Demo/") + QByteArray::number(row));
        return true;
    };
    const QPoint start(40, 9);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
    // Moves 30 pixels sideways within the same row, so that the press turns into a drag.
    QTest::mouseMove(list.viewport(), start + QPoint(30, 0));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, start + QPoint(30, 0));
    EXPECT_EQ(list.carried, QByteArray("1234\x1eshows/Demo/0"));
}

TEST_F(ListBoxTest, HeadingClickSortsAndFoldersKeepTheirChildren)
{
    list->SetHasHeading(true);
    list->Hierarchical = true;
    list->SetHeading(0, QStringLiteral("Name"));
    list->AddFolder(QStringLiteral("beta"));
    // Indent 1 makes this row and the next children of "beta", and they have to stay below it
    // through every sort.
    list->InsertRow(1, QStringLiteral("z show"), 1);
    list->InsertRow(2, QStringLiteral("a show"), 1);
    list->AddRow(QStringLiteral("Alpha"));
    list->AddRow(QStringLiteral("gamma"));
    list->SetListIndex(3); // Alpha
    QSignalSpy changes(list.get(), &ListBox::Change);

    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(list->SortedColumn(), 0);
    // The top level is ordered without regard to case as Alpha, beta, gamma, and the children are
    // sorted among themselves under their folder. Comparing all rows flat would put "a show"
    // first.
    EXPECT_EQ(Texts(), (QStringList{"Alpha", "beta", "a show", "z show", "gamma"}));
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(changes.size(), 1); // the selected row moved

    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(30, 5)); // again: descending
    EXPECT_EQ(Texts(), (QStringList{"gamma", "beta", "z show", "a show", "Alpha"}));

    // PressHeader sorts the way the column is set, without reversing it.
    list->SetColumnSortDirection(0, ListBox::SortAscending);
    list->PressHeader(0);
    list->PressHeader(0);
    EXPECT_EQ(list->Cell(0, 0), "Alpha");

    // True stops the list's own sorting. Otherwise this click on the sorted column would reverse
    // it and bring "gamma" to the top.
    list->HeaderPressed = [](int) { return true; };
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(list->Cell(0, 0), "Alpha");
}

// The first and last x of the heading's ink (text or arrow) in the first column, its dividing line
// and the line under it left out; {-1, -1} for none.
std::pair<int, int> HeadingInk(ListBox &list)
{
    const QImage image = list.viewport()->grab().toImage();
    int first = -1;
    int last = -1;
    // Scans columns from left to right and leaves each at its first dark pixel, so the first hit
    // stays and the last one is overwritten up to the rightmost ink.
    for (int x = 0; x < list.ColumnWidth(0) - 1; ++x)
        for (int y = 0; y < list.HeadingHeight() - 1; ++y)
            if (qGray(image.pixel(x, y)) < 0xC0) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(ListBoxTest, ASortedHeadingHasRoomForItsTextBesideTheArrow)
{
    list->SetHasHeading(true);
    list->SetHeading(0, QStringLiteral("Universes Found"));
    list->SetSortedColumn(0);
    // The list as narrow as its sorted heading says it needs.
    list->resize(list->HeadingWidth(0) + list->width() - list->viewport()->width(), 200);
    ASSERT_EQ(list->ColumnWidth(0), list->HeadingWidth(0));
    const QList<platform::DrawnText> drawn = list->TextsDrawn();
    // The list has no rows, so the heading is the only text drawn.
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_LE(drawn[0].needed, drawn[0].available);

    // Text and arrow are measured in separate grabs, since their ink could not be told apart in
    // one. With no sorted column only the text is drawn; with a blank heading, only the arrow.
    list->SetSortedColumn(-1);
    const int textEnds = HeadingInk(*list).second;
    list->SetSortedColumn(0);
    list->SetHeading(0, QStringLiteral(" "));
    const int arrowStarts = HeadingInk(*list).first;
    ASSERT_GT(textEnds, 0);
    ASSERT_GT(arrowStarts, 0);
    // Demands at least one clear column between them: text ending at 90 needs an arrow starting at
    // 92 or later.
    EXPECT_LT(textEnds + 1, arrowStarts) << "the arrow is drawn over the heading's text";

    // A pixel less and the heading says so.
    list->SetHeading(0, QStringLiteral("Universes Found"));
    list->resize(list->width() - 1, 200);
    const QList<platform::DrawnText> narrower = list->TextsDrawn();
    ASSERT_EQ(narrower.size(), 1);
    EXPECT_GT(narrower[0].needed, narrower[0].available);
}

TEST_F(ListBoxTest, CompareRowsDecidesTheOrderWhenItAnswers)
{
    for (const char *n : {"10", "9", "100"})
        list->AddRow(QString::fromLatin1(n));
    list->CompareRows = [&](int a, int b, int column, int &result) {
        // Negative puts a first. Compared as numbers the rows give 9, 10, 100, where plain text
        // order would give 10, 100, 9.
        result = list->Cell(a, column).toInt() - list->Cell(b, column).toInt();
        return true;
    };
    list->SetSortedColumn(0);
    list->Sort();
    EXPECT_EQ(Texts(), (QStringList{"9", "10", "100"}));
}

TEST_F(ListBoxTest, TagsHoldValuesOfAnyTypeAndMoveWithTheirRows)
{
    auto record = std::make_shared<QString>("device record");
    list->AddRow(QStringLiteral("b"));
    list->AddRow(QStringLiteral("a"));
    list->SetRowTag(0, QVariant::fromValue(record));
    list->SetCellTag(0, 0, 42);
    list->SetSortedColumn(0);
    list->Sort();
    // Compares shared pointers, so the tag must hold the very same object and not a copy with
    // equal text. Row "b" carried both tags from 0 to 1.
    EXPECT_EQ(list->RowTag(1).value<std::shared_ptr<QString>>(), record);
    EXPECT_EQ(list->CellTag(1, 0), QVariant(42));
    EXPECT_FALSE(list->RowTag(0).isValid());
    // A row that does not exist gives an invalid variant, the same as a row that was never tagged.
    EXPECT_FALSE(list->RowTag(7).isValid());
}

TEST_F(ListBoxTest, ScrollPositionIsClampedAndRowsAreFoundUnderPoints)
{
    Fill(100);
    list->SetScrollPosition(-5);
    EXPECT_EQ(list->ScrollPosition(), 0);
    list->SetScrollPosition(1000);
    // The highest position keeps the last page full: with 100 rows and 11 visible it would be 89.
    EXPECT_EQ(list->ScrollPosition(), 100 - list->VisibleRowCount());
    list->SetScrollPosition(10);
    const QPoint offset = list->viewport()->geometry().topLeft();
    // Takes control coordinates, hence the offset. One pixel into the third visible row is row 10
    // + 2 = 12.
    EXPECT_EQ(list->RowFromXY(offset.x() + 5, offset.y() + list->DefaultRowHeight() * 2 + 1), 12);
    EXPECT_EQ(list->ColumnFromXY(offset.x() + 5, offset.y() + 1), 0);

    list->DeleteAllRows();
    Fill(2);
    EXPECT_EQ(list->RowFromXY(offset.x() + 5, offset.y() + list->DefaultRowHeight() * 3), -1);
}

TEST_F(ListBoxTest, RemovingASelectedRowIsAChange)
{
    Fill(4);
    list->SetListIndex(2);
    QSignalSpy changes(list.get(), &ListBox::Change);
    list->RemoveRow(0);
    // The selection moves from index 2 to 1 without a notice, as the same row stays selected. A
    // sort that moves the selected row does raise one.
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(list->ListIndex(), 1);
    list->RemoveRow(1);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(ListBoxTest, OpenIsRaisedOnceWhenFirstShown)
{
    // Uses a list of its own, because the fixture's has already been shown and the spy must be in
    // place before the first show.
    ListBox other;
    QSignalSpy opens(&other, &ListBox::Open);
    other.show();
    other.hide();
    other.show();
    EXPECT_EQ(opens.size(), 1);
}

TEST_F(ListBoxTest, DropsFromElsewhereReachTheOwner)
{
    Fill(3);
    list->SetAcceptDrops(true);
    QList<int> rowsOver;
    QByteArray dropped;
    int exits = 0;
    // Returning true refuses the drag, so only data with the project format is let in. DragOver
    // works the same way and refuses points that have no row.
    list->DragEnter = [](const platform::DragItem &drag, Qt::DropAction) {
        return !drag.HasRawData(QStringLiteral("qv2.project"));
    };
    list->DragOver = [&](int x, int y, const platform::DragItem &, Qt::DropAction) {
        rowsOver.append(list->RowFromXY(x, y));
        return rowsOver.last() < 0;
    };
    QObject::connect(list.get(), &ListBox::DropObject, [&](const platform::DragItem &drag, Qt::DropAction) {
        dropped = drag.RawData(QStringLiteral("qv2.project"));
    });
    QObject::connect(list.get(), &ListBox::DragExit, [&] { ++exits; });

    QMimeData project;
    project.setData(QStringLiteral("qv2.project"), "/projects/Demo");
    QDragEnterEvent enter(At(1), Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
    // Starts from refused, so the acceptance checked below can only come from the list.
    enter.setAccepted(false);
    QApplication::sendEvent(Surface(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent over(At(2), Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &over);
    EXPECT_TRUE(over.isAccepted());
    // Row 8 lies below the three rows, so RowFromXY gives -1 and the move is refused although the
    // drag was accepted on entry.
    QDragMoveEvent below(At(8), Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &below);
    EXPECT_FALSE(below.isAccepted());
    EXPECT_EQ(rowsOver, (QList<int>{2, -1}));
    QDropEvent drop(At(2), Qt::CopyAction, &project, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &drop);
    EXPECT_EQ(dropped, QByteArray("/projects/Demo"));
    // Qt delivers a drag's leave only while a real drag runs, so DragExit is not reached from here.
    EXPECT_EQ(exits, 0);

    QMimeData text;
    text.setText(QStringLiteral("plain"));
    QDragEnterEvent refused(At(1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ListBoxTest, DraggingAHeadingBorderGivesWidthsTextThatReadsBack)
{
    list->SetHasHeading(true);
    list->ColumnsResizable = true;
    list->SetColumnCount(2);
    list->SetColumnWidths(QStringLiteral("100,*"));
    // Column 0 is 100 wide, so x = 100 is the border between the headings. Moving it by 40 makes
    // the column 140.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseMove(Surface(), QPoint(140, 5));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(140, 5));
    EXPECT_EQ(list->ColumnWidth(0), 140);
    EXPECT_EQ(list->SortedColumn(), -1); // a resize is not a sort

    ListBox other;
    // The star column takes what is left over, so its width can match only if both lists have the
    // same size.
    other.resize(list->size());
    other.SetColumnCount(2);
    other.SetColumnWidths(list->ColumnWidths());
    EXPECT_EQ(other.ColumnWidth(0), 140);
    EXPECT_EQ(other.ColumnWidth(1), list->ColumnWidth(1));
}

TEST(ListBoxWindow, CloseIsRaisedWhenTheWindowCloses)
{
    QWidget window;
    // The window owns the list as its parent and deletes it, so the test must not.
    auto *list = new ListBox(&window);
    QSignalSpy closes(list, &ListBox::Close);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Closes only the window; the list, a child widget, has to notice this for itself.
    window.close();
    EXPECT_EQ(closes.size(), 1);
}

} // namespace
