#pragma once
#include <QList>
#include <memory>

#include "app/ShowTransferWindow.h"

class Brevant;

// Stores a show folder from disk on a device as "shows/" and the folder's name, one item at a time,
// the next on each acknowledgement. A show of that name on the device is not overwritten. Cancel
// asks the device to delete what arrived. Finished or cancelled, it says so just before it closes.
class UploadShowWindow : public ShowTransferWindow {
    Q_OBJECT
public:
    static constexpr int kFinishDelayMs = 1000;
    static constexpr int kCancelDelayMs = 3000;

    UploadShowWindow(std::shared_ptr<Brevant> device, const QString &folder, QWidget *parent = nullptr);

    QString ShowName() const { return mName; }

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

signals:
    void NotifyUploadFinished(UploadShowWindow *window, const QString &folder, Brevant *device);

public slots:
    void reject() override;

protected:
    void Start() override;

private:
    struct Item {
        bool folder = false;
        QString relative; // below the show's folder; empty for the folder itself
    };
    void Next();
    void Request();
    void Finish(int delayMs);

    std::shared_ptr<Brevant> mBrevant;
    QString mFolder;
    QString mName;
    QList<Item> mItems;
    Item mCurrent;
    bool mFailed = false;
    bool mFinishing = false;
};
