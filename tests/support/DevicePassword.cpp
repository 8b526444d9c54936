#include "DevicePassword.h"

#include <QList>

namespace {
const QByteArray kPrefix = "/set.cgi?dst=passwd";

QByteArray Decoded(const QByteArray &value)
{
    return QByteArray::fromBase64(QByteArray::fromPercentEncoding(value));
}
} // namespace

std::optional<QByteArray> DevicePassword::Answer(const QByteArray &target)
{
    if (!target.startsWith(kPrefix) || (target.size() > kPrefix.size() && target.at(kPrefix.size()) != '&'))
        return std::nullopt;
    std::optional<QByteArray> oldPassword;
    std::optional<QByteArray> newPassword;
    for (const QByteArray &field : target.mid(target.indexOf('?') + 1).split('&')) {
        if (field.startsWith("old="))
            oldPassword = Decoded(field.mid(4));
        else if (field.startsWith("new="))
            newPassword = Decoded(field.mid(4));
    }
    if (!oldPassword || !newPassword || *oldPassword != mPassword)
        return QByteArray(1, kWrongPassword);
    mPassword = *newPassword;
    return QByteArray(1, kChanged);
}
