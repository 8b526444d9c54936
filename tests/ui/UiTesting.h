#pragma once
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "app/App.h"
#include "controls/SuperPopupMenu.h"
#include "core/PreferencesModule.h"

// What the ui tests share: the running App, a clean preferences store, and a way to act on a modal
// dialog from inside its own loop.
namespace UiTesting {

inline App &TheApp()
{
    return *App::Instance();
}

// The preferences file of the running program (test mode keeps it away from the user's).
inline QString PreferencesFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Brevant Studio 2/Brevant Studio 2.pref");
}

// The preferences as the file holds them now; empty when there is none or it does not read.
inline QJsonObject PreferencesOnDisk()
{
    QFile file(PreferencesFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A fresh, empty, loaded store, as after a first start.
inline void FreshPreferences()
{
    QFile::remove(PreferencesFile());
    PreferencesModule::Initialize(QStringLiteral("Brevant Studio 2"));
    PreferencesModule::Preferences->Load();
}

// Runs action on the first modal dialog of type Dialog that comes up; action may leave it open (then
// it is offered the next one as well while it answers true).
template <typename Dialog> void WhenModalUp(std::function<bool(Dialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // A later dialog may sit at the address of an earlier one: the mark is on the object.
        if (!dialog || !dialog->isVisible() || dialog->property("testSeen").toBool())
            return;
        dialog->setProperty("testSeen", true);
        if (!action(dialog)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Closes every top-level window and lets the deletions run. The closes count as a quit's, so the
// navigator goes too instead of quitting the program.
inline void CloseAllWindows()
{
    auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    const bool quitting = app && app->IsQuitting();
    if (app)
        app->SetQuitting(true);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            w->close();
    }
    if (app)
        app->SetQuitting(quitting);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drags a splitter's bar by dy with the mouse, held at its middle from press to release.
inline void DragSplitter(QWidget *bar, int dy)
{
    const QPoint grip = bar->mapTo(bar->window(), QPoint(bar->width() / 2, bar->height() / 2));
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->mapFrom(bar->window(), grip));
    QTest::mouseMove(bar, bar->mapFrom(bar->window(), grip + QPoint(0, dy)));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFrom(bar->window(), grip + QPoint(0, dy)));
}

// The rows of menu as the user sees them once it is pressed open; closed again without a choice.
inline QStringList RowsWhenPressed(SuperPopupMenu *menu)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, menu->height() / 2));
    EXPECT_TRUE(waitUntil([menu] { return menu->view()->isVisible(); }));
    QStringList rows;
    for (int row = 0; row < menu->ListCount(); ++row)
        rows << (menu->IsSeparatorRow(row) ? QStringLiteral("-") : menu->RowText(row));
    menu->hidePopup();
    EXPECT_TRUE(waitUntil([menu] { return !menu->view()->isVisible() && !QApplication::activePopupWidget(); }));
    return rows;
}

// Files of this computer dropped on a list's viewport just above its bottom edge (below its rows), as a
// drag from the desktop ends: enter, move, drop.
inline void DropFiles(QWidget *viewport, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint below(40, viewport->height() - 5);
    QDragEnterEvent enter(below, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent over(below, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &over);
    QDropEvent dropped(below, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
}

} // namespace UiTesting
