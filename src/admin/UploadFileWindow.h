#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "device/QVWebDAVListener.h"

class Brevant;
class QLabel;
class QProgressBar;
class QPushButton;

// Uploads local files and folders into one folder of a device, one request at a time: each folder
// is created, then each file stored, at the target folder plus its path below the folder that holds
// the first item. A folder that exists already on the device is used as it is, with its contents.
class UploadFileWindow : public QDialog, public QVWebDAVListener {
    Q_OBJECT
public:
    // dstPath: the target folder with the show's path in front, ending in "/". items: local paths,
    // at least one.
    UploadFileWindow(std::shared_ptr<Brevant> device, const QString &dstPath, const QStringList &items,
                     QWidget *parent = nullptr);

    // Runs the upload; returns when the window has closed.
    void ShowModal();

    // The requests, in order: device paths, folders ending in "/".
    QStringList plannedPaths() const;

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

signals:
    // The window closed by itself after the last item; path is the target folder.
    void NotifyUploadFinished(UploadFileWindow *window, const QString &path);

private:
    struct Job {
        QString localPath;
        QString devicePath;
        bool folder = false;
    };
    void Plan(const QString &localPath, const QString &root);
    void Next();
    void Fail(const QString &text);
    void Finished();

    std::shared_ptr<Brevant> mBrevant;
    QString mDstPath;
    QList<Job> mJobs;
    int mNext = 0;
    bool mDone = false;
    QLabel *mLabel;
    QProgressBar *mProgress;
    QPushButton *mCancel;
    QTimer mCloseTimer;
};
