// Uploading local files and folders into a device folder, on a real WebDAV server.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "IdentitySetup.h"
#include "ShowFilesProbe.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include <QLabel>

#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "panels/UploadFileWindow.h"

namespace {

void Write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

TEST(UploadFileWindowTest, AnExistingFolderIsUploadedIntoAndKeepsItsContents)
{
    ScriptedUi::Instance().Reset();
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    server.WriteFile("shows/Demo/web/pics/old.png", "old");
    auto device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(server.Address()));
    ShowFilesProbe show(device, "shows/Demo/");

    QTemporaryDir local;
    Write(local.filePath("pics/new.png"), "new");
    Write(local.filePath("pics/deep/a.txt"), "a");
    Write(local.filePath("index.html"), "<html>");

    QPointer<UploadFileWindow> window =
        new UploadFileWindow(&show, device.get(), "web/", {local.filePath("pics"), local.filePath("index.html")});
    window->closeDelayMs = 0;
    // A folder, its files, then its sub-folders with all they hold.
    EXPECT_EQ(window->PendingPaths(), QStringList({"web/pics/", "web/pics/new.png", "web/pics/deep/",
                                                   "web/pics/deep/a.txt", "web/index.html"}));
    QStringList finished;
    QObject::connect(window, &UploadFileWindow::NotifyUploadFinished,
                     [&](UploadFileWindow *, const QString &path) { finished << path; });
    window->ShowModal();
    // It returns at once, with the window up and the upload under way; the window goes when done.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), window.data());
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 10000));

    EXPECT_EQ(finished, QStringList({"web/"}));
    EXPECT_EQ(server.ReadFile("shows/Demo/web/pics/old.png"), "old") << "nothing of the old folder was deleted";
    EXPECT_EQ(server.ReadFile("shows/Demo/web/pics/new.png"), "new");
    EXPECT_EQ(server.ReadFile("shows/Demo/web/pics/deep/a.txt"), "a");
    EXPECT_EQ(server.ReadFile("shows/Demo/web/index.html"), "<html>");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A name beyond U+00FF anywhere in what was dropped stops the whole upload before anything goes, and
// the window names the character.
TEST(UploadFileWindowTest, ANameBeyondLatin1IsToldAndNothingIsUploaded)
{
    ScriptedUi::Instance().Reset();
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    server.MakeFolder("shows/Demo/web");
    auto device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(server.Address()));
    ShowFilesProbe show(device, "shows/Demo/");
    QTemporaryDir local;
    Write(local.filePath(QString::fromUtf8("Caf\u00e9.txt")), "latin");
    Write(local.filePath(QString::fromUtf8("Pl\u00e4ne/Preis \u20ac.txt")), "euro");

    QPointer<UploadFileWindow> window = new UploadFileWindow(
        &show, device.get(), "web/",
        {local.filePath(QString::fromUtf8("Caf\u00e9.txt")), local.filePath(QString::fromUtf8("Pl\u00e4ne"))});
    window->closeDelayMs = 0;
    bool finished = false;
    QObject::connect(window, &UploadFileWindow::NotifyUploadFinished, [&] { finished = true; });
    window->ShowModal();
    EXPECT_EQ(window->ProgressLabel()->text(),
              QString::fromUtf8("\"Preis \u20ac.txt\" holds \"\u20ac\" (U+20AC): names on a Brevant hold letters up "
                                "to \"\u00ff\" (U+00FF)."));
    EXPECT_TRUE(window->isVisible()) << "the reason stays until the user closes the window";
    window->reject();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_FALSE(finished);

    // The same drop without the folder goes through; by its end anything sent before would be there.
    window = new UploadFileWindow(&show, device.get(), "web/", {local.filePath(QString::fromUtf8("Caf\u00e9.txt"))});
    window->closeDelayMs = 0;
    window->ShowModal();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 10000));
    EXPECT_EQ(server.RawNames("shows/Demo/web"), QList<QByteArray>({"Caf\xE9.txt"}))
        << "the stored file alone, one byte a letter, and no folder";
}

TEST(UploadFileWindowTest, AFailedStoreIsToldAndTheWindowEndsWithoutFinishing)
{
    ScriptedUi::Instance().Reset();
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    auto device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(server.Address()));
    ShowFilesProbe show(device, "shows/Missing/");
    QTemporaryDir local;
    Write(local.filePath("a.txt"), "a");
    // The show's folder does not exist: the store is refused, and so is the making of its web folder.
    QPointer<UploadFileWindow> window = new UploadFileWindow(&show, device.get(), "web/", {local.filePath("a.txt")});
    window->closeDelayMs = 0;
    bool finished = false;
    QObject::connect(window, &UploadFileWindow::NotifyUploadFinished, [&] { finished = true; });
    window->ShowModal();
    // The window stays up with the reason until the user closes it.
    QString shown;
    const auto reason = [&] {
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->text().startsWith("\"web/a.txt\""))
                shown = label->text();
        return !shown.isEmpty();
    };
    ASSERT_TRUE(waitUntil(reason, 10000));
    EXPECT_TRUE(window->isVisible());
    window->reject();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_FALSE(finished);
    // In words, not by its number.
    EXPECT_EQ(shown, "\"web/a.txt\" was not stored. " + DeviceErrorText(DeviceCodes::Conflict));
    EXPECT_FALSE(QFileInfo::exists(server.SdCard() + "/shows/Missing")) << "no folder was made above the show's";
}

