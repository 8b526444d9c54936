#pragma once
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "device/Brevant.h"
#include "device/QVWebDAVListener.h"

// A show's download by the device object alone, the yardstick of the download window: each folder
// listed, its files fetched (and dropped), one request at a time, files before sub-folders, the next
// request sent from the event loop as the window sends it.
class ShowWalker : public QObject, public QVWebDAVListener {
public:
    explicit ShowWalker(Brevant &device) : mDevice(device) {}
    // False when a request failed or the walk did not end within two minutes.
    bool Run(const QString &showPath)
    {
        mFolders = {showPath};
        mFiles.clear();
        mDone = mFailed = false;
        QEventLoop loop;
        mLoop = &loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        Next();
        if (!mDone)
            loop.exec();
        mLoop = nullptr;
        return mDone && !mFailed;
    }
    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override {}
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &, qint64, bool isFolder, const QVariant &) override
    {
        if (path.isEmpty()) {
            QTimer::singleShot(0, this, [this] { Next(); });
            return;
        }
        if (QString(path).append(u'/') == mCurrent || path == mCurrent)
            return;
        (isFolder ? mFolders : mFiles).append(isFolder && !path.endsWith(u'/') ? path + u'/' : path);
    }
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override
    {
        mFailed = true;
        End();
    }
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override
    {
        QTimer::singleShot(0, this, [this] { Next(); });
    }

private:
    void Next()
    {
        if (!mFiles.isEmpty()) {
            mCurrent = mFiles.takeFirst();
            mDevice.RequestLoadFile(QString(), mCurrent, this, mCurrent);
        } else if (!mFolders.isEmpty()) {
            mCurrent = mFolders.takeFirst();
            mDevice.GetDirectoryListingFromPath(QString(), mCurrent, this, mCurrent);
        } else {
            End();
        }
    }
    void End()
    {
        mDone = true;
        if (mLoop)
            mLoop->quit();
    }

    Brevant &mDevice;
    QStringList mFolders;
    QStringList mFiles;
    QString mCurrent;
    bool mDone = false;
    bool mFailed = false;
    QEventLoop *mLoop = nullptr;
};
