// The Macros page in an editor window: its list of the show's macro files, the run marks, storing
// on a device's card and in a project folder, and the properties pane driven by keys.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "NumberedPageTesting.h"
#include "PostedCalls.h"
#include "UiTesting.h"
#include "controls/KelscriptDisplay.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "model/MacroResource.h"
#include "panels/DuplicateWindow.h"

namespace {

using namespace EditorWindowTesting;
using NumberedPageTesting::RecordIn;
using UiTesting::TheApp;

QByteArray MacroRecord(int64_t number, const QString &name, const QString &script = "GO 1")
{
    MacroResource macro(number);
    macro.name = name;
    macro.action = script;
    return macro.StringValue();
}

class MacrosEditorTest : public NumberedPageTesting::NumberedPageTest<MacrosEditorPanel> {
protected:
    MacrosEditorTest() : NumberedPageTest("macros", "macro") {}
    QByteArray CardRecord(int64_t number, const QString &name) const override { return MacroRecord(number, name); }

    static MacrosEditorPanel *ShowMacros(EditorWindow *window) { return ShowPage(window, "Macros", "RESOURCES"); }
};

TEST_F(MacrosEditorTest, TheListShowsEveryMacroFileInNumberOrder)
{
    Project project;
    project.Write("macros/3.MACRO", MacroRecord(3, "Doors"));
    project.Write("macros/3.macro.bak", MacroRecord(3, "Old"));
    project.Write("macros/readme", "x");
    project.Write("macros/4.timer", "x");
    project.Write("macros/100.macro", MacroRecord(100, "Hundred", "GO 1\n\n  RELEASE 2  \n"));
    project.Write("macros/10.macro", MacroRecord(10, "Ten"));
    project.Write("macros/9.macro", MacroRecord(9, "Nine"));
    project.Write("macros/12.macro", MacroRecord(12, "Twelve"));
    project.Write("macros/11.macro", "not a macro");
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 6); }));

    QStringList numbers;
    for (int row = 0; row < page->ObjectList->ListCount(); ++row)
        numbers << page->ObjectList->Cell(row, 1);
    EXPECT_EQ(numbers, QStringList({"00000003/-1", "00000009/-1", "00000010/-1", "00000011/-1", "00000012/-1",
                                    "00000100/-1"}));
    // The file that holds no macro is a row that could not be read.
    EXPECT_EQ(page->ListCaption->Text(), "6 macros (1 could not be read)");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 100), 2), "Hundred");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 100), 3), "GO 1\u21a9 RELEASE 2");
    // A file that is no macro: its number only, in orange.
    const int invalid = Row(page, 11);
    EXPECT_EQ(page->ObjectList->Cell(invalid, 2), "");
    EXPECT_EQ(page->ObjectList->Cell(invalid, 3), "");
    const QImage listed = ListPicture(page);
    EXPECT_GT(PixelsOf(listed, CellArea(page, invalid, 1), QColor(0xFF, 0x80, 0x00)), 0);
    EXPECT_EQ(PixelsOf(listed, CellArea(page, Row(page, 9), 1), QColor(0xFF, 0x80, 0x00)), 0);

    // The run column: a dark cell with a small dot, or the play triangle under the mouse.
    const QRect first = CellArea(page, 0, 0);
    EXPECT_EQ(listed.pixelColor(first.left() + 1, first.top() + 1), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(listed.pixelColor(first.left() + 11, first.top() + 8), QColor(0x44, 0x44, 0x44));
    EXPECT_EQ(listed.pixelColor(first.left() + 4, first.top() + 8), QColor(0x33, 0x33, 0x33));
    page->ObjectList->hoverRow = 0;
    const QImage hovered = ListPicture(page);
    EXPECT_EQ(hovered.pixelColor(first.left() + 9, first.top() + 8), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(hovered.pixelColor(first.left() + 4, first.top() + 8), QColor(0x33, 0x33, 0x33));
    // Held down on it: half as bright.
    page->ObjectList->hoverInButton = true;
    const QColor held = ListPicture(page).pixelColor(first.left() + 9, first.top() + 8);
    EXPECT_NEAR(held.value(), 0xDD / 2, 1);
    EXPECT_EQ(held.saturation(), 0);
    page->ObjectList->hoverInButton = false;
    page->ObjectList->hoverRow = -1;

    // A number typed but not applied: kept in the cell text, shown in parentheses.
    ASSERT_TRUE(Select(page, 12));
    const QImage before = ListPicture(page).copy(CellArea(page, Row(page, 12), 1));
    Retype(page->propertiesPanel->NumberField, "15");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 12), 1), "00000012/15");
    EXPECT_TRUE(page->touched());
    EXPECT_NE(ListPicture(page).copy(CellArea(page, Row(page, 12), 1)), before);
}

