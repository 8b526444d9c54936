#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "device/RequestOutcome.h"

class Brevant;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class SuperPushButton;

// The firmware images the program found beside it at start, with the versions their names carry.
struct FirmwareImages {
    QString brevantFile;
    QString brevantVersion;
    QString tesselFile;
    QString tesselVersion;
};

// Replaces the firmware of a controller or a touch-screen: asks first (and once more before a
// controller that keeps a log cache gets an older image), then posts the image and shows the
// device's progress lines, its bar and its log. Close is enabled only once the upload has ended,
// failed or could not start.
class FirmwareUpdateWindow : public QDialog {
    Q_OBJECT
public:
    explicit FirmwareUpdateWindow(QWidget *parent = nullptr);
    ~FirmwareUpdateWindow() override;

    // The whole dialogue: the questions, then the upload with the window up, modal within parent.
    // Returns as soon as the window is up; true when it is, false when the user declined (the window
    // is then never shown).
    bool StartFirmwareUpdate(const std::shared_ptr<Brevant> &device, QWidget *parent, const FirmwareImages &images);
    // A new window for device, started; it deletes itself when declined or closed.
    static void Offer(const std::shared_ptr<Brevant> &device, QWidget *parent, const FirmwareImages &images);
    // StartFirmwareUpdate calls in this run, for those that watch them.
    static int Started();

    QLabel *MainLabel() const { return mMainLabel; }
    QProgressBar *ProgressIndicator() const { return mProgressIndicator; }
    QPlainTextEdit *ProgressField() const { return mProgressField; }
    SuperPushButton *DoneButton() const { return mDoneButton; }
    QLabel *LogLabel() const { return mLogLabel; }
    Brevant *brevant() const { return mBrevant.get(); }

public slots:
    // Neither Escape nor the window system closes the window while the upload is under way.
    void reject() override;

private:
    void DoneButton_Action();
    void Fail(const QString &line);
    // One of the device's progress lines, with the share done in percent it gave (-1 for none).
    void UploadProgressed(const QByteArray &line, qint64 percent);
    // How the upload ended.
    void UploadEnded(const RequestOutcome &outcome);

    std::shared_ptr<Brevant> mBrevant;
    QLabel *mMainLabel = nullptr;
    QProgressBar *mProgressIndicator = nullptr;
    QPlainTextEdit *mProgressField = nullptr;
    SuperPushButton *mDoneButton = nullptr;
    QLabel *mLogLabel = nullptr;
};
