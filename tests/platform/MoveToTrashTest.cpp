// The trash of an account whose data folder does not exist yet, and of one where no trash can be made:
// what is moved is in the trash, or still where it was, and never in the current folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Ui.h"

namespace {

// A home of its own and a current folder of its own for one test, the old ones back when it ends.
class FreshHome {
public:
    FreshHome() : mHome(qgetenv("HOME")), mCurrent(QDir::currentPath())
    {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir::setCurrent(current.path());
    }
    ~FreshHome()
    {
        qputenv("HOME", mHome);
        QDir::setCurrent(mCurrent);
    }
    FreshHome(const FreshHome &) = delete;
    FreshHome &operator=(const FreshHome &) = delete;

    QTemporaryDir home;
    QTemporaryDir current;
    QTemporaryDir shows;

private:
    QByteArray mHome;
    QString mCurrent;
};

// A show folder with one file, under the folder given.
QString ShowFolder(const QString &under)
{
    const QString path = under + QStringLiteral("/Gala");
    QDir().mkpath(path);
    QFile file(path + QStringLiteral("/show.cfg"));
    if (file.open(QIODevice::WriteOnly))
        file.write("name = \"Gala\";\n");
    return path;
}

} // namespace

TEST(MoveToTrash, WithoutADataFolderYetTheFolderGoesIntoTheHomeTrash)
{
    FreshHome fresh;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(data.startsWith(fresh.home.path())) << data.toStdString();
    ASSERT_FALSE(QFileInfo::exists(data));
    const QString folder = ShowFolder(fresh.shows.path());

    QString place;
    ASSERT_TRUE(platform::Ui::Current().MoveToTrash(folder, &place));
    EXPECT_EQ(place, data + QStringLiteral("/Trash/files/Gala"));
    EXPECT_TRUE(QFile::exists(place + QStringLiteral("/show.cfg")));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QDir(fresh.current.path()).isEmpty()) << "nothing went into the current folder";
}

TEST(MoveToTrash, WhereNoTrashCanBeMadeTheFolderStaysWhereItWas)
{
    FreshHome fresh;
    // The data folder cannot be made: a file stands where one of its parents would be.
    QFile blocker(fresh.home.path() + QStringLiteral("/.qttest"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = ShowFolder(fresh.shows.path());

    QString place = QStringLiteral("as it was");
    EXPECT_FALSE(platform::Ui::Current().MoveToTrash(folder, &place));
    EXPECT_EQ(place, "as it was");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/show.cfg")));
    EXPECT_TRUE(QDir(fresh.current.path()).isEmpty()) << "nothing went into the current folder";
}