TEST_F(MacrosEditorTest, AnUnreadableMacroFileIsMarkedAndTheOthersStillLoad)
{
    Project project;
    project.Write("macros/4.macro", MacroRecord(4, "Four"));
    MacrosEditorPanel *page = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpensWithAnUnreadableRecord(project, ShowMacros, 4, "Macro", page));
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 4), 2), "Four");
}

TEST_F(MacrosEditorTest, AMacroThatCouldNotBeReadIsNotCopied)
{
    Project project;
    project.Write("macros/1.macro", MacroRecord(1, "One"));
    ASSERT_TRUE(QFile::link(project.dir.filePath("gone.macro"), project.dir.filePath("macros/2.macro")));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));

    // Its copy would be a blank macro stored over nothing the user made: a beep, and no file.
    ScriptedUi &ui = ScriptedUi::Instance();
    const int beeps = ui.beeps;
    page->Storer->Duplicate(2, 9);
    EXPECT_EQ(ui.beeps, beeps + 1);
    page->ObjectList->setSelectedRow(Row(page, 2));
    ChooseExtra(page, 0);
    EXPECT_EQ(ui.beeps, beeps + 2) << "not even offered";
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_FALSE(QFile::exists(project.dir.filePath("macros/9.macro")));

    // A macro that was read is copied.
    ASSERT_TRUE(Select(page, 1));
    ChooseExtra(page, 0);
    DuplicateWindow *dialog = ShownDuplicateWindow();
    ASSERT_TRUE(dialog);
    DuplicateAs(dialog, 9);
    ASSERT_TRUE(waitUntil([&] { return Row(page, 9) >= 0 && AllRead(page, 3); }));
    QFile copy(project.dir.filePath("macros/9.macro"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(RecordIn<MacroResource>(copy.readAll()).name, "One");
}

TEST_F(MacrosEditorTest, ASelectedMacroReadAfterEditsKeepsThemAndRenewsWhatRevertRestores)
{
    EditorWindow *window = OpenOnDevice({{5, "Five"}});
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return Row(page, 5) >= 0 && AllRead(page, page->ObjectList->ListCount()); }));
    // Changed on the card since the list read it.
    ASSERT_NO_FATAL_FAILURE(
        ReadAfterEditsKeepsThem<MacroResource>(page, MacroRecord(5, "Backstage", "GO 30"), "Backstage"));
    const QVResourceListRowDataPtr record = page->ObjectList->rowData(Row(page, 5));
    EXPECT_EQ(std::dynamic_pointer_cast<MacroResource>(record->res)->action, "GO 30");
}

TEST_F(MacrosEditorTest, TheRunMarkRunsItsMacroOnlyForTheActiveShow)
{
    EditorWindow *window = OpenOnDevice({{12, "Twelve"}});
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ASSERT_TRUE(page->Columns->LiveVisible());
    QWidget *viewport = page->ObjectList->viewport();

    // Below the last row the run column keeps the list's own background.
    const QRect below = CellArea(page, 3, 0);
    ASSERT_LT(below.bottom(), viewport->height());
    EXPECT_NE(ListPicture(page).pixelColor(below.left() + 1, below.top() + 1), QColor(0x33, 0x33, 0x33));

    const int row = Row(page, 12);
    Hover(viewport, CellCentre(page, row, 0));
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, row, 0), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, row, 0), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return Commands("M12") == 1; }));

    // Pressed on the mark and let go elsewhere: nothing runs.
    const int first = Row(page, 1);
    Hover(viewport, CellCentre(page, first, 0));
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, first, 0), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseMove, CellCentre(page, first, 2), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, first, 2), Qt::NoButton);
    Hover(viewport, CellCentre(page, row, 0));
    Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, row, 0), Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, row, 0), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return Commands("M12") == 2; }));
    EXPECT_EQ(Commands("M1"), 0);

    // The device runs another show: the marks go, and a macro of this one is not run.
    QStringList fields(19);
    fields[0] = "QV2-77";
    fields[3] = "Rack";
    fields[7] = "200";
    fields[11] = "shows/Other/";
    ASSERT_TRUE(device->UpdateFromPingResponse(fields, 1));
    ASSERT_TRUE(waitUntil([&] { return !page->Columns->LiveVisible(); }, 8000));
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "0,72,25%");
    const int beeps = ScriptedUi::Instance().beeps;
    page->DoExecuteMacroInRow(row);
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    EXPECT_EQ(Commands("M12"), 2);
}

