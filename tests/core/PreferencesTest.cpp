/*
 * Exercises the preferences store against real files in a folder made for each test. A store is
 * tied to its file by Load; from then on a change is written by an explicit Save or by the event
 * loop soon after, and ChangeWaiting tells whether such a write is still due. Tests that look at
 * the file after a change therefore wait for that first. The later tests put damaged files or
 * another writer's content in the store's place on disk and check what is kept, merged or moved
 * aside.
 */
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
#include "FileBytes.h"
#include "LogCapture.h"
#include "WaitUntil.h"
#include "WithoutCapabilities.h"
#include "core/PreferencesModule.h"

using PreferencesModule::Prefs;

namespace {

// Each test has its own application name, so its folder is its own and goes away afterwards.
class PreferencesTest : public testing::Test {
protected:
    // Members are initialised in the order of their declaration, and each path is built from the
    // one before. Moving appName, folder or filePath below would build a path from a string that
    // does not exist yet.
    PreferencesTest()
        : appName(QStringLiteral("Brevant Test ") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
          folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + appName),
          filePath(folder + QLatin1Char('/') + appName + QStringLiteral(".pref"))
    {
    }
    // Removes the whole folder, files kept aside included. A test that takes away permissions must
    // restore them before this runs.
    ~PreferencesTest() override { QDir(folder).removeRecursively(); }

