#pragma once
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/EditorWindow.h"
#include "controls/SuperListBox.h"
#include "device/Brevant.h"
#include "device/ListenerPointer.h"
#include "device/QVShowConfig.h"
#include "device/RequestReply.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"

// What the Variables and Notes page tests share: an offline project whose files the page reads and
// writes at once, and a fake device that hears the page's requests and commands.
namespace VariablesEditorTesting {

// An editor window over the project that can hold back a load, fail it, and note each store.
class VariablesTestWindow : public EditorWindow {
public:
    using EditorWindow::EditorWindow;
    // When set, a load is answered with this error instead of the file, after the call as a
    // transport answers.
    qint64 loadError = 0;
    // When set, a load is kept until DeliverHeldLoads.
    bool holdLoads = false;
    struct HeldLoad {
        QString path;
        RequestReply *listener;
    };
    QList<HeldLoad> heldLoads;
    // What each store found under way at the device the page talks to.
    std::function<void(const QString &path)> onStore;

    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        if (holdLoads) {
            heldLoads.append({path, listener});
            return;
        }
        if (loadError != 0) {
            QTimer::singleShot(0, this, [error = loadError, path, target = QPointer<RequestReply>(listener)] {
                if (target)
                    target->FILE_ReceiveError(error, path, {});
            });
            return;
        }
        EditorWindow::RequestLoadFile(path, listener);
    }
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *listener) override
    {
        if (onStore)
            onStore(path);
        EditorWindow::RequestStoreFile(path, data, onExisting, listener);
    }
    // Asks for the held loads and waits until their answers are in.
    void DeliverHeldLoads()
    {
        holdLoads = false;
        const auto loads = heldLoads;
        heldLoads.clear();
        for (const HeldLoad &load : loads)
            EditorWindow::RequestLoadFile(load.path, load.listener);
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    }
};

class PageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        savedPeriods = VariablesEditorPanel::Periods();
        // One poll at activation; the tests drive the rest.
        VariablesEditorPanel::Periods() = {1, 600000, 600000};
        ASSERT_TRUE(fake.Start());
        fake.Script("/set.cgi", QByteArray("OK"));
        fake.Script("/exe.cgi", QByteArray("OK"));
        fake.Script("/get.cgi?req=var", QByteArray("OK")); // no NUL: no variable
    }
    void TearDown() override
    {
        VariablesEditorPanel::Periods() = savedPeriods;
        delete page.data();
        delete editor.data();
        // Before the fake device stops: a command still under way ends with its device, untold.
        live.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A project with show.cfg and, unless null, variables.cfg; the page made over it and shown.
    template <class Page> Page *Make(const QByteArray &variablesCfg, const QByteArray &showCfg = "name = \"Demo\";\n")
    {
        delete page.data();
        delete editor.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        project = std::make_unique<EditorWindowTesting::Project>(QStringList{}, showCfg);
        if (!variablesCfg.isNull())
            project->Write("variables.cfg", variablesCfg);
        editor = new VariablesTestWindow(project->device, project->ShowPath(),
                                         std::make_shared<QVShowConfig>(project->device.get(), project->ShowPath()));
        if (!live)
            MakeDevice();
        auto *made = new Page;
        page = made;
        made->SetHost(editor);
        made->SetDevice(live.get());
        made->Visible(true);
        made->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(made));
        return made;
    }
    // Made and activated as the editor window does: the file is read before this returns.
    template <class Page> Page *Open(const QByteArray &variablesCfg, const QByteArray &showCfg = "name = \"Demo\";\n")
    {
        Page *made = Make<Page>(variablesCfg, showCfg);
        made->NotifyPanelDidBecomeActive();
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
        made->CopyToFields({}, false);
        return made;
    }

    // The device the pages talk to: the fake one.
    void MakeDevice()
    {
        DeviceIdentity liveIdentity;
        liveIdentity.ipAddress = fake.Address();
        live = Brevant::MakeShared(liveIdentity);
    }

    // What the project holds once every store under way has ended: a store reads the file first.
    QByteArray StoredFile(const QString &name) const
    {
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
        QFile file(project->dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every request sent so far has reached the fake device and been answered.
    bool Settled()
    {
        return waitUntil([&] { return live->BusyHTTPSockets() == 0; }, 10000);
    }
    // The poll that activation starts has been answered.
    bool PollAnswered()
    {
        return waitUntil([&] { return fake.Targets().contains("/get.cgi?req=var&id=*"); }, 10000) && Settled();
    }
    // The command-language lines the device received, in order of arrival.
    QStringList Commands()
    {
        QStringList commands;
        for (const QByteArray &target : fake.Targets()) {
            const QByteArray prefix = "/exe.cgi?usr=-1&cmd=";
            if (!target.startsWith(prefix))
                continue;
            QByteArray encoded = target.mid(prefix.size());
            encoded.replace('+', ' ');
            commands << QUrl::fromPercentEncoding(encoded);
        }
        return commands;
    }
    bool CommandArrived(const QString &command)
    {
        return waitUntil([&] { return Commands().contains(command); }, 10000);
    }

    LivePollPeriods savedPeriods;
    FakeDevice fake;
    std::unique_ptr<EditorWindowTesting::Project> project;
    std::shared_ptr<Brevant> live;
    QPointer<VariablesTestWindow> editor;
    QPointer<QVEditorPanel> page;
};

// A row as "name|default|current|x": the value columns read "(none)" where they carry the marker,
// the last field "x" when non-volatile and "-" otherwise.
inline QString RowText(VariablesEditorPanel *page, int row)
{
    SuperListBox *list = page->List;
    const auto value = [&](int column) {
        return list->CellTag(row, column).toInt() == -1 ? QStringLiteral("(none)") : list->Cell(row, column);
    };
    const bool checked = list->CellCheck(row, 3) == platform::ListBox::CheckStates::Checked;
    return list->Cell(row, 0) + u'|' + value(1) + u'|' + value(2) + u'|' + (checked ? u'x' : u'-');
}

inline QStringList Rows(VariablesEditorPanel *page)
{
    QStringList rows;
    for (int row = 0; row < page->List->ListCount(); ++row)
        rows << RowText(page, row);
    return rows;
}

} // namespace VariablesEditorTesting