TEST_F(MacrosEditorTest, AMacroTheDeviceDidNotRunIsToldOnceOverTheWindow)
{
    EditorWindow *window = OpenOnDevice({{12, "Twelve"}});
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ExpectRefusedCommandToldOnce(
        window, [&] { ClickRunMark(page, Row(page, 12)); }, "/exe.cgi?usr=-1&cmd=M12",
        "Macro 12 could not be run.");
}

TEST_F(MacrosEditorTest, TestMacroSendsTheWholeScriptAsTyped)
{
    EditorWindow *window = OpenOnDevice({{12, "Twelve"}});
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    ASSERT_TRUE(Select(page, 12));
    MacroPropertiesPanel *pane = page->propertiesPanel;
    ASSERT_TRUE(pane->TestButton->isEnabled()) << "the window edits the running show";

    // The script pasted over the stored one, not applied: the field's text is what is tested.
    QApplication::clipboard()->setText("GO 1\nWAIT 2.5\nSET V1 = \"a&b\" + 10%");
    pane->ActionField->setFocus();
    pane->ActionField->SetSelStart(0);
    pane->ActionField->SetSelLength(pane->ActionField->Text().size());
    QTest::keyClick(pane->ActionField, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(pane->ActionField->Text(), "GO 1\nWAIT 2.5\nSET V1 = \"a&b\" + 10%");
    const qsizetype before = fake.Targets().size();
    QTest::mouseClick(pane->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    const auto commands = [&] {
        QList<QByteArray> sent;
        for (const QByteArray &target : fake.Targets().mid(before))
            if (target.startsWith("/exe.cgi"))
                sent << target;
        return sent;
    };
    ASSERT_TRUE(waitUntil([&] { return !commands().isEmpty(); }));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));

    const QByteArray script = "/exe.cgi?usr=-1&cmd=GO+1%0AWAIT+2.5%0ASET+V1+%3D+%22a%26b%22+%2B+10%25";
    EXPECT_EQ(commands(), QList<QByteArray>{script});
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
}

TEST_F(MacrosEditorTest, ARenumberAppliedBeforeTheLastIsAnsweredMovesTheFileWhereThatOneLeftIt)
{
    EditorWindow *window = OpenOnDevice({{3, "Exit"}, {4, "Four"}, {5, "Five"}});
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 5); }));
    ASSERT_NO_FATAL_FAILURE(RenumbersAgainBeforeTheLastIsAnswered<MacroResource>(page, 5));
}

