#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "WaitUntil.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/IdentifyWindow.h"
#include "controls/SuperPushButton.h"
#include "device/Brevant.h"

namespace {

// Opens a window as the open-show flow does: made, registered, shown.
EditorWindow *OpenWindow(const std::shared_ptr<Brevant> &device, const QString &showPath)
{
    auto *window = new EditorWindow(device, showPath, nullptr);
    App::Instance()->mEditorWindowList.append({window, device->serialNumber, showPath});
    window->show();
    return window;
}

class EditorWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(App::Instance(), nullptr);
        device = Brevant::MakeShared();
        device->serialNumber = "QV2-0042";
        device->deviceName = "Stage Left";
        device->httpAuthCache = "YWRtaW46c2VjcmV0";
    }
    void TearDown() override
    {
        const auto windows = App::Instance()->mEditorWindowList; // closing changes the registry
        for (const auto &item : windows)
            delete item.editorWindow.data();
        App::Instance()->mEditorWindowList.clear();
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::shared_ptr<Brevant> device;
};

TEST_F(EditorWindowTest, TheCredentialGoesOnlyWithTheDevicesLastWindow)
{
    EditorWindow *first = OpenWindow(device, "shows/One/");
    EditorWindow *second = OpenWindow(device, "shows/Two/");
    auto other = Brevant::MakeShared();
    other->serialNumber = "QV2-0042"; // the same serial through another object keeps nothing alive
    EditorWindow *third = OpenWindow(other, "shows/One/");

    first->close();
    EXPECT_EQ(device->httpAuthCache, "YWRtaW46c2VjcmV0") << "the other window of the device still stores with it";
    ASSERT_EQ(App::Instance()->mEditorWindowList.size(), 2);
    EXPECT_EQ(App::Instance()->mEditorWindowList[0].editorWindow, second);
    EXPECT_EQ(App::Instance()->mEditorWindowList[1].editorWindow, third);

    second->close();
    EXPECT_TRUE(device->httpAuthCache.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return App::Instance()->mEditorWindowList.size() == 1; }));
}

TEST_F(EditorWindowTest, ClosingRemovesEveryEntryOfThatWindowOnly)
{
    EditorWindow *first = OpenWindow(device, "shows/One/");
    EditorWindow *second = OpenWindow(device, "shows/Two/");
    App::Instance()->mEditorWindowList.append({first, device->serialNumber, "shows/Again/"});
    first->close();
    ASSERT_EQ(App::Instance()->mEditorWindowList.size(), 1);
    EXPECT_EQ(App::Instance()->mEditorWindowList[0].editorWindow, second);
    EXPECT_EQ(App::Instance()->mEditorWindowList[0].showPath, "shows/Two/");
}

TEST_F(EditorWindowTest, LookupIgnoresLetterCaseAndCanMoveTheEntry)
{
    EditorWindow *window = OpenWindow(device, "shows/One/");
    auto twin = Brevant::MakeShared();
    twin->serialNumber = "qv2-0042";
    App &app = *App::Instance();
    EXPECT_EQ(app.EditorWindowForShow(twin.get(), "SHOWS/one/", {}), window);
    EXPECT_EQ(app.mEditorWindowList[0].showPath, "shows/One/");
    EXPECT_EQ(app.EditorWindowForShow(device.get(), "shows/One/", "shows/Renamed/"), window);
    EXPECT_EQ(app.mEditorWindowList[0].showPath, "shows/Renamed/");
    EXPECT_EQ(app.EditorWindowForShow(device.get(), "shows/One/", {}), nullptr);
    EXPECT_EQ(app.EditorWindowForShow(nullptr, "shows/Renamed/", {}), nullptr);
}

// Identify datagrams, caught on loopback.
class IdentifyTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        QUdpSocket probe;
        probe.bind(QHostAddress::AnyIPv4, 0);
        port = probe.localPort();
        probe.close();
        ASSERT_TRUE(fake.StartDiscoveryResponder(Brevant::multicastGroup, port, "#PING|x"));
        savedPort = Brevant::multicastPort;
        Brevant::multicastPort = port;
    }
    void TearDown() override
    {
        Brevant::multicastPort = savedPort;
        EditorWindowTest::TearDown();
    }
    // Runs action on the identify dialog once it is up inside its modal loop.
    static void WhenDialogUp(std::function<void(IdentifyWindow *)> action)
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            if (auto *dialog = qobject_cast<IdentifyWindow *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                action(dialog);
            }
        });
        timer->start();
    }
    FakeDevice fake;
    quint16 port = 0;
    quint16 savedPort = 0;
};

TEST_F(IdentifyTest, StartsAndStopsAnOnlineDevice)
{
    device->online = true;
    EditorWindow *window = OpenWindow(device, "shows/One/");
    bool escapeKeptItOpen = false;
    WhenDialogUp([&](IdentifyWindow *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Identify Brevant");
        QTest::keyClick(dialog, Qt::Key_Escape);
        escapeKeptItOpen = dialog->isVisible();
        QTest::keyClick(dialog->StopButton(), Qt::Key_Return);
    });
    window->HandleIdentify();
    EXPECT_TRUE(escapeKeptItOpen);
    ASSERT_TRUE(waitUntil([&] { return fake.datagrams.size() >= 2; }));
    EXPECT_EQ(fake.datagrams.first(), "#IDEN|QV2-0042|1");
    EXPECT_EQ(fake.datagrams.last(), "#IDEN|QV2-0042|0");
}

TEST_F(IdentifyTest, AnOfflineDeviceGetsNoDialogAndNoMessage)
{
    device->online = false;
    EditorWindow *window = OpenWindow(device, "shows/One/");
    window->HandleIdentify(); // would block if a dialog opened
    // A marker sent after it arrives after anything it sent.
    Brevant::SendKelscriptUDPMulticast("#MARK");
    ASSERT_TRUE(waitUntil([&] { return !fake.datagrams.isEmpty(); }));
    EXPECT_EQ(fake.datagrams.first(), "#MARK");
}

} // namespace
