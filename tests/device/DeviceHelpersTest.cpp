#include <gtest/gtest.h>

#include "device/DeviceHelpers.h"

namespace {

struct QueryLiteralCase {
    const char *name;
    QString text;
    QByteArray encoded;
};

class EncodeQueryLiteralCases : public testing::TestWithParam<QueryLiteralCase> {};

TEST_P(EncodeQueryLiteralCases, KeepsTheValueOneParameter)
{
    EXPECT_EQ(DeviceHelpers::EncodeQueryLiteral(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    All, EncodeQueryLiteralCases,
    testing::Values(
        QueryLiteralCase{"PlainNamesAndListsPass", QStringLiteral("Main,scene_2,-x.y~"), "Main,scene_2,-x.y~"},
        // Each of these would end the value or change what the device reads.
        QueryLiteralCase{"Ampersand", QStringLiteral("a&volatile=b"), "a%26volatile%3Db"},
        QueryLiteralCase{"Plus", QStringLiteral("a+b"), "a%2Bb"},
        QueryLiteralCase{"SpaceAndHash", QStringLiteral("a b#c"), "a%20b%23c"},
        QueryLiteralCase{"PercentStaysLiteral", QStringLiteral("50%"), "50%25"},
        QueryLiteralCase{"QuoteAndBraces", QStringLiteral("\"{x}\""), "%22%7Bx%7D%22"},
        QueryLiteralCase{"ControlCharacters", QStringLiteral("a\nb\tc"), "a%0Ab%09c"},
        QueryLiteralCase{"Utf8Bytes", QStringLiteral("Bühne"), "B%C3%BChne"},
        QueryLiteralCase{"Empty", QString(), ""}),
    [](const testing::TestParamInfo<QueryLiteralCase> &info) { return std::string(info.param.name); });

} // namespace
