#pragma once
// The Stations page of the shared test show, offline in a project or on a fake device's card, with
// the page settled: every row of its menus and list read and no file work under way.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "editors/stations/StationFileQueue.h"
#include "editors/stations/StationsEditorPanel.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

// Every row of the page's menus and list read, and no file work under way.
inline bool StationsPageRead(const StationsEditorPanel *page)
{
    if (page->mCheckingRows || page->mFileQueue->Busy())
        return false;
    for (int row = 0; row < page->StationMenu->ListCount(); ++row)
        if (auto record = page->StationMenu->rowData(row); record && record->dirty)
            return false;
    if (!page->PageMenu->isHidden())
        for (int64_t row = 0; row < page->PageMenu->PageCount(); ++row)
            if (auto record = page->PageMenu->rowData(row); record && record->dirty)
                return false;
    for (int row = 0; row < page->NavigationList->ListCount(); ++row)
        if (page->NavigationList->rowData(row)->dirty || page->NavigationList->rowData(row)->loading)
            return false;
    return true;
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
    // no answer still to come.
    bool Quiet() const
    {
        if (!StationsPageRead(page))
            return false;
        if (OfflineProject::PendingRepliesOfAll() > 0)
            return false;
        return !device || device->BusyWebDAVSockets() == 0;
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
};
