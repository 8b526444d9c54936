// The editor window while its device changes under it: a password set on the device while the show
// is open, and a device that stops answering, during an Apply too. The fake device serves the card
// from a real WebDAV server, and holds the replies the test lets go of.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "app/PasswordWindow.h"
#include "controls/SuperPushButton.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "model/MacroResource.h"
#include "platform/ProgressWheel.h"
#include "panels/QVResourceListBox.h"
#include "controls/SuperTextField.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// "admin:secret" in Base64, as a Basic credential carries it.
const QByteArray kSecret = "YWRtaW46c2VjcmV0";

class EditorWindowDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        TheApp().internetIsReachable = true;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi?req=ss", Status().StringValue());
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = DemoDevice(fake.Address());
        // Answered requests must not run out of time on a slow machine: only a test that holds a
        // reply shortens it.
        device->SetHTTPTimeout(60000);
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
        window = EditorWindows().first();
        window->activateWindow();
        // The window's own listings are in: what follows is the test's alone.
        ASSERT_TRUE(waitUntil([&] {
            return Children(window, "Cues") == TestShow::kCueStacks && device->BusyWebDAVSockets() == 0;
        }));
    }
    void TearDown() override
    {
        if (device)
            LetDeviceAnswer(*device);
        CloseEditorWindows();
        UiTesting::CloseAllWindows();
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename Page> Page *Click(const QString &name, const QString &section)
    {
        NQSourceList *navigation = window->SourceList();
        const NQSourceListItem::Ptr item = Item(window, name, section);
        if (!item) {
            ADD_FAILURE() << "no item " << name.toStdString();
            return nullptr;
        }
        int64_t row = navigation->RowNumberOfItem(item);
        if (row < navigation->ScrollPosition() || row >= navigation->ScrollPosition() + navigation->VisibleRowCount())
            navigation->SetScrollPosition(int(row));
        row -= navigation->ScrollPosition();
        QTest::mouseClick(navigation->viewport(), Qt::LeftButton, {},
                          QPoint(navigation->viewport()->width() / 2,
                                 int(row) * navigation->DefaultRowHeight() + navigation->DefaultRowHeight() / 2));
        return qobject_cast<Page *>(window->EditorPanel()->CurrentPanel());
    }
    // The PROPFINDs of folder that carried credential.
    int ListingsWith(const QByteArray &folder, const QByteArray &credential) const
    {
        int count = 0;
        for (const FakeDevice::Request &request : fake.requests)
            count += request.method == "PROPFIND" && request.target.endsWith("/shows/Demo/" + folder) &&
                     request.headers.value("authorization") == "Basic " + credential;
        return count;
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const platform::MessageDialog &message : ScriptedUi::Instance().messages)
            texts << message.message + " | " + message.explanation;
        return texts;
    }
    // The password is set on the device; the Macros page, then the Groups page, is shown while its
    // refusals are held, and both are let go at once.
    void TwoRefusedListings(MacrosEditorPanel *&macros, GroupsEditorPanel *&groups)
    {
        fake.requiredCredential = kSecret;
        FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/", "PROPFIND");
        macros = Click<MacrosEditorPanel>("Macros", "RESOURCES");
        groups = Click<GroupsEditorPanel>("Groups", "RESOURCES");
        ASSERT_TRUE(macros && groups);
        ASSERT_TRUE(waitUntil([&] { return held.Ready() >= 2; }));
        held.Release();
    }

    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    EditorWindow *window = nullptr;
};

TEST_F(EditorWindowDeviceTest, APasswordSetWhileTheShowIsOpenIsAskedOnceAndTheRefusedListingsGoAgain)
{
    QStringList prompts;
    UiTesting::WhenModalUp<PasswordWindow>([&](PasswordWindow *dialog) {
        prompts << dialog->TitleLabel()->text();
        QTest::keyClicks(dialog->PasswordField(), "secret");
        QTest::keyClick(dialog->PasswordField(), Qt::Key_Return);
        return false;
    });
    MacrosEditorPanel *macros = nullptr;
    GroupsEditorPanel *groups = nullptr;
    ASSERT_NO_FATAL_FAILURE(TwoRefusedListings(macros, groups));

    ASSERT_TRUE(waitUntil([&] {
        return macros->ObjectList->ListCount() == int(std::size(TestShow::kMacros)) &&
               groups->ObjectList->ListCount() == int(std::size(TestShow::kGroups));
    }));
    EXPECT_EQ(prompts, QStringList{"Password for Rack (" + fake.Address() + "):"});
    EXPECT_EQ(ListingsWith("macros/", kSecret), 1);
    EXPECT_EQ(ListingsWith("groups/", kSecret), 1);
    EXPECT_EQ(device->Identity().httpAuthCache, QString::fromLatin1(kSecret));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(EditorWindowDeviceTest, APasswordPromptCancelledTellsTheRefusalOnceAndTheNextRefusalAsksAgain)
{
    int prompts = 0;
    UiTesting::WhenModalUp<PasswordWindow>([&](PasswordWindow *dialog) {
        ++prompts;
        QTest::keyClick(dialog->PasswordField(), Qt::Key_Escape);
        return prompts < 2;
    });
    MacrosEditorPanel *macros = nullptr;
    GroupsEditorPanel *groups = nullptr;
    ASSERT_NO_FATAL_FAILURE(TwoRefusedListings(macros, groups));

    ASSERT_TRUE(waitUntil([&] { return !ScriptedUi::Instance().messages.isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !macros->LoadIndicator->isVisible() && !groups->LoadIndicator->isVisible(); }));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Messages(), QStringList{"The device \"Rack\" asked for a password and none was given. | Not read or "
                                      "stored: macros/, groups/. The password is asked for again when the device "
                                      "next refuses a request."});
    EXPECT_EQ(macros->ObjectList->ListCount(), 0);

    // Shown again, the Macros page lists its folder again: refused, the user is asked again.
    Click<MacrosEditorPanel>("Macros", "RESOURCES");
    ASSERT_TRUE(waitUntil([&] { return prompts == 2; }));
}

