#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "device/StepSequence.h"
#include "device/FileRequestsLink.h"
#include "panels/FaceLink.h"

class DeviceStatus;
class ShowFileRequests;
class QLabel;
class QProgressBar;
class RequestOutcome;
class SuperPushButton;

// Uploads local files and folders into one folder of a show, one request at a time: each folder, then
// its files, then its sub-folders with all they hold, each at dstPath (a folder of the show) followed
// by its path below the folder that holds the first item. Names beginning with "." inside folders and
// links to folders are passed over. A folder that exists already (405) is reported through
// CollapseRowForPath and then filled as it is: nothing on the device is deleted. A file goes as a file
// added does: over one of the same name only where the user agreed to replace what was dropped under
// that name (replacing), else only once the device has said that no file of that name is there; and
// a show made afresh gets the folder the files go into. A failed item is told and the rest still go;
// a local item that vanished or cannot be read stops the upload.
class UploadFileWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRetryDelayMs = 500;
    static constexpr int kMaxRetries = 5;

    // files: the show's; device: the one they are on, as the user is told of it.
    UploadFileWindow(ShowFileRequests *files, DeviceStatus *device, const QString &dstPath, const QStringList &items,
                     QWidget *parent = nullptr);
    ~UploadFileWindow() override;

    // Shows the window, modal, and starts the upload; returns at once. Once closed the window is
    // deleted from the event loop: it is made with new.
    void ShowModal();
    // How long "Done" stays up before the window closes by itself.
    int closeDelayMs = 1000;
    int retryDelayMs = kRetryDelayMs;
    // The names of items dropped that the user agreed to replace: a file of theirs, or in a folder of
    // theirs, is stored over one of the same name.
    QStringList replacing;
    // The device paths still to be made or stored, in order.
    QStringList PendingPaths() const;

    QLabel *TitleLabel() const { return mTitle; }
    QProgressBar *ProgressIndicator() const { return mProgress; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    QLabel *ProgressLabel() const { return mStatus; }

signals:
    // A folder the upload creates exists already on the device.
    void CollapseRowForPath(UploadFileWindow *window, const QString &path);
    // The upload went through and the window closed by itself; path is dstPath.
    void NotifyUploadFinished(UploadFileWindow *window, const QString &path);
    // The upload ended with items that failed; unknown: one of them went and got no answer, so what
    // the device holds of it (a file cut short, or whole) is known only once it answers again.
    void NotifyUploadFailed(UploadFileWindow *window, const QString &path, bool unknown);

public slots:
    void reject() override;

private:
    struct Step {
        QString devicePath; // a folder's ends with "/"
        QString localPath;
        bool folder = false;
        // The name of the item dropped that holds it, or is it.
        QString dropped;
    };
    // The name of what was dropped that holds localPath (or is it), below localRoot.
    static QString DroppedName(const QString &localPath, const QString &localRoot);
    void AddDirectoryToQueue(const QString &localPath, const QString &localRoot);
    void AddFileToQueue(const QString &localPath, const QString &localRoot);
    void UploadPath();
    // The item numbered index has ended, made or stored, or told as failed.
    void Advance(qsizetype index);
    void ItemFailed(qsizetype index, const RequestOutcome &outcome, const QString &path);
    void Fail(const QString &text);
    void Uploaded();
    void Finish();

    FileRequestsLink mFiles;
    FaceLink<DeviceStatus> mDevice;
    QString mDstPath;
    QList<Step> mSteps;
    qsizetype mCurrent = -1;
    StepSequence *mRun = nullptr;
    // The step whose request is under way, until its outcome is taken.
    std::optional<StepSequence::Step> mStep;
    int mRetries = 0;
    bool mTerminate = false;
    QString mFirstError;
    qsizetype mErrors = 0;
    // An item went and got no answer.
    bool mUnanswered = false;
    QLabel *mTitle = nullptr;
    QProgressBar *mProgress = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    QLabel *mStatus = nullptr;
    QTimer mRetryTimer{this};
};
