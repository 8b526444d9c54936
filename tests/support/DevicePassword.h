#pragma once
#include <QByteArray>
#include <optional>

// A controller's administrator password as the controller keeps it. "/set.cgi?dst=passwd&old=...&new=..."
// (both in Base64, which may come percent-encoded) changes it when the old one is the one held, and is
// answered with one byte: 0 for a change, 1 for a wrong old password.
class DevicePassword {
public:
    static constexpr char kChanged = 0;
    static constexpr char kWrongPassword = 1;

    // The answer to a request for target; none for a target that is no password request.
    std::optional<QByteArray> Answer(const QByteArray &target);

    const QByteArray &Password() const { return mPassword; }
    void SetPassword(const QByteArray &password) { mPassword = password; }
    // What the discovery reply's password flag holds: "Y" with a password, "N" without.
    QByteArray Flag() const { return mPassword.isEmpty() ? QByteArrayLiteral("N") : QByteArrayLiteral("Y"); }

private:
    QByteArray mPassword;
};