TEST(UploadFileWindowTest, TenThousandEntriesOfflineRunOneAfterAnotherAndLinksAreNotFollowed)
{
    ScriptedUi::Instance().Reset();
    auto device = Brevant::MakeShared(); // an offline project: every answer comes inside its request
    QTemporaryDir local;
    QTemporaryDir project;
    const QString many = local.filePath("many");
    QDir().mkpath(many);
    for (int i = 0; i < 10000; ++i) {
        QFile file(many + QStringLiteral("/%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(i));
    }
    // A link back up the tree would never end.
    ASSERT_TRUE(QFile::link(many, many + "/loop"));
    Write(many + "/.hidden", "h");
    ShowFilesProbe show(device, project.path() + "/");
    QPointer<UploadFileWindow> window = new UploadFileWindow(&show, device.get(), "web/", {many});
    window->closeDelayMs = 0;
    EXPECT_EQ(window->PendingPaths().size(), 10001) << "the folder and its files; no link, no dot file";
    bool finished = false;
    QObject::connect(window, &UploadFileWindow::NotifyUploadFinished, [&] { finished = true; });
    window->ShowModal();
    // However slow the machine, the upload only fails this test when it stops moving.
    while (!window.isNull()) {
        const int at = window->ProgressIndicator()->value();
        ASSERT_TRUE(waitUntil([&] { return window.isNull() || window->ProgressIndicator()->value() != at; }, 60000))
            << "stuck at step " << at;
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(QDir(project.path() + "/web/many").entryList(QDir::Files).size(), 10000);
    QFile last(project.path() + "/web/many/09999.txt");
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), "9999");
    EXPECT_FALSE(QFileInfo::exists(project.path() + "/web/many/loop"));
}

TEST(UploadFileWindowTest, AFileGoneSinceTheDropStopsTheUpload)
{
    ScriptedUi::Instance().Reset();
    auto device = Brevant::MakeShared();
    QTemporaryDir local;
    QTemporaryDir project;
    Write(local.filePath("site/a.txt"), "a");
    Write(local.filePath("site/b.txt"), "b");
    ShowFilesProbe show(device, project.path() + "/");
    QPointer<UploadFileWindow> window = new UploadFileWindow(&show, device.get(), "web/", {local.filePath("site")});
    QFile::remove(local.filePath("site/a.txt"));
    window->ShowModal();
    ASSERT_TRUE(waitUntil([&] { return window->ProgressLabel()->text().startsWith("Error: File"); }));
    EXPECT_EQ(window->ProgressLabel()->text(), "Error: File '" + local.filePath("site/a.txt") + "' does not exist.");
    EXPECT_FALSE(QFileInfo::exists(project.path() + "/web/site/b.txt")) << "nothing after the stop";
    EXPECT_TRUE(window->isVisible());
    window->reject();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST(UploadFileWindowTest, TheStartNamesTheDeviceTheFilesGoTo)
{
    ScriptedUi::Instance().Reset();
    auto device = Brevant::MakeShared();
    SetUpIdentity(device).deviceName = "Stage Left";
    QTemporaryDir local;
    QTemporaryDir project;
    Write(local.filePath("a.txt"), "a");
    ShowFilesProbe show(device, project.path() + "/");
    QPointer<UploadFileWindow> window = new UploadFileWindow(&show, device.get(), "", {local.filePath("a.txt")});
    window->closeDelayMs = 0;
    window->ShowModal();
    EXPECT_EQ(window->ProgressLabel()->text(), "Starting upload of files to 'Stage Left'.");
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    QFile stored(project.filePath("a.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "a");
}

// The window holds the show's files beyond its own calls: once their owner is gone it asks nothing of
// them and says why it stopped.
TEST(UploadFileWindowTest, AnUploadWhoseDeviceWentStopsAndSaysSo)
{
    ScriptedUi::Instance().Reset();
    auto device = Brevant::MakeShared();
    QTemporaryDir local;
    QTemporaryDir project;
    Write(local.filePath("a.txt"), "a");
    auto show = std::make_unique<ShowFilesProbe>(device, project.path() + "/");
    QPointer<UploadFileWindow> window = new UploadFileWindow(show.get(), device.get(), "", {local.filePath("a.txt")});
    show.reset();
    window->ShowModal();
    ASSERT_TRUE(waitUntil([&] { return window->ProgressLabel()->text() == "The device is no longer available."; }));
    EXPECT_FALSE(QFileInfo::exists(project.filePath("a.txt")));
    EXPECT_TRUE(window->isVisible());
    window->reject();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

} // namespace
