/*
 * Exercises device naming, firmware lookup and work on project folders, using real files in
 * temporary folders and a fake only for the device. The file tests build a tree, call one copy,
 * delete or create function, and compare a listing or the bytes left on disk. The resources folder
 * is a shared setting, so the tests that depend on it use a fixture that points it at a temporary
 * folder and resets it afterwards. Links, existing files and a locked folder cover the cases where
 * a wrong step would lose data.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "WithoutCapabilities.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/FileExtensions.h"
#include "core/FirmwareExtensions.h"
#include "core/ShowTransferPaths.h"

using namespace BrevantDeviceExtensions;

namespace {

// Offers just Identity().model, which is enough for the generation checks to take it through a
// plain or a shared pointer.
struct FakeDevice {
    struct Known {
        qint64 model = 0;
    } known;
    const Known &Identity() const { return known; }
};

// Makes missing parent folders first and replaces the content of an existing file. The fatal check
// leaves only this helper: the calling test goes on and fails later.
void WriteFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Every path under root, relative, sorted; folders end in "/".
QStringList Tree(const QString &root)
{
    QStringList paths;
    const QDir base(root);
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QString &)> walk = [&](const QString &folder) {
        // Hidden entries must be asked for, or dot files would be missing from the listing; System
        // brings in links whose target is gone.
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                 QDir::Hidden | QDir::System)) {
            // isDir() follows links, so links are ruled out separately. Otherwise a link to its
            // own parent folder would be walked over and over.
            const bool isFolder = entry.isDir() && !entry.isSymLink();
            paths.append(base.relativeFilePath(entry.filePath()) + (isFolder ? "/" : ""));
            if (isFolder)
                walk(entry.filePath());
        }
    };
    walk(root);
    // Makes the result independent of the order in which the folder was read; a folder still comes
    // before its content, being a prefix of it.
    paths.sort();
    return paths;
}

// Points the resources folder at a temporary folder for one test.
class ResourcesTest : public testing::Test {
protected:
    // Members are built before the constructor body runs, so the temporary path already exists
    // here.
    ResourcesTest() { FileExtensions::SetResourcesFolder(resources.path()); }
    // A null string brings back the default folder. This runs before the temporary folder is
    // removed, as members are destroyed after the body.
    ~ResourcesTest() override { FileExtensions::SetResourcesFolder(QString()); }
    // Only builds the path; the Firmware folder appears with the first file written into it.
    QString Firmware(const QString &name) { return resources.path() + "/Firmware/" + name; }
    QTemporaryDir resources;
};

} // namespace

TEST(DeviceModels, Captions)
{
    // From 100 to 4095 the second-lowest hex digit picks the caption in these rows: 0xA0, 0xA7 and
    // 0x1A3 are all QV-410. An id without a caption shows its generation and decimal number, so
    // 0x1C0 gives 256 + 192 = 448. Only -1 has an empty caption; -2 is numbered like other unknown
    // ids.
    const std::pair<int64_t, QString> cases[] = {
        {8, "QV-340"},         {9, "Brevant (9)"},   {-1, ""},              {-2, "Brevant (-2)"},
        {0, "Unknown"},        {1, "QV-300"},        {5, "QV-PCB"},         {99, "Brevant (99)"},
        {0xA0, "QV-410"},      {0xA7, "QV-410"},     {0x1A3, "QV-410"},     {0x1C0, "Brevant 2 (448)"},
        {0xB5, "QV-420"},      {0xE0, "QV-440"},     {0xD0, "QV-450"},      {100, "Brevant 2 (100)"},
        {4096, "TQ-TSL7*"},    {4112, "TQ-TSL7"},    {4097, "Tessel (4097)"}, {0x2010, "TQ-TSL7"},
    };
    for (const auto &[id, caption] : cases)
        EXPECT_EQ(GetModelFromID(id), caption) << id;
}

TEST(DeviceModels, Generations)
{
    // The checks sit on both sides of the borders: below 100, negative ids included, is the first
    // generation, 100 to 4095 the second, and Tessel starts at 4096.
    EXPECT_TRUE(IsBrevant1(99));
    EXPECT_TRUE(IsBrevant1(-5));
    EXPECT_FALSE(IsBrevant2(99));
    EXPECT_TRUE(IsBrevant2(100));
    EXPECT_TRUE(IsBrevant2(4095));
    EXPECT_FALSE(IsBrevant2(4096));
    EXPECT_TRUE(IsTessel(4096));
    EXPECT_FALSE(IsTessel(4095));

    // The inner braces fill known, so 0xA0 becomes the model: 160, within 100 to 4095.
    FakeDevice second{{0xA0}};
    FakeDevice panel{{4112}};
    EXPECT_TRUE(IsBrevant2(&second));
    EXPECT_FALSE(IsTessel(&second));
    EXPECT_TRUE(IsTessel(std::make_shared<FakeDevice>(panel)));
    // Null pointers of either kind answer false. The cast gives the null a device type, which a
    // bare nullptr lacks.
    EXPECT_FALSE(IsBrevant2(static_cast<FakeDevice *>(nullptr)));
    EXPECT_FALSE(IsTessel(std::shared_ptr<FakeDevice>()));
}

TEST(Firmware, VersionFromFileName)
{
    // The version must follow the leading letters directly and end at a known extension, whatever
    // the case. A suffix such as b2 belongs to it; a dash before the digits or text after the
    // extension gives an empty result.
    const std::pair<QString, QString> cases[] = {
        {"brevant3.1.5.b2f", "3.1.5"}, {"brevant3.1.5b2.b2f", "3.1.5b2"}, {"notes.txt", ""},
        {"brevant.b2f", ""},           {"tessel1.2.0.t7f", "1.2.0"},      {"BREVANT3.0.1.B2F", "3.0.1"},
        {"brevant3.1.5.b2f.bak", ""},  {"brevant-3.1.5.b2f", ""},         {"brevant3.1.5.zip", ""},
    };
    for (const auto &[name, version] : cases)
        EXPECT_EQ(FirmwareExtensions::GetVersionStrFromFileName(name), version) << name.toStdString();
}

TEST_F(ResourcesTest, FirmwareImageIsFoundByPrefixAndExtension)
{
    EXPECT_EQ(FirmwareExtensions::GetFirmwareFolder(), resources.path() + "/Firmware");
    EXPECT_EQ(FirmwareExtensions::GetFirmwareFile("brevant", ".b2f"), QString()); // no folder yet

    WriteFile(Firmware("readme.txt"));
    WriteFile(Firmware("tessel1.2.0.t7f"));
    // The folder exists now, but neither a text file nor the other family's image may match.
    EXPECT_EQ(FirmwareExtensions::GetFirmwareFile("brevant", ".b2f"), QString());
    WriteFile(Firmware("BREVANT3.0.1.B2F"));
    // The name comes back as spelt on disk, not as the lower-case prefix asked for.
    EXPECT_EQ(FirmwareExtensions::GetFirmwareFile("brevant", ".b2f"), Firmware("BREVANT3.0.1.B2F"));
    EXPECT_EQ(FirmwareExtensions::GetFirmwareFile("tessel", ".t7f"), Firmware("tessel1.2.0.t7f"));
    // The lookup returns a full path while the version is read from a bare file name, hence
    // fileName() in between.
    EXPECT_EQ(FirmwareExtensions::GetVersionStrFromFileName(
                  QFileInfo(FirmwareExtensions::GetFirmwareFile("tessel", ".t7f")).fileName()),
              "1.2.0");
}

TEST_F(ResourcesTest, ResourcesFolderCanBeMovedAndRestored)
{
    EXPECT_EQ(FileExtensions::GetResourcesFolder(), resources.path());
    // The fixture's destructor resets the folder once more, which changes nothing.
    FileExtensions::SetResourcesFolder(QString());
    EXPECT_EQ(FileExtensions::GetResourcesFolder(), QCoreApplication::applicationDirPath() + "/resources");
}

TEST(Projects, RecognisedByTheirShowFile)
{
    QTemporaryDir root;
    const QString project = root.path() + "/Demo";
    QDir().mkpath(project);
    EXPECT_FALSE(FileExtensions::IsValidBrevantProject(project));
    WriteFile(project + "/show.cfg");
    EXPECT_TRUE(FileExtensions::IsValidBrevantProject(project));
    // The path must name the folder, not the show file in it.
    EXPECT_FALSE(FileExtensions::IsValidBrevantProject(project + "/show.cfg"));
    EXPECT_FALSE(FileExtensions::IsValidBrevantProject(root.path() + "/Missing"));
    WriteFile(root.path() + "/Nested/sub/show.cfg");
    // A show file deeper down does not make the outer folder a project.
    EXPECT_FALSE(FileExtensions::IsValidBrevantProject(root.path() + "/Nested"));
}

// The hidden folder a show download arrives in holds a show.cfg from its first files on: only its
// name tells it from a show, and it is never one. Folders named almost so are shows.
TEST(Projects, TheFolderADownloadArrivesInIsNoShow)
{
    QTemporaryDir root;
    // An arrival name is a dot, a show name, ".incomplete-download-" and exactly six ASCII letters
    // or digits. The false rows break parts of that: in "..incomplete-download-abcdef" the show
    // name between the dots is empty.
    const struct {
        const char *name;
        bool arrival;
    } cases[] = {
        {".Demo.incomplete-download-q7Xk2P", true},
        {".Big Show 2.incomplete-download-000000", true},
        {"..incomplete-download-abcdef", false}, // no show's name
        {".incomplete-download-abcdef", false},
        {"Demo.incomplete-download-q7Xk2P", false}, // not hidden
        {".Demo.incomplete-download-q7Xk2", false},
        {".Demo.incomplete-download-q7Xk2P9", false},
        {".Demo.incomplete-download-q7X-2P", false},
        {".Demo.incomplete-download-q7Xk2\u00e9", false},
        {".Demo.download-q7Xk2P", false},
        {".Demo", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded as UTF-8, so the accented letter arrives as one character that is a letter but
        // not ASCII.
        const QString folder = root.path() + "/" + QString::fromUtf8(c.name);
        WriteFile(folder + "/show.cfg");
        EXPECT_EQ(ShowTransferPaths::IsArrivalFolder(folder), c.arrival);
        // A closing slash must not matter, although the last part of such a path is empty when
        // split at slashes.
        EXPECT_EQ(ShowTransferPaths::IsArrivalFolder(folder + "/"), c.arrival);
        EXPECT_EQ(FileExtensions::IsValidBrevantProject(folder), !c.arrival);
    }
    EXPECT_EQ(ShowTransferPaths::ArrivalFolderName("Demo", "q7Xk2P"), ".Demo.incomplete-download-q7Xk2P");
    // The lock lies beside the folder, not in it. Unless the slash is dropped first, the result
    // would be a file named ".lock" inside.
    EXPECT_EQ(ShowTransferPaths::ArrivalLock(root.path() + "/.Demo.incomplete-download-q7Xk2P/"),
              root.path() + "/.Demo.incomplete-download-q7Xk2P.lock");
}

TEST(Projects, TemplateIsCopiedWithoutDotFiles)
{
    QTemporaryDir root;
    const QString source = root.path() + "/Template";
    WriteFile(source + "/show.cfg", "dmx = {};");
    WriteFile(source + "/.DS_Store");
    WriteFile(source + "/cues/1.cue", "C1");
    WriteFile(source + "/.hidden/kept.txt", "k");
    QDir().mkpath(source + "/stations/empty");

    const QString project = root.path() + "/New Show";
    ASSERT_TRUE(FileExtensions::CopyFolderTo(source, project, false));
    // Leaving out dot files does not leave out dot folders: .hidden is copied with its content,
    // and the empty folder is copied too.
    EXPECT_EQ(Tree(project), QStringList({".hidden/", ".hidden/kept.txt", "cues/", "cues/1.cue", "show.cfg",
                                          "stations/", "stations/empty/"}));
    EXPECT_EQ(FileBytes(project + "/cues/1.cue"), "C1");
    EXPECT_TRUE(FileExtensions::IsValidBrevantProject(project));

    const QString all = root.path() + "/All";
    ASSERT_TRUE(FileExtensions::CopyFolderTo(source, all, true));
    EXPECT_TRUE(Tree(all).contains(".DS_Store"));
}

TEST(Projects, CopyOfAFileOrIntoAnExistingFile)
{
    QTemporaryDir root;
    WriteFile(root.path() + "/a.cfg", "A");
    QDir().mkpath(root.path() + "/dest");
    // A file as the folder source copies nothing and succeeds.
    EXPECT_TRUE(FileExtensions::CopyFolderTo(root.path() + "/a.cfg", root.path() + "/nothing", false));
    // Not even the destination folder is made.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/nothing"));

    // Into an existing folder the file is copied under its own name.
    EXPECT_TRUE(FileExtensions::CopyFileOrFolder(root.path() + "/a.cfg", root.path() + "/dest", false));
    EXPECT_EQ(FileBytes(root.path() + "/dest/a.cfg"), "A");
    // The copy never replaces a file already there.
    WriteFile(root.path() + "/a.cfg", "B");
    // The source now holds B, so reading A below proves that the old copy was kept and not
    // replaced by equal bytes.
    EXPECT_FALSE(FileExtensions::CopyFileOrFolder(root.path() + "/a.cfg", root.path() + "/dest", false));
    EXPECT_EQ(FileBytes(root.path() + "/dest/a.cfg"), "A");
    EXPECT_FALSE(FileExtensions::CopyFileOrFolder(root.path() + "/missing", root.path() + "/dest", false));
    // A destination that is a file, not a folder, fails.
    EXPECT_FALSE(FileExtensions::CopyFolderTo(root.path() + "/dest", root.path() + "/a.cfg", false));
}

TEST(Projects, CopyKeepsLinksAsLinks)
{
    QTemporaryDir root;
    WriteFile(root.path() + "/src/show.cfg");
    // The link points to the folder it lies in, so a copy that followed it would not end.
    ASSERT_TRUE(QFile::link(root.path() + "/src", root.path() + "/src/loop"));
    ASSERT_TRUE(FileExtensions::CopyFolderTo(root.path() + "/src", root.path() + "/copy", true));
    EXPECT_TRUE(QFileInfo(root.path() + "/copy/loop").isSymLink());
    // Tree marks folders with a slash, so a plain "loop" confirms that it is no real folder.
    EXPECT_EQ(Tree(root.path() + "/copy"), QStringList({"loop", "show.cfg"}));
}

TEST(Projects, DeleteRemovesTheWholeTree)
{
    QTemporaryDir root;
    const QString project = root.path() + "/Demo";
    WriteFile(project + "/show.cfg");
    // A hidden file: a deletion that lists only visible entries would leave it, and the folder
    // could not be removed.
    WriteFile(project + "/.activeshow");
    WriteFile(project + "/cues/1.cue");
    WriteFile(project + "/presets/zone1/2.cue");
    QDir().mkpath(project + "/stations/empty");
    EXPECT_EQ(FileExtensions::DeleteEntireFolder(project, false), 0);
    EXPECT_FALSE(QFileInfo::exists(project));
    // A folder that is already gone, or no path at all, counts as success.
    EXPECT_EQ(FileExtensions::DeleteEntireFolder(project, false), 0);
    EXPECT_EQ(FileExtensions::DeleteEntireFolder(QString(), false), 0);
}

TEST(Projects, DeleteNeverFollowsLinks)
{
    QTemporaryDir root;
    WriteFile(root.path() + "/outside/precious.txt", "keep");
    WriteFile(root.path() + "/Demo/show.cfg");
    // One link to a folder and one to a file, since following either could destroy what lies
    // outside the project.
    ASSERT_TRUE(QFile::link(root.path() + "/outside", root.path() + "/Demo/link"));
    ASSERT_TRUE(QFile::link(root.path() + "/outside/precious.txt", root.path() + "/Demo/file-link"));
    EXPECT_EQ(FileExtensions::DeleteEntireFolder(root.path() + "/Demo", false), 0);
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Demo"));
    EXPECT_EQ(FileBytes(root.path() + "/outside/precious.txt"), "keep");
}

// A folder without write permission holds a file the deletion cannot remove; for root too, whose
// capabilities the test drops.
TEST(Projects, DeleteGoesOnAfterAnUndeletableFile)
{
    // With its capabilities root may write despite the mode bits: the locked file would go and
    // nothing would fail.
    if (!RunsWithoutCapabilities())
        return;
    for (const bool continueOnError : {true, false}) {
        QTemporaryDir root;
        const QString tree = root.path() + "/Demo";
        WriteFile(tree + "/a.cfg");
        WriteFile(tree + "/locked/keep.txt");
        WriteFile(tree + "/sub/b.cue");
        WriteFile(tree + "/z.cfg");

        // On Unix, removing a file needs write permission on its folder, not on the file. Read and
        // execute remain, so the folder can still be listed and entered.
        ASSERT_TRUE(QFile::setPermissions(tree + "/locked", QFile::ReadOwner | QFile::ExeOwner));
        const int code = FileExtensions::DeleteEntireFolder(tree, continueOnError);
        // Restored before the checks, so the temporary folder can be cleaned up even if one of
        // them fails.
        QFile::setPermissions(tree + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EXPECT_NE(code, 0);
        EXPECT_TRUE(QFileInfo::exists(tree + "/locked/keep.txt"));
        EXPECT_TRUE(QFileInfo::exists(tree)) << "the folder stays when anything failed";
        // Files go before sub-folders, so both top-level files are gone either way.
        EXPECT_FALSE(QFileInfo::exists(tree + "/a.cfg"));
        EXPECT_FALSE(QFileInfo::exists(tree + "/z.cfg"));
        // "locked" comes before "sub": only going on reaches sub.
        EXPECT_EQ(QFileInfo::exists(tree + "/sub"), !continueOnError) << continueOnError;
    }
}

TEST(Projects, CreatePathMakesTheFoldersButNotTheFile)
{
    QTemporaryDir root;
    const QString path = root.path() + "/a/b/c/file.cfg";
    EXPECT_EQ(FileExtensions::NewFolderItemCreatePath(path), path);
    EXPECT_TRUE(QFileInfo(root.path() + "/a/b/c").isDir());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Already there: nothing changes.
    EXPECT_EQ(FileExtensions::NewFolderItemCreatePath(path), path);
    // With a closing slash the last part is a folder as well, so d is made, while file.cfg above
    // was not.
    EXPECT_EQ(FileExtensions::NewFolderItemCreatePath(root.path() + "/a/d/"), root.path() + "/a/d/");
    EXPECT_TRUE(QFileInfo(root.path() + "/a/d").isDir());
}

TEST(Projects, OpenOrCreateKeepsContent)
{
    QTemporaryDir root;
    const QString path = root.path() + "/1.cue";
    {
        // The block lets go of the file at its end, so CUE1 is on disk before the second opening.
        auto file = FileExtensions::OpenOrCreate(path);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->size(), 0);
        file->write("CUE1");
    }
    {
        auto file = FileExtensions::OpenOrCreate(path);
        ASSERT_NE(file, nullptr);
        // Opened at the start and not at the end, as appending would.
        EXPECT_EQ(file->pos(), 0);
        EXPECT_EQ(file->readAll(), "CUE1");
        // Reading moved the position to the end. Back at 0, the X replaces one byte and the rest
        // stays, so CUE1 becomes XUE1.
        file->seek(0);
        file->write("X");
    }
    EXPECT_EQ(FileBytes(path), "XUE1");
    // Only the file itself is created: missing parent folders give a null result.
    EXPECT_EQ(FileExtensions::OpenOrCreate(root.path() + "/missing/dir/f"), nullptr);
}