    // Replaces the whole file and creates the folder if needed. A failed ASSERT leaves just this
    // helper; the test that called it goes on.
    void WriteFile(const QByteArray &content)
    {
        QDir().mkpath(folder);
        // The file is closed and flushed when it goes out of scope, so a Load right after the call
        // sees all the bytes.
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that is missing or cannot be opened reads as empty bytes, the same as an empty file;
    // tests that must tell them apart ask QFile::exists.
    QByteArray ReadFile()
    {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Text that does not parse gives an empty object, so a comparison with an object that has
    // members fails.
    QJsonObject OnDisk() { return QJsonDocument::fromJson(ReadFile()).object(); }

    // Runs what the event loop has posted so far, zero-time timers among them.
    static bool LoopTurned()
    {
        bool reached = false;
        // Declared after reached and so destroyed before it. Should the wait give up, the timers
        // go with the context and cannot write to a local that is gone.
        QObject context;
        // The inner timer is started when the outer one fires, so reached turns true one turn
        // later than what was already posted at the call.
        QTimer::singleShot(0, &context, [&] { QTimer::singleShot(0, &context, [&] { reached = true; }); });
        return waitUntil([&] { return reached; });
    }

    const QString appName;
    const QString folder;
    const QString filePath;
};

} // namespace

TEST_F(PreferencesTest, FileLivesInTheApplicationDataFolderUnderTheAppName)
{
    Prefs prefs(QStringLiteral("Brevant Studio 2"));
    // The path is empty until Load has settled it.
    EXPECT_EQ(prefs.FilePath(), QString());
    prefs.Load();
    EXPECT_EQ(prefs.FilePath(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QStringLiteral("/Brevant Studio 2/Brevant Studio 2.pref"));
    // In test mode QStandardPaths points to folders of its own, which keeps these tests away from
    // the user's real preferences.
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
}

TEST_F(PreferencesTest, MissingFileLoadsFalseCreatesTheFolderAndSaveCreatesTheFile)
{
    Prefs prefs(appName);
    // False says that there was nothing to read. The folder is made all the same, so that the Save
    // below has a place to write to.
    EXPECT_FALSE(prefs.Load());
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_FALSE(QFile::exists(filePath));
    EXPECT_EQ(prefs.IntegerValue("NavigatorPreferredWidth", -1), -1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(QFile::exists(filePath));
}

TEST_F(PreferencesTest, ValuesSurviveSaveAndLoadInANewStore)
{
    {
        // This store is gone before the second one is made, so what the second one holds can have
        // come from the file alone.
        Prefs prefs(appName);
        prefs.Load();
        prefs.SetIntegerValue("NavigatorPreferredWidth", 640);
        prefs.SetIntegerValue("Big", 9007199254740993LL); // beyond a double's exact range
        prefs.SetStringValue("NavigatorColumnWidths", QString::fromUtf8("30,72,25% \u20ac"));
        // With a second argument StringArrayValue and JSONArrayValue set the list; with the key
        // alone they read it.
        prefs.StringArrayValue("Texts", {"a", "b"});
        prefs.JSONArrayAppend("RemoteDevices", QJsonObject{{"Name", "Stage"}, {"Address", "127.0.0.1"},
                                                           {"Serial", "A1"}, {"Model", 160}});
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs(appName);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.IntegerValue("NavigatorPreferredWidth", -1), 640);
    EXPECT_EQ(prefs.IntegerValue("Big", -1), 9007199254740993LL);
    EXPECT_EQ(prefs.StringValue("NavigatorColumnWidths", ""), QString::fromUtf8("30,72,25% \u20ac"));
    EXPECT_EQ(prefs.StringArrayValue("Texts"), QStringList({"a", "b"}));
    const QList<QJsonObject> devices = prefs.JSONArrayValue("RemoteDevices");
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0]["Address"].toString(), "127.0.0.1");
    EXPECT_EQ(devices[0]["Model"].toInteger(), 160);
}

TEST_F(PreferencesTest, GettersAnswerDefaultsAndStoreNothing)
{
    // The store is never loaded here; the getters answer without a file.
    Prefs prefs(appName);
    EXPECT_EQ(prefs.IntegerValue("LayoutScale", 100), 100);
    EXPECT_EQ(prefs.StringValue("NavigatorColumnWidths", ""), "");
    EXPECT_TRUE(prefs.StringArrayValue("Nothing").isEmpty());
    EXPECT_TRUE(prefs.JSONArrayValue("RemoteDevices").isEmpty());
    // Get takes no default, so this throws. It also shows that the calls above, which did pass
    // defaults, left no value behind.
    EXPECT_THROW(prefs.Get("LayoutScale"), PreferencesModule::PreferenceNotFoundException);
}

TEST_F(PreferencesTest, GetOfAMissingKeyNamesTheKey)
{
    Prefs prefs(appName);
    try {
        prefs.Get("LayoutScale");
        FAIL() << "no error";
    } catch (const PreferencesModule::PreferenceNotFoundException &error) {
        EXPECT_EQ(error.Message, "Preference value 'LayoutScale' does not exist.");
        EXPECT_STREQ(error.what(), "Preference value 'LayoutScale' does not exist.");
    }
    // With the key alone, Operator_Lookup reads and throws as Get does; with a value, as in the
    // next test, it sets.
    EXPECT_THROW(prefs.Operator_Lookup("UpdateAuto"), PreferencesModule::PreferenceNotFoundException);
}

TEST_F(PreferencesTest, GetAndSetKeepAnyKind)
{
    Prefs prefs(appName);
    prefs.Set("Real", 2.5);
    prefs.Set("Flag", true);
    // A stored null is a value that exists: Get returns it below instead of throwing.
    prefs.Set("Nothing", QJsonValue::Null);
    prefs.Operator_Lookup("Object", QJsonObject{{"x", 1}});
    EXPECT_EQ(prefs.Get("Real"), QJsonValue(2.5));
    EXPECT_EQ(prefs.Get("Flag"), QJsonValue(true));
    EXPECT_TRUE(prefs.Get("Nothing").isNull());
    EXPECT_EQ(prefs.Operator_Lookup("Object").toObject()["x"].toInt(), 1);
    // Setters replace a value of any kind.
    prefs.SetIntegerValue("Real", 7);
    EXPECT_EQ(prefs.Get("Real").toInteger(), 7);
}

TEST_F(PreferencesTest, EmptyListsAreStoredAsAnEmptyObject)
{
    Prefs prefs(appName);
    prefs.Load();
    // The empty braces are the new value, so this call sets an empty list and does not read one.
    prefs.JSONArrayValue("RemoteDevices", {});
    prefs.StringArrayValue("Texts", {});
    ASSERT_TRUE(prefs.Save());
    const QJsonObject saved = QJsonDocument::fromJson(ReadFile()).object();
    // On disk an empty list is {} and not []. The list getters must take that object for an empty
    // list, which the second store checks.
    EXPECT_EQ(saved["RemoteDevices"], QJsonValue(QJsonObject()));
    EXPECT_EQ(saved["Texts"], QJsonValue(QJsonObject()));

    Prefs again(appName);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(again.JSONArrayValue("RemoteDevices").isEmpty());
    EXPECT_TRUE(again.StringArrayValue("Texts").isEmpty());
}

TEST_F(PreferencesTest, AppendsGrowTheList)
{
    Prefs prefs(appName);
    // The key does not exist yet, so the first append has to create the list.
    prefs.JSONArrayAppend("RemoteDevices", QJsonObject{{"Address", "127.0.0.1"}});
    ASSERT_EQ(prefs.Get("RemoteDevices").toArray().size(), 1);
    prefs.JSONArrayAppend("RemoteDevices", QJsonObject{{"Address", "127.0.0.2"}});
    const QList<QJsonObject> devices = prefs.JSONArrayValue("RemoteDevices");
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[1]["Address"].toString(), "127.0.0.2");

