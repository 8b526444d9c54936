#pragma once
#include <QStringList>
#include <memory>
#include <optional>

#include "admin/ShowTransferWindow.h"
#include "device/RequestOutcome.h"
#include "device/StepSequence.h"

class Brevant;

// Stores a show folder from disk on a device as "shows/" and the folder's name (without blanks at
// either end), one item at a time, the next on each acknowledgement: the folder, its files, then each
// sub-folder with all it holds. Links are not followed. A show of that name on the device is never
// overwritten (the device refuses the folder) and then nothing is sent. An item that fails stops the
// upload and is told in words, as one that may have arrived where no answer came. Cancel, or Close
// after a stop, asks whether to remove what arrived, only when this window made the show's folder;
// the device is asked to delete the show only when the user says so, and the window closes once, on
// the answer or three seconds later. A device that does not delete it is told to the user, naming
// the show left there, and the finish event has the device's shows listed again.
class UploadShowWindow : public ShowTransferWindow {
    Q_OBJECT
public:
    static constexpr int kCancelDelayMs = 3000;

    UploadShowWindow(std::shared_ptr<Brevant> device, const QString &folder, QWidget *parent = nullptr);

    QString ShowName() const { return mShowName; }
    // The local paths still to send, the next first; a folder's ends with "/".
    QStringList PendingPaths() const { return mUploadQueue; }

    // Whether a show name can travel in the device's DELETE SHOW command and as a folder name.
    static bool IsSendableShowName(const QString &name);

signals:
    void NotifyUploadFinished(UploadShowWindow *window, const QString &folder, Brevant *device);

public slots:
    void reject() override;

protected:
    void Start() override;

private:
    void AddDirectoryToQueue(const QString &localPath);
    void UploadPath();
    void Uploaded();
    void Stopped(const StepSequence::Failure &failure);
    // The outcomes of the request of step: its acknowledgement, or its failure.
    void ItemUploaded(const StepSequence::Step &step, bool showFolder);
    void ItemFailed(const StepSequence::Step &step, const RequestOutcome &outcome, const QString &path);
    void CancelUpload();
    // Asks whether the part of the show on the device goes; the answer removes or keeps it.
    void AskToRemovePart();
    void RemovePart();
    // The device's answer to the removal of the part that arrived, or why none came.
    void RemovalAnswered(const RequestOutcome &outcome);
    void KeepPart();
    void Stop(const QString &text);
    QString DevicePath(const QString &localPath) const;

    std::shared_ptr<Brevant> mBrevant;
    QString mSrcFolder;
    QString mShowName;
    QString mSrcParentPath;
    QStringList mUploadQueue;
    qint64 mUploadItemCount = 0;
    QString mCurrentLocal;
    bool mCurrentIsShowFolder = false;
    StepSequence *mSteps = nullptr;
    // The step whose request is under way, until its outcome is taken.
    std::optional<StepSequence::Step> mStep;
    bool mShowFolderMade = false; // the device acknowledged this window's show folder
    QString mFailure;             // why the upload stopped, in words; empty while it has not
    bool mCancelClose = false;
    bool mCancelling = false;
    bool mClosing = false;
};
