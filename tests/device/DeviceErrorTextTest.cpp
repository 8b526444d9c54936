// What the user reads when a device or its WebDAV server answers with an error status.
#include <QSet>
#include <gtest/gtest.h>

#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"

namespace {

TEST(DeviceErrorText, EachStatusADeviceSendsIsExplainedInASentenceOfItsOwn)
{
    const struct {
        qint64 status;
        const char *says; // a part of the sentence that carries its meaning
    } cases[] = {
        {400, "did not understand"},
        {401, "password"},
        {403, "refused"},
        {404, "not found"},
        {405, "does not allow"},
        {409, "does not exist"},
        {412, "there already: it was not replaced"},
        {413, "too large"},
        {414, "too long"},
        {423, "locked"},
        {500, "internal error"},
        {501, "does not support"},
        {503, "busy"},
        {507, "card is full"},
    };
    QSet<QString> seen;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const QString text = DeviceErrorText(c.status);
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("answered with error"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u'.')) << text.toStdString();
        EXPECT_FALSE(seen.contains(text)) << "two statuses read alike: " << text.toStdString();
        seen.insert(text);
    }
    EXPECT_EQ(DeviceErrorText(507), "The device's card is full.");
}

TEST(DeviceErrorText, AnUnnamedStatusSaysWhoseFaultItIsAndKeepsItsNumber)
{
    const struct {
        qint64 status;
        const char *text;
    } cases[] = {
        {418, "The device refused the request (error 418)."},
        {499, "The device refused the request (error 499)."},
        {502, "The device could not carry out the request (error 502)."},
        {599, "The device could not carry out the request (error 599)."},
        // Not an error status at all: only the number can be given.
        {302, "The device answered with error 302."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeviceErrorText(c.status), QString::fromLatin1(c.text)) << c.status;
}

// An offline project answers with these too: what the user reads of them names no device.
TEST(DeviceErrorText, WhatAnOfflineProjectAnswersNamesNoDevice)
{
    for (const qint64 code : {DeviceCodes::Forbidden, DeviceCodes::NotFound, DeviceCodes::Conflict,
                              DeviceCodes::ShowFolderGone, TransportCodes::LocalFileUnreadable}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(DeviceErrorText(code).contains(QStringLiteral("device"), Qt::CaseInsensitive))
            << DeviceErrorText(code).toStdString();
    }
}

} // namespace