    prefs.StringArrayAppend("Texts", "one");
    prefs.StringArrayAppend("Texts", "two");
    EXPECT_EQ(prefs.StringArrayValue("Texts"), QStringList({"one", "two"}));
}

TEST_F(PreferencesTest, AppendsWorkOnTheirOwnStore)
{
    // The global store has the same name and also starts without Texts. An append that went to it
    // instead of to other would show in the checks below.
    PreferencesModule::Initialize(appName);
    Prefs other(appName);
    other.StringArrayAppend("Texts", "mine");
    EXPECT_EQ(other.StringArrayValue("Texts"), QStringList({"mine"}));
    EXPECT_TRUE(PreferencesModule::Preferences->StringArrayValue("Texts").isEmpty());
    // The global store would otherwise outlive this test and its folder.
    PreferencesModule::Preferences.reset();
}

TEST_F(PreferencesTest, ListsOfTheWrongKindReadAsEmpty)
{
    WriteFile(R"({"Text": "abc", "Object": {"a": 1}, "Number": 5,
                  "Mixed": ["a", {"Address": "x"}, 3, null, "b"],
                  "Devices": [{"Address": "x"}, "stray", {"Address": "y"}]})");
    Prefs prefs(appName);
    ASSERT_TRUE(prefs.Load());
    EXPECT_TRUE(prefs.StringArrayValue("Text").isEmpty());
    EXPECT_TRUE(prefs.StringArrayValue("Object").isEmpty());
    EXPECT_TRUE(prefs.JSONArrayValue("Number").isEmpty());
    // Strings stay and the number 3 becomes "3", while the object and the null are left out: five
    // entries give three.
    EXPECT_EQ(prefs.StringArrayValue("Mixed"), QStringList({"a", "3", "b"}));
    // The stray string is no object and is left out, so two of three entries remain.
    EXPECT_EQ(prefs.JSONArrayValue("Devices").size(), 2);
    // Nothing was changed by reading.
    EXPECT_EQ(prefs.Get("Text").toString(), "abc");
}

TEST_F(PreferencesTest, TypedGettersConvertOtherKinds)
{
    WriteFile(R"({"Text": "42px", "Real": 2.9, "Flag": true, "Int": 12, "Null": null})");
    Prefs prefs(appName);
    ASSERT_TRUE(prefs.Load());
    // The leading digits count, so "42px" gives 42. Below, 2.9 is cut to 2 and not rounded to 3,
    // and true gives 1.
    EXPECT_EQ(prefs.IntegerValue("Text", -1), 42);
    EXPECT_EQ(prefs.IntegerValue("Real", -1), 2);
    EXPECT_EQ(prefs.IntegerValue("Flag", -1), 1);
    // A stored null counts as no value for the typed getters, which answer the default, though Get
    // would return it.
    EXPECT_EQ(prefs.IntegerValue("Null", -1), -1);
    EXPECT_EQ(prefs.StringValue("Int", ""), "12");
    EXPECT_EQ(prefs.StringValue("Real", ""), "2.9");
    EXPECT_EQ(prefs.StringValue("Null", "d"), "d");
}

TEST_F(PreferencesTest, StoredValueWinsOverTheDefault)
{
    WriteFile(R"({"UpdateAuto": 0})");
    Prefs prefs(appName);
    ASSERT_TRUE(prefs.Load());
    // Zero is a stored value like any other; a getter that tested for non-zero would answer 1
    // here.
    EXPECT_EQ(prefs.IntegerValue("UpdateAuto", 1), 0);
}

TEST_F(PreferencesTest, EmptyOrBlankFileLoadsAsEmpty)
{
    for (const QByteArray &content : {QByteArray(), QByteArray(" \n\t \r\n")}) {
        WriteFile(content);
        Prefs prefs(appName);
        // True, unlike for a missing file: the file was read and simply held nothing.
        EXPECT_TRUE(prefs.Load());
        EXPECT_EQ(prefs.IntegerValue("UpdateAuto", 1), 1);
    }
}

// A file that is not the preferences' JSON object is kept aside, and the store keeps what it held.
TEST_F(PreferencesTest, BadFileKeepsTheStoreAndGoesAside)
{
    WriteFile(R"({"LayoutScale": 150})");
    Prefs prefs(appName);
    // The time is part of a kept file's name. With a fixed clock the name is known in advance, and
    // several files kept in the same second have to share it.
    prefs.SetClock([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7)); });
    ASSERT_TRUE(prefs.Load());
    EXPECT_FALSE(prefs.UnreadableFile());
    int n = 1;
    // Cut short, valid JSON that is no object, and no JSON at all: each has to be refused.
    for (const QByteArray &bad : {QByteArray("{\"LayoutScale\": "), QByteArray("[1, 2]"), QByteArray("not json")}) {
        WriteFile(bad);
        EXPECT_FALSE(prefs.Load()) << bad.constData();
        // The same store is loaded again each time, so 150 comes from the good file at the start.
        EXPECT_EQ(prefs.IntegerValue("LayoutScale", 100), 150) << bad.constData();
        // The condition reads n before raising it. The first file gets no number; for the second n
        // has become 3, so n - 1 gives " 2", and the third gets " 3".
        const QString kept = folder + "/" + appName + " (unreadable 2024-03-09 21.05.07)" +
                             (n++ == 1 ? QString() : " " + QString::number(n - 1)) + ".pref";
        ASSERT_TRUE(prefs.UnreadableFile());
        EXPECT_EQ(prefs.UnreadableFile()->keptAs, kept);
        EXPECT_EQ(FileBytes(kept), bad);
        // The bad file was moved and not copied, which leaves the way clear for the Save below.
        EXPECT_FALSE(QFile::exists(filePath));
    }
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(QJsonDocument::fromJson(ReadFile()).object()["LayoutScale"].toInt(), 150);
}

