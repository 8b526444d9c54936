/*
 * Feeds raw replies, in which names and values alternate and each ends in a zero byte, to
 * VariableValues::Read and compares the entries it gives, joined as name=value, with the expected
 * list.
 */
#include <gtest/gtest.h>

#include "device/VariableValues.h"

namespace {

QStringList VariableValuesPairs(const QByteArray &reply)
{
    QStringList pairs;
    for (const VariableValues::Entry &entry : VariableValues::Read(reply))
        pairs << entry.name + u'=' + entry.value;
    return pairs;
}

TEST(VariableValues, ReadsThePairsOfAReply)
{
    struct Case {
        const char *what;
        QByteArray reply;
        QStringList pairs;
    };
    // The lengths are given because the replies contain zero bytes, at which a plain C string
    // would end. The literals are split so that a following digit or letter is not read as part of
    // the escape: "\0" "1" is two bytes, "\01" is one.
    const Case cases[] = {
        {"empty", QByteArray(), {}},
        {"two pairs", QByteArray("a\0" "1\0" "b\0" "2\0", 8), {"a=1", "b=2"}},
        {"an empty value", QByteArray("a\0\0b\0" "2\0", 7), {"a=", "b=2"}},
        {"the separator between two runs", QByteArray("a\0" "1\0*\0*\0b\0" "2\0", 12), {"a=1", "b=2"}},
        {"a star with a value is a variable", QByteArray("*\0" "1\0", 4), {"*=1"}},
        {"an empty name ends the reply", QByteArray("a\0" "1\0\0b\0" "2\0", 9), {"a=1"}},
        {"a value cut off by the end", QByteArray("a\0" "1\0b\0" "2", 7), {"a=1", "b="}},
        {"a name cut off by the end", QByteArray("a\0" "1\0b", 5), {"a=1"}},
        {"UTF-8", QByteArray("gr\xC3\xBC\xC3\x9F" "e\0\xE2\x82\xAC\0", 12), {QString::fromUtf8("grüße=€")}},
        {"Latin-1 from older firmware", QByteArray("gr\xFC\xDF" "e\0\xB0\0", 8), {QString::fromUtf8("grüße=°")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VariableValuesPairs(c.reply), c.pairs);
    }
}

} // namespace
