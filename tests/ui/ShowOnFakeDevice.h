#pragma once
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "core/AwayFromTheWindow.h"
#include "device/Brevant.h"
#include "device/QVHTTPSocket.h"

// The shared show on a fake device whose card is a WebDAV server, as the pages' tests open it. While
// it is up the app counts itself online with no newer version known; a fixture built on it puts the
// app back in its TearDown.
class ShowOnFakeDevice {
protected:
    // The card up with the shared show in shows/Demo, the app online from now on.
    void StartCard()
    {
        online = true;
        App &app = UiTesting::TheApp();
        saved = {app.internetIsReachable, app.brevantVersion};
        app.internetIsReachable = true;
        app.brevantVersion = 0;
        EXPECT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        EXPECT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
    }

    // The device up over that card: it answers its status, every read and every command.
    void StartDevice()
    {
        EXPECT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi?req=ss", EditorWindowTesting::Status(0xFFF, 0, 0).StringValue());
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = EditorWindowTesting::DemoDevice(fake.Address());
    }

    // Every window closed under the messages still up, the device let go once it has answered what
    // it was sent, and the app put back: a fixture's TearDown. alsoClose lets go of what else the
    // fixture made over the device, before it goes.
    void CloseShow(const std::function<void()> &alsoClose = {})
    {
        SettleDevice();
        PutBackApp();
        ScriptedUi::Instance().CloseWindows([this, &alsoClose] {
            EditorWindowTesting::CloseEditorWindows();
            UiTesting::CloseAllWindows();
            if (alsoClose)
                alsoClose();
            device.reset();
        });
    }

    // A file of the show as another client reaches it: on the card (shows/Demo), or in the project.
    QString OtherClientPath(bool onCard, const EditorWindowTesting::Project &project, const QString &file) const
    {
        return onCard ? server.SdCard() + "/shows/Demo/" + file : project.dir.filePath(file);
    }
    void OtherClientWrite(bool onCard, EditorWindowTesting::Project &project, const QString &file,
                          const QByteArray &bytes) const
    {
        if (onCard)
            server.WriteFile("shows/Demo/" + file, bytes);
        else
            project.Write(file, bytes);
    }

    // No request of the device on its way, and none the fake device is still answering.
    bool DeviceQuiet() const
    {
        // A store laying the edits over the file it read, away from the window, sends its write next.
        if (device->BusyWebDAVSockets() != 0 || device->BusyHTTPSockets() != 0 || AwayFromTheWindow::UnderWay() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.value() > 0)
                return false;
        return true;
    }

    // The device stops answering, as one that restarts does: its status poll is held in status, and
    // once the device has it its time runs out at once, until the device is said not to answer.
    // Releasing status lets the device answer again.
    [[nodiscard]] bool StopAnswering(std::unique_ptr<FakeDevice::Held> &status, int waitMs = 30000)
    {
        status = std::make_unique<FakeDevice::Held>(fake.Hold("/get.cgi?req=ss"));
        const QString poll = "http://" + device->Address() + "/get.cgi?req=ss";
        return waitUntil(
            [&] {
                for (QVHTTPSocket *socket : device->findChildren<QVHTTPSocket *>()) {
                    auto *timeout = socket->findChild<QTimer *>(QStringLiteral("time-out"));
                    if (timeout && timeout->isActive() && socket->mURL == poll && status->Waiting() >= 1)
                        timeout->start(0);
                }
                return !device->IsAnswering();
            },
            waitMs);
    }

    // The device's status from now on, with every change counter at value.
    void ScriptCounters(uint8_t value)
    {
        Brevant::SystemStatus status = EditorWindowTesting::Status();
        for (int index = 0; index < 8; ++index)
            status.setResChangeSeed(index, value);
        fake.Script("/get.cgi?req=ss", status.StringValue());
    }

    void SettleDevice()
    {
        if (device)
            LetDeviceAnswer(*device);
    }

    // What the app was told before StartCard, put back.
    void PutBackApp()
    {
        if (online) {
            UiTesting::TheApp().internetIsReachable = saved.reachable;
            UiTesting::TheApp().brevantVersion = saved.version;
        }
    }

    bool online = false;
    struct {
        bool reachable = false;
        quint64 version = 0;
    } saved;
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
};
