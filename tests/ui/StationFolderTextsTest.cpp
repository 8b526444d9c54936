// What a station's folder holds besides its records, and the file operations that bring the folder
// in line with changed station settings.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "StationFileBytes.h"
#include "device/FileQueueWrite.h"
#include "editors/stations/writes/StationFolderTexts.h"
#include "model/OutputResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"

namespace {

using StationFolderTexts::FolderSettings;

const QByteArray kProtectedAccess = ProtectedStationAccess(3);

TEST(StationFolderTextsTest, AccessRulesWithAndWithoutAPassword)
{
    EXPECT_EQ(StationFolderTexts::HTAccess(true, 3), kProtectedAccess);
    EXPECT_EQ(StationFolderTexts::HTAccess(true, 12).split('\n')[2], "AuthUserFile /run/show/stations/12/htpasswd");
    EXPECT_EQ(StationFolderTexts::HTAccess(false, 3), "Allow from All\n");
    EXPECT_EQ(StationFolderTexts::HTAccess(false, 0), "Allow from All\n");
}

// The visitors let in without a login: our own clients and the earlier stations, in any case, and no
// browser that merely mentions them.
TEST(StationFolderTextsTest, OwnClientsPassTheAccessRulesWithoutALogin)
{
    const QList<QByteArray> lines = StationFolderTexts::HTAccess(true, 1).split('\n');
    const QList<QByteArray> words = lines[4].split(' ');
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words[0], "BrowserMatchNoCase");
    EXPECT_EQ(words[2], "qv-allow");
    // The directive itself ignores case; so does this reading of it.
    const QRegularExpression pattern(QString::fromLatin1(words[1]), QRegularExpression::CaseInsensitiveOption);
    ASSERT_TRUE(pattern.isValid());
    const struct {
        const char *agent;
        bool in;
    } cases[] = {
        {"brevant-studio/2.0 (layout)", true},
        {"Brevant Studio 2", true},
        {"BREVANT", true},
        {"merrow/1.4", true},
        {"Merrow Station", true},
        {"Mozilla/5.0 (X11; Linux) brevant", false},
        {" brevant", false},
        {"Mozilla/5.0 Merrow", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pattern.match(QString::fromLatin1(c.agent)).hasMatch(), c.in) << c.agent;
}

TEST(StationFolderTextsTest, PasswordLineHoldsTheBase64OfTheSha1Digest)
{
    const struct {
        QString user;
        QString password;
        QByteArray line;
    } cases[] = {
        {"admin", "secret", "admin:{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=\n"},
        {"admin", "Secret", "admin:{SHA}9OeodA2wt6C/2OYwdyYUdfYfwqY=\n"},
        {"a:b c", "", "a:b c:{SHA}2jmj7l5rSw0yVb/vlWAYkK/YBwk=\n"},
        {"bühne", QStringLiteral("p\u00e4sswort"), "b\xc3\xbchne:{SHA}BR7+Bvi0sQeKBhFeAnvx2QNiUqA=\n"},
    };
    for (const auto &c : cases) {
        const QByteArray line = StationFolderTexts::HTPasswd(c.user, c.password);
        EXPECT_EQ(line, c.line) << c.user.toStdString();
        EXPECT_EQ(line.size() - line.indexOf("{SHA}") - 5 - 1, 28);
    }
}

StationResource StyledStation(const QString &style, int64_t buttons, int64_t color)
{
    StationResource station(4);
    EXPECT_TRUE(station.style(style));
    station.buttons(buttons);
    station.colorID(color);
    return station;
}

TEST(StationFolderTextsTest, BlankLayoutByStyle)
{
    const struct {
        QString style;
        int64_t buttons;
        int64_t color;
        QByteArray text;
    } cases[] = {
        {"Tessel", -1, 3, "{ \"background\":\"#69c\", \"controls\":[] }\n"},
        {"custom", -1, 0, "{ \"background\":\"#69c\", \"controls\":[] }\n"},
        {"Marlowen", 6, 2,
         "{ \"background\":\"#fff\", \"controls\":[{ \"x\":16, \"y\":16, \"type\":\"qvMarlowen\", \"width\":196, "
         "\"height\":324, \"numButtons\":6, \"stationColor\":2, \"stationNumber\":1, "
         "\"svg_id\":\"BrevantStudioSvg1\" }] }\n"},
        {"TAVEL", 8, 0,
         "{ \"background\":\"#fff\", \"controls\":[{ \"x\":16, \"y\":16, \"type\":\"qvTavel\", \"width\":196, "
         "\"height\":324, \"numButtons\":8, \"stationColor\":0, \"stationNumber\":1, "
         "\"svg_id\":\"BrevantStudioSvg1\" }] }\n"},
        {"KRX-214", 8, 1, ""},
        {"", 8, 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StationFolderTexts::BlankLayout(StyledStation(c.style, c.buttons, c.color)), c.text)
            << c.style.toStdString();
}

// An item as "store <path>" or "delete <path>"; stored files carry their bytes after a bar.
QString FolderItemText(const std::shared_ptr<FileQueueItem> &item)
{
    const auto *queued = dynamic_cast<FileQueueWrite *>(item.get());
    if (!queued)
        return "?";
    const ShowWrite write = queued->Write();
    switch (write.kind()) {
    case ShowWrite::Kind::StoreFile: return "store " + write.Target() + " | " + QString::fromUtf8(write.Data());
    case ShowWrite::Kind::StoreResource: return "store " + write.Object()->Path();
    case ShowWrite::Kind::Delete: return "delete " + write.Target();
    default: return "?";
    }
}

FolderSettings Settings(int64_t buttons, int64_t contacts, int64_t outputs, int64_t ports, bool web = false,
                        const QString &user = {}, const QString &password = {})
{
    FolderSettings s;
    s.buttons = buttons;
    s.contacts = contacts;
    s.outputs = outputs;
    s.ports = ports;
    s.webAccess = web;
    s.userName = user;
    s.password = password;
    return s;
}

TEST(StationFolderTextsTest, FolderChangesInTheirOrder)
{
    const QString htpasswd = "store stations/3/htpasswd | admin:{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=\n";
    const struct {
        const char *name;
        FolderSettings stored;
        FolderSettings wanted;
        int64_t stationButtons; // -1: buttons of the station's own choosing
        QStringList items;
    } cases[] = {
        {"web access on with a login", Settings(0, 0, 0, 0), Settings(0, 0, 0, 0, true, "admin", "secret"), 0,
         {htpasswd, "store stations/3/html/.htaccess | " + QString::fromLatin1(kProtectedAccess)}},
        {"web access on without a password", Settings(0, 0, 0, 0, true, "admin", "secret"),
         Settings(0, 0, 0, 0, true, "admin", ""), 0,
         {"store stations/3/html/.htaccess | Allow from All\n", "delete stations/3/htpasswd"}},
        {"web access off", Settings(0, 0, 0, 0, true, "admin", "secret"), Settings(0, 0, 0, 0, false, "admin", "secret"),
         0, {"delete stations/3/html/.htaccess", "delete stations/3/htpasswd"}},
        {"a password that only changed its case is written",
         Settings(0, 0, 0, 0, true, "admin", "Secret"), Settings(0, 0, 0, 0, true, "admin", "secret"), 0,
         {htpasswd, "store stations/3/html/.htaccess | " + QString::fromLatin1(kProtectedAccess)}},
        {"a user name that only changed its case is written",
         Settings(0, 0, 0, 0, true, "Admin", "secret"), Settings(0, 0, 0, 0, true, "admin", "secret"), 0,
         {htpasswd, "store stations/3/html/.htaccess | " + QString::fromLatin1(kProtectedAccess)}},
        {"nothing changed", Settings(8, 8, 8, 2, true, "admin", "secret"), Settings(8, 8, 8, 2, true, "admin", "secret"),
         8, {}},
        {"fewer buttons: the highest goes first", Settings(5, 0, 0, 0), Settings(3, 0, 0, 0), 3,
         {"delete stations/3/p1/5.button", "delete stations/3/p1/4.button"}},
        {"more buttons: the lowest new one first", Settings(3, 0, 0, 0), Settings(5, 0, 0, 0), 5,
         {"store stations/3/p1/4.button", "store stations/3/p1/5.button"}},
        {"from nothing", Settings(0, 0, 0, 0), Settings(0, 2, 2, 1), 0,
         {"store stations/3/1.contact", "store stations/3/2.contact", "store stations/3/1.output",
          "store stations/3/2.output", "store stations/3/1.port"}},
        {"fewer contacts, outputs and ports", Settings(0, 2, 3, 2), Settings(0, 1, 1, 0), 0,
         {"delete stations/3/2.contact", "delete stations/3/3.output", "delete stations/3/2.output",
          "delete stations/3/2.port", "delete stations/3/1.port"}},
        {"a station of its own buttons keeps its button files", Settings(4, 0, 0, 0), Settings(9, 1, 0, 0), -1,
         {"store stations/3/1.contact"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StationResource station(3);
        station.buttons(c.stationButtons);
        FolderSettings stored = c.stored;
        const auto items = StationFolderTexts::FolderChanges(stored, c.wanted, station, "stations/3/",
                                                             "stations/3/p1/", 1);
        QStringList texts;
        for (const auto &item : items)
            texts << FolderItemText(item.item);
        EXPECT_EQ(texts, c.items);
        // The stored side now describes the folder as it will be.
        EXPECT_EQ(stored.contacts, c.wanted.contacts);
        EXPECT_EQ(stored.outputs, c.wanted.outputs);
        EXPECT_EQ(stored.ports, c.wanted.ports);
        EXPECT_EQ(stored.buttons, c.stationButtons == -1 ? c.stored.buttons : c.wanted.buttons);
        EXPECT_FALSE(StationFolderTexts::WebAccessDiffers(stored, c.wanted));
    }
}

// New records are blank ones of their kind, each in its own folder; a new port has the port's
// defaults, so it works at once.
TEST(StationFolderTextsTest, NewRecordsAreBlankOnesOfTheirKind)
{
    StationResource station(2);
    station.buttons(1);
    FolderSettings stored = Settings(0, 0, 0, 0);
    const auto items = StationFolderTexts::FolderChanges(stored, Settings(1, 1, 1, 1), station, "stations/2/",
                                                         "stations/2/");
    ASSERT_EQ(items.size(), 4u);
    std::vector<std::shared_ptr<Resource>> records;
    for (const auto &item : items) {
        auto *store = dynamic_cast<FileQueueWrite *>(item.item.get());
        ASSERT_TRUE(store && store->Write().Object());
        records.push_back(store->Write().Object());
    }
    auto button = std::dynamic_pointer_cast<TriggerResource>(records[0]);
    auto contact = std::dynamic_pointer_cast<TriggerResource>(records[1]);
    auto output = std::dynamic_pointer_cast<OutputResource>(records[2]);
    auto port = std::dynamic_pointer_cast<PortResource>(records[3]);
    ASSERT_TRUE(button && contact && output && port);
    EXPECT_EQ(button->resType, 0);
    EXPECT_EQ(button->StringValue(), TriggerResource(1).StringValue());
    EXPECT_EQ(contact->resType, 1);
    EXPECT_EQ(output->resType, 2);
    EXPECT_EQ(port->resType, 3);
    EXPECT_EQ(port->resID, 1);
    EXPECT_EQ(port->baud, PortResource::kDefaultBaud);
    EXPECT_EQ(port->format, 0);
    EXPECT_EQ(port->Path(), "stations/2/1.port");
    for (const auto &record : records)
        EXPECT_EQ(record->newResID, -1);
}

// Each change names what it writes as the user is told of it, never by its path: a failure of it is
// told in these words.
TEST(StationFolderTextsTest, EachChangeNamesWhatItWrites)
{
    StationResource station(3);
    station.buttons(2);
    ASSERT_TRUE(station.name(QStringLiteral("Lobby")));
    FolderSettings stored = Settings(1, 0, 1, 0);
    const auto items = StationFolderTexts::FolderChanges(stored, Settings(2, 1, 0, 1, true, "admin", "secret"), station,
                                                         "stations/3/", "stations/3/p1/", 1);
    QStringList titles;
    for (const auto &item : items)
        titles << StationRecordTitle(item.record);
    EXPECT_EQ(titles, QStringList({"the web access password of \"Lobby\"", "the web access settings of \"Lobby\"",
                                   "Button 2 of page 1 of \"Lobby\"", "Contact 1 of \"Lobby\"", "Output 1 of \"Lobby\"",
                                   "Port 1 of \"Lobby\""}));
    // A station not yet named is named by its number; its own folder's buttons by the station alone.
    StationResource unnamed(4);
    unnamed.buttons(1);
    FolderSettings none = Settings(0, 0, 0, 0);
    const auto own = StationFolderTexts::FolderChanges(none, Settings(1, 0, 0, 0), unnamed, "stations/4/", "stations/4/");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(StationRecordTitle(own[0].record), "Button 1 of station 4");
}

} // namespace