// The preferences as a remote device added leaves them, written by hand.
const QByteArray kRemembered = R"({
    "LayoutScale": 150,
    "RemoteDevices": [
        {
            "Address": "127.0.0.1:8080",
            "Name": "Upstairs"
        }
    ]
}
)";

struct DamagedCase {
    const char *name;
    QByteArray bytes;
    bool unreadable; // nobody may read it
};

// A preferences file that is there but cannot be read whole is never saved over: before anything is
// written, its bytes are kept beside it under a name of its own that no earlier kept file has, and
// the store starts empty, on the defaults. The next change writes a fresh file in its place.
TEST_F(PreferencesTest, AFileThatCannotBeReadWholeIsKeptBesideItUnderANameOfItsOwn)
{
    // A process with the right capabilities reads files whatever their permission bits say, so the
    // unreadable case needs one without them. On false the test ends here with nothing checked.
    if (!RunsWithoutCapabilities())
        return;
    const qsizetype member = kRemembered.indexOf("\"RemoteDevices\"");
    QByteArray stray = kRemembered;
    // The byte lands right before the quote that opens the key, after the comma and the indent.
    stray.insert(member, '#');
    QByteArray strayInAValue = kRemembered;
    // The position is looked up in kRemembered, which still equals the copy at this point. Two
    // letters on, the byte stands between "Up" and "stairs"; 0xFF does not occur in UTF-8.
    strayInAValue.insert(kRemembered.indexOf("Upstairs") + 2, char(0xFF));
    const DamagedCase cases[] = {
        {"cut in half", kRemembered.left(kRemembered.size() / 2), false},
        {"a stray byte between two members", stray, false},
        {"a stray byte that is no text in a value", strayInAValue, false},
        {"a file nobody may read", kRemembered, true},
    };
    const QString stem = folder + "/" + appName + " (unreadable 2024-03-09 21.05.07)";
    const QStringList keptNames{stem + ".pref", stem + " 2.pref"};
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without kept files, so the names begin again at the one without a
        // number.
        QDir(folder).removeRecursively();
        // Twice: the second file, kept in the same second, leaves the first as it was.
        for (const QString &keptAs : keptNames) {
            // In the second round this replaces the file that the first round's change wrote.
            WriteFile(c.bytes);
            // Without the right to read, the file can still be renamed, since a rename needs write
            // permission on the folder and not on the file.
            if (c.unreadable)
                ASSERT_TRUE(QFile::setPermissions(filePath, QFile::WriteOwner));
            // A new store each round: one that had loaded before would keep its old values, and
            // the checks for defaults would fail.
            Prefs prefs(appName);
            prefs.SetClock([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7)); });
            EXPECT_FALSE(prefs.Load());
            ASSERT_TRUE(prefs.UnreadableFile());
            EXPECT_EQ(prefs.UnreadableFile()->keptAs, keptAs);
            EXPECT_EQ(prefs.IntegerValue("LayoutScale", 100), 100) << "the defaults";
            EXPECT_TRUE(prefs.JSONArrayValue("RemoteDevices").isEmpty());
            EXPECT_FALSE(QFileInfo::exists(filePath));

            prefs.SetIntegerValue("UpdateType", 1);
            ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
            // The lone key shows that nothing was salvaged from the damaged file: LayoutScale is
            // not in the new one either.
            EXPECT_EQ(OnDisk(), QJsonObject({{"UpdateType", 1}}));
        }
        for (const QString &kept : keptNames) {
            // The permissions move with the file, so the kept one has to be made readable before
            // its bytes can be compared.
            if (c.unreadable)
                ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
            EXPECT_EQ(FileBytes(kept), c.bytes) << kept.toStdString();
        }
        // The two kept files and the fresh one; a temporary file left behind would make it four.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
}

// A file that can be neither read nor moved aside (its folder may not be written) stays in place,
// byte for byte, and nothing is saved over it; once it can be moved, a save keeps it aside first.
TEST_F(PreferencesTest, AFileThatCannotBeReadNorKeptAsideIsNeverSavedOver)
{
    if (!RunsWithoutCapabilities())
        return;
    WriteFile(kRemembered);
    ASSERT_TRUE(QFile::setPermissions(filePath, QFile::WriteOwner));
    // The folder can still be listed and entered, but nothing in it can be created, renamed or
    // removed.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Runs when the test body is left, by a failed ASSERT too, and so before the fixture's
    // destructor, which could not empty a folder without write permission.
    const AtScopeExit writable([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
    });
    Prefs prefs(appName);
    prefs.SetClock([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7)); });
    EXPECT_FALSE(prefs.Load());
    ASSERT_TRUE(prefs.UnreadableFile());
    // An unreadable file was found, yet the empty name says that it could not be moved.
    EXPECT_EQ(prefs.UnreadableFile()->keptAs, QString());
    prefs.SetIntegerValue("UpdateType", 1);
    // The waiting ends although nothing could be written: a failed attempt is not left pending.
    ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
    EXPECT_FALSE(prefs.Save());
    // The listing shows that no second file appeared; the contents are compared further down, once
    // the file may be read.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({appName + ".pref"}));

    // The folder writable again, the file unreadable still: kept aside, and the store written whole.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The move is tried again as part of the save. The change made while the folder was locked is
    // still in the store and reaches the new file.
    EXPECT_TRUE(prefs.Save());
    const QString kept = folder + "/" + appName + " (unreadable 2024-03-09 21.05.07).pref";
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(FileBytes(kept), kRemembered);
    EXPECT_EQ(OnDisk(), QJsonObject({{"UpdateType", 1}}));
}