TEST_F(MacrosEditorTest, StoringOnTheCardFollowsEveryAnswer)
{
    EditorWindow *window = OpenOnDevice({{3, "Exit"}, {4, "Four"}, {5, "Five"}});
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 5); }));
    MacroPropertiesPanel *pane = page->propertiesPanel;

    // A new macro, numbered 7 before it is first saved: stored as 7, nothing else written.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 6);
    EXPECT_EQ(pane->NameField->Text(), "Untitled Macro");
    EXPECT_EQ(page->ApplyButton->text(), "Save");
    EXPECT_EQ(page->RevertButton->text(), "Cancel");
    EXPECT_TRUE(page->RevertButton->isEnabled());
    Retype(pane->NumberField, "7");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/macros/7.macro"); }));
    EXPECT_EQ(RecordIn<MacroResource>(server.ReadFile("shows/Demo/macros/7.macro")).name, "Untitled Macro");
    EXPECT_FALSE(server.Exists("shows/Demo/macros/6.macro"));
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 6) && page->ObjectList->selectedRow() == Row(page, 7); }));
    EXPECT_EQ(page->ApplyButton->text(), "Apply");
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    EXPECT_FALSE(page->RevertButton->isEnabled());

    // 3 onto 5 declined, 3 to the free 8, 8 onto 5.
    ASSERT_NO_FATAL_FAILURE(RenumbersOnTheCard<MacroResource>(page, 6, "Macro"));

    // Revert of a stored macro brings back what was read; of a new one, takes its row away.
    ASSERT_TRUE(Select(page, 1));
    Retype(pane->NameField, "Foyer");
    pane->ShowInLCDCheckbox->click();
    EXPECT_TRUE(page->RevertButton->isEnabled());
    QTest::mouseClick(page->RevertButton, Qt::LeftButton);
    EXPECT_EQ(pane->NameField->Text(), "House");
    EXPECT_FALSE(pane->ShowInLCDCheckbox->selected());
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1), 2), "House");
    ASSERT_NO_FATAL_FAILURE(RevertedNewRecordLeaves(page, 5, "Macro"));

    // Duplicate 4 to 9 through the Extras menu, 8 proposed.
    ASSERT_NO_FATAL_FAILURE(DuplicatesThroughExtras<MacroResource>(page, 4, "Four", "8", 9, 6));

    ASSERT_NO_FATAL_FAILURE(RefusedStoreIsTold(page, 12, 6, "Macro"));
}

TEST_F(MacrosEditorTest, AProjectStoresANewMacroAndAsksBeforeANumberThatIsTaken)
{
    Project project;
    project.Write("macros/2.macro", MacroRecord(2, "Stage"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    MacroPropertiesPanel *pane = page->propertiesPanel;
    ScriptedUi &ui = ScriptedUi::Instance();

    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 3);
    Retype(pane->NumberField, "7");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath("macros/7.macro")) && AllRead(page, 2); }));
    EXPECT_FALSE(QFile::exists(project.dir.filePath("macros/3.macro")));

    // A new macro given the number of one that exists asks first; declined, nothing is stored and it
    // waits under its own, saved when the user saves it.
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(page->Pending.Number(), 8);
    Retype(pane->NameField, "Encore");
    Retype(pane->NumberField, "2");
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(),
              "Are you sure you want to change the number of Macro 8 to Macro 2 which will overwrite the existing "
              "Macro 2?");
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 3); }));
    EXPECT_FALSE(QFile::exists(project.dir.filePath("macros/8.macro")));
    EXPECT_EQ(page->Pending.Number(), 8);
    EXPECT_EQ(pane->NumberField->Text(), "8");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(project.dir.filePath("macros/8.macro")) && AllRead(page, 3); }));
    QFile two(project.dir.filePath("macros/2.macro"));
    ASSERT_TRUE(two.open(QIODevice::ReadOnly));
    EXPECT_EQ(RecordIn<MacroResource>(two.readAll()).name, "Stage");
    QFile eight(project.dir.filePath("macros/8.macro"));
    ASSERT_TRUE(eight.open(QIODevice::ReadOnly));
    EXPECT_EQ(RecordIn<MacroResource>(eight.readAll()).name, "Encore");
}

// A read of the chosen row asked for before its edits were stored answers with the file as it was:
// the pane and the row keep what was stored.
TEST_F(MacrosEditorTest, AReadAskedForBeforeAStoreDoesNotUndoIt)
{
    Project project;
    project.Write("macros/4.macro", MacroRecord(4, "Four"));
    project.Write("macros/5.macro", MacroRecord(5, "Five"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->activateWindow();
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
    ASSERT_TRUE(Select(page, 5));
    MacroPropertiesPanel *pane = page->propertiesPanel;

    // The project answers the read of 4 a moment later, with the file as it is now; to be read again,
    // as a listing that found its file changed leaves it.
    page->ObjectList->rowData(Row(page, 4))->dirty = true;
    QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, CellCentre(page, Row(page, 4), 2));
    ASSERT_EQ(pane->NumberField->Text(), "4");
    ASSERT_GT(project.device->PendingOfflineReplies(), 0);
    Retype(pane->NameField, "Foyer");
    QTest::keyClick(pane->NameField, Qt::Key_Return);
    // The store reads the file first, after the read asked for before it.
    const auto stored = [&] {
        QFile file(project.dir.filePath("macros/4.macro"));
        return file.open(QIODevice::ReadOnly) ? RecordIn<MacroResource>(file.readAll()).name : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return stored() == "Foyer"; })) << stored().toStdString();

    ASSERT_TRUE(waitUntil([&] { return project.device->PendingOfflineReplies() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(pane->NameField->Text(), "Foyer");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 4), 2), "Foyer");
    EXPECT_FALSE(page->touched());
}

