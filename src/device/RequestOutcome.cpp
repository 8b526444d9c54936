/*
 * Builds and reads the value that tells how a request ended: each factory fixes a kind, a code and
 * a page together, and FromCode sorts a bare code into one of them. Saying and OfARead return
 * altered copies, leaving the outcome they are called on as it was. message() picks its wording by
 * what those two have set, while equality passes over both.
 */
#include "device/RequestOutcome.h"

#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"

RequestOutcome RequestOutcome::Answer(QByteArray page)
{
    return {Kind::Answered, 0, std::move(page)};
}

RequestOutcome RequestOutcome::Refusal(qint64 status, QByteArray page)
{
    return {Kind::Refused, status, std::move(page)};
}

RequestOutcome RequestOutcome::TransportFailure(qint64 code)
{
    return {Kind::TransportFailed, code, {}};
}

RequestOutcome RequestOutcome::NotSent(qint64 reason, QByteArray page)
{
    // Code 0 stands for an answer in the (text, error code) pair, so a missing reason is replaced
    // before legacyCode() could return it.
    return {Kind::NotSent, reason == 0 ? DeviceCodes::NotStarted : reason, std::move(page)};
}

RequestOutcome RequestOutcome::FromCode(QByteArray text, qint64 errorCode)
{
    switch (errorCode) {
    case 0:
        return Answer(std::move(text));
    case DeviceCodes::NotStarted:
    case DeviceCodes::NoDevice:
    case DeviceCodes::ShowFolderGone:
    case DeviceCodes::LocalFileMissing:
    case DeviceCodes::LocalFileTooLarge:
    case DeviceCodes::DeviceGone:
    case DeviceCodes::PasswordNotGiven:
    case DeviceCodes::NoConnectionInTime:
    case DeviceCodes::NumberTaken:
    case DeviceCodes::NotRunningShow:
    case DeviceCodes::WindowClosed:
    case DeviceCodes::Superseded:
    case DeviceCodes::FileNotWhole:
    case DeviceCodes::ChangedSinceOpened:
        return NotSent(errorCode);
    default:
        break;
    }
    // The socket's codes lie between 100 and 110, where HTTP has no final status; the transport's
    // own start at 1100, above every status.
    if (errorCode >= 200 && errorCode <= 999)
        return Refusal(errorCode, std::move(text));
    // Reached by a code that matched no case and lies outside 200 to 999, such as 105 or 1100. The
    // text is dropped here, as it is for a request not sent.
    return TransportFailure(errorCode);
}

bool RequestOutcome::unanswered() const
{
    return mKind == Kind::TransportFailed
        && (mCode == TransportCodes::TimedOut || mCode == TransportCodes::LostConnection);
}

QString RequestOutcome::message() const
{
    if (ok())
        return {};
    // Empty words count as none given, so the text then comes from the code.
    if (!mWords.isEmpty())
        return mWords;
    return mRead ? DeviceReadErrorText(mCode) : DeviceErrorText(mCode);
}

RequestOutcome RequestOutcome::Saying(QString words) const
{
    RequestOutcome told = *this;
    told.mWords = std::move(words);
    return told;
}

RequestOutcome RequestOutcome::OfARead() const
{
    RequestOutcome read = *this;
    read.mRead = true;
    return read;
}

QString DescribeOutcome(const RequestOutcome &outcome)
{
    switch (outcome.kind()) {
    case RequestOutcome::Kind::Answered:
        return QStringLiteral("answered (%1 bytes)").arg(outcome.page().size());
    case RequestOutcome::Kind::Refused:
        return QStringLiteral("refused with status %1").arg(outcome.code());
    case RequestOutcome::Kind::TransportFailed:
        return QStringLiteral("failed in transport, code %1").arg(outcome.code());
    case RequestOutcome::Kind::NotSent:
        return QStringLiteral("not sent, code %1").arg(outcome.code());
    }
    // Reached only by a value outside the enumeration.
    return {};
}