TEST_F(PreferencesTest, SecondLoadReplacesOrKeeps)
{
    WriteFile(R"({"A": 1, "B": 2})");
    Prefs prefs(appName);
    ASSERT_TRUE(prefs.Load());
    WriteFile(R"({"A": 3})");
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.IntegerValue("A", -1), 3);
    // B is gone because a successful load replaces the whole store and does not merge into it.
    EXPECT_EQ(prefs.IntegerValue("B", -1), -1);
    QFile::remove(filePath);
    // A missing file leaves the store alone, so A keeps the 3 from the load before.
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.IntegerValue("A", -1), 3);
}

TEST_F(PreferencesTest, SaveBeforeLoadWritesNothing)
{
    Prefs prefs(appName);
    prefs.SetIntegerValue("LayoutScale", 50);
    // Without a Load there is no path to write to, so Save refuses and the value stays in memory.
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(QFile::exists(filePath));
}

TEST_F(PreferencesTest, SaveRewritesTheWholeFileAsIndentedJson)
{
    Prefs prefs(appName);
    prefs.Load();
    // Makes the first file much longer than the second. If the second save wrote over the start of
    // the file without shortening it, a tail of x would remain.
    prefs.SetStringValue("NavigatorColumnWidths", QString(500, QLatin1Char('x')));
    ASSERT_TRUE(prefs.Save());
    prefs.Set("NavigatorColumnWidths", QJsonValue::Null);
    prefs.SetIntegerValue("LayoutScale", 75);
    ASSERT_TRUE(prefs.Save());

    const QByteArray text = ReadFile();
    QJsonParseError error;
    const QJsonObject saved = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    EXPECT_EQ(saved["LayoutScale"].toInt(), 75);
    EXPECT_FALSE(text.contains("xxxx"));
    EXPECT_TRUE(text.contains("\n    \"LayoutScale\": 75")); // one member per line
    // Only the preferences file is left behind: the atomic write cleans up after itself.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({appName + ".pref"}));
}

TEST_F(PreferencesTest, SaveThatCannotWriteAnswersFalse)
{
    Prefs prefs(appName);
    prefs.Load();
    // Load made the folder; Save does not make it again and answers false.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(prefs.Save());
    // A folder where the file should be cannot be replaced by the file.
    QDir().mkpath(filePath);
    EXPECT_FALSE(prefs.Save());
    // The failed save must leave the folder in place and not remove it to make room.
    EXPECT_TRUE(QFileInfo(filePath).isDir());
}

TEST_F(PreferencesTest, InitializeMakesAFreshApplicationStore)
{
    PreferencesModule::Initialize(appName);
    ASSERT_NE(PreferencesModule::Preferences, nullptr);
    PreferencesModule::Preferences->SetIntegerValue("LayoutScale", 50);
    // Initialize makes the store but does not load it, so Save answers false and the 50 exists in
    // memory only.
    EXPECT_FALSE(PreferencesModule::Preferences->Save());
    PreferencesModule::Initialize(appName);
    // The second call put a new store in place of the first, so the default is answered and not
    // 50.
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("LayoutScale", 100), 100);
    PreferencesModule::Preferences.reset();
}

// A crash or a kill after a change loses nothing: the file holds every change once the event loop has
// turned, whichever setter made it.
TEST_F(PreferencesTest, EveryChangeReachesTheFileWithoutASave)
{
    Prefs prefs(appName);
    prefs.SetIntegerValue("LayoutScale", 75);
    // Gives a write that the change might have posted time to happen, so that the missing file
    // means something.
    ASSERT_TRUE(LoopTurned());
    EXPECT_FALSE(QFile::exists(filePath)) << "nothing is written before the file is loaded";

    prefs.Load();
    prefs.SetIntegerValue("LayoutScale", 50);
    prefs.SetStringValue("UpdateServer", "http://127.0.0.1:1");
    prefs.StringArrayValue("InternetTestHosts", {"127.0.0.1"});
    QJsonObject remote;
    remote.insert("Address", "127.0.0.1:8080");
    prefs.JSONArrayAppend("RemoteDevices", remote);
    prefs.Set("NavigatorColumnWidths", "30,*");
    // Five changes by five different setters are made without returning to the event loop, and
    // this one wait has to cover them all.
    ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
    const QJsonObject saved = OnDisk();
    EXPECT_EQ(saved["LayoutScale"].toInt(), 50);
    EXPECT_EQ(saved["UpdateServer"].toString(), "http://127.0.0.1:1");
    EXPECT_EQ(saved["InternetTestHosts"].toArray(), QJsonArray({"127.0.0.1"}));
    EXPECT_EQ(saved["RemoteDevices"].toArray(), QJsonArray({remote}));
    EXPECT_EQ(saved["NavigatorColumnWidths"].toString(), "30,*");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({appName + ".pref"}));
}