// Return in a field the page hands on applies the edits; Escape takes them back.
TEST_F(MacrosEditorTest, ReturnAppliesAndEscapeReverts)
{
    Project project;
    project.Write("macros/4.macro", MacroRecord(4, "Four", "GO 1"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->activateWindow();
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    ASSERT_TRUE(Select(page, 4));
    MacroPropertiesPanel *pane = page->propertiesPanel;
    const auto stored = [&] {
        QFile file(project.dir.filePath("macros/4.macro"));
        return file.open(QIODevice::ReadOnly) ? RecordIn<MacroResource>(file.readAll()).name : QString();
    };

    Retype(pane->NameField, "House");
    QTest::keyClick(pane->NameField, Qt::Key_Escape);
    EXPECT_EQ(pane->NameField->Text(), "Four");
    EXPECT_FALSE(page->touched());

    Retype(pane->NameField, "Foyer");
    QTest::keyClick(pane->NameField, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return stored() == "Foyer" && !page->touched(); }));
    EXPECT_FALSE(page->ApplyButton->isEnabled());
}

TEST_F(MacrosEditorTest, ThePaneFollowsTheKeys)
{
    Project project;
    project.Write("macros/4.macro", MacroRecord(4, "Four", "GO 1\nGO 2"));
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->activateWindow();
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1); }));
    ASSERT_TRUE(Select(page, 4));
    MacroPropertiesPanel *pane = page->propertiesPanel;
    const auto macro = pane->mMacro;
    ASSERT_TRUE(macro);
    ScriptedUi &ui = ScriptedUi::Instance();

    // A letter in the number beeps and stays out.
    pane->NumberField->setFocus();
    pane->NumberField->end(false);
    QTest::keyClicks(pane->NumberField, "a");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(pane->NumberField->Text(), "4");
    EXPECT_EQ(macro->newResID, -1);
    // Emptied, the number reads 0.
    pane->NumberField->selectAll();
    QTest::keyClick(pane->NumberField, Qt::Key_Backspace);
    EXPECT_EQ(macro->newResID, 0);
    EXPECT_EQ(pane->NumberField->Text(), "0");
    Retype(pane->NumberField, "4");
    EXPECT_EQ(macro->newResID, -1);
    EXPECT_FALSE(page->touched());

    // Tab is a character of the script, and the focus stays.
    pane->ActionField->setFocus();
    pane->ActionField->SetSelStart(4);
    pane->ActionField->SetSelLength(0);
    QTest::keyClick(pane->ActionField, Qt::Key_Tab);
    EXPECT_EQ(macro->action, "GO 1\t\nGO 2");
    EXPECT_TRUE(pane->ActionField->hasFocus());
    EXPECT_TRUE(page->touched());

    // A styled paste brings its text only, the caret after it.
    auto *mime = new QMimeData;
    mime->setHtml("<b style=\"color:red\">GO 9</b>");
    mime->setText("GO 9");
    QApplication::clipboard()->setMimeData(mime);
    pane->ActionField->SetSelStart(0);
    pane->ActionField->SetSelLength(4);
    QTest::keyClick(pane->ActionField, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(macro->action, "GO 9\t\nGO 2");
    EXPECT_EQ(pane->ActionField->SelStart(), 4);
    EXPECT_EQ(pane->ActionField->SelLength(), 0);

    // The line display follows the caret, and a selection over two lines.
    EXPECT_EQ(pane->ScriptDisplay->lineNumber(), 1);
    pane->ActionField->SetSelStart(2);
    pane->ActionField->SetSelLength(6);
    EXPECT_EQ(pane->ScriptDisplay->overrideString(), "Multiple Line Selection");
    pane->ActionField->SetSelStart(8);
    pane->ActionField->SetSelLength(0);
    EXPECT_EQ(pane->ScriptDisplay->overrideString(), "");
    EXPECT_EQ(pane->ScriptDisplay->lineNumber(), 2);
    EXPECT_EQ(pane->ScriptDisplay->codeString(), "GO 2");
    pane->NameField->setFocus();
    EXPECT_EQ(pane->ScriptDisplay->lineNumber(), 0);
    EXPECT_EQ(pane->ScriptDisplay->codeString(), "");

    // Without an active show there is nothing to test the script on.
    EXPECT_FALSE(pane->TestButton->isEnabled());

    // The run column goes while the window is not on the running show, and comes back as it was.
    page->SystemStatusChanged(Status(), false);
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "0,72,25%");
    EXPECT_EQ(page->Columns->HiddenLiveWidth(), "30");
    page->SystemStatusChanged(Status(), false);
    EXPECT_EQ(page->Columns->HiddenLiveWidth(), "30");
    page->SystemStatusChanged(Status(), true);
    EXPECT_EQ(page->ObjectList->ColumnWidths(), "30,72,25%");
}

