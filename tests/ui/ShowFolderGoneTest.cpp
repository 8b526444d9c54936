// A show whose folder another client deletes or renames while its window is open: on a controller
// (the fake device over a real WebDAV card, the folder taken away by a request to the card itself) and
// in an offline project (the folder taken away on the disk). The window learns of it from an Apply the
// card refuses for want of the folder, or from the device's list of shows listed again without it. The
// user is told once that the show is no longer there, the window closes without asking, and nothing
// more is written: the edit the window held stays unstored, in the renamed folder too.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/QVDeviceListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "platform/ProgressWheel.h"

namespace show_folder_gone {
namespace {

using EditorWindowTesting::CurrentPage;
using EditorWindowTesting::EditorWindows;

enum class Place { Controller, Offline };
enum class Taken { Deleted, Renamed };
// How the window comes to know: an Apply that the card refuses for want of its folder, the
// device's list of shows listed again without the show, or a page reading a file the show always
// holds (a settings page its show.cfg) that is not there.
enum class Found { ByApply, ByShowList, ByRead };

struct Case {
    Place place;
    Taken taken;
    Found found;
};

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    const Case &c = info.param;
    return std::string(c.place == Place::Controller ? "Controller" : "Offline") +
           (c.taken == Taken::Deleted ? "_Deleted" : "_Renamed") +
           (c.found == Found::ByApply      ? "_FoundByApply"
            : c.found == Found::ByShowList ? "_FoundByShowList"
                                           : "_FoundByRead");
}

bool IsWrite(const QByteArray &method)
{
    return method == "PUT" || method == "DELETE" || method == "MOVE" || method == "COPY" || method == "MKCOL";
}

// Macro 2 as the test show holds it: letter and version, 14 bytes of nought, its name and its action.
QByteArray MacroTwoAsShipped()
{
    return QByteArray("M1", 2) + QByteArray(14, '\0') + "Stage" + '\0' + "GO 2" + '\0';
}

class ShowFolderGoneTest : public testing::TestWithParam<Case>, protected ShowOnFakeDevice {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        CloseShow([this] { shows.reset(); });
        ScriptedUi::Instance().Reset();
    }

    bool Controller() const { return GetParam().place == Place::Controller; }

    // The test show opened: on the controller as the navigator opens it, or as an offline project.
    EditorWindow *Open()
    {
        if (Controller()) {
            StartCard();
            StartDevice();
            UiTesting::TheApp().InvokeEditorWindow(device, "shows/Demo/");
            if (!waitUntil([] { return EditorWindows().size() == 1; }, 15000))
                return nullptr;
            return EditorWindows().first();
        }
        QString error;
        if (!TestShow::Write(root.filePath("Demo"), &error)) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        DeviceIdentity identity;
        identity.localFile = QDir(root.filePath("Demo"));
        identity.online = false;
        identity.serialNumber = "PROJECT";
        device = Brevant::MakeShared(identity);
        return EditorWindowTesting::OpenWindow(device, root.filePath("Demo") + "/");
    }

    // The Macros page with macro 2 ("Stage") chosen and renamed "Stage Changed", not applied.
    static MacrosEditorPanel *MacroTwoRenamed(EditorWindow *window)
    {
        window->activateWindow();
        if (!EditorWindowTesting::ClickItem(window, "Macros", "RESOURCES"))
            return nullptr;
        auto *macros = qobject_cast<MacrosEditorPanel *>(CurrentPage(window));
        if (!macros)
            return nullptr;
        QVResourceListBox *list = macros->ObjectList;
        const auto row = [list] { return list->RowWithID(2, {}, 0); };
        if (!waitUntil([&] { return row() >= 0 && !list->rowData(row())->loading && !macros->LoadIndicator->isVisible(); },
                       15000))
            return nullptr;
        const int column = list->ColumnCount() - 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->ColumnLeft(column) + list->ColumnWidth(column) / 2,
                                 list->HeadingHeight() + row() * list->DefaultRowHeight() + list->DefaultRowHeight() / 2));
        SuperTextField *name = macros->propertiesPanel->NameField;
        if (!waitUntil([&] { return list->selectedRow() == row() && name->isEnabled() && name->Text() == "Stage"; }, 15000))
            return nullptr;
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, "Stage Changed");
        return macros->touched() ? macros : nullptr;
    }

    // A request of another client, straight to the card's server; its status.
    int ToCard(const QByteArray &method, const QString &path, const QByteArray &destination = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl("http://" + server.Address() + "/sdcard/" + path));
        if (!destination.isEmpty())
            request.setRawHeader("Destination", "http://" + server.Address().toUtf8() + "/sdcard/" + destination);
        QNetworkReply *reply = network.sendCustomRequest(request, method);
        if (!waitUntil([&] { return reply->isFinished(); }, 15000))
            return 0;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // Another client takes the show's folder away: it deletes it, or renames it "Renamed".
    void TakeAway()
    {
        const bool deleted = GetParam().taken == Taken::Deleted;
        if (Controller()) {
            if (deleted) {
                ASSERT_EQ(ToCard("DELETE", "shows/Demo/"), 204);
            } else {
                ASSERT_EQ(ToCard("MOVE", "shows/Demo/", "shows/Renamed/"), 201);
            }
            ASSERT_FALSE(server.Exists("shows/Demo"));
            return;
        }
        if (deleted) {
            ASSERT_TRUE(QDir(root.filePath("Demo")).removeRecursively());
        } else {
            ASSERT_TRUE(QDir().rename(root.filePath("Demo"), root.filePath("Renamed")));
        }
    }

    // The device's shows listed under its row of a navigator's device list.
    void ListShows()
    {
        shows = std::make_unique<QVDeviceListBox>();
        shows->resize(668, 400);
        shows->show();
        shows->AddDeviceToList(device);
        shows->SetExpanded(shows->RowForDevice(device.get()), true);
        ASSERT_TRUE(waitUntil([&] { return shows->FindShowForDevice(device.get(), "Demo") >= 0; }, 15000));
    }

    QString ShowFolder() const { return Controller() ? server.SdCard() + "/shows/Demo" : root.filePath("Demo"); }
    QString RenamedFolder() const { return Controller() ? server.SdCard() + "/shows/Renamed" : root.filePath("Renamed"); }
    static QByteArray Read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir root;
    std::unique_ptr<QVDeviceListBox> shows;
};