// What is set again as it was (a remote device that answers each second) writes nothing.
TEST_F(PreferencesTest, AValueSetAsItWasWritesNothing)
{
    Prefs prefs(appName);
    prefs.Load();
    QJsonObject remote;
    remote.insert("Address", "127.0.0.1:8080");
    remote.insert("Name", "Upstairs");
    prefs.JSONArrayValue("RemoteDevices", {remote});
    prefs.SetIntegerValue("LayoutScale", 50);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(filePath); }));
    // With the file gone, any further write would show by bringing it back.
    ASSERT_TRUE(QFile::remove(filePath));
    prefs.JSONArrayValue("RemoteDevices", {remote});
    prefs.SetIntegerValue("LayoutScale", 50);
    // Setting an equal value, a whole list included, does not even schedule a write. The turn of
    // the loop below confirms that none comes.
    EXPECT_FALSE(prefs.ChangeWaiting());
    ASSERT_TRUE(LoopTurned());
    EXPECT_FALSE(QFile::exists(filePath));
}

TEST_F(PreferencesTest, AChangeThatCannotBeWrittenIsLogged)
{
    Prefs prefs(appName);
    prefs.Load();
    // The folder that takes the file's name has to appear after Load, which would otherwise meet
    // it first.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QDir().mkpath(filePath); // a folder where the file should be
    LogCapture log;
    prefs.SetIntegerValue("LayoutScale", 50);
    // The change stops waiting when its write fails, so one failure gives one warning and not a
    // stream of them.
    ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
    const QList<LogCapture::Line> lines = log.In("brevant.core");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    EXPECT_EQ(lines[0].text, "The preferences could not be written to " + filePath);
}

// What another writer puts in the file while the program runs (a second copy of the program, the user
// by hand): the keys this copy did not change since it last read or wrote the file keep what the file
// holds, those it changed go over it, and the store then holds what was written.
struct SharedFileCase {
    const char *name;
    QByteArray atLoad;
    // Set and saved before the other writer writes.
    QJsonObject mineBefore;
    // Replaces the whole file, so a key left out here counts as removed by the other writer.
    QByteArray otherWrites;
    // Set after; a save follows.
    QJsonObject mineAfter;
    QByteArray expected;
};

TEST_F(PreferencesTest, ASaveWritesOnlyWhatThisCopyChangedOverWhatTheFileHoldsNow)
{
    // What counts as changed starts anew with each write. In the third case this copy saved 200
    // before the other writer put 75; after that it changed the width alone, so 75 stays. In the
    // fifth it sets 200 after the other's 75 without having written in between, so 200 wins.
    const SharedFileCase cases[] = {
        {"a key another writer added", R"({"LayoutScale": 150})", {},
         R"({"LayoutScale": 150, "UpdateServer": "http://127.0.0.1:9"})", {{"NavigatorPreferredWidth", 640}},
         R"({"LayoutScale": 150, "UpdateServer": "http://127.0.0.1:9", "NavigatorPreferredWidth": 640})"},
        {"a key another writer changed", R"({"LayoutScale": 150, "UpdateAuto": 1})", {},
         R"({"LayoutScale": 75, "UpdateAuto": 1})", {{"UpdateAuto", 0}}, R"({"LayoutScale": 75, "UpdateAuto": 0})"},
        {"a key this copy changed before another writer changed it", R"({"LayoutScale": 150})",
         {{"LayoutScale", 200}}, R"({"LayoutScale": 75})", {{"NavigatorPreferredWidth", 640}},
         R"({"LayoutScale": 75, "NavigatorPreferredWidth": 640})"},
        {"a key this copy added before another writer changed it", R"({})", {{"DesktopFolder", "Shows A"}},
         R"({"DesktopFolder": "Shows B"})", {{"UpdateAuto", 0}}, R"({"DesktopFolder": "Shows B", "UpdateAuto": 0})"},
        {"a key both changed since this copy's last write: this copy's", R"({"LayoutScale": 150})", {},
         R"({"LayoutScale": 75, "UpdateAuto": 0})", {{"LayoutScale", 200}},
         R"({"LayoutScale": 200, "UpdateAuto": 0})"},
        {"a key another writer removed", R"({"LayoutScale": 150, "DesktopFolder": "Shows A"})", {},
         R"({"LayoutScale": 150})", {{"UpdateAuto", 0}}, R"({"LayoutScale": 150, "UpdateAuto": 0})"},
        {"a list goes whole as one key", R"({"InternetTestHosts": ["127.0.0.1"]})",
         {}, R"({"InternetTestHosts": ["127.0.0.1", "127.0.0.2"]})", {{"InternetTestHosts", QJsonArray{"127.0.0.3"}}},
         R"({"InternetTestHosts": ["127.0.0.3"]})"},
    };
    for (const SharedFileCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.atLoad);
        Prefs prefs(appName);
        ASSERT_TRUE(prefs.Load());
        for (auto it = c.mineBefore.begin(); it != c.mineBefore.end(); ++it)
            prefs.Set(it.key(), it.value());
        // Settles the changes in mineBefore, so they are no longer this copy's to put over the
        // file.
        ASSERT_TRUE(prefs.Save());
        // Must follow the save; written earlier, it would be merged there and the case would test
        // something else.
        WriteFile(c.otherWrites);
        for (auto it = c.mineAfter.begin(); it != c.mineAfter.end(); ++it)
            prefs.Set(it.key(), it.value());
        ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
        const QJsonObject expected = QJsonDocument::fromJson(c.expected).object();
        // Expected text that did not parse would give an empty object, and the loop over its keys
        // below would check nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(OnDisk(), expected);
        QJsonObject stored;
        // Get throws for a missing key, so a key that was written but did not reach the store is
        // reported by name.
        for (const QString &key : expected.keys())
            EXPECT_NO_THROW(stored.insert(key, prefs.Get(key))) << key.toStdString();
        EXPECT_EQ(stored, expected) << "the store holds what was written";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({appName + ".pref"}));
    }
}

