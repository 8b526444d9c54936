// The configuration text is checked against the real libconfig: what the writer writes must be
// read by libconfig to the same values, and what libconfig writes must be read to the same values.
#include "model/LibConfig.h"
#include "LibconfigOracle.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <libconfig.h>

using LibConfig::Config;
using LibConfig::ConfigPtr;
using LibConfig::Value;
using LibconfigOracle::Canonical;
using LibconfigOracle::ReadWithLibconfig;

namespace {

// Compares three trees in their canonical form: the one given, libconfig's reading of its written
// text, and the program's own reading of that text. The assertion on the error leaves this
// function alone, so a caller goes on with its next check after a failure here.
void ExpectLibconfigReadsTheSame(const ConfigPtr &root)
{
    const QByteArray text = root->StringValue(0);
    QByteArray error;
    const QByteArray theirs = ReadWithLibconfig(text, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(theirs.toStdString(), Canonical(root).toStdString()) << text.toStdString();
    // And the program reads its own text to the same values.
    auto again = std::make_shared<Config>();
    // The text goes into a new node because AddDataToConfig adds to what a node already holds.
    EXPECT_TRUE(again->AddDataToConfig(text)) << again->readError().toStdString();
    EXPECT_EQ(Canonical(again).toStdString(), Canonical(root).toStdString());
}

// The text depends on the seed alone, so a failing text can be made again from its number. Pieces
// are joined without a separator, so neighbours can form new sequences: a lone backslash followed
// by "x" reads like the start of an escape, and "/" pieces can end up beside quotes.
QString TrickyText(int seed)
{
    // A piece spelled with a doubled backslash holds a real backslash and a letter, while "\t" and
    // "\n" hold the control character itself. The writer has to keep the two apart, or a backslash
    // followed by t would come back as a tab.
    static const QString pieces[] = {
        "\\", "\\t", "\\\\t", "\t", "\n", "\r", "\r\n", "\"", "'", "{", "}", "(", ")", "[", "]", ";", ",", "=",
        ":", "#", "//", "/*", "*/", "@include", " ", "x", "\\x0A", "\\n", QString::fromUtf8("\u00fc"),
        QString::fromUtf8("\u20ac"), QString::fromUtf8("\U0001F3AD"), QString(QChar(0x7f)), QString(QChar(1)),
    };
    QRandomGenerator random{quint32(seed)};
    QString text;
    // The upper bound is exclusive, so a text has 0 to 11 pieces, and 0 gives the empty string.
    const int count = random.bounded(0, 12);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

} // namespace

// Builds one tree through the setters, with numbers at the ends of their ranges, gaps in lists and
// values without content, and checks it as a whole, so that the settings are also tested beside
// each other.
TEST(LibConfigOracle, LibconfigReadsTheWritersTextOfEveryKindOfValue)
{
    auto root = std::make_shared<Config>();
    EXPECT_TRUE(root->SetIntValue("dmx,universeCount", 2));
    EXPECT_TRUE(root->SetIntValue("dmx,universes,0,channels", 512));
    EXPECT_TRUE(root->SetStringValue("dmx,universes,0,name", "Front (left) :)"));
    EXPECT_TRUE(root->SetIntValue("dmx,universes,1,channels", 64));
    // Index 2 is skipped on purpose. The list gets an empty slot there, which has to be written as
    // a valid element so that this one is still read at index 3.
    EXPECT_TRUE(root->SetIntValue("dmx,universes,3,channels", 100));
    EXPECT_TRUE(root->SetDoubleValue("astro,latitude", 40.5));
    EXPECT_TRUE(root->SetDoubleValue("astro,longitude", -3.25e-12));
    EXPECT_TRUE(root->SetDoubleValue("astro,huge", 1.5e300));
    // A whole number set as a double must be written so that libconfig reads a float. A bare 3
    // would come back as an int, and the canonical forms f:3 and i:3 would differ.
    EXPECT_TRUE(root->SetDoubleValue("astro,whole", 3));
    EXPECT_TRUE(root->SetBoolValue("audio,enabled", true));
    EXPECT_TRUE(root->SetBoolValue("audio,muted", false));
    EXPECT_TRUE(root->SetIntValue("numbers,small", -7));
    EXPECT_TRUE(root->SetIntValue("numbers,int32max", 2147483647));
    // One more than the largest 32-bit int, so it must come back with libconfig's 64-bit type and
    // not be cut to 32 bits.
    EXPECT_TRUE(root->SetIntValue("numbers,beyond32", 2147483648LL));
    EXPECT_TRUE(root->SetIntValue("numbers,max", std::numeric_limits<int64_t>::max()));
    // Without its sign this number is 9223372036854775808, one more than an int64_t can hold, so
    // digits and sign cannot be converted separately in that type.
    EXPECT_TRUE(root->SetIntValue("numbers,min", std::numeric_limits<int64_t>::min()));
    EXPECT_TRUE(root->SetValue("emptyGroup", std::make_shared<Config>()));
    // A value without a node or text is written as an empty group, whereas the empty byte array on
    // the next line is written as an empty string.
    EXPECT_TRUE(root->SetValue("nothing", Value()));
    EXPECT_TRUE(root->SetValue("blank", Value(QByteArray())));
    EXPECT_TRUE(root->SetStringValue("lists,strings,0", "a"));
    EXPECT_TRUE(root->SetStringValue("lists,strings,1", "b\"c"));
    // Number parts in a path make lists, so this is a list inside a list. Slot 0 of the outer one
    // is not set and has to be filled when written.
    EXPECT_TRUE(root->SetIntValue("lists,nested,1,0", 5));
    EXPECT_TRUE(root->SetStringValue("station,onColor", "FFFFFF"));
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(root->SetStringValue(QStringLiteral("texts,t%1").arg(i), TrickyText(i)));
    ExpectLibconfigReadsTheSame(root);
}

// Puts the code units 1 to 0x2FF into one string: control characters, quote, backslash, ASCII and
// characters that take two bytes in UTF-8. Zero is left out because libconfig hands strings out as
// zero-terminated text.
TEST(LibConfigOracle, LibconfigReadsEveryCharacterOfAText)
{
    auto root = std::make_shared<Config>();
    QString all;
    for (char16_t c = 1; c < 0x300; ++c)
        all += QChar(c);
    EXPECT_TRUE(root->SetStringValue("all", all));
    ExpectLibconfigReadsTheSame(root);
    // The getter must return the characters themselves, not the escaped form used in the written
    // text.
    EXPECT_EQ(root->GetStringValue("all", ""), all);
}

TEST(LibConfigOracle, LibconfigReadsWhatTheReaderKeptOfValidText)
{
    // These literals pass through two rounds of escapes. The compiler turns \\x41 into \x41, which
    // the parsers read as the letter A, and \\\\t into \\t, which they read as a backslash
    // followed by t.
    const char *texts[] = {
        ("dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 64; } ); };\n"
         "astro = { latitude = 40.5; };"),
        "a = 1; b = TRUE; c = 0x1F; d = 100L; e = -2.5e-3; f = \"x\\ty\\\\t\\\"q\\\"\\n\\x41\";",
        "l = ( 1, \"two\", 3.5, ( 4, 5 ), { six = 6; } ); empty = (); g = { };",
        "s = \"a}b\"; g = { t = \"c}d\"; u = \"(:\"; }; /* note */ n = 1; # tail\n",
        "l = ( \"a\", \"b\" ); m = ( \"x\" ); // strings on one line\n",
    };
    for (const char *text : texts) {
        QByteArray error;
        // An empty answer means that libconfig refused the text, so this first makes sure that the
        // sample is valid before the program's reader is judged by it.
        ASSERT_FALSE(ReadWithLibconfig(text, &error).isEmpty()) << text << " " << error.toStdString();
        auto root = std::make_shared<Config>();
        ASSERT_TRUE(root->AddDataToConfig(text)) << text << " " << root->readError().toStdString();
        EXPECT_EQ(Canonical(root).toStdString(), ReadWithLibconfig(text).toStdString()) << text;
        ExpectLibconfigReadsTheSame(root);
    }
}

namespace {

// About one number in three is taken from the limits, which plain random numbers would hardly hit.
// The rest are any 32 bits, turned into a signed int, so about half of them are negative.
int RandomInt(QRandomGenerator &random)
{
    const int limits[] = {0, -1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    return random.bounded(3) == 0 ? limits[random.bounded(int(std::size(limits)))] : int(random.generate());
}

qint64 RandomInt64(QRandomGenerator &random)
{
    // 2147483648 and -2147483649 are the first values outside the 32-bit range on either side. 0
    // would fit an int, so it shows whether a 64-bit setting keeps its type when its value is
    // small.
    const qint64 limits[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 2147483648LL,
                             -2147483649LL, 0};
    return random.bounded(3) == 0 ? limits[random.bounded(int(std::size(limits)))] : qint64(random.generate64());
}

double RandomFloat(QRandomGenerator &random)
{
    // 3.0 and 1e15 are whole numbers that must stay floats, and -0.0 must keep its sign.
    const double specials[] = {0.0, -0.0, 1e-300, 1e300, -1e300, 1e15, 0.1, 3.0};
    if (random.bounded(3) == 0)
        return specials[random.bounded(int(std::size(specials)))];
    // The first factor lies between -0.5 and 0.5 and the exponent between -20 and 20. For example,
    // 0.75 with exponent 3 gives 0.25 * 1000 = 250.
    return (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-20, 21));
}

// A string of every kind of byte libconfig writes: escapes, UTF-8, control bytes.
QByteArray RandomString(QRandomGenerator &random)
{
    // Half of the strings are valid UTF-8 from TrickyText; the others are 0 to 15 bytes from 1 to
    // 255, which need not be UTF-8 at all. Zero bytes are left out there because the string is
    // handed to libconfig as a C string, which would end at the first one.
    if (random.bounded(2) == 0)
        return TrickyText(int(random.generate())).toUtf8();
    QByteArray bytes;
    const int count = random.bounded(0, 16);
    for (int i = 0; i < count; ++i)
        bytes += char(random.bounded(1, 256));
    return bytes;
}

// The type must be the one the setting was added with, since libconfig's setters refuse a value of
// another type. Callers pass one of the five scalar types, so the default branch is the one for
// strings.
void SetRandomScalar(config_setting_t *setting, int type, QRandomGenerator &random)
{
    switch (type) {
    case CONFIG_TYPE_INT:
        config_setting_set_int(setting, RandomInt(random));
        break;
    case CONFIG_TYPE_INT64:
        config_setting_set_int64(setting, RandomInt64(random));
        break;
    case CONFIG_TYPE_FLOAT:
        config_setting_set_float(setting, RandomFloat(random));
        break;
    case CONFIG_TYPE_BOOL:
        config_setting_set_bool(setting, random.bounded(2));
        break;
    default:
        // The temporary byte array lives until the end of this statement, which is enough because
        // libconfig stores its own copy.
        config_setting_set_string(setting, RandomString(random).constData());
    }
    // Hexadecimal applies to integers alone. It also makes negative numbers appear without a sign:
    // in 32 bits, -1 is 0xFFFFFFFF, and the reader has to turn that back into -1.
    if ((type == CONFIG_TYPE_INT || type == CONFIG_TYPE_INT64) && random.bounded(3) == 0)
        config_setting_set_format(setting, CONFIG_FORMAT_HEX);
}

// Nested groups, lists and arrays to depth 8 with every type of scalar.
void AddRandomSettings(config_setting_t *parent, QRandomGenerator &random, int depth, int &serial)
{
    // Members of a group need a name, while elements of a list have none and are added with a null
    // name.
    const bool named = config_setting_type(parent) == CONFIG_TYPE_GROUP;
    // The root gets 1 to 11 settings and deeper levels 0 to 4, so empty groups and lists occur but
    // the whole configuration is not empty.
    const int count = random.bounded(depth == 0 ? 1 : 0, depth == 0 ? 12 : 5);
    // The order matters: the five scalar types come first, so a random index below 5 picks a
    // scalar and one below 8 can pick a container as well. A new scalar type must go before the
    // containers, with those bounds raised.
    const int types[] = {CONFIG_TYPE_INT, CONFIG_TYPE_INT64, CONFIG_TYPE_FLOAT, CONFIG_TYPE_BOOL, CONFIG_TYPE_STRING,
                         CONFIG_TYPE_GROUP, CONFIG_TYPE_LIST, CONFIG_TYPE_ARRAY};
    for (int i = 0; i < count; ++i) {
        // The serial number runs on through the whole tree, so no name occurs twice; libconfig
        // refuses a second setting of the same name in a group. The other prefix brings in the
        // less common name characters "*" and "-".
        const QByteArray name = (random.bounded(4) == 0 ? "*s-" : "s_") + QByteArray::number(serial++);
        // At depth 8 only scalars are chosen, which ends the recursion.
        const int kind = random.bounded(depth >= 8 ? 5 : 8);
        config_setting_t *child = config_setting_add(parent, named ? name.constData() : nullptr, types[kind]);
        if (types[kind] == CONFIG_TYPE_ARRAY) {
            // Chosen once for the whole array, because libconfig's arrays hold scalars of a single
            // type.
            const int elementType = types[random.bounded(5)];
            const int length = random.bounded(0, 5);
            for (int e = 0; e < length; ++e)
                SetRandomScalar(config_setting_add(child, nullptr, elementType), elementType, random);
        } else if (types[kind] == CONFIG_TYPE_GROUP || types[kind] == CONFIG_TYPE_LIST) {
            AddRandomSettings(child, random, depth + 1, serial);
        } else {
            SetRandomScalar(child, types[kind], random);
        }
    }
}

QByteArray WriteWithLibconfig(config_t *config)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    config_write(config, stream);
    // The stream must be closed before the buffer is used: buffer and size are sure to be up to
    // date only after a flush or close. The buffer then belongs to the caller, so it is copied and
    // freed.
    std::fclose(stream);
    QByteArray text(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

} // namespace

TEST(LibConfigOracle, ReadsWhatLibconfigWrites)
{
    // The fixed seed gives the same 200 configurations on every run. All rounds share the
    // generator, so a later round cannot be repeated without the ones before it.
    QRandomGenerator random(1234);
    for (int round = 0; round < 200; ++round) {
        config_t config;
        config_init(&config);
        int serial = 0;
        AddRandomSettings(config_root_setting(&config), random, 0, serial);
        const QByteArray text = WriteWithLibconfig(&config);
        // Freed before the assertion below, which can leave the test; from here on only the text
        // is needed.
        config_destroy(&config);
        // The expected tree comes from the text and not from the configuration it was written
        // from, so digits that libconfig drops when it writes a float are missing on both sides.
        const QByteArray theirs = ReadWithLibconfig(text);
        ASSERT_FALSE(theirs.isEmpty()) << text.toStdString();

        auto root = std::make_shared<Config>();
        EXPECT_TRUE(root->AddDataToConfig(text)) << root->readError().toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(Canonical(root).toStdString(), theirs.toStdString()) << text.toStdString();
        ExpectLibconfigReadsTheSame(root);
    }
}

namespace {

// Reads text with both readers: the same result, the same tree, and the program's text of that tree
// read by libconfig to the same tree again.
void ExpectSameAsLibconfig(const QByteArray &text, const std::string &label)
{
    QByteArray error;
    const QByteArray theirs = ReadWithLibconfig(text, &error);
    auto root = std::make_shared<Config>();
    const bool ok = root->AddDataToConfig(text);
    EXPECT_EQ(ok, error.isEmpty()) << label << "\nlibconfig: " << error.toStdString()
                                   << "\nreader: " << root->readError().toStdString();
    if (!ok) {
        EXPECT_TRUE(root->readError().startsWith("Line ")) << label << root->readError().toStdString();
        return;
    }
    // Reached with an error when the program accepted what libconfig refused. The check above has
    // recorded that already, and there is no libconfig tree to compare with.
    if (!error.isEmpty())
        return;
    EXPECT_EQ(Canonical(root).toStdString(), theirs.toStdString()) << label;
    ExpectLibconfigReadsTheSame(root);
}

} // namespace

// libconfig's own test and example files: each is accepted or refused as libconfig does, and
// read to libconfig's tree.
TEST(LibConfigOracle, ReadsLibconfigsOwnTestFilesAsLibconfigDoes)
{
    const QString folder = QStringLiteral(LIBCONFIG_TESTDATA_DIR);
    ASSERT_TRUE(QFileInfo(folder).isDir()) << "libconfig's test files are missing: " << folder.toStdString();
    int files = 0;
    QDirIterator it(folder, {QStringLiteral("*.cfg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Opened without text mode, so carriage returns reach both readers as they are in the
        // file.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ExpectSameAsLibconfig(file.readAll(), path.toStdString());
        ++files;
    }
    // The folder holds the files the test is about, not an empty stand-in.
    EXPECT_GE(files, 30);
}

namespace {

// The text is a byte array so that a case can also be built by repetition. The last member is what
// the node writes after the reading, for refused texts too: the settings completed before the
// error.
struct SmallCase {
    QByteArray text;
    bool ok;
    const char *written;
};

} // namespace

// The small cases where the reader and libconfig once parted: each read by both to one tree (or
// refused by both, with the line named), and written as text libconfig reads back the same.
TEST(LibConfigOracle, SmallCasesReadAndWriteAsLibconfigReadsThem)
{
    // A refused text can still leave a setting, because the semicolon is optional. In "a = -0x10;"
    // the longest number is -0, so a is complete, and the error comes at the name x10 that
    // follows. Escapes are decoded before adjacent strings are joined: \x4 has one digit too few
    // and stays as it is, so joined with "1" it is the four characters \x41, written with a
    // doubled backslash so that they are not read as A.
    const SmallCase cases[] = {
        // Floats with a "+" exponent, as libconfig writes every float of 1e15 or more.
        {"a = 1e+5;", true, "a = 1e+5;\n"},
        {"v = ( 3.89468996817223e+155 );", true, "v = (\n    3.89468996817223e+155\n);\n"},
        // Arrays keep their kind, and so do empty lists.
        {"a = [1, 2, 3];", true, "a = [ 1, 2, 3 ];\n"},
        {"a = [];", true, "a = [];\n"},
        {"a = [5];", true, "a = [ 5 ];\n"},
        {"l = ( [1, 2], 3 );", true, "l = (\n    [ 1, 2 ],\n    3\n);\n"},
        {"l = ( [ ] );", true, "l = (\n    []\n);\n"},
        {"l = ();", true, "l = (\n);\n"},
        {"a = [1, 2.5];", false, ""},
        {"a = [1, 2L];", false, ""},
        {"a = [[1]];", false, ""},
        // Names with "*".
        {"*a = 1;", true, "*a = 1;\n"},
        {"a*b = 1;", true, "a*b = 1;\n"},
        // What libconfig accepts.
        {"a:{b:3;c:4;}", true, "a = {\n    b = 3;\n    c = 4;\n};\n"},
        {"x = { string: \"orange\", number: 3 }", true, "x = {\n    string = \"orange\";\n    number = 3;\n};\n"},
        {"s = \"Hello, \" \"world!\";", true, "s = \"Hello, world!\";\n"},
        {"s = \"\\x4\" \"1\";", true, "s = \"\\\\x41\";\n"},
        {"s = \"two\nlines\";", true, "s = \"two\nlines\";\n"},
        {"a /* c */ = // d\n 1 # e\n ;", true, "a = 1;\n"},
        {"a = 1; \"never closed", true, "a = 1;\n"},
        // What libconfig refuses.
        {"s = \"abc;", false, ""},
        {"hello", false, ""},
        {"a = nan;", false, ""},
        {"a = 'x';", false, ""},
        {"l = ( 1 2 );", false, ""},
        {"l = (1, 2,);", false, ""},
        {"l = ( , 5 );", false, ""},
        {"a = 1; )", false, "a = 1;\n"},
        {"a = 1;\n\x01", false, "a = 1;\n"},
        {"a = 1; b = \xc3\xa9;", false, "a = 1;\n"},
        {"a = 1; a = 2;", false, "a = 1;\n"},
        {"1a = 1;", false, ""},
        {"a.b = 1;", false, ""},
        {"true = 1;", false, ""},
        {"a = 100l;", false, "a = 100;\n"},
        {"a = -0x10;", false, "a = -0;\n"},
        {"a = 0x;", false, "a = 0;\n"},
        {"a = 0b101;", false, "a = 0;\n"},
        {"a = 1; ;", false, "a = 1;\n"},
        {"a = 1 # a comment on a last line without a line feed", false, "a = 1;\n"},
        {"@include \"other.cfg\"\n", false, ""},
        {QByteArray(100000, '}'), false, ""},
        // Hexadecimal and decimal integers without L are 32-bit ints; the text stays as written.
        {"a = 0xFFFFFFFF; b = 0x100000000; c = 2147483648; d = 0xFFFFFFFFFL;", true,
         "a = 0xFFFFFFFF;\nb = 0x100000000;\nc = 2147483648;\nd = 0xFFFFFFFFFL;\n"},
        {"s = \"a\\x00b\";", true, "s = \"a\\x00b\";\n"},
        {"s = \"\xef\xbb\xbf\xff\";", true, "s = \"\xef\xbb\xbf\xff\";\n"},
    };
    for (const SmallCase &c : cases) {
        // Cut to 60 bytes because one of the texts is 100000 bytes long.
        const std::string label = c.text.left(60).toStdString();
        ExpectSameAsLibconfig(c.text, label);
        // Read once more here, since the helper keeps its node to itself and compares trees, not
        // the exact written text.
        Config config;
        EXPECT_EQ(config.AddDataToConfig(c.text), c.ok) << label << " " << config.readError().toStdString();
        EXPECT_EQ(config.StringValue(0), QByteArray(c.written)) << label;
        if (!c.ok) {
            EXPECT_TRUE(config.readError().startsWith("Line ")) << label;
        }
    }
}

// Values the program sets are written so that libconfig reads them with the same type.
TEST(LibConfigOracle, TypedSettersWriteWhatLibconfigReadsWithTheirType)
{
    auto root = std::make_shared<Config>();
    EXPECT_TRUE(root->SetDoubleValue("fade", 3.0));
    EXPECT_TRUE(root->SetDoubleValue("negativeZero", -0.0));
    EXPECT_TRUE(root->SetDoubleValue("huge", 1e300));
    EXPECT_TRUE(root->SetIntValue("big", 4294967295LL));
    EXPECT_TRUE(root->SetIntValue("small", -2));
    const QByteArray text = root->StringValue(0);
    EXPECT_EQ(ReadWithLibconfig(text).toStdString(),
              "{fade=f:3;negativezero=f:-0;huge=f:1.0000000000000001e+300;big=I:4294967295;small=i:-2;}")
        << text.toStdString();

    // A value an array cannot hold is refused, so the array stays one.
    auto levels = std::make_shared<Config>();
    // Without the suffix L these are 32-bit ints, and that fixes what the array accepts. 2.5 has
    // another type and 4294967295 needs 64 bits, so both are refused below.
    ASSERT_TRUE(levels->AddDataToConfig("levels = [1, 2];"));
    EXPECT_FALSE(levels->SetDoubleValue("levels,0", 2.5));
    EXPECT_FALSE(levels->SetIntValue("levels,1", 4294967295LL));
    // The array has two elements, so index 5 would leave a gap, which an array cannot fill with an
    // empty group as a list does.
    EXPECT_FALSE(levels->SetIntValue("levels,5", 7));
    EXPECT_FALSE(levels->SetIntValue("levels,2,x", 7));
    // Index 2 equals the length, so this appends. The refused calls before it must have left the
    // length at 2 for this to work.
    EXPECT_TRUE(levels->SetIntValue("levels,2", 3));
    EXPECT_TRUE(levels->SetIntValue("levels,0", 0x10));
    EXPECT_EQ(levels->StringValue(0), "levels = [ 16, 2, 3 ];\n");
    ExpectLibconfigReadsTheSame(levels);
}

TEST(LibconfigOracle, FindsOneSettingByPath)
{
    // Path parts are separated by dots, with a list index in brackets, unlike the comma paths of
    // Config. String values are given as the hexadecimal digits of their bytes, so "Demo" is
    // s:44656d6f.
    const QByteArray text = "name = \"Demo\";\ndmx = { universeCount = 2; patch = ( { net = 3; } ); };\n";
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(text, "dmx.universeCount"), "i:2");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(text, "dmx.patch.[0].net"), "i:3");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(text, "name"), "s:" + QByteArray("Demo").toHex());
    EXPECT_TRUE(LibconfigOracle::LibconfigValueAt(text, "dmx.missing").isEmpty());
    QByteArray error;
    // A missing setting and an unreadable text both give an empty result; the error text tells
    // them apart.
    EXPECT_TRUE(LibconfigOracle::LibconfigValueAt("dmx = {", "dmx", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
