#pragma once
// The Stations page of the shared test show, offline in a project or on a fake device's card, with
// the page settled: every row of its menus and list read and no file work under way.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/StationsEditorPanel.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

// Every row of the page's menus and list read, and no file work under way.
inline bool StationsPageRead(const StationsEditorPanel *page)
{
    if (page->checkingRows() || page->fileQueue().Busy())
        return false;
    for (int row = 0; row < page->StationMenu()->ListCount(); ++row)
        if (auto record = page->StationMenu()->rowData(row); record && record->dirty)
            return false;
    if (!page->PageMenu()->isHidden())
        for (int64_t row = 0; row < page->PageMenu()->PageCount(); ++row)
            if (auto record = page->PageMenu()->rowData(row); record && record->dirty)
                return false;
    for (int row = 0; row < page->NavigationList()->ListCount(); ++row)
        if (page->NavigationList()->rowData(row)->dirty || page->NavigationList()->rowData(row)->loading)
            return false;
    return true;
}

// Opens the menu as the user does, then picks the row.
inline void PickStationsMenuRow(QComboBox *menu, int row)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 10));
    menu->hidePopup();
    EXPECT_TRUE(waitUntil([&] { return !menu->view()->isVisible() && !QApplication::activePopupWidget(); }));
    menu->setCurrentIndex(row);
}

// The row of an item of a section of the navigation list; -1 when there is none.
inline int StationsRow(const StationsEditorPanel *page, int64_t section, int item)
{
    QVResourceListBox *list = page->NavigationList();
    for (int row = 0; row < list->ListCount(); ++row) {
        int s = -1;
        int i = -1;
        list->GetSectionAndItemFromRow(row, s, i);
        if (s == section && i == item)
            return row;
    }
    return -1;
}

// A click in the middle of the row, scrolled to the top of the list.
inline void ClickStationsRow(const StationsEditorPanel *page, int row)
{
    QVResourceListBox *list = page->NavigationList();
    list->SetScrollPosition(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(100, (row - list->ScrollPosition()) * list->DefaultRowHeight() + 10));
}

class StationsPageTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        QString error;
        ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        SettleDevice();
        PutBackApp();
        ScriptedUi::Instance().CloseWindows([] {
            EditorWindowTesting::CloseEditorWindows();
            UiTesting::CloseAllWindows();
        });
        ScriptedUi::Instance().Reset();
    }

    // The project's window with the Stations page shown and settled.
    StationsEditorPanel *Open()
    {
        window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        return Settle();
    }

    // The shared show on a fake device's card.
    StationsEditorPanel *OpenOnDevice()
    {
        StartCard();
        StartDevice();
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        return Settle();
    }

    // The shared show with one file more (path under the show), on a device's card or in the project.
    StationsEditorPanel *OpenWithFile(bool onDevice, const QString &path, const QByteArray &bytes)
    {
        if (!onDevice) {
            project.Write(path, bytes);
            return Open();
        }
        StartCard();
        server.WriteFile("shows/Demo/" + path, bytes);
        StartDevice();
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        return Settle();
    }

    StationsEditorPanel *Settle()
    {
        window->activateWindow();
        window->SelectItemByName("Stations", "TRIGGERS");
        page = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        if (!page || !waitUntil([&] { return page->CurrentStationID() == 0 && Quiet(); }, 15000))
            return nullptr;
        return page;
    }

    // Nothing left to read in either menu or the list, no chain of loads, no file work under way and
    // no answer still to come, the command that follows an Apply's stores among them: a pass that ends
    // with it in flight would hear of it only once its device has gone.
    bool Quiet() const
    {
        if (!StationsPageRead(page))
            return false;
        if (OfflineProject::PendingRepliesOfAll() > 0)
            return false;
        return !device || (device->BusyWebDAVSockets() == 0 && device->BusyHTTPSockets() == 0);
    }

    // The user's choice of a station in the menu.
    bool Choose(int64_t station)
    {
        const int row = page->StationMenu()->RowWithID(station, {}, 0);
        if (row < 0)
            return false;
        if (page->StationMenu()->ListIndex() != row)
            Pick(page->StationMenu(), row);
        return waitUntil([&] { return page->CurrentStationID() == station && Quiet(); }, 15000);
    }

    // The device's trigger counter (the stations' change count) moves on; the page hears of it at the
    // next status poll.
    void MoveCounter()
    {
        ASSERT_TRUE(waitUntil([&] { return page->lastTriggerSeed() == mSeed; }, 15000)) << "no status heard yet";
        Brevant::SystemStatus status = EditorWindowTesting::Status(0xFFF, 0, 0);
        status.setResChangeSeed(5, ++mSeed);
        fake.Script("/get.cgi?req=ss", status.StringValue());
    }

    static void Pick(QComboBox *menu, int row) { PickStationsMenuRow(menu, row); }
    int Row(int64_t section, int item) const { return StationsRow(page, section, item); }
    int Row(const QString &text) const { return page->NavigationList()->FindRowByName(text); }
    void Click(int row) const { ClickStationsRow(page, row); }

    // Text typed over the field's, as the user types it.
    static void Retype(SuperTextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // A file of the show as it stands on the controller's card or in the project folder.
    QByteArray ShowFile(bool onDevice, const QString &path)
    {
        if (onDevice)
            return server.Exists("shows/Demo/" + path) ? server.ReadFile("shows/Demo/" + path) : "<missing>";
        QFile file(project.dir.filePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Apply, as the user clicks it, until its file queue has finished and its progress window closed.
    void ApplyAndWait()
    {
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && Quiet(); }, 15000))
            << "the file queue never finished";
        EXPECT_EQ(page->fileQueue().ProgressWindow(), nullptr);
    }

    QByteArray ReadProjectFile(const QString &path) const
    {
        QFile file(project.dir.filePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool ProjectHas(const QString &path) const { return QFileInfo::exists(project.dir.filePath(path)); }

    EditorWindowTesting::Project project;
    EditorWindow *window = nullptr;
    StationsEditorPanel *page = nullptr;
    // The stations' change count the device says last.
    uint8_t mSeed = 0;
};