// The remote devices go entry by entry, told apart by their addresses, letter case aside: what this
// copy added, changed or removed goes over the file's list, which keeps every other entry, in its
// place. This copy's list is changed as the device list changes it: a copy of the stored list set back.
struct RemoteDevicesCase {
    const char *name;
    QByteArray otherWrites;
    // Edits the list in place. It gets a copy of the stored list, so the store learns of the edit
    // when the list is set back.
    std::function<void(QList<QJsonObject> &)> change;
    QByteArray expected;
};

TEST_F(PreferencesTest, TheRemoteDevicesGoEntryByEntryOverTheFilesList)
{
    const QByteArray atLoad = R"({"RemoteDevices": [
        {"Address": "stage.local:8080", "Name": "Stage"},
        {"Address": "Booth.local", "Name": "Booth"}]})";
    const QByteArray othersAdded = R"({"RemoteDevices": [
        {"Address": "stage.local:8080", "Name": "Stage"},
        {"Address": "Booth.local", "Name": "Booth"},
        {"Address": "127.0.0.3", "Name": "Theirs"}]})";
    // Returns a reference into the list, so that assigning to a member changes the entry itself.
    // The address is compared exactly; callers pass it as atLoad spells it. On a miss the first
    // entry is returned after the failure is noted, because a reference must refer to something.
    const auto at = [](QList<QJsonObject> &list, const QString &address) -> QJsonObject & {
        for (QJsonObject &entry : list)
            if (entry["Address"].toString() == address)
                return entry;
        ADD_FAILURE() << "no entry " << address.toStdString();
        return list.first();
    };
    // Each result starts from the file's list and its order. When this copy removes Booth, Theirs
    // stays though this copy never saw it. An entry this copy renamed and the other writer removed
    // comes back at the end. If no entry is left, the key holds {} as for any empty list.
    const RemoteDevicesCase cases[] = {
        {"this copy adds one", othersAdded,
         [](QList<QJsonObject> &list) { list.append({{"Address", "127.0.0.4"}, {"Name", "Mine"}}); },
         R"({"RemoteDevices": [{"Address": "stage.local:8080", "Name": "Stage"}, {"Address": "Booth.local", "Name": "Booth"},
             {"Address": "127.0.0.3", "Name": "Theirs"}, {"Address": "127.0.0.4", "Name": "Mine"}]})"},
        {"this copy removes one", othersAdded,
         [](QList<QJsonObject> &list) { list.removeAt(1); },
         R"({"RemoteDevices": [{"Address": "stage.local:8080", "Name": "Stage"},
             {"Address": "127.0.0.3", "Name": "Theirs"}]})"},
        {"this copy renames one", othersAdded,
         [&](QList<QJsonObject> &list) { at(list, "stage.local:8080")["Name"] = "Main Stage"; },
         R"({"RemoteDevices": [{"Address": "stage.local:8080", "Name": "Main Stage"},
             {"Address": "Booth.local", "Name": "Booth"}, {"Address": "127.0.0.3", "Name": "Theirs"}]})"},
        {"another writer renamed the other one", R"({"RemoteDevices": [
             {"Address": "stage.local:8080", "Name": "Stage"}, {"Address": "Booth.local", "Name": "Booth 2"}]})",
         [&](QList<QJsonObject> &list) { at(list, "stage.local:8080")["Name"] = "Main Stage"; },
         R"({"RemoteDevices": [{"Address": "stage.local:8080", "Name": "Main Stage"},
             {"Address": "Booth.local", "Name": "Booth 2"}]})"},
        {"the file spells the address in other letters", R"({"RemoteDevices": [
             {"Address": "127.0.0.3", "Name": "Theirs"}, {"Address": "BOOTH.LOCAL", "Name": "Booth"},
             {"Address": "STAGE.local:8080", "Name": "Stage"}]})",
         [&](QList<QJsonObject> &list) {
             // Index 1 is Booth.local in this copy's list. In the file it is BOOTH.LOCAL at the
             // same index by chance; the match goes by address, and the renamed entry takes this
             // copy's spelling.
             list.removeAt(1);
             at(list, "stage.local:8080")["Name"] = "Main Stage";
         },
         R"({"RemoteDevices": [{"Address": "127.0.0.3", "Name": "Theirs"},
             {"Address": "stage.local:8080", "Name": "Main Stage"}]})"},
        {"another writer removed the one this copy renamed", R"({"RemoteDevices": [
             {"Address": "Booth.local", "Name": "Booth"}]})",
         [&](QList<QJsonObject> &list) { at(list, "stage.local:8080")["Name"] = "Main Stage"; },
         R"({"RemoteDevices": [{"Address": "Booth.local", "Name": "Booth"},
             {"Address": "stage.local:8080", "Name": "Main Stage"}]})"},
        {"this copy removes every one", othersAdded, [](QList<QJsonObject> &list) { list.clear(); },
         R"({"RemoteDevices": [{"Address": "127.0.0.3", "Name": "Theirs"}]})"},
        {"nothing left", R"({"RemoteDevices": [{"Address": "Booth.local", "Name": "Booth"}]})",
         [](QList<QJsonObject> &list) { list.removeAt(1); }, R"({"RemoteDevices": {}})"},
        {"set back as it was: the file's list stays", othersAdded, [](QList<QJsonObject> &) {}, othersAdded},
    };
    for (const RemoteDevicesCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(atLoad);
        Prefs prefs(appName);
        ASSERT_TRUE(prefs.Load());
        // Comes after Load, so the store still holds the list of atLoad and does not know the
        // other writer's entries.
        WriteFile(c.otherWrites);
        QList<QJsonObject> list = prefs.JSONArrayValue("RemoteDevices");
        c.change(list);
        prefs.JSONArrayValue("RemoteDevices", list);
        // Forces a write in every case. The last one sets the list back unchanged, which alone
        // would write nothing and so could not show that the file's list survives a save.
        prefs.SetIntegerValue("NavigatorPreferredWidth", 640);
        ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
        QJsonObject expected = QJsonDocument::fromJson(c.expected).object();
        ASSERT_FALSE(expected.isEmpty());
        expected.insert("NavigatorPreferredWidth", 640);
        EXPECT_EQ(OnDisk(), expected);
        // The store takes over the merged list too; otherwise its next change would start from a
        // list without the other writer's entries.
        EXPECT_EQ(prefs.Get("RemoteDevices"), expected.value("RemoteDevices"));
    }
}

