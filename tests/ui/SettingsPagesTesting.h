#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/SuperListBox.h"
#include "device/Brevant.h"
#include "device/QVShowConfig.h"
#include "model/LibConfig.h"
#include "panels/QVConfigEditorPanel.h"

// What the tests of the settings pages share: a show project on disk that the page loads and stores
// at once, and, for what the page tells the device, a fake device that records every request.
namespace SettingsPagesTesting {

class SettingsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
        fake.Script("/set.cgi", QByteArray("OK"));
        fake.Script("/exe.cgi", QByteArray("OK"));
    }
    void TearDown() override
    {
        delete page.data();
        delete editor.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page over a project whose show.cfg is cfg, active and loaded; requests go to the fake
    // device unless offline.
    template <class Page> Page *Open(const QByteArray &cfg, bool offline = false)
    {
        project = std::make_unique<EditorWindowTesting::Project>(QStringList{}, cfg);
        editor = new EditorWindow(project->device, project->ShowPath(),
                                  std::make_shared<QVShowConfig>(project->device.get(), project->ShowPath()));
        DeviceIdentity liveIdentity;
        liveIdentity.ipAddress = fake.Address();
        live = Brevant::MakeShared(liveIdentity);
        auto *opened = new Page;
        page = opened;
        opened->SetHost(editor);
        opened->SetDevice(offline ? project->device.get() : live.get());
        opened->Visible(true);
        // Focus moves, and the field edits that follow them, need an active window.
        opened->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        opened->NotifyPanelDidBecomeActive();
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
        opened->CopyToFields({}, false);
        return opened;
    }

    QByteArray StoredConfig() const
    {
        QFile file(project->dir.filePath(QStringLiteral("show.cfg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every request sent so far has been answered, so each has reached the fake device.
    bool Settled()
    {
        return waitUntil([&] { return live->BusyHTTPSockets() == 0; }, 10000);
    }
    // The targets of every request sent so far, once all of them have arrived.
    QList<QByteArray> SettledTargets()
    {
        EXPECT_TRUE(Settled());
        return fake.Targets();
    }

    bool Arrived(const QByteArray &target)
    {
        return waitUntil([&] { return fake.Targets().contains(target); }, 10000);
    }

    // Waits for the command-language text to reach the device.
    bool ArrivedCommand(const QString &text)
    {
        return waitUntil(
            [&] {
                const QList<QByteArray> targets = fake.Targets();
                return std::any_of(targets.begin(), targets.end(),
                                   [&](const QByteArray &target) { return Command(target) == text; });
            },
            10000);
    }

    static QString Command(const QByteArray &target)
    {
        const QByteArray prefix = "/exe.cgi?usr=-1&cmd=";
        if (!target.startsWith(prefix))
            return {};
        QByteArray encoded = target.mid(prefix.size());
        encoded.replace('+', ' ');
        return QUrl::fromPercentEncoding(encoded);
    }

    static void ClickRow(SuperListBox *list, int row, int x = 20)
    {
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(row);
        const QPoint at(x, (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                               list->HeadingHeight());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    FakeDevice fake;
    std::unique_ptr<EditorWindowTesting::Project> project;
    std::shared_ptr<Brevant> live;
    QPointer<EditorWindow> editor;
    QPointer<QVConfigEditorPanel> page;
};

} // namespace SettingsPagesTesting