// What the window says about its device: (the title's mark, the line at its foot).
struct DeviceNotice {
    QString title;
    QString line;
};

DeviceNotice NoticeOf(EditorWindow *window)
{
    const QString title = window->windowTitle();
    const qsizetype mark = title.indexOf(" [NOT");
    return {mark < 0 ? QString() : title.mid(mark + 1),
            window->DeviceNotice()->isVisible() ? window->DeviceNotice()->text() : QString()};
}

TEST_F(EditorWindowDeviceTest, AFrozenDeviceDuringAnApplyIsSaidInTheWindowUntilItAnswersAndTheStoreEnds)
{
    auto *macros = Click<MacrosEditorPanel>("Macros", "RESOURCES");
    ASSERT_TRUE(macros);
    QVResourceListBox *list = macros->ObjectList;
    ASSERT_TRUE(waitUntil([&] {
        const int row = list->RowWithID(2, {}, 0);
        return row >= 0 && !list->rowData(row)->loading;
    }));
    const int row = list->RowWithID(2, {}, 0);
    const QPoint aimed(list->ColumnLeft(2) + list->ColumnWidth(2) / 2,
                       list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                           list->DefaultRowHeight() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, aimed);
    MacroPropertiesPanel *pane = macros->propertiesPanel;
    ASSERT_TRUE(waitUntil([&] { return pane->NameField->isEnabled() && pane->NameField->Text() == "Stage"; }));
    EXPECT_EQ(NoticeOf(window).title, QString());
    EXPECT_FALSE(window->DeviceNotice()->isVisible());
    const QRect page = window->EditorPanel()->geometry();
    // Where the page and the row the user aimed at are on the screen.
    const auto onScreen = [](QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    const QRect pageOnScreen = onScreen(window->EditorPanel());
    const QPoint aimedOnScreen = list->viewport()->mapToGlobal(aimed);

    // The device freezes: neither the status poll nor the store is answered. A poll that has no
    // answer in a second counts as unanswered; the second poll to arrive from now was made after
    // that, and so is every one the device holds.
    device->SetHTTPTimeout(1000);
    const auto statusPolls = [&] {
        return std::count_if(fake.requests.cbegin(), fake.requests.cend(),
                             [](const FakeDevice::Request &r) { return r.target == "/get.cgi?req=ss"; });
    };
    const auto pollsBefore = statusPolls();
    ASSERT_TRUE(waitUntil([&] { return statusPolls() >= pollsBefore + 2; }, 15000));
    FakeDevice::Held polls = fake.Hold("/get.cgi?req=ss");
    FakeDevice::Held stores = fake.Hold("/sdcard/shows/Demo/macros/", "PUT");
    pane->NameField->setFocus();
    QMetaObject::invokeMethod(pane->NameField, "selectAll");
    QTest::keyClick(pane->NameField, Qt::Key_Backspace);
    QTest::keyClicks(pane->NameField, "Finale");
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return NoticeOf(window).title == "[NOT REACHABLE]"; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return NoticeOf(window).line.contains("store"); }));
    EXPECT_EQ(NoticeOf(window).line,
              "The device \"Rack\" is not reachable.  A store is waiting for the device…");
    EXPECT_FALSE(macros->ApplyButton->isEnabled());
    // The line moves nothing under the pointer, and covers none of the page: a click aimed at a row
    // still lands on it.
    EXPECT_EQ(onScreen(window->EditorPanel()), pageOnScreen);
    EXPECT_EQ(list->viewport()->mapToGlobal(aimed), aimedOnScreen);
    const QRect line = onScreen(window->DeviceNotice());
    EXPECT_TRUE(onScreen(window).contains(line)) << "the line is in the window";
    EXPECT_FALSE(line.intersects(pageOnScreen)) << "the line covers none of the page";
    EXPECT_FALSE(line.intersects(onScreen(window->SourceList()))) << "nor the navigation";

    // It answers again, and the store ends: both go, and the card holds the new name.
    device->SetHTTPTimeout(60000);
    polls.Release();
    ASSERT_TRUE(waitUntil([&] { return NoticeOf(window).title.isEmpty(); }, 15000));
    EXPECT_EQ(NoticeOf(window).line, "A store is waiting for the device…");
    stores.Release();
    ASSERT_TRUE(waitUntil([&] { return !window->DeviceNotice()->isVisible(); }));
    EXPECT_EQ(window->EditorPanel()->geometry(), page);
    MacroResource stored;
    stored.StringValue(server.ReadFile("shows/Demo/macros/2.macro"));
    EXPECT_EQ(stored.name, "Finale");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

} // namespace
