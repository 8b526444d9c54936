// The ordered JSON reader and writer: the same values as Qt's reader on ordinary text, keys in the
// order written, integers exact where Qt rounds them, and refusals of what is not JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <gtest/gtest.h>
#include <limits>

#include "core/JsonDictionary.h"

namespace {

using core::JsonDictionary;
namespace Json = core::Json;

// What Qt's types would hold for a value of ours, to compare the two readers.
QJsonValue AsQt(const QVariant &value)
{
    // Dictionaries are told apart first, by a reference that is not null, because the switch below
    // handles just lists and scalars and counts every other kind as a failure.
    if (const core::JsonDictionaryRef dictionary = Json::Dictionary(value)) {
        QJsonObject object;
        // Entries convert recursively. QJsonObject sorts its keys, so the written order is lost
        // here and comparing two results says nothing about it.
        for (const auto &[key, entry] : dictionary->entries())
            object.insert(key, AsQt(entry));
        return object;
    }
    if (Json::IsNull(value))
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &entry : value.toList())
            array.append(AsQt(entry));
        return array;
    }
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return QJsonValue(qint64(value.toLongLong()));
    case QMetaType::ULongLong:
        // QJsonValue has no unsigned 64-bit form, so a value of this kind becomes a double and may
        // be rounded.
        return QJsonValue(double(value.toULongLong()));
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    default:
        // ADD_FAILURE marks the test as failed without leaving the function, so a value still has
        // to be returned.
        ADD_FAILURE() << "unexpected kind " << value.typeName();
        return {};
    }
}

QJsonValue ReadWithQt(const QByteArray &text)
{
    // Qt reads only an object or an array at the top; wrap the rest.
    QJsonParseError error;
    // The brackets turn -3.14159e+10 into [-3.14159e+10], and at(0) below takes the value out
    // again.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    // EXPECT rather than ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    return document.array().at(0);
}

TEST(JsonDictionaryTest, ReadsOrdinaryTextAsQtDoes)
{
    const QByteArray texts[] = {
        R"({"command":"inspect","properties":[{"type":"number","key":"x","name":"X","value":12}]})",
        R"([1, -7, 0, 2.5, -0.125, 1e3, 1E-2, 123456789012])",
        R"({"a":true,"b":false,"c":null,"d":[],"e":{}})",
        R"("tab\tquote\"slash\/back\\uni\u00e9\ud83d\ude00")",
        "  {\n\t\"spaced\" : [ 1 , 2 ] ,\r\n \"x\" : \"y\" }  ",
        R"({"nested":{"deeper":{"list":[[1,[2,[3]]],{"k":"v"}]}}})",
        "\"caf\xc3\xa9 \xe2\x82\xac\"",
        "-3.14159e+10",
        "\"\"",
    };
    for (const QByteArray &text : texts) {
        const Json::ReadResult ours = Json::Read(text);
        ASSERT_TRUE(ours.ok) << text.constData() << ": " << ours.error.toStdString();
        EXPECT_EQ(AsQt(ours.value), ReadWithQt(text)) << text.constData();
    }
}

TEST(JsonDictionaryTest, KeepsKeysInTheirOrderAndWritesThemSo)
{
    // Neither dictionary has its keys in alphabetical order, and the text has no spare spaces, so
    // the writer's result can be compared with it byte for byte.
    const QByteArray text = R"({"zeta":1,"alpha":{"z":true,"a":null},"mid":[1,"two",3.5]})";
    const Json::ReadResult read = Json::Read(text);
    ASSERT_TRUE(read.ok);
    const core::JsonDictionaryRef top = Json::Dictionary(read.value);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->keys(), QStringList({"zeta", "alpha", "mid"}));
    // The inner dictionary must keep its order as well; a reader that sorted it would give a, z.
    EXPECT_EQ(Json::Dictionary(top->value("alpha"))->keys(), QStringList({"z", "a"}));
    EXPECT_EQ(Json::Write(read.value), text);
    // Qt's writer would sort them.
    EXPECT_NE(QJsonDocument::fromJson(text).toJson(QJsonDocument::Compact), text);
}

TEST(JsonDictionaryTest, IntegersStayExactWhereADoubleWouldRoundThem)
{
    // Each step sits at a boundary. 9007199254740993 is 2^53 + 1, which a double rounds to
    // 9007199254740992. 9223372036854775808 is one past the signed maximum and turns unsigned;
    // 18446744073709551616 is one past the unsigned maximum and turns into a double. A fraction
    // decides too: 42 is an integer, 42.0 a double.
    struct Case {
        const char *text;
        QVariant expected;
    } cases[] = {
        {"9007199254740993", QVariant(qlonglong(9007199254740993LL))},
        {"9223372036854775807", QVariant(std::numeric_limits<qlonglong>::max())},
        {"-9223372036854775808", QVariant(std::numeric_limits<qlonglong>::min())},
        {"18446744073709551615", QVariant(std::numeric_limits<qulonglong>::max())},
        {"9223372036854775808", QVariant(qulonglong(9223372036854775808ULL))},
        // Past both ranges: a double, as Qt has it.
        {"18446744073709551616", QVariant(18446744073709551616.0)},
        {"-9223372036854775809", QVariant(-9223372036854775809.0)},
        {"42", QVariant(qlonglong(42))},
        {"42.0", QVariant(42.0)},
    };
    for (const Case &c : cases) {
        const Json::ReadResult read = Json::Read(c.text);
        ASSERT_TRUE(read.ok) << c.text;
        // QVariant converts between number types when it compares, so 42 and 42.0 could pass as
        // equal. The type therefore needs a check of its own.
        EXPECT_EQ(read.value.metaType(), c.expected.metaType()) << c.text;
        EXPECT_EQ(read.value, c.expected) << c.text;
    }
    // The way back must be exact too: a writer that went through double would end the last number
    // in 992 instead of 993.
    EXPECT_EQ(Json::Write(Json::Read("[18446744073709551615,-9223372036854775808,9007199254740993]").value),
              "[18446744073709551615,-9223372036854775808,9007199254740993]");
}

