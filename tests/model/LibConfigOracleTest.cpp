// The configuration text is checked against the real libconfig: what the writer writes must be
// read by libconfig to the same values, and what libconfig writes must be read to the same values.
#include "model/LibConfig.h"

#include <QRandomGenerator>
#include <cstdio>
#include <gtest/gtest.h>
#include <libconfig.h>

using LibConfig::Config;
using LibConfig::ConfigPtr;
using LibConfig::Value;

namespace {

// Values written in one canonical form, so that both readers can be compared: "i:" integers,
// "f:" floats, "b:" Booleans, "s:" strings (hex), "{...}" groups, "(...)" lists. An empty list
// and an empty group are the same thing to the tree.
QByteArray FloatForm(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

QByteArray Canonical(const config_setting_t *setting);

QByteArray CanonicalChildren(const config_setting_t *setting, bool named)
{
    QByteArray out;
    const int count = config_setting_length(setting);
    for (int i = 0; i < count; ++i) {
        const config_setting_t *child = config_setting_get_elem(setting, unsigned(i));
        if (named)
            out += QByteArray(config_setting_name(child)).toLower() + "=";
        out += Canonical(child) + ";";
    }
    return out;
}

QByteArray Canonical(const config_setting_t *setting)
{
    switch (config_setting_type(setting)) {
    case CONFIG_TYPE_GROUP:
        return "{" + CanonicalChildren(setting, true) + "}";
    case CONFIG_TYPE_LIST:
    case CONFIG_TYPE_ARRAY:
        if (config_setting_length(setting) == 0)
            return "{}";
        return "(" + CanonicalChildren(setting, false) + ")";
    case CONFIG_TYPE_INT:
    case CONFIG_TYPE_INT64:
        return "i:" + QByteArray::number(config_setting_get_int64(setting));
    case CONFIG_TYPE_FLOAT:
        return "f:" + FloatForm(config_setting_get_float(setting));
    case CONFIG_TYPE_BOOL:
        return QByteArray("b:") + (config_setting_get_bool(setting) ? "1" : "0");
    case CONFIG_TYPE_STRING:
        return "s:" + QByteArray(config_setting_get_string(setting)).toHex();
    }
    return "?";
}

QByteArray Canonical(const ConfigPtr &node);

QByteArray CanonicalScalar(const QByteArray &text)
{
    // An empty setting reads through every typed getter as the empty string does.
    if (text.startsWith('"') || text.isEmpty())
        return "s:" + Config::UnescapeString(text).toUtf8().toHex();
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return "b:1";
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return "b:0";
    const bool hex = text.startsWith("0x") || text.startsWith("0X");
    if (!hex && (text.contains('.') || text.contains('e') || text.contains('E')))
        return "f:" + FloatForm(Config::NumberValue(text));
    return "i:" + QByteArray::number(Config::IntegerValue(text));
}

QByteArray CanonicalValue(const Value &value)
{
    if (value.IsText())
        return CanonicalScalar(value.Text());
    if (value.IsNothing())
        return "{}";
    return Canonical(value.Node());
}

QByteArray Canonical(const ConfigPtr &node)
{
    QByteArray out;
    if (node->IsList()) {
        for (int64_t i = 0; i < node->listCount(); ++i)
            out += CanonicalValue(node->GetValue(QString::number(i), true)) + ";";
        return "(" + out + ")";
    }
    for (size_t i = 0; i < node->names().size(); ++i)
        out += node->names()[i].toLower() + "=" + CanonicalValue(node->values()[i]) + ";";
    return "{" + out + "}";
}

// Reads text with libconfig; its canonical form, or the error libconfig gives.
QByteArray ReadWithLibconfig(const QByteArray &text, QByteArray *error = nullptr)
{
    config_t config;
    config_init(&config);
    QByteArray result;
    if (config_read_string(&config, text.constData()) == CONFIG_TRUE) {
        result = Canonical(config_root_setting(&config));
    } else if (error) {
        *error = QByteArray("line ") + QByteArray::number(config_error_line(&config)) + ": "
            + config_error_text(&config);
    }
    config_destroy(&config);
    return result;
}

void ExpectLibconfigReadsTheSame(const ConfigPtr &root)
{
    const QByteArray text = root->StringValue(0);
    QByteArray error;
    const QByteArray theirs = ReadWithLibconfig(text, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(theirs.toStdString(), Canonical(root).toStdString()) << text.toStdString();
    // And the program reads its own text to the same values.
    auto again = std::make_shared<Config>();
    EXPECT_TRUE(again->AddDataToConfig(text)) << again->readError().toStdString();
    EXPECT_EQ(Canonical(again).toStdString(), Canonical(root).toStdString());
}

QString TrickyText(int seed)
{
    static const QString pieces[] = {
        "\\", "\\t", "\\\\t", "\t", "\n", "\r", "\r\n", "\"", "'", "{", "}", "(", ")", "[", "]", ";", ",", "=",
        ":", "#", "//", "/*", "*/", "@include", " ", "x", "\\x0A", "\\n", QString::fromUtf8("\u00fc"),
        QString::fromUtf8("\u20ac"), QString::fromUtf8("\U0001F3AD"), QString(QChar(0x7f)), QString(QChar(1)),
    };
    QRandomGenerator random{quint32(seed)};
    QString text;
    const int count = random.bounded(0, 12);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

} // namespace

TEST(LibConfigOracle, LibconfigReadsTheWritersTextOfEveryKindOfValue)
{
    auto root = std::make_shared<Config>();
    root->SetIntValue("dmx,universeCount", 2);
    root->SetIntValue("dmx,universes,0,channels", 512);
    root->SetStringValue("dmx,universes,0,name", "Front (left) :)");
    root->SetIntValue("dmx,universes,1,channels", 64);
    root->SetIntValue("dmx,universes,3,channels", 100);
    root->SetDoubleValue("astro,latitude", 40.5);
    root->SetDoubleValue("astro,longitude", -3.25e-12);
    root->SetDoubleValue("astro,huge", 1.5e300);
    root->SetDoubleValue("astro,whole", 3);
    root->SetBoolValue("audio,enabled", true);
    root->SetBoolValue("audio,muted", false);
    root->SetIntValue("numbers,small", -7);
    root->SetIntValue("numbers,int32max", 2147483647);
    root->SetIntValue("numbers,beyond32", 2147483648LL);
    root->SetIntValue("numbers,max", std::numeric_limits<int64_t>::max());
    root->SetIntValue("numbers,min", std::numeric_limits<int64_t>::min());
    root->SetValue("emptyGroup", std::make_shared<Config>());
    root->SetValue("nothing", Value());
    root->SetValue("blank", Value(QByteArray()));
    root->SetStringValue("lists,strings,0", "a");
    root->SetStringValue("lists,strings,1", "b\"c");
    root->SetIntValue("lists,nested,1,0", 5);
    root->SetStringValue("station,onColor", "FFFFFF");
    for (int i = 0; i < 40; ++i)
        root->SetStringValue(QStringLiteral("texts,t%1").arg(i), TrickyText(i));
    ExpectLibconfigReadsTheSame(root);
}

TEST(LibConfigOracle, LibconfigReadsEveryCharacterOfAText)
{
    auto root = std::make_shared<Config>();
    QString all;
    for (char16_t c = 1; c < 0x300; ++c)
        all += QChar(c);
    root->SetStringValue("all", all);
    ExpectLibconfigReadsTheSame(root);
    EXPECT_EQ(root->GetStringValue("all", ""), all);
}

TEST(LibConfigOracle, LibconfigReadsWhatTheReaderKeptOfValidText)
{
    const char *texts[] = {
        "dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 64; } ); };\n"
        "astro = { latitude = 40.5; };",
        "a = 1; b = TRUE; c = 0x1F; d = 100L; e = -2.5e-3; f = \"x\\ty\\\\t\\\"q\\\"\\n\\x41\";",
        "l = ( 1, \"two\", 3.5, ( 4, 5 ), { six = 6; } ); empty = (); g = { };",
        "s = \"a}b\"; g = { t = \"c}d\"; u = \"(:\"; }; /* note */ n = 1; # tail\n",
        "l = ( \"a\", \"b\" ); m = ( \"x\" ); // strings on one line\n",
    };
    for (const char *text : texts) {
        QByteArray error;
        ASSERT_FALSE(ReadWithLibconfig(text, &error).isEmpty()) << text << " " << error.toStdString();
        auto root = std::make_shared<Config>();
        ASSERT_TRUE(root->AddDataToConfig(text)) << text << " " << root->readError().toStdString();
        EXPECT_EQ(Canonical(root).toStdString(), ReadWithLibconfig(text).toStdString()) << text;
        ExpectLibconfigReadsTheSame(root);
    }
}

namespace {

void AddRandomSettings(config_setting_t *parent, QRandomGenerator &random, int depth, int &serial)
{
    const bool named = config_setting_type(parent) == CONFIG_TYPE_GROUP;
    const int count = random.bounded(1, depth == 0 ? 12 : 5);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "s" + QByteArray::number(serial++);
        const int kind = random.bounded(depth >= 3 ? 5 : 7);
        const int types[] = {CONFIG_TYPE_INT, CONFIG_TYPE_INT64, CONFIG_TYPE_FLOAT, CONFIG_TYPE_BOOL,
                             CONFIG_TYPE_STRING, CONFIG_TYPE_GROUP, CONFIG_TYPE_LIST};
        config_setting_t *child = config_setting_add(parent, named ? name.constData() : nullptr, types[kind]);
        switch (types[kind]) {
        case CONFIG_TYPE_INT:
            config_setting_set_int(child, int(random.generate()));
            break;
        case CONFIG_TYPE_INT64:
            config_setting_set_int64(child, qint64(random.generate64()));
            break;
        case CONFIG_TYPE_FLOAT:
            config_setting_set_float(child, (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 9)));
            break;
        case CONFIG_TYPE_BOOL:
            config_setting_set_bool(child, random.bounded(2));
            break;
        case CONFIG_TYPE_STRING:
            config_setting_set_string(child, TrickyText(int(random.generate())).toUtf8().constData());
            break;
        default:
            AddRandomSettings(child, random, depth + 1, serial);
        }
    }
}

QByteArray WriteWithLibconfig(config_t *config)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    config_write(config, stream);
    std::fclose(stream);
    QByteArray text(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

} // namespace

TEST(LibConfigOracle, ReadsWhatLibconfigWrites)
{
    QRandomGenerator random(1234);
    for (int round = 0; round < 30; ++round) {
        config_t config;
        config_init(&config);
        int serial = 0;
        AddRandomSettings(config_root_setting(&config), random, 0, serial);
        const QByteArray text = WriteWithLibconfig(&config);
        config_destroy(&config);
        const QByteArray theirs = ReadWithLibconfig(text);
        ASSERT_FALSE(theirs.isEmpty()) << text.toStdString();

        auto root = std::make_shared<Config>();
        EXPECT_TRUE(root->AddDataToConfig(text)) << root->readError().toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(Canonical(root).toStdString(), theirs.toStdString()) << text.toStdString();
        ExpectLibconfigReadsTheSame(root);
    }
}
