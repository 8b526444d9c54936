/*
 * Turns the number a failed request ended with into an English sentence. DeviceErrorText looks
 * first among the named codes, then in the socket range, then among the statuses of
 * DeviceStatusText, and at last falls back to sentences that quote the number, so that no code is
 * left without text. The read and log variants build on it, changing one case or putting the
 * number in front. ChangeFailureText and ItemFailureText take a whole RequestOutcome instead,
 * since a number alone does not tell whether a change may have been made. No state is kept between
 * calls.
 */
#include "device/DeviceErrorText.h"

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"

namespace {
// The statuses a device's web or WebDAV server answers with, beyond those the program itself names.
QString DeviceStatusText(qint64 status)
{
    switch (status) {
    case 400:
        return QStringLiteral("The device did not understand the request.");
    case DeviceCodes::MethodNotAllowed:
        return QStringLiteral("The device does not allow that here: a folder of that name may exist already.");
    case 408:
        return QStringLiteral("The device stopped waiting for the rest of the request.");
    case 413:
        return QStringLiteral("It is too large for the device to take.");
    case 414:
        return QStringLiteral("Its name or path is too long for the device.");
    case DeviceCodes::RangeNotSatisfiable:
        return QStringLiteral("The device holds less of the file than was asked for.");
    case 423:
        return QStringLiteral("It is locked on the device: another program may be using it.");
    case 500:
        return QStringLiteral("An internal error occurred on the device.");
    case 501:
        return QStringLiteral("The device does not support that request.");
    case 503:
        return QStringLiteral("The device is busy or still starting up. Try again in a moment.");
    case 507:
        return QStringLiteral("The device's card is full.");
    default:
        // Empty sends DeviceErrorText on to its general sentences: 429 has no case here and ends
        // as "The device refused the request (error 429)."
        return {};
    }
}
} // namespace

QString DeviceErrorText(qint64 errorCode)
{
    // Case labels must differ, so a new constant that takes the number of another one listed here
    // stops the build.
    switch (errorCode) {
    case DeviceCodes::NotStarted:
        return QStringLiteral("The request could not be started, so it was not sent.");
    case DeviceCodes::PoolBusy:
        return QStringLiteral("Every connection to the device was busy, so the request stopped part way.");
    case DeviceCodes::NoDevice:
        return QStringLiteral("An offline project has no device to ask.");
    case DeviceCodes::DeviceGone:
        return QStringLiteral("The device has been removed, so the request was not sent.");
    case DeviceCodes::ShowFolderGone:
        return QStringLiteral("The show's folder has been renamed, moved or deleted.");
    case DeviceCodes::PasswordNotGiven:
        return QStringLiteral("The device asked for a password and none was given.");
    case DeviceCodes::NoConnectionInTime:
        return QStringLiteral("The device was busy with earlier requests until its time was up, so it was not sent.");
    case DeviceCodes::NotRunningShow:
        return QStringLiteral("No window edits the show the device is running, so the line was not sent.");
    case DeviceCodes::WindowClosed:
        return QStringLiteral("The window that asked has closed, so the request was not sent.");
    case DeviceCodes::Superseded:
        return QStringLiteral("A later value of the same setting was sent in its place.");
    case DeviceCodes::NumberTaken:
        return QStringLiteral("A file of that name is there already, one the list did not show: it was kept, "
                              "and nothing was stored.");
    case DeviceCodes::FileNotWhole:
        // A bare code carries no read error and no word of where the file lies, so this form names
        // no line and speaks of the card. A caller that knows more calls FileNotWholeText itself.
        return FileNotWholeText({}, false);
    case DeviceCodes::ChangedSinceOpened:
        return QStringLiteral("The file was changed on the card since it was opened, so nothing was stored.");
    case DeviceCodes::LocalFileMissing:
        return QStringLiteral("The file on this computer was not found.");
    case DeviceCodes::LocalFileTooLarge:
        // The limit is 256 * 1024 * 1024 bytes, so the division puts 256 in the sentence, which
        // follows the constant when that changes.
        return QStringLiteral("The file on this computer is larger than %1 MB, too large to copy to the device.")
            .arg(DeviceCodes::kLocalFileMaxBytes / (1024 * 1024));
    case TransportCodes::LocalFileUnreadable:
        return QStringLiteral("The file on this computer could not be read.");
    case TransportCodes::TimedOut:
        return QStringLiteral("The device did not answer in time.");
    case TransportCodes::LostConnection:
        return QStringLiteral("The connection to the device was lost.");
    case TransportCodes::MalformedReply:
        return QStringLiteral("The device's answer could not be understood.");
    case TransportCodes::BodyTooLarge:
        return QStringLiteral("The device's answer was too large to read.");
    case TransportCodes::Unauthorized:
        return QStringLiteral("The device did not accept the password.");
    // An offline project answers with this one too: it names no device.
    case DeviceCodes::Forbidden:
        return QStringLiteral("It was refused (error 403): the card or folder may be read-only or full.");
    case DeviceCodes::NotFound:
        return QStringLiteral("It was not found (error 404).");
    case DeviceCodes::Conflict:
        return QStringLiteral("The folder that should hold it does not exist (error 409).");
    case DeviceCodes::PreconditionFailed:
        return QStringLiteral("Something of that name is there already: it was not replaced (error 412).");
    default:
        break;
    }
    // HTTP has no final status below 200, so these can only be socket codes.
    if (errorCode >= platform::SocketErrors::OpenDriverError && errorCode <= platform::SocketErrors::TimedOut)
        return QStringLiteral("A network error occurred (code %1).").arg(errorCode);
    // Asked only after the named codes and the socket range, so a case in DeviceStatusText for a
    // code already handled above would have no effect.
    const QString status = DeviceStatusText(errorCode);
    if (!status.isEmpty())
        return status;
    if (errorCode >= 400 && errorCode <= 499)
        return QStringLiteral("The device refused the request (error %1).").arg(errorCode);
    if (errorCode >= 500 && errorCode <= 599)
        return QStringLiteral("The device could not carry out the request (error %1).").arg(errorCode);
    // Takes whatever is left, such as 302. A code added to DeviceCodes needs a case of its own
    // above, or it ends here and is reported as the device's answer.
    return QStringLiteral("The device answered with error %1.").arg(errorCode);
}

