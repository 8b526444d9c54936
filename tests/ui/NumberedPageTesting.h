#pragma once
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPair>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "controls/SuperPushButton.h"
#include "device/DeviceErrorText.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "panels/DuplicateWindow.h"
#include "panels/QVResourceListBox.h"
#include "platform/ProgressWheel.h"

// What the tests of the pages listing numbered records (macros, groups, timers) share: the shared
// show on a fake device whose card is a WebDAV server, and reading, clicking and drawing the list.
namespace NumberedPageTesting {

// The record of that kind which bytes from the card or a folder hold; invalid when they hold none.
template <class Record>
Record RecordIn(const QByteArray &bytes)
{
    Record record;
    record.StringValue(bytes);
    return record;
}

// The duplicate window once it shows; null when none does.
inline DuplicateWindow *ShownDuplicateWindow()
{
    DuplicateWindow *dialog = nullptr;
    (void)waitUntil([&] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *found = qobject_cast<DuplicateWindow *>(widget); found && found->isVisible())
                dialog = found;
        return dialog != nullptr;
    });
    return dialog;
}

template <class Page>
class NumberedPageTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    // The records of the page live on the card as <folder>/<number>.<extension>.
    NumberedPageTest(QString folder, QString extension)
        : recordFolder(std::move(folder)), recordExtension(std::move(extension))
    {
    }

    // What the page's record of that number and name holds on the card.
    virtual QByteArray CardRecord(int64_t number, const QString &name) const = 0;

    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        CloseShow();
    }

    // The show's path on the card of the record of that number.
    QString CardPath(int64_t number) const
    {
        return QStringLiteral("shows/Demo/%1/%2.%3").arg(recordFolder).arg(number).arg(recordExtension);
    }

    // The shared show on a fake device's card, with the records given written over it; its window open.
    EditorWindow *OpenOnDevice(const QList<QPair<int64_t, QString>> &records = {})
    {
        StartCard();
        for (const auto &[number, name] : records)
            server.WriteFile(CardPath(number), CardRecord(number, name));
        server.MakeFolder("shows/Other");
        StartDevice();
        // The device answers everything here: no poll or command may run out of time on a slow machine.
        device->SetHTTPTimeout(60000);
        UiTesting::TheApp().InvokeEditorWindow(device, "shows/Demo/");
        if (!waitUntil([] { return EditorWindowTesting::EditorWindows().size() == 1; }, 15000))
            return nullptr;
        EditorWindow *window = EditorWindowTesting::EditorWindows().first();
        window->activateWindow();
        return window;
    }

    // Every row read (or marked unreadable) and no read under way.
    static bool AllRead(Page *page, int rows)
    {
        if (page->ObjectList->ListCount() != rows || page->LoadIndicator->isVisible())
            return false;
        for (int row = 0; row < rows; ++row)
            if (page->ObjectList->rowData(row)->loading)
                return false;
        return true;
    }

    static int Row(Page *page, int64_t number) { return page->ObjectList->RowWithID(number, {}, 0); }

    // The page chosen in the window's navigation by its item and section.
    static Page *ShowPage(EditorWindow *window, const QString &item, const QString &section)
    {
        window->SelectItemByName(item, section);
        return qobject_cast<Page *>(EditorWindowTesting::CurrentPage(window));
    }

    // A cell of the list in its viewport, the list scrolled to its top.
    static QRect CellArea(Page *page, int row, int column)
    {
        const QVResourceListBox *list = page->ObjectList;
        return QRect(list->ColumnLeft(column), list->HeadingHeight() + row * list->DefaultRowHeight(),
                     list->ColumnWidth(column), list->DefaultRowHeight());
    }
    static QPoint CellCentre(Page *page, int row, int column) { return CellArea(page, row, column).center(); }

    // Clicks the record's row; false when it is not listed.
    static bool ClickRow(Page *page, int64_t number)
    {
        const int row = Row(page, number);
        if (row < 0)
            return false;
        QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, CellCentre(page, row, 2));
        return true;
    }

    // Clicks the record's row and waits for the properties pane to show its number.
    static bool Select(Page *page, int64_t number)
    {
        if (!ClickRow(page, number))
            return false;
        return waitUntil([&] {
            return page->propertiesPanel->NumberField->isEnabled() &&
                   page->propertiesPanel->NumberField->Text() == QString::number(number);
        });
    }

    // Clicks the record's row and waits until it is selected and the record the page shows (held()) is
    // that row's, read; ready, when given, says what else must be so.
    template <class Held>
    static bool SelectHeld(Page *page, int64_t number, Held held, const std::function<bool()> &ready = {})
    {
        if (!ClickRow(page, number))
            return false;
        return waitUntil([&] {
            const int row = Row(page, number);
            const auto shown = held();
            return row >= 0 && page->ObjectList->selectedRow() == row && shown &&
                   shown == page->ObjectList->rowData(row)->res && shown->valid && (!ready || ready());
        });
    }

    static void Retype(SuperTextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Mouse events straight to the list, held buttons as given.
    static void Mouse(QWidget *viewport, QEvent::Type type, const QPoint &at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    static void Hover(QWidget *viewport, const QPoint &at) { Mouse(viewport, QEvent::MouseMove, at, Qt::NoButton); }
    // The row's run mark clicked, once the run column shows: the pointer over it, pressed and released there.
    static void ClickRunMark(Page *page, int row)
    {
        ASSERT_TRUE(waitUntil([page] { return page->Columns->LiveVisible(); }, 8000));
        QWidget *viewport = page->ObjectList->viewport();
        Hover(viewport, CellCentre(page, row, 0));
        Mouse(viewport, QEvent::MouseButtonPress, CellCentre(page, row, 0), Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, CellCentre(page, row, 0), Qt::NoButton);
    }

    static QImage ListPicture(Page *page)
    {
        page->ObjectList->viewport()->repaint();
        return page->ObjectList->viewport()->grab().toImage();
    }

    static int PixelsOf(const QImage &image, const QRect &area, const QColor &colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }

    // How often the device was told to run that command.
    int Commands(const QByteArray &command) const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target == "/exe.cgi?usr=-1&cmd=" + command ? 1 : 0;
        return count;
    }

    // With the device refusing every command (an answer that is no HTTP), the command run sends
    // (target) is told once, over window, in message.
    void ExpectRefusedCommandToldOnce(QWidget *window, const std::function<void()> &run, const QByteArray &target,
                                      const QString &message)
    {
        // Refused, the command was not carried out; one left unanswered might have been.
        fake.Script("/exe.cgi", FakeDevice::Reply("<html>Internal Server Error</html>", 500));
        ScriptedUi &ui = ScriptedUi::Instance();
        const qsizetype told = ui.CountOf("message");
        const int sent = int(fake.Targets().size());
        run();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
        EXPECT_EQ(ui.LastMessage(), message);
        EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(500));
        EXPECT_EQ(ui.messageWindows.last(), window);
        EXPECT_EQ(fake.Targets().mid(sent).count(target), 1);
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ui.CountOf("message"), told + 1);
        fake.Script("/exe.cgi", QByteArray("OK"));
    }

    // No request of the page's device on its way, and none the fake device is still answering.
    bool DeviceQuiet() const
    {
        if (device->BusyWebDAVSockets() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.value() > 0)
                return false;
        return true;
    }

    // Chooses an item of the settings button's menu by its place (the separator counts).
    static void ChooseExtra(Page *page, int item)
    {
        ScriptedUi::Instance().popupAnswers.enqueue(item);
        QTest::mousePress(page->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(page->SettingsButton, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The number retyped in the duplicate window, then Duplicate clicked.
    static void DuplicateAs(DuplicateWindow *dialog, int64_t number)
    {
        dialog->NumberField->selectAll();
        QTest::keyClicks(dialog->NumberField, QString::number(number));
        QTest::mouseClick(dialog->DuplicateButton, Qt::LeftButton);
    }

    static DuplicateWindow *ShownDuplicateWindow() { return NumberedPageTesting::ShownDuplicateWindow(); }

    // Deleting, on a project of two records (1 "House", 2 "Stage"), shown by show and selected by
    // select: the delete of 2 asks, and declined keeps its file; taken, the file goes and the page shows
    // no record (blank checks the page's panes); with Option held 1 goes unasked. kind: "Macro".
    void DeletesAskUnlessOptionIsHeld(Page *(*show)(EditorWindow *), bool (*select)(Page *, int64_t),
                                      const QString &kind, const std::function<void(Page *)> &blank)
    {
        EditorWindowTesting::Project project;
        const QString path1 = QStringLiteral("%1/1.%2").arg(recordFolder, recordExtension);
        const QString path2 = QStringLiteral("%1/2.%2").arg(recordFolder, recordExtension);
        project.Write(path1, CardRecord(1, "House"));
        project.Write(path2, CardRecord(2, "Stage"));
        EditorWindow *window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        Page *page = show(window);
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, 2); }));
        ScriptedUi &ui = ScriptedUi::Instance();

        ASSERT_TRUE(select(page, 2));
        ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
        QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("Do you want to delete the %1 \"Stage\"?").arg(kind));
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_EQ(ui.messages.last().actionText, "Delete");
        EXPECT_EQ(ui.messages.last().icon, platform::MessageDialog::Icon::Stop);
        EXPECT_TRUE(QFile::exists(project.dir.filePath(path2)));

        ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
        QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, 1) && Row(page, 2) < 0; }));
        EXPECT_FALSE(QFile::exists(project.dir.filePath(path2)));
        blank(page);
        EXPECT_EQ(page->ListCaption->Text(), "1 " + kind.toLower());

        // With Option held nothing is asked.
        ASSERT_TRUE(select(page, 1));
        const qsizetype asked = ui.CountOf("message");
        ui.modifiers = Qt::AltModifier;
        QTest::mouseClick(page->DeleteButton, Qt::LeftButton, {}, QPoint(5, 5));
        ui.modifiers = Qt::NoModifier;
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, 0); }));
        EXPECT_EQ(ui.CountOf("message"), asked);
        EXPECT_EQ(page->ListCaption->Text(), QStringLiteral("No %1s (Click \"+\" to add a new %1)").arg(kind));
    }

    // A project whose record 2 is a link to nothing, beside 1 "One" and 3 "Three" (and whatever else the
    // test wrote), opened and shown by show with rows listed: every row read, 3 shown by name, 2 marked
    // unreadable once and for all and told once, named as the page names its records. page: the page shown.
    // kind: "Macro".
    void OpensWithAnUnreadableRecord(EditorWindowTesting::Project &project, Page *(*show)(EditorWindow *), int rows,
                                     const QString &kind, Page *&page)
    {
        const auto path = [&](int64_t number) {
            return QStringLiteral("%1/%2.%3").arg(recordFolder).arg(number).arg(recordExtension);
        };
        project.Write(path(1), CardRecord(1, "One"));
        // A link to nothing is listed, and cannot be read.
        ASSERT_TRUE(QFile::link(project.dir.filePath("gone." + recordExtension), project.dir.filePath(path(2))));
        project.Write(path(3), CardRecord(3, "Three"));
        EditorWindow *window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        page = show(window);
        ASSERT_TRUE(page);
        Page *shown = page;
        ASSERT_TRUE(waitUntil([&] { return AllRead(shown, rows); }));
        EXPECT_EQ(page->ObjectList->Cell(Row(page, 3), 2), "Three");
        EXPECT_FALSE(page->ObjectList->rowData(Row(page, 2))->res->valid);
        EXPECT_FALSE(page->ObjectList->rowData(Row(page, 2))->dirty) << "not asked for again and again";
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(), QStringLiteral("%1 2 could not be read.").arg(kind));
    }

    // Record 5 ("Five") rewritten on the card as changed after the list read it, then clicked and its
    // name retyped before the card's answer can have come: the answer renews the saved copy and keeps
    // the edit; Revert then brings back the name changed holds, changedName.
    template <class Record>
    void ReadAfterEditsKeepsThem(Page *page, const QByteArray &changed, const QString &changedName)
    {
        auto *pane = page->propertiesPanel;
        server.WriteFile(CardPath(5), changed);

        const QVResourceListRowDataPtr record = page->ObjectList->rowData(Row(page, 5));
        const std::shared_ptr<Resource> listedCopy = record->resCopy;
        // To be read again, as a listing that found its file changed leaves it.
        record->dirty = true;
        QTest::mouseClick(page->ObjectList->viewport(), Qt::LeftButton, {}, CellCentre(page, Row(page, 5), 2));
        // Typed before the card's answer can have come.
        ASSERT_EQ(pane->NameField->Text(), "Five");
        Retype(pane->NameField, "Five Edited");
        ASSERT_TRUE(waitUntil([&] { return record->resCopy != listedCopy; })) << "the read renews the saved copy";
        EXPECT_EQ(pane->NameField->Text(), "Five Edited");
        EXPECT_EQ(std::dynamic_pointer_cast<Record>(record->res)->name, "Five Edited");
        EXPECT_TRUE(page->touched());
        QTest::mouseClick(page->RevertButton, Qt::LeftButton);
        EXPECT_EQ(pane->NameField->Text(), changedName);
    }

    // A renumber applied while the last one's deletion of its old file is unanswered moves the file
    // where that one left it: 3 to the free 8, then, before the device has answered the deletion of 3,
    // 8 onto 5 (overwriting). The card ends with 5 alone holding the record, and no file deleted twice.
    template <class Record>
    void RenumbersAgainBeforeTheLastIsAnswered(Page *page, int rows)
    {
        auto *pane = page->propertiesPanel;
        ScriptedUi &ui = ScriptedUi::Instance();
        auto nameOnCard = [&](int64_t number) { return RecordIn<Record>(server.ReadFile(CardPath(number))).name; };
        const QByteArray oldFile = "/sdcard/" + CardPath(3).toUtf8();
        const QByteArray movedFile = "/sdcard/" + CardPath(8).toUtf8();

        ASSERT_TRUE(Select(page, 3));
        Retype(pane->NameField, "Exit Lights");
        Retype(pane->NumberField, "8");
        FakeDevice::Held deletion = fake.Hold(oldFile, "DELETE");
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return deletion.Ready() == 1; }));
        ASSERT_TRUE(server.Exists(CardPath(8)));
        ASSERT_FALSE(server.Exists(CardPath(3)));
        EXPECT_EQ(pane->NumberField->Text(), "8");

        Retype(pane->NumberField, "5");
        ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        deletion.Release();
        ASSERT_TRUE(waitUntil([&] {
            return nameOnCard(5) == "Exit Lights" && !server.Exists(CardPath(8)) && AllRead(page, rows - 1);
        }));
        EXPECT_FALSE(server.Exists(CardPath(3)));
        EXPECT_EQ(page->ObjectList->Cell(Row(page, 5), 2), "Exit Lights");
        QList<QByteArray> deletions;
        for (const FakeDevice::Request &request : fake.requests)
            if (request.method == "DELETE")
                deletions << request.target;
        EXPECT_EQ(deletions, (QList<QByteArray>{oldFile, movedFile}));
        EXPECT_EQ(ui.CountOf("message"), 1) << "only the question of overwriting 5";
    }

    // Renumbering a stored record on the card, through the properties pane, rows listed, 3 and 5
    // ("Five") among them and 8 free: 3 onto 5 with the overwrite declined stores nothing and keeps
    // the other edits to apply under 3; 3 to the free 8 stores 8 and deletes 3, the pane staying on it
    // under its new path; 8 onto 5, overwriting, leaves one row of 5 holding it.
    template <class Record>
    void RenumbersOnTheCard(Page *page, int rows, const QString &kind)
    {
        auto *pane = page->propertiesPanel;
        ScriptedUi &ui = ScriptedUi::Instance();
        auto nameOnCard = [&](int64_t number) { return RecordIn<Record>(server.ReadFile(CardPath(number))).name; };

        ASSERT_TRUE(Select(page, 3));
        Retype(pane->NameField, "Exit Lights");
        Retype(pane->NumberField, "5");
        ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("Are you sure you want to change the number of %1 3 to %1 5 which "
                                                   "will overwrite the existing %1 5?")
                                        .arg(kind));
        EXPECT_EQ(pane->NumberField->Text(), "3");
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, rows); }));
        EXPECT_NE(nameOnCard(3), "Exit Lights") << "Cancel stores nothing";
        EXPECT_EQ(nameOnCard(5), "Five");
        EXPECT_EQ(pane->NameField->Text(), "Exit Lights");
        EXPECT_TRUE(page->ApplyButton->isEnabled()) << "the other edits stay to apply";

        Retype(pane->NumberField, "8");
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return server.Exists(CardPath(8)) && !server.Exists(CardPath(3)) && AllRead(page, rows) && Row(page, 3) < 0;
        }));
        EXPECT_EQ(page->mViewPath, QStringLiteral("%1/8.%2").arg(recordFolder, recordExtension));
        ASSERT_TRUE(waitUntil([&] { return page->ObjectList->selectedRow() == Row(page, 8); }));
        EXPECT_TRUE(pane->NameField->isEnabled());
        EXPECT_EQ(pane->NameField->Text(), "Exit Lights");
        EXPECT_EQ(pane->NumberField->Text(), "8");

        Retype(pane->NumberField, "5");
        ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return nameOnCard(5) == "Exit Lights" && !server.Exists(CardPath(8)) && AllRead(page, rows - 1);
        }));
        EXPECT_EQ(page->ObjectList->Cell(Row(page, 5), 2), "Exit Lights");
    }

    // A new record reverted before its first Save, rows listed: its row goes again and the pane is left
    // blank. kind: "Macro".
    void RevertedNewRecordLeaves(Page *page, int rows, const QString &kind)
    {
        QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(page->ObjectList->ListCount(), rows + 1);
        QTest::mouseClick(page->RevertButton, Qt::LeftButton);
        EXPECT_EQ(page->ObjectList->ListCount(), rows);
        EXPECT_EQ(page->Pending.Number(), -1);
        EXPECT_FALSE(page->propertiesPanel->NameField->isEnabled());
        EXPECT_EQ(page->ListCaption->Text(), QStringLiteral("%1 %2s").arg(rows).arg(kind.toLower()));
    }

    // A copy of the record from (named fromName) made through the Extras menu, rows listed: the number
    // proposed, then to typed in its place; the copy is stored under it and selected.
    template <class Record>
    void DuplicatesThroughExtras(Page *page, int64_t from, const QString &fromName, const QString &proposed,
                                 int64_t to, int rows)
    {
        ASSERT_TRUE(Select(page, from));
        ChooseExtra(page, 0);
        DuplicateWindow *dialog = ShownDuplicateWindow();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->NumberField->Text(), proposed);
        dialog->NumberField->selectAll();
        QTest::keyClicks(dialog->NumberField, QString::number(to));
        QTest::mouseClick(dialog->DuplicateButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return RecordIn<Record>(server.ReadFile(CardPath(to))).name == fromName && AllRead(page, rows) &&
                   page->ObjectList->selectedRow() == Row(page, to);
        }));
    }

    // A new record stored under a number the card refuses (a folder stands at its path), rows listed
    // before: the refusal is told and the record never shows as applied.
    void RefusedStoreIsTold(Page *page, int64_t number, int rows, const QString &kind)
    {
        ScriptedUi &ui = ScriptedUi::Instance();
        server.MakeFolder(CardPath(number));
        ASSERT_TRUE(waitUntil([&] { return AllRead(page, rows); }));
        QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
        Retype(page->propertiesPanel->NumberField, QString::number(number));
        QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
        const QString told = QStringLiteral("%1 %2 could not be stored.").arg(kind).arg(number);
        ASSERT_TRUE(waitUntil([&] { return ui.LastMessage() == told; }));
        EXPECT_TRUE(page->touched());
        EXPECT_TRUE(page->ApplyButton->isEnabled());
        EXPECT_TRUE(page->ObjectList->rowData(page->ObjectList->selectedRow())->unstored);
    }

    const QString recordFolder;
    const QString recordExtension;
};

} // namespace NumberedPageTesting