TEST_F(MacrosEditorTest, DeletingAsksUnlessOptionIsHeldAndEmptiesThePaneOfTheMacroShown)
{
    DeletesAskUnlessOptionIsHeld(ShowMacros, Select, "Macro", [](MacrosEditorPanel *page) {
        EXPECT_FALSE(page->propertiesPanel->NameField->isEnabled());
    });
}

// The card's answer to one row's read held back while another row, read already, is chosen: the answer
// reaches its own row, the pane shows the row chosen, and nothing is read twice or told. Held is the
// list's own read of macro 2 as the page opens, or the read of macro 2 chosen once every row is read
// and its file found changed.
class MacrosHeldReadTest : public MacrosEditorTest, public testing::WithParamInterface<bool> {
protected:
    int Reads(const QByteArray &target) const
    {
        int n = 0;
        for (const FakeDevice::Request &r : fake.requests)
            n += r.method == "GET" && r.target == target;
        return n;
    }
};

TEST_P(MacrosHeldReadTest, AHeldReadAndAReadMadeMeanwhileEachReachTheirOwnRow)
{
    const bool heldWhileListing = GetParam();
    const QByteArray one = "/sdcard/shows/Demo/macros/1.macro";
    const QByteArray two = "/sdcard/shows/Demo/macros/2.macro";
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    std::optional<FakeDevice::Held> held;
    if (heldWhileListing)
        held = fake.Hold(two, "GET");
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    MacroPropertiesPanel *pane = page->propertiesPanel;
    if (heldWhileListing) {
        // Macro 1 read, macro 2's answer held.
        ASSERT_TRUE(waitUntil([&] {
            return held->Ready() == 1 && Row(page, 1) >= 0 && !page->ObjectList->rowData(Row(page, 1))->dirty;
        }, 15000));
        EXPECT_TRUE(page->ObjectList->rowData(Row(page, 2))->loading);
    } else {
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2) && DeviceQuiet(); }, 15000));
        held = fake.Hold(two, "GET");
        // To be read again, as a listing that found its file changed leaves it.
        page->ObjectList->rowData(Row(page, 2))->dirty = true;
        ASSERT_TRUE(Select(page, 2));
        ASSERT_TRUE(waitUntil([&] { return held->Ready() == 1; }, 15000));
    }
    const int readsOfTwo = Reads(two);

    // Macro 1 chosen meanwhile: shown as read, and read once more after the answer held.
    const int readsOfOne = Reads(one);
    ASSERT_TRUE(Select(page, 1));
    ASSERT_TRUE(waitUntil([&] { return pane->NameField->Text() == "House"; }, 15000));
    EXPECT_EQ(Reads(one), readsOfOne) << "one read at a time";

    held->Release();
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2) && DeviceQuiet() && Reads(one) == readsOfOne + 1; }, 15000));
    EXPECT_EQ(Reads(two), readsOfTwo) << "the held answer came, and was not asked for again";
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 1));
    EXPECT_EQ(pane->NumberField->Text(), "1");
    EXPECT_EQ(pane->NameField->Text(), "House");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1), 2), "House");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 2), 2), "Stage");
    for (const int64_t number : {1, 2}) {
        const QVResourceListRowDataPtr record = page->ObjectList->rowData(Row(page, number));
        ASSERT_TRUE(record->res && record->res->valid) << number;
        EXPECT_EQ(record->res->resID, number);
        EXPECT_FALSE(record->dirty) << number;
    }
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reads, MacrosHeldReadTest, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return info.param ? std::string("TheListsReadHeld") : std::string("TheChosenRowsReadHeld");
});