TEST_P(ShowFolderGoneTest, TheUserIsToldOnceAndTheWindowClosesWithoutStoringAnything)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> window = Open();
    ASSERT_TRUE(window);
    if (GetParam().found == Found::ByShowList) {
        ASSERT_NO_FATAL_FAILURE(ListShows());
    }
    // Read, the page has no edit of its own to store on the way to the settings page.
    MacrosEditorPanel *macros = GetParam().found == Found::ByRead ? nullptr : MacroTwoRenamed(window);
    ASSERT_TRUE(macros || GetParam().found == Found::ByRead);
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    ASSERT_EQ(Read(ShowFolder() + "/macros/2.macro"), MacroTwoAsShipped());
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.LastMessage().toStdString();

    // Nothing of the window's own under way: what it learns, it learns from the step below.
    if (Controller()) {
        ASSERT_TRUE(waitUntil(
            [&] {
                for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
                    if (it.value() > 0)
                        return false;
                return device->BusyWebDAVSockets() == 0;
            },
            15000));
    }
    ASSERT_NO_FATAL_FAILURE(TakeAway());
    const qsizetype takenAt = fake.requests.size();
    if (GetParam().found == Found::ByApply)
        QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    else if (GetParam().found == Found::ByShowList)
        shows->UpdateShowListForBrevant(device.get());
    else
        ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "General", "SETTINGS"));
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000)) << ui.LastMessage().toStdString();
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());

    ASSERT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    if (Controller()) {
        EXPECT_EQ(ui.messages.first().message,
                  "This window must close because the show \"Demo\" is no longer on \"Rack\".");
        EXPECT_EQ(ui.messages.first().explanation,
                  "Its folder has been deleted or renamed on the device. What this window holds unapplied cannot be "
                  "stored.");
    } else {
        EXPECT_EQ(ui.messages.first().message, "This window must close because the show file is no longer available.");
        EXPECT_EQ(ui.messages.first().explanation,
                  "Its folder \"" + root.filePath("Demo") +
                      "\" has been deleted, renamed or moved. What this window holds unapplied cannot be stored.");
    }
    EXPECT_TRUE(EditorWindows().isEmpty());

    // The edit went nowhere: not into the renamed folder, and the show's folder did not come back.
    EXPECT_FALSE(QFileInfo::exists(ShowFolder())) << "the show's folder came back";
    if (GetParam().taken == Taken::Renamed) {
        EXPECT_EQ(Read(RenamedFolder() + "/macros/2.macro"), MacroTwoAsShipped());
    }
    if (Controller()) {
        // Once the device has answered that the show's folder is not there, nothing is written.
        qsizetype check = -1;
        for (qsizetype i = takenAt; i < fake.requests.size() && check < 0; ++i)
            if (fake.requests[i].method == "PROPFIND" && fake.requests[i].target == "/sdcard/shows/Demo/")
                check = i;
        std::string asked;
        for (qsizetype i = takenAt; i < fake.requests.size(); ++i)
            asked += fake.requests[i].method.toStdString() + " " + fake.requests[i].target.toStdString() + "\n";
        ASSERT_GE(check, 0) << "the show's folder was never asked for; asked:\n" << asked;
        for (qsizetype i = check + 1; i < fake.requests.size(); ++i)
            EXPECT_FALSE(IsWrite(fake.requests[i].method))
                << fake.requests[i].method.constData() << " " << fake.requests[i].target.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Shows, ShowFolderGoneTest,
                         testing::Values(Case{Place::Controller, Taken::Deleted, Found::ByApply},
                                         Case{Place::Controller, Taken::Renamed, Found::ByApply},
                                         Case{Place::Controller, Taken::Deleted, Found::ByShowList},
                                         Case{Place::Controller, Taken::Renamed, Found::ByShowList},
                                         Case{Place::Controller, Taken::Deleted, Found::ByRead},
                                         Case{Place::Controller, Taken::Renamed, Found::ByRead},
                                         Case{Place::Offline, Taken::Deleted, Found::ByApply},
                                         Case{Place::Offline, Taken::Renamed, Found::ByApply},
                                         Case{Place::Offline, Taken::Renamed, Found::ByRead}),
                         CaseName);

} // namespace
} // namespace show_folder_gone