TEST(JsonDictionaryTest, RefusesWhatIsNotJson)
{
    struct Case {
        QByteArray text;
        // False where Qt's reader accepts the text once it is wrapped in brackets; then just our
        // refusal is checked.
        bool qtRefusesToo;
    } cases[] = {
        {"{", true},       {"[1,2", true},       {"{\"a\":}", true},   {"{\"a\" 1}", true},
        {"{a:1}", true},   {"[1,]", true},       {"01", true},         {"-", true},
        {"1e", true},      {"tru", true},        {"nul", true},        {"\"ab", true},
        {"\"\\u12G4\"", true}, {"[1] x", true}, {"\"\xff\xfe\"", true}, {"{\"a\":1,}", true},
        // Qt lets these through; JSON has no such forms.
        {"", false},       {"1.", false},        {".5", false},        {"\"\\x\"", false},
        {"\"a\nb\"", false},
    };
    for (const Case &c : cases) {
        const Json::ReadResult read = Json::Read(c.text);
        EXPECT_FALSE(read.ok) << c.text.constData();
        EXPECT_FALSE(read.error.isEmpty()) << c.text.constData();
        if (c.qtRefusesToo) {
            QJsonParseError error;
            // Wrapped as in ReadWithQt. The empty text becomes [], a valid empty array, which is
            // why its entry in the table says false.
            QJsonDocument::fromJson("[" + c.text + "]", &error);
            EXPECT_NE(error.error, QJsonParseError::NoError) << "Qt reads " << c.text.constData();
        }
    }
}

TEST(JsonDictionaryTest, RefusesNestingBeyondItsDepthWithoutCrashing)
{
    // The brackets are balanced, so depth is the sole reason to refuse this text. A reader that
    // recursed without a limit would run out of stack here. The limit has to allow at least 100
    // levels, as the last check shows.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const Json::ReadResult read = Json::Read(deep);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(Json::Read(QByteArray(100, '[') + QByteArray(100, ']')).ok);
}

TEST(JsonDictionaryTest, WritesWhatQtReadsBackTheSame)
{
    auto inner = std::make_shared<JsonDictionary>(JsonDictionary{{"b", 2.5}, {"a", Json::Null()}});
    // The text holds what a JSON string has to escape: quote, backslash, newline, tab and a bare
    // control character, with a letter outside ASCII after them.
    JsonDictionary outer{{"text", QStringLiteral("quote \" back \\ nl \n tab \t ctl \x01 é")},
                         {"list", QVariantList{true, false, qlonglong(-1)}},
                         {"inner", Json::FromDictionary(inner)},
                         {"nan", std::numeric_limits<double>::quiet_NaN()}};
    // A copy of outer goes to the writer, so outer itself stays at hand for the comparison below.
    const QByteArray written = Json::Write(Json::FromDictionary(std::make_shared<JsonDictionary>(outer)));
    QJsonParseError error;
    const QJsonObject qt = QJsonDocument::fromJson(written, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << written.constData();
    EXPECT_EQ(qt.value("text").toString(), outer.value("text").toString());
    EXPECT_EQ(qt.value("list").toArray(), QJsonArray({true, false, -1}));
    EXPECT_EQ(qt.value("inner").toObject().value("b").toDouble(), 2.5);
    EXPECT_TRUE(qt.value("inner").toObject().value("a").isNull());
    // JSON has no number for NaN, so the writer puts null in its place and the key stays.
    EXPECT_TRUE(qt.value("nan").isNull());
    const Json::ReadResult again = Json::Read(written);
    ASSERT_TRUE(again.ok);
    // Qt's reader cannot show the order of the keys, so our own reads the text once more. The key
    // whose value became null keeps its place as well.
    EXPECT_EQ(Json::Dictionary(again.value)->keys(), QStringList({"text", "list", "inner", "nan"}));
}

TEST(JsonDictionaryTest, ASharedDictionaryShowsEveryHoldersChange)
{
    const Json::ReadResult read = Json::Read(R"({"key":"x","key":"y","other":1})");
    ASSERT_TRUE(read.ok);
    const core::JsonDictionaryRef first = Json::Dictionary(read.value);
    // Both references come from the same value and must point at one dictionary, not at two
    // copies; the insert through second below is then seen through first.
    const core::JsonDictionaryRef second = Json::Dictionary(read.value);
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(first->keys(), QStringList({"key", "other"}));
    EXPECT_EQ(first->value("key").toString(), "y");
    second->insert("ALLOW_CR", true);
    EXPECT_TRUE(first->value("ALLOW_CR").toBool());
    EXPECT_FALSE(first->contains("missing"));
    EXPECT_EQ(first->value("missing", 7).toInt(), 7);
    // A null that was read is a value of its own, which IsNull recognises.
    EXPECT_TRUE(Json::IsNull(Json::Read("null").value));
}

} // namespace
