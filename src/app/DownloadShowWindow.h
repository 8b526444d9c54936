#pragma once
#include <QStringList>
#include <memory>

#include "app/ShowTransferWindow.h"

class Brevant;

// Copies a show folder of a device, with everything below it, into a folder on disk, one item at a
// time: the show arrives as a folder named after it. Says "Done" and, a second later, that it has
// finished, then closes; Cancel closes at once and keeps what has arrived.
class DownloadShowWindow : public ShowTransferWindow {
    Q_OBJECT
public:
    static constexpr int kFinishDelayMs = 1000;

    DownloadShowWindow(std::shared_ptr<Brevant> device, const QString &showPath, const QString &destination,
                       QWidget *parent = nullptr);

    // The folder the show arrives in.
    QString LocalRoot() const { return mLocalRoot; }

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

signals:
    void NotifyDownloadFinished(DownloadShowWindow *window, const QString &folder);

protected:
    void Start() override;

private:
    void Next();
    void Request();
    void Fail(const QString &text);
    QString LocalPath(const QString &devicePath) const;

    std::shared_ptr<Brevant> mBrevant;
    QString mRoot;      // the show's folder on the device, ending in "/"
    QString mLocalRoot; // where it goes
    QStringList mFolders;
    QStringList mFiles;
    QString mCurrent;
    bool mListing = false;
    bool mStopped = false;
};
