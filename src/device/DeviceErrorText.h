#pragma once
#include <QString>
#include <QtGlobal>

class RequestOutcome;

// A sentence for the user that says why a request to a device or an offline project failed, from any
// code a listener is handed (socket codes, HTTP statuses, the transport's and the device's own).
QString DeviceErrorText(qint64 errorCode);
// The sentence for a request that read (a file, an object, a listing): a refusal says that it could
// not be read, not why a write would fail.
QString DeviceReadErrorText(qint64 errorCode);
// The same sentence for the log, led by the code itself, which the sentence may leave out.
QString DeviceErrorLogText(qint64 errorCode);
// Why a store over a file read only up to an error (DeviceCodes::FileNotWhole) stored nothing:
// readError says where the read stopped ("Line 3: …"; empty when unknown); inAFolder: the file is in
// an offline project's folder, not on a card.
QString FileNotWholeText(const QString &readError, bool inAFolder);

// True for a code that is the device's HTTP error status (400 to 599): the device answered, and its
// page says why.
bool IsHTTPStatusError(qint64 code);

// A change asked of a device, in words, for a failure that leaves unknown whether it was made.
struct UnsureChange {
    QString what = QStringLiteral("The command"); // leads the sentence
    QString done = QStringLiteral("carried out");  // what the device would have done with it
    QString from = QStringLiteral("the device");   // who was asked
};
// The sentence that leads the message of a failed request that changes the device. notDone, which
// says that the change was not made, holds for a refusal and for a request that never went; when the
// request went out and no whole answer came, the device may have made the change, and the sentence
// says so instead: "<what> may or may not have been <done>: no answer came from <from>."
QString ChangeFailureText(const RequestOutcome &outcome, const QString &notDone, const UnsureChange &unsure = {});
// One line for an item of a transfer that failed: the sentence ChangeFailureText makes, then why, in
// words.
QString ItemFailureText(const RequestOutcome &outcome, const QString &notDone, const UnsureChange &unsure);
