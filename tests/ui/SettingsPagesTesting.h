#pragma once
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"
#include "device/QVShowConfig.h"
#include "model/LibConfig.h"
#include "panels/QVConfigEditorPanel.h"

// What the tests of the settings pages share: a show project on disk that the page loads and stores
// at once, and, for what the page tells the device, a fake device that records every request.
namespace SettingsPagesTesting {

// A click on the row of a list, scrolled to first where it is out of sight, x pixels from its left.
inline void ClickListRow(SuperListBox *list, int row, int x = 20)
{
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
        list->SetScrollPosition(row);
    const QPoint at(x, (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                           list->HeadingHeight());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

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

    // What the project holds once every store under way has ended: a store reads the file first.
    QByteArray StoredConfig() const
    {
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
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

    // Opens the menu with a press and takes the row of that caption with Return, as the user does.
    static void Choose(SuperPopupMenu *menu, const QString &caption)
    {
        ChooseRow(menu, [&](int i) { return !menu->IsSeparatorRow(i) && menu->RowText(i) == caption; });
    }
    // The same for the row of that id.
    static void Choose(SuperPopupMenu *menu, int64_t id)
    {
        ChooseRow(menu, [&](int i) { return menu->RowTag(i) == id; });
    }
    // Replaces the field's text by typing text, one key at a time; an empty text by deleting it.
    static void Type(SuperTextField *field, const char *text)
    {
        field->setFocus();
        field->selectAll();
        if (*text)
            QTest::keyClicks(field, text);
        else
            QTest::keyClick(field, Qt::Key_Backspace);
    }

    static void ClickRow(SuperListBox *list, int row, int x = 20) { ClickListRow(list, row, x); }

    // Opens the menu and takes the last row that is, as the open menu has its rows (an unknown value
    // adds rows at the top).
    static void ChooseRow(SuperPopupMenu *menu, const std::function<bool(int row)> &is)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, menu->height() / 2));
        ASSERT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
        int row = -1;
        for (int i = 0; i < menu->ListCount(); ++i)
            if (is(i))
                row = i;
        ASSERT_GE(row, 0);
        QAbstractItemView *view = menu->view();
        view->setCurrentIndex(view->model()->index(row, 0));
        ASSERT_TRUE(waitUntil([view, row] { return view->currentIndex().row() == row; }));
        QTest::keyClick(view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([menu] { return !menu->view()->isVisible(); }));
    }

    FakeDevice fake;
    std::unique_ptr<EditorWindowTesting::Project> project;
    std::shared_ptr<Brevant> live;
    QPointer<EditorWindow> editor;
    QPointer<QVConfigEditorPanel> page;
};

} // namespace SettingsPagesTesting
