#pragma once
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/App.h"
#include "app/ClosingSheet.h"
#include "device/OfflineProject.h"
#include "app/EditorWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/NQSourceList.h"
#include "device/Brevant.h"
#include "panels/EditorPanelView.h"
#include "panels/QVEditorPanel.h"

// What the editor window tests share: offline projects on disk, devices that are never reached,
// status records, and windows opened as the open-show flow opens them.
namespace EditorWindowTesting {

// Every reply an offline project owes has come, its follow-ups too.
inline bool OfflineSettled()
{
    return waitUntil([] { return OfflineProject::PendingRepliesOfAll() == 0; });
}

// A project folder with show.cfg and the given folders (paths ending in "/") and files.
class Project {
public:
    explicit Project(const QStringList &entries = {}, const QByteArray &showCfg = "name = \"Demo\";\n")
    {
        Write("show.cfg", showCfg);
        for (const QString &entry : entries) {
            if (entry.endsWith('/'))
                QDir().mkpath(dir.filePath(entry));
            else
                Write(entry, "x");
        }
        DeviceIdentity identity;
        identity.localFile = QDir(dir.path());
        identity.online = false;
        identity.serialNumber = "PROJECT";
        device = Brevant::MakeShared(identity);
    }
    QString ShowPath() const { return dir.path() + "/"; }
    void Write(const QString &path, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(dir.filePath(path)).path());
        QFile file(dir.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QTemporaryDir dir;
    std::shared_ptr<Brevant> device;
};

// The controller a whole-show test talks to: the fake device at its address, running the test show.
inline std::shared_ptr<Brevant> DemoDevice(const QString &address)
{
    DeviceIdentity identity = PolledController(address, "QV2-77");
    identity.activeShowPath = "shows/Demo/";
    identity.deviceName = "Rack";
    return Brevant::MakeShared(identity);
}

// A device on the network whose address answers nothing and that is never polled.
inline std::shared_ptr<Brevant> UnreachedDevice(const QString &activeShow = {})
{
    DeviceIdentity identity;
    identity.activeShowPath = activeShow;
    identity.deviceName = "Stage Left";
    identity.ipAddress = "127.0.0.1:9";
    identity.model = -1;
    identity.serialNumber = "QV2-0042";
    auto device = Brevant::MakeShared(identity);
    return device;
}

inline Brevant::SystemStatus Status(uint32_t running = 0xFFF, uint32_t expected = 0, uint16_t log = 0,
                                    uint8_t card = 0)
{
    Brevant::SystemStatus status;
    status.PutAt(Brevant::SystemStatus::kSignature, QByteArray("QV"));
    status.PutAt(Brevant::SystemStatus::kVersion, QByteArray("\x02\x00", 2));
    const auto le32 = [](uint32_t v) {
        const char bytes[] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        return QByteArray(bytes, 4);
    };
    const char logBytes[] = {char(log & 0xFF), char(log >> 8)};
    status.PutAt(Brevant::SystemStatus::kServicesRunning, le32(running));
    status.PutAt(Brevant::SystemStatus::kServicesExpected, le32(expected));
    status.PutAt(Brevant::SystemStatus::kLogEntryCount, QByteArray(logBytes, 2));
    status.PutAt(Brevant::SystemStatus::kSdCardStatus, QByteArray(1, char(card)));
    return status;
}

// Made, registered and shown, as the open-show flow does.
inline EditorWindow *OpenWindow(const std::shared_ptr<Brevant> &device, const QString &showPath,
                                std::shared_ptr<QVShowConfig> config = nullptr)
{
    auto *window = new EditorWindow(device, showPath, std::move(config));
    App::Instance()->mEditorWindowList.append({window, device->Identity().serialNumber, showPath});
    window->show();
    // An offline project's listings come from the event loop: the window is opened once they are in.
    EXPECT_TRUE(OfflineSettled());
    return window;
}

// The registered editor windows that still exist, in the order they opened.
inline QList<EditorWindow *> EditorWindows()
{
    QList<EditorWindow *> windows;
    for (const auto &item : App::Instance()->mEditorWindowList)
        if (item.editorWindow)
            windows << item.editorWindow;
    return windows;
}

inline void CloseEditorWindows()
{
    const auto windows = App::Instance()->mEditorWindowList; // closing changes the registry
    for (const auto &item : windows)
        delete item.editorWindow.data();
    App::Instance()->mEditorWindowList.clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline NQSourceListItem::Ptr Item(EditorWindow *window, const QString &name, const QString &parent)
{
    return window->SourceList()->ChildWithParent(name, parent);
}

// Chooses the item under its section or parent item in the navigation list as a click does; false
// when it is not listed.
inline bool ClickItem(EditorWindow *window, const QString &name, const QString &parent)
{
    NQSourceList *list = window->SourceList();
    const NQSourceListItem::Ptr item = Item(window, name, parent);
    if (!item)
        return false;
    const int64_t row = list->RowNumberOfItem(item);
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
        list->SetScrollPosition(int(row));
    const int y = int(row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(list->viewport()->width() / 2, y));
    return true;
}

// The shortcut pressed as the user presses it: in the field that has the keys, its window in front.
inline void PressCtrl(QWidget *window, Qt::Key key)
{
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    QWidget *keys = QApplication::focusWidget();
    QTest::keyClick(keys && keys->window() == window ? keys : window, key, Qt::ControlModifier);
}

// The visible window of type Shown under parent once it shows; null when none does.
template <class Shown> Shown *ShownChild(QWidget *parent)
{
    Shown *found = nullptr;
    const bool up = waitUntil([&] {
        for (Shown *shown : parent->findChildren<Shown *>())
            if (shown->isVisible())
                found = shown;
        return found != nullptr;
    });
    return up ? found : nullptr;
}

// Resizes the window as its frame is dragged, until its content area has that size.
inline bool ResizeContent(EditorWindow *window, const QSize &size)
{
    window->resize(size.width(), size.height() + window->menuBar()->height());
    return waitUntil([&] { return window->Content()->size() == size; });
}

// The names of the parent's children, in list order.
inline QStringList Children(EditorWindow *window, const QString &parent)
{
    QStringList names;
    if (auto item = window->SourceList()->ChildWithParent(parent, "RESOURCES"))
        for (const auto &child : item->Children)
            names << child->Name;
    return names;
}

inline QStringList Sections(EditorWindow *window)
{
    QStringList names;
    for (const auto &section : window->SourceList()->Root()->Children)
        names << section->Name;
    return names;
}

// The page shown, whatever stands for it.
inline QVEditorPanel *CurrentPage(EditorWindow *window)
{
    return window->EditorPanel()->CurrentPanel();
}

// The class of the page shown.
inline QString ShownClass(EditorWindow *window)
{
    QVEditorPanel *panel = window->EditorPanel()->CurrentPanel();
    if (!panel)
        return {};
    return panel->metaObject()->className();
}

// Ctrl+W as the user presses it, in the field that has the keys (or key: Ctrl+Q quits): the question
// the closing sheet asks, and in explanation its words below it, answered Don't Close (Don't Quit), the
// window kept with what it holds once settled says so. Empty when the window closed or asked nothing.
inline QString AskedOnClosing(const QPointer<EditorWindow> &window, const std::function<bool()> &settled,
                              Qt::Key key = Qt::Key_W, QString *explanation = nullptr)
{
    if (!window)
        return {};
    window->activateWindow();
    if (!waitUntil([&] { return QApplication::activeWindow() == window; }))
        return QStringLiteral("<the window never came to the front>");
    QWidget *keys = QApplication::focusWidget();
    QTest::keyClick(keys && keys->window() == window ? keys : window.data(), key, Qt::ControlModifier);
    if (!waitUntil([&] { return !window || (window->closingSheet() && window->closingSheet()->asking()); }, 15000) ||
        !window)
        return {};
    const QString asked = window->closingSheet()->MessageLabel()->text();
    if (explanation)
        *explanation = window->closingSheet()->ExplanationLabel()->text();
    QTest::mouseClick(window->closingSheet()->KeepButton(), Qt::LeftButton);
    if (!waitUntil([&] { return window && !window->isClosing() && settled(); }, 15000))
        return QStringLiteral("<the window did not stay>");
    return asked;
}

} // namespace EditorWindowTesting
