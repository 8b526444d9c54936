/*
 * Gives each test an editor window over the demo show, with a fake device that answers the live
 * polls and passes card requests on to a WebDAV server. A test calls Show to reach a cue list
 * page, finds rows by resource id through RowOf and LiveText, and checks what was sent through
 * CountOf and Commands, which read the fake's recorded targets. The poll periods are shared by the
 * whole process, so SetUp saves them and TearDown puts them back.
 */
#pragma once
#include <QApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "CueStackReplies.h"
#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "TestShow.h"
#include "WebDAVServer.h"
#include "device/QVShowConfig.h"
#include "editors/cues/CuesEditorPanel.h"
#include "core/URLEncoding.h"
#include "model/CueResource.h"
#include "model/LibConfig.h"
#include "model/ZoneResource.h"
#include "panels/QVResourceListBox.h"

// The cue list page on a fake device whose card is a real WebDAV server holding the test show, with
// the live poll's periods shortened.
class CuesOnDevice : public testing::Test {
protected:
    static constexpr int kPlaybacks = 4;

    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        savedPeriods = LivePollPeriods::Defaults();
        // Shortened before the window is opened, so that no page starts polling with the normal
        // periods.
        LivePollPeriods::Defaults() = {1, 5, 150};
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        LibConfig::Config show;
        ASSERT_TRUE(show.AddDataToConfig(server.ReadFile("shows/Demo/show.cfg")));
        // The count is written to the card before the window reads the show, so the window loads
        // it like any stored value.
        ASSERT_TRUE(show.SetIntValue("dmx,playbackCount", kPlaybacks));
        server.WriteFile("shows/Demo/show.cfg", show.StringValue(0));
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/get.cgi?req=csi", CueStackReplies::CueStack({}));
        fake.Script("/get.cgi?req=pzi", CueStackReplies::PresetZone(1, {}));
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = EditorWindowTesting::DemoDevice(fake.Address());
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(waitUntil([&] {
            return EditorWindowTesting::Children(window, "Cues") == TestShow::kCueStacks &&
                   EditorWindowTesting::Children(window, "Presets") == QStringList{TestShow::kZone};
        }, 15000));
        // The navigation lists can be filled before the config has arrived, so it is waited for
        // separately.
        ASSERT_TRUE(waitUntil([&] { return window->config() && window->config()->Playbacks() == kPlaybacks; }, 15000));
    }
    void TearDown() override
    {
        // Null when SetUp stopped before it made the device.
        if (device)
            LetDeviceAnswer(*device);
        ScriptedUi::Instance().CloseWindows([this] {
            // The windows go first because they were opened on the device.
            EditorWindowTesting::CloseEditorWindows();
            device.reset();
        });
        LivePollPeriods::Defaults() = savedPeriods;
    }

    // Chooses the item and waits for its page to list as many rows as given (read or not: the live
    // column matches rows by their number).
    CuesEditorPanel *Show(const QString &name, const QString &parent, int rows)
    {
        window->SelectItemByName(name, parent);
        auto *page = qobject_cast<CuesEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        // Null also stands for a page of another type, so callers check the result before using
        // it.
        if (!page)
            return nullptr;
        if (!waitUntil([&] { return page->ObjectList()->ListCount() == rows; }, 15000))
            return nullptr;
        return page;
    }
    static int RowOf(CuesEditorPanel *page, int64_t id)
    {
        // Rows without a record are passed over.
        for (int row = 0; row < page->ObjectList()->ListCount(); ++row)
            if (auto record = page->ObjectList()->rowData(row); record && record->resID == id)
                return row;
        return -1;
    }
    static QString LiveText(CuesEditorPanel *page, int64_t id)
    {
        return page->ObjectList()->Cell(RowOf(page, id), 0);
    }
    int CountOf(const QByteArray &target) const
    {
        int n = 0;
        // The whole target has to match, query included; each match adds one.
        for (const QByteArray &t : fake.Targets())
            n += t == target;
        return n;
    }
    // The commands sent, decoded.
    QStringList Commands() const
    {
        QStringList commands;
        const QByteArray prefix = "/exe.cgi?usr=-1&cmd=";
        for (const QByteArray &t : fake.Targets())
            if (t.startsWith(prefix))
                commands << URLEncoding::URLDecode(QString::fromLatin1(t.mid(prefix.size())));
        return commands;
    }

    LivePollPeriods savedPeriods;
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    EditorWindow *window = nullptr;
};
