#pragma once
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"
#include "panels/QVResourceListBox.h"

// What the cue list page tests share: the test show on a fake device whose card is a real WebDAV
// server, an editor window over it, and the page of a navigation item.
namespace CuesEditorTesting {

class CuesEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/exe.cgi", QByteArray("OK"));
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(fake.Address());
        identity.deviceName = "Rack";
        identity.serialNumber = "QV2-30";
        device = Brevant::MakeShared(identity);
    }
    void TearDown() override
    {
        if (device)
            LetDeviceAnswer(*device);
        ScriptedUi::Instance().CloseWindows([this] {
            EditorWindowTesting::CloseEditorWindows();
            device.reset();
        });
    }

    // A zone folder with its record, as the Zones page makes one.
    void WriteZone(const QString &name)
    {
        ZoneResource zone(0);
        server.WriteFile("shows/Demo/presets/" + name + "/0.zone", zone.StringValue());
    }
    void WriteCue(const QString &folder, const CueResource &cue)
    {
        server.WriteFile("shows/Demo/" + folder + cue.FileName(), cue.StringValue());
    }

    // The window, once its stacks and zones are listed.
    EditorWindow *Open(const QStringList &zones = {TestShow::kZone})
    {
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        const bool listed = waitUntil([&] {
            return EditorWindowTesting::Children(window, "Cues") == TestShow::kCueStacks
                   && EditorWindowTesting::Children(window, "Presets") == zones;
        });
        EXPECT_TRUE(listed) << "stacks and zones listed";
        return window;
    }
    // Chooses the item as the navigation list does and answers the page it shows.
    CuesEditorPanel *Show(const QString &name, const QString &parent)
    {
        window->SelectItemByName(name, parent);
        return qobject_cast<CuesEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    }
    // The card's requests so far (WebDAV paths under /sdcard/).
    QList<QByteArray> CardRequests() const
    {
        QList<QByteArray> card;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/sdcard/"))
                card << target;
        return card;
    }

    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    EditorWindow *window = nullptr;
};

} // namespace CuesEditorTesting
