/*
 * Leads the user from a firmware offer to a finished upload. The device's kind decides which
 * image, wording and file extension apply; questions, a name check and a downgrade warning follow,
 * and only then is the image handed to the device and the window opened. A cancel or refusal
 * before that returns false, and Offer then drops the window, which was never shown. During the
 * upload two callbacks drive the window: one moves the bar and extends the log, the other settles
 * the outcome. Whether the Close button is enabled is the shared sign that closing is allowed, and
 * both ways of closing test it.
 */
#include "admin/FirmwareUpdateWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "controls/SuperPushButton.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/FileExtensions.h"
#include "core/FirmwareExtensions.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "device/Brevant.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "platform/Dialogs.h"
#include "platform/TextAreaLines.h"
#include "platform/Ui.h"

namespace {
// Counts the calls of StartFirmwareUpdate, not the uploads: it goes up before the first check, so
// a missing device or a cancelled question counts too.
int gFirmwareUpdatesStarted = 0;
// Marks log lines that report a failure: those added by Fail and those that arrive with a negative
// percent.
const QColor kFirmwareLogRed(0xAA, 0x00, 0x00);
// Builds from this one on keep a log cache that an older firmware cannot read.
const QString kFirmwareLogCacheVersion = QStringLiteral("1.4.1d1");

// Why image cannot go to a device of that kind, as a question's message and explanation; an empty
// message when it can. Only the name says what an image is, and an image has bytes.
std::pair<QString, QString> FirmwareImageRefusal(const QString &image, bool controller)
{
    const QFileInfo info(image);
    const QString name = info.fileName();
    const QString extension = controller ? QStringLiteral(".b2f") : QStringLiteral(".t7f");
    const QString example = controller ? QStringLiteral("brevant3.1.5.b2f") : QStringLiteral("tessel2.0.1.t7f");
    // A version begins with its major number: "brevantd.b2f" names none.
    const QString version = FirmwareExtensions::GetVersionStrFromFileName(name);
    // The empty test has to come first, because front() needs a string with at least one
    // character.
    if (version.isEmpty() || !version.front().isDigit())
        return {"\"" + name + "\" is not a firmware image.",
                "A firmware image is named with letters, its version and \"" + extension + "\", such as \"" + example
                    + "\"; the version of this file cannot be read from its name. Nothing was sent."};
    // Case does not matter, so "brevant3.1.5.B2F" passes for a processor, while "tessel2.0.1.t7f"
    // is refused there because of its ending.
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        return {"\"" + name + "\" is not a firmware image for "
                    + (controller ? QStringLiteral("a Brevant processor.") : QStringLiteral("a Tessel touchscreen.")),
                "Its images end in \"" + extension + "\". Nothing was sent."};
    // QFileInfo gives size 0 for a file that does not exist as well, so exists() keeps a missing
    // file from being called empty; such a path passes this check.
    if (info.exists() && info.size() == 0)
        return {"\"" + name + "\" is not a firmware image.", QStringLiteral("The file is empty. Nothing was sent.")};
    return {};
}
} // namespace

// The window flags leave a title but no system close button. The constructor only builds the
// controls; StartFirmwareUpdate shows the window once an upload has been requested.
FirmwareUpdateWindow::FirmwareUpdateWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Firmware Update"));
    // The controls sit at absolute positions without a layout, so the size must stay fixed. The
    // Close button, for example, ends at 500 + 80 = 580, which leaves the same margin of 20 on the
    // right as on the left.
    setFixedSize(600, 290);
    mMainLabel = new QLabel(QStringLiteral("Firmware is being updated.  Please wait."), this);
    mMainLabel->setObjectName(QStringLiteral("MainLabel"));
    mMainLabel->setGeometry(20, 14, 560, 20);
    QFont bold = mMainLabel->font();
    bold.setBold(true);
    mMainLabel->setFont(bold);
    mProgressIndicator = new QProgressBar(this);
    mProgressIndicator->setObjectName(QStringLiteral("ProgressIndicator"));
    mProgressIndicator->setGeometry(20, 46, 560, 20);
    // Matches the percent values of UploadProgressed, which go to the bar unscaled.
    mProgressIndicator->setRange(0, 100);
    mProgressIndicator->setValue(0);
    mProgressIndicator->setTextVisible(false);
    mProgressField = new QPlainTextEdit(this);
    mProgressField->setObjectName(QStringLiteral("ProgressField"));
    mProgressField->setGeometry(20, 110, 560, 134);
    mProgressField->setReadOnly(true);
    mProgressField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mProgressField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mProgressField->setFocusPolicy(Qt::NoFocus);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // Lets Qt pick another fixed-width font where the named one is not installed.
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(12);
    mProgressField->setFont(mono);
    mDoneButton = new SuperPushButton(QStringLiteral("Close"), this);
    mDoneButton->setObjectName(QStringLiteral("DoneButton"));
    mDoneButton->setGeometry(500, 256, 80, 20);
    mDoneButton->setDefault(true);
    mLogLabel = new QLabel(QStringLiteral("Update Progress:"), this);
    mLogLabel->setObjectName(QStringLiteral("LogLabel"));
    mLogLabel->setGeometry(20, 78, 560, 20);
    connect(mDoneButton, &SuperPushButton::Action, this, &FirmwareUpdateWindow::DoneButton_Action);
}

