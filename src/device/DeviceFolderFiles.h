#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "device/ShowFileRequests.h"

class Brevant;

// The file requests of one folder of a device's card (a show's, or the shows folder itself), sent
// straight to the device with the folder's path in front: what a write's guards need where no editor
// window stands between. A write that outlives it is not sent.
class DeviceFolderFiles : public QObject, public ShowFileRequests {
    Q_OBJECT
public:
    DeviceFolderFiles(QObject *parent, std::shared_ptr<Brevant> device, const QString &folder);

    QString showPath() const override { return mFolder; }
    void RequestLoadFile(const QString &path, RequestReply *reply) override;
    void GetDirectoryListingFromPath(const QString &path, RequestReply *reply) override;
    void RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *reply) override;
    void RequestCreateDirectory(const QString &path, RequestReply *reply) override;
    void RequestDeletePath(const QString &path, RequestReply *reply) override;
    void RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                         RequestReply *reply) override;
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *reply) override;
    void RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                               RequestReply *reply) override;
    void RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path, OnExisting onExisting,
                              RequestReply *reply) override;
    bool MovesWithRange() const override;
    void RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &resource, const QString &path,
                             OnExisting onExisting, RequestReply *reply) override;

private:
    std::shared_ptr<Brevant> mDevice;
    QString mFolder;
};
