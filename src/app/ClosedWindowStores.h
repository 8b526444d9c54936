#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "device/ShowFileRequests.h"

class Brevant;
class QChildEvent;

// What an editor window had sent when it closed: its stores still waiting for their outcome and the
// reloads not yet answered go on here, under the Navigator, so that a store's reload or read-back
// still follows it and a failure is told once, over the Navigator. Its file requests go straight to
// the device with the show's path in front. It goes once the last of them has ended.
class ClosedWindowStores : public QObject, public ShowFileRequests {
    Q_OBJECT
public:
    // Takes over what window has under way; nothing when it has nothing.
    static void TakeOver(QObject *window, std::shared_ptr<Brevant> device, const QString &showPath);

    QString showPath() const override { return mShowPath; }
    void RequestLoadFile(const QString &path, RequestReply *reply) override;
    void GetDirectoryListingFromPath(const QString &path, RequestReply *reply) override;
    void RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *reply) override;
    void RequestCreateDirectory(const QString &path, RequestReply *reply) override;
    void RequestDeletePath(const QString &path, RequestReply *reply) override;
    void RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                         RequestReply *reply) override;
    void RequestStoreFile(const QString &path, const QByteArray &data, RequestReply *reply) override;
    void RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                               RequestReply *reply) override;
    void RequestStoreResource(const std::shared_ptr<Resource> &resource, RequestReply *reply) override;

protected:
    void childEvent(QChildEvent *event) override;

private:
    ClosedWindowStores(QObject *parent, std::shared_ptr<Brevant> device, const QString &showPath);

    std::shared_ptr<Brevant> mDevice;
    QString mShowPath;
};