FirmwareUpdateWindow::~FirmwareUpdateWindow() = default;

int FirmwareUpdateWindow::Started()
{
    return gFirmwareUpdatesStarted;
}

void FirmwareUpdateWindow::Offer(const std::shared_ptr<Brevant> &device, QWidget *parent, const FirmwareImages &images)
{
    auto *window = new FirmwareUpdateWindow(parent);
    // True means the window is open with an upload requested, so it must stay alive. On false
    // nothing else will use it, and it is deleted from the event loop.
    if (!window->StartFirmwareUpdate(device, parent, images))
        window->deleteLater();
}

// Returns true only once the upload has been requested. The questions appear over parent, since
// this window is not visible yet, and mBrevant stays unset until all of them have been passed.
bool FirmwareUpdateWindow::StartFirmwareUpdate(const std::shared_ptr<Brevant> &device, QWidget *parent,
                                               const FirmwareImages &images)
{
    ++gFirmwareUpdatesStarted;
    if (!device)
        return false;
    const bool controller = BrevantDeviceExtensions::IsBrevant2(int64_t(device->Identity().model));
    // A device of neither kind ends here without a message.
    if (!controller && !BrevantDeviceExtensions::IsTessel(int64_t(device->Identity().model)))
        return false;
    const QString version = controller ? images.brevantVersion : images.tesselVersion;
    platform::Ui &ui = platform::Ui::Current();

    const QString offered = controller ? images.brevantFile : images.tesselFile;
    // Captures by reference, so it may only be called inside this function; both questions below
    // use it.
    const auto chooseImage = [&] {
        return controller ? ui.ChooseOpenFile(parent, QStringLiteral("Choose a Brevant 2 Firmware File (.b2f)"),
                                              QStringLiteral("x-application/brevant (*.b2f)"),
                                              FileExtensions::DesktopFolder(), QStringLiteral("Update"))
                          : ui.ChooseOpenFile(parent, QStringLiteral("Choose a Tessel Firmware File (.t7f)"),
                                              QStringLiteral("x-application/tessel (*.t7f)"),
                                              FileExtensions::DesktopFolder(), QStringLiteral("Update"));
    };

    platform::MessageDialog confirm;
    confirm.icon = platform::MessageDialog::Icon::Caution;
    confirm.title = QStringLiteral("Confirm Firmware Update");
    confirm.cancelText = QStringLiteral("Cancel");
    const QString warning = controller ? QStringLiteral("This operation will interrupt any currently running show.")
                                       : QStringLiteral("This operation will reboot the touchscreen.");
    QString image;
    // Both values are needed to offer an image: a version without a file, or a file without a
    // version, also leads to the question that only lets the user choose one.
    if (version.isEmpty() || offered.isEmpty()) {
        // Nothing comes with the program for this kind of device: no version to name, no button that
        // would do nothing. The user may still choose an image.
        confirm.message = controller ? QStringLiteral("No firmware image for Brevant processors comes with this program.")
                                     : QStringLiteral("No firmware image for Tessel touchscreens comes with this program.");
        confirm.explanation = QStringLiteral("You can choose a firmware file to update it with. ") + warning;
        confirm.actionText = QStringLiteral("Choose File…");
        if (ui.ShowMessage(confirm, parent) == platform::MessageAnswer::Action)
            image = chooseImage();
    } else {
        confirm.actionText = "Update to " + version;
        confirm.alternateText = QStringLiteral("Choose Other…");
        confirm.message = (controller ? QStringLiteral("Are you sure you want to update this Brevant processor's firmware to version ")
                                      : QStringLiteral("Are you sure you want to update this Tessel touchscreen's firmware to version "))
                          + version + u'?';
        confirm.explanation = warning;
        switch (ui.ShowMessage(confirm, parent)) {
        case platform::MessageAnswer::Action:
            image = offered;
            break;
        case platform::MessageAnswer::Alternate:
            image = chooseImage();
            break;
        case platform::MessageAnswer::Cancel:
            break;
        }
    }
    // Cancelling the question leaves image empty, and an empty path from the file dialog ends here
    // too.
    if (image.isEmpty())
        return false;
    // The image that comes with the program passes through the same check as one the user chose.
    if (const auto [message, explanation] = FirmwareImageRefusal(image, controller); !message.isEmpty()) {
        platform::MessageDialog refused;
        refused.icon = platform::MessageDialog::Icon::Stop;
        refused.title = QStringLiteral("Firmware Update");
        refused.message = message;
        refused.explanation = explanation;
        ui.ShowMessage(refused, parent);
        return false;
    }

    if (controller) {
        using StringConversions::VersionStringToNumber;
        // Only the file name is read, so digits in a folder's name cannot be taken for the
        // version. The refusal check above has made sure that this version starts with a digit.
        const uint64_t next = VersionStringToNumber(FirmwareExtensions::GetVersionStrFromFileName(QFileInfo(image).fileName()));
        const uint64_t current = VersionStringToNumber(device->Identity().firmware);
        const uint64_t threshold = VersionStringToNumber(kFirmwareLogCacheVersion);
        // Asks only when the update crosses the threshold downwards. Going from 3.1.5 to 1.3.0
        // asks; going from 1.3.0 to 1.2.0 does not, because the device is already below it.
        if (next < threshold && threshold <= current) {
            platform::MessageDialog downgrade;
            downgrade.icon = platform::MessageDialog::Icon::Caution;
            downgrade.title = QStringLiteral("Confirm Firmware Downgrade");
            downgrade.actionText = QStringLiteral("I Understand The Risk");
            downgrade.cancelText = QStringLiteral("Cancel");
            // Makes Cancel the default answer, so going on takes a deliberate choice.
            downgrade.cancelIsDefault = true;
            downgrade.message = QStringLiteral("Downgrading below version 1.4.1 will cause problems with this Brevant "
                                               "unless the \"Log Cache\" feature is turned off.");
            downgrade.explanation = QStringLiteral("Please check with Technical Support to make sure that this feature "
                                                   "is disabled before performing the downgrade.");
            if (ui.ShowMessage(downgrade, parent) != platform::MessageAnswer::Action)
                return false;
        }
    }

    // Keeps the device alive while the window holds it, and lets UploadEnded name its kind.
    mBrevant = device;
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the firmware upload to ") + mBrevant->Identity().deviceName);
    // Both callbacks are set before the request goes, so neither progress nor an answer can come
    // without a receiver.
    reply->progressed = [this](const QByteArray &line, qint64 percent) { UploadProgressed(line, percent); };
    reply->answered = [this](const RequestOutcome &outcome) { UploadEnded(outcome); };
    mBrevant->UpdateFirmware(image, reply);
    mMainLabel->setText(QStringLiteral("Firmware upload in progress.  Please wait."));
    // From here until UploadEnded, neither the button nor Escape closes the window.
    mDoneButton->setEnabled(false);
    mProgressField->clear();
    // A small start that shows activity before any progress is reported. The first valid percent
    // replaces it, even a lower one such as 1.
    mProgressIndicator->setValue(3);
    // The flags are passed again because setParent with a parent alone would clear them and embed
    // the dialog in the parent as a plain child widget.
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags());
    // Has to be set before the window is shown, as Qt does not apply a change of modality to a
    // visible window.
    setWindowModality(Qt::WindowModal);
    platform::Dialogs::Open(this);
    return true;
}