// A file that another writer left cut short is kept aside before the save, as a start-up keeps it;
// the save then writes this copy's store whole, and the log says both.
TEST_F(PreferencesTest, AFileFoundNotWholeAtASaveIsKeptAsideAndTheStoreWrittenWhole)
{
    WriteFile(kRemembered);
    Prefs prefs(appName);
    prefs.SetClock([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7)); });
    ASSERT_TRUE(prefs.Load());
    // Cut inside a key, so the text as a whole does not parse, though LayoutScale can still be
    // made out.
    const QByteArray cut = R"({"LayoutScale": 75, "RemoteDevices": [{"Addr)";
    WriteFile(cut);
    // Starts after the load, so the lines counted below belong to the save.
    LogCapture log;
    prefs.SetIntegerValue("NavigatorPreferredWidth", 640);
    ASSERT_TRUE(waitUntil([&] { return !prefs.ChangeWaiting(); }));
    const QString kept = folder + "/" + appName + " (unreadable 2024-03-09 21.05.07).pref";
    EXPECT_EQ(FileBytes(kept), cut);
    // LayoutScale is the 150 loaded at the start: the 75 that can be seen in the cut file is not
    // taken over.
    EXPECT_EQ(OnDisk(), QJsonObject({{"LayoutScale", 150},
                                     {"RemoteDevices", QJsonArray{QJsonObject{{"Address", "127.0.0.1:8080"},
                                                                              {"Name", "Upstairs"}}}},
                                     {"NavigatorPreferredWidth", 640}}));
    const QList<LogCapture::Line> lines = log.In("brevant.core");
    // Moving the file aside and writing the new one are told in a single warning.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    EXPECT_EQ(lines[0].text, "The preferences file " + filePath + " could not be read; it is kept as " + kept +
                                 " and the preferences of this program are written whole in its place");
    // UnreadableFile answers for Load alone; a file kept aside by a save shows in the log.
    EXPECT_FALSE(prefs.UnreadableFile()) << "what the start-up found";
}