// The list's read of macro 1, asked for when a refresh finds its file changed, held while the user
// edits macro 1 and applies: the answer brings the file as it was before the store and is dropped;
// the row is read again, and the list and the pane keep the edit.
TEST_F(MacrosEditorTest, AListReadHeldWhileTheRowIsEditedAndAppliedLeavesTheEdit)
{
    const QByteArray one = "/sdcard/shows/Demo/macros/1.macro";
    const auto reads = [&] {
        int n = 0;
        for (const FakeDevice::Request &r : fake.requests)
            n += r.method == "GET" && r.target == one;
        return n;
    };
    EditorWindow *window = OpenOnDevice();
    ASSERT_TRUE(window);
    MacrosEditorPanel *page = ShowMacros(window);
    ASSERT_TRUE(page);
    MacroPropertiesPanel *pane = page->propertiesPanel;
    ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2) && DeviceQuiet(); }, 15000));
    ASSERT_TRUE(Select(page, 1));
    ASSERT_TRUE(waitUntil([&] { return DeviceQuiet(); }, 15000));
    const QVResourceListRowDataPtr record = page->ObjectList->rowData(Row(page, 1));

    // Changed on the card by someone else, at a time of its own, so that a listing sees the change.
    server.WriteFile(CardPath(1), MacroRecord(1, "Elsewhere"));
    ASSERT_TRUE(record->lastModified.isValid());
    QFile file(server.SdCard() + u'/' + CardPath(1));
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(record->lastModified.addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    // The read the refresh asks for waits; the one the store begins with goes as it comes.
    FakeDevice::Held held = fake.Hold(one, "GET", 1);
    ChooseExtra(page, 2); // Refresh
    ASSERT_TRUE(waitUntil([&] { return held.Ready() == 1; }, 15000));
    EXPECT_TRUE(record->dirty);
    const int readsBefore = reads();

    Retype(pane->NameField, "House Edited");
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    // Stored, and the listing after the store answered; only the held read is under way.
    ASSERT_TRUE(waitUntil([&] {
        return RecordIn<MacroResource>(server.ReadFile(CardPath(1))).name == "House Edited" &&
               device->BusyWebDAVSockets() == 1 && fake.inFlight.value(one) == 1 &&
               std::count_if(fake.inFlight.cbegin(), fake.inFlight.cend(), [](int n) { return n > 0; }) == 1;
    }, 15000));
    EXPECT_FALSE(page->touched());

    held.Release();
    ASSERT_TRUE(waitUntil([&] { return !record->dirty && AllRead(page, 2) && DeviceQuiet(); }, 15000));
    EXPECT_GT(reads(), readsBefore) << "read again after the answer an edit overtook";
    EXPECT_EQ(page->ObjectList->rowData(Row(page, 1)), record);
    EXPECT_EQ(std::dynamic_pointer_cast<MacroResource>(record->res)->name, "House Edited");
    ASSERT_TRUE(record->resCopy);
    EXPECT_EQ(std::dynamic_pointer_cast<MacroResource>(record->resCopy)->name, "House Edited");
    EXPECT_EQ(page->ObjectList->Cell(Row(page, 1), 2), "House Edited");
    EXPECT_EQ(page->ObjectList->selectedRow(), Row(page, 1));
    EXPECT_EQ(pane->NameField->Text(), "House Edited");
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(RecordIn<MacroResource>(server.ReadFile(CardPath(1))).name, "House Edited");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

} // namespace