// Ends a failed upload but leaves the window open, so that the log can be read; the bar stays
// where it stopped.
void FirmwareUpdateWindow::Fail(const QString &line)
{
    platform::TextAreaLines::Append(*mProgressField, line, kFirmwareLogRed);
    platform::TextAreaLines::ScrollToEnd(*mProgressField);
    mDoneButton->setEnabled(true);
    mMainLabel->setText(QStringLiteral("Firmware Update encountered an error."));
}

// Bar and log are handled separately: an empty line with 40 only moves the bar, while text with -1
// only adds a red line. A red line does not end the upload; the Close button waits for
// UploadEnded.
void FirmwareUpdateWindow::UploadProgressed(const QByteArray &line, qint64 percent)
{
    if (percent >= 0 && percent <= 100)
        mProgressIndicator->setValue(int(percent));
    if (line.isEmpty())
        return;
    platform::TextAreaLines::Append(*mProgressField, QString::fromUtf8(line), percent < 0 ? kFirmwareLogRed : QColor());
    platform::TextAreaLines::ScrollToEnd(*mProgressField);
}

void FirmwareUpdateWindow::UploadEnded(const RequestOutcome &outcome)
{
    // An upload that never went says why in words; the device's own failures keep their number.
    if (outcome.kind() == RequestOutcome::Kind::NotSent) {
        Fail(QStringLiteral("The firmware upload could not be started: ") + outcome.message());
        return;
    }
    if (!outcome.ok()) {
        Fail("Error " + QString::number(outcome.code()) + " occurred while trying to update firmware.");
        return;
    }
    mDoneButton->setEnabled(true);
    if (mBrevant && BrevantDeviceExtensions::IsBrevant2(int64_t(mBrevant->Identity().model)))
        mMainLabel->setText(QStringLiteral("Firmware Update finished. The Brevant processor will reboot."));
    else if (mBrevant && BrevantDeviceExtensions::IsTessel(int64_t(mBrevant->Identity().model)))
        mMainLabel->setText(QStringLiteral("Firmware Update finished. The Tessel touchscreen will reboot."));
    else
        mMainLabel->setText(QStringLiteral("Firmware Update finished."));
}

// QDialog sends Escape and a close request here, so this test keeps the window open during an
// upload.
void FirmwareUpdateWindow::reject()
{
    if (mDoneButton->isEnabled())
        QDialog::reject();
}

void FirmwareUpdateWindow::DoneButton_Action()
{
    // Closing with the button gives the result Accepted even after a failed upload, so the
    // dialog's result does not tell whether the firmware was updated.
    if (mDoneButton->isEnabled())
        QDialog::accept();
}