QString DeviceReadErrorText(qint64 errorCode)
{
    // The general sentence for 403 speaks of a read-only or full card, which explains a failed
    // write. Other codes read the same both ways, so a sentence changed in DeviceErrorText changes
    // here too.
    if (errorCode == DeviceCodes::Forbidden)
        return QStringLiteral("It was refused (error 403): the card or folder does not allow it to be read.");
    return DeviceErrorText(errorCode);
}

QString FileNotWholeText(const QString &readError, bool inAFolder)
{
    // "Line 3: …" goes inside the sentence.
    const QString where =
        readError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(readError.left(1).toLower() + readError.mid(1));
    // Both texts go into one arg call, so a "%1" that happens to stand in readError is left as it
    // is; with chained calls the second would replace it.
    return QStringLiteral("The file as %1 holds it now could be read only up to an error%2, so storing over it would "
                          "lose every setting after that point: nothing was stored.")
        .arg(inAFolder ? QStringLiteral("the show's folder") : QStringLiteral("the card"), where);
}

QString DeviceErrorLogText(qint64 errorCode)
{
    // For example, 404 gives "error 404: It was not found (error 404)." and 2009 gives "code 2009:
    // " with its sentence after it.
    const QString kind = IsHTTPStatusError(errorCode) ? QStringLiteral("error") : QStringLiteral("code");
    return kind + u' ' + QString::number(errorCode) + QStringLiteral(": ") + DeviceErrorText(errorCode);
}

bool IsHTTPStatusError(qint64 code)
{
    // Both ends count: 599 is a status error, while 600 and the program's own codes from 2001 are
    // not.
    return code >= TransportCodes::FirstHTTPError && code <= 599;
}

QString ChangeFailureText(const RequestOutcome &outcome, const QString &notDone, const UnsureChange &unsure)
{
    if (!outcome.unanswered())
        return notDone;
    // The defaults give "The command may or may not have been carried out: no answer came from the
    // device." A caller that sets what must start it with a capital, as it opens the sentence.
    return QStringLiteral("%1 may or may not have been %2: no answer came from %3.")
        .arg(unsure.what, unsure.done, unsure.from);
}

QString ItemFailureText(const RequestOutcome &outcome, const QString &notDone, const UnsureChange &unsure)
{
    const QString why = outcome.message();
    const QString sentence = ChangeFailureText(outcome, notDone, unsure);
    // The reason follows after a single space, so notDone has to be a whole sentence with its own
    // full stop. Without a reason nothing is added, not even the space.
    return why.isEmpty() ? sentence : sentence + u' ' + why;
}
