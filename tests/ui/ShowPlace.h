#pragma once
// The shared show opened on a fake device's card, which replaces whatever is there whatever a request
// asks, or in a project folder: what another client does to its files, what reached the card, and the
// pages of numbered records as a test reads them.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "NumberedPageTesting.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "editors/cues/CuesEditorPanel.h"
#include "panels/DuplicateWindow.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVResourceListBox.h"

// The show's folder and the requests of a controller or a project folder, as a test reads them.
class ShowPlace : protected ShowOnFakeDevice {
protected:
    void OpenShow(bool offline)
    {
        using namespace EditorWindowTesting;
        mOffline = offline;
        ScriptedUi::Instance().Reset();
        UiTesting::FreshPreferences();
        if (offline) {
            QString error;
            ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
            window = OpenWindow(project.device, project.ShowPath());
        } else {
            StartCard();
            // A card that replaces whatever is there, whatever the request asks.
            fake.ignoresKeepGuards = true;
            StartDevice();
            window = OpenWindow(device, "shows/Demo/");
        }
        ASSERT_TRUE(window);
    }
    void CloseShowPlace()
    {
        CloseShow();
        QGuiApplication::clipboard()->clear();
    }

    bool Offline() const { return mOffline; }
    QString ShowFolder() const { return mOffline ? project.dir.path() : server.SdCard() + "/shows/Demo"; }
    QString Local(const QString &path) const { return ShowFolder() + u'/' + path; }
    // Another client writes a file of the show. Each write gets a time of its own, a minute after the
    // last: a listing sees it changed however soon after another it comes.
    void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(Local(path));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Written out first: a flush at closing would give the file the time of the closing.
        ASSERT_TRUE(file.flush());
        static int written = 0;
        const QDateTime when = QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(60 * ++written);
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QByteArray Read(const QString &path) const
    {
        QFile file(Local(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Exists(const QString &path) const { return QFileInfo::exists(Local(path)); }
    void Remove(const QString &path)
    {
        if (path.endsWith(u'/'))
            ASSERT_TRUE(QDir(Local(path)).removeRecursively());
        else if (Exists(path))
            ASSERT_TRUE(QFile::remove(Local(path)));
    }
    void RemoveShow() { ASSERT_TRUE(QDir(ShowFolder()).removeRecursively()); }

    // Nothing under way: no request of the window waits for its answer.
    bool Quiet() const
    {
        if (mOffline)
            return OfflineProject::PendingRepliesOfAll() == 0;
        if (device->BusyWebDAVSockets() != 0 || device->BusyHTTPSockets() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.key().startsWith("/sdcard/") && it.value() > 0)
                return false;
        return true;
    }
    // The controller's requests for the show's files since mark, as "METHOD path" (empty offline).
    qsizetype Mark() const { return mOffline ? 0 : fake.requests.size(); }
    QStringList Requests(qsizetype mark) const
    {
        QStringList asked;
        for (qsizetype i = mark; !mOffline && i < fake.requests.size(); ++i) {
            const QByteArray &target = fake.requests[i].target;
            if (target.startsWith("/sdcard/shows/Demo/"))
                asked << QString::fromLatin1(fake.requests[i].method) + u' ' +
                             QString::fromUtf8(target.mid(int(qstrlen("/sdcard/shows/Demo/"))));
        }
        return asked;
    }
    static qsizetype IndexOf(const QStringList &asked, const QString &request) { return asked.indexOf(request); }
    // Of those, the ones that write: a store, a copy, a move, a delete or a folder made.
    QStringList WritesSince(qsizetype mark) const
    {
        static const QRegularExpression writes(QStringLiteral("^(PUT|COPY|MOVE|DELETE|MKCOL) "));
        return Requests(mark).filter(writes);
    }
    // Every file under a folder of the show, by its path in the show, with its bytes.
    QMap<QString, QByteArray> Files(const QString &folder) const
    {
        QMap<QString, QByteArray> files;
        const QDir top(Local(folder));
        QDirIterator it(top.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = folder + top.relativeFilePath(it.next());
            files.insert(path, Read(path));
        }
        return files;
    }
    // The paths whose files differ between two such readings, or that only one of them has.
    static QStringList Differing(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
    {
        QStringList differing;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!after.contains(it.key()) || after.value(it.key()) != it.value())
                differing << it.key();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                differing << it.key();
        return differing;
    }
    // The show as the closing sheet names it, the sheet's question of changes not stored, and its
    // question of those the user chose not to store over what is there, of the records named.
    QString ShowName() const { return mOffline ? QFileInfo(project.dir.path()).fileName() : QStringLiteral("Demo"); }
    QString UnstoredQuestion() const
    {
        return QStringLiteral("Close \"%1\" without the changes that could not be stored?").arg(ShowName());
    }
    QString DeclinedQuestion(const QString &records) const
    {
        return QStringLiteral("Close \"%1\" without the changes to %2?").arg(ShowName(), records);
    }

    // The window closed with the one message that says its show has gone, after the questions asked
    // before the write, and nothing came back.
    void ExpectShowGoneClosed(int asked = 0)
    {
        using EditorWindowTesting::OfflineSettled;
        ScriptedUi &ui = ScriptedUi::Instance();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000)) << ui.LastMessage().toStdString();
        ASSERT_TRUE(OfflineSettled());
        ASSERT_EQ(ui.messages.size(), asked + 1) << ui.LastMessage().toStdString();
        EXPECT_TRUE(ui.messages.last().message.startsWith("This window must close because the show"))
            << ui.LastMessage().toStdString();
        EXPECT_FALSE(QFileInfo::exists(ShowFolder())) << "the show's folder came back";
    }

    EditorWindowTesting::Project project;
    QPointer<EditorWindow> window;

private:
    bool mOffline = false;
};

// A page of numbered records (the numbered pages, the cue and preset pages), whichever it is.
namespace RecordPageView {

inline QVResourceListBox *List(QVEditorPanel *page)
{
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
        return numbered->ObjectList;
    if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        return cues->ObjectList();
    return nullptr;
}

// The number of the new record that waits to be stored; -1 for none.
inline int64_t Pending(QVEditorPanel *page)
{
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
        return numbered->Pending.Number();
    if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        return cues->newResource();
    return -1;
}

// The name a record's file holds, read as a record of its kind.
template <class Record> QString NameIn(const QByteArray &bytes)
{
    Record record;
    record.StringValue(bytes);
    return record.name;
}

// Clicks a row as the user does, on its name, scrolled into view.
inline void ClickRow(QVResourceListBox *list, int row)
{
    ASSERT_GE(row, 0);
    list->SetScrollPosition(row);
    const int column = list->ColumnCount() - 2;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->ColumnLeft(column) + 4, list->HeadingHeight() +
                                                               (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                                                               list->DefaultRowHeight() / 2));
}

} // namespace RecordPageView
