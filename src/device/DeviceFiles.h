#pragma once
#include <QByteArray>
#include <QString>

class DeviceStatus;
class RequestReply;

// The files of a device's card at paths of its own, beyond any one show: what an upload of local
// files into a folder of the card asks of the device. showPath is empty where path names the whole
// place on the card. The requests answer as ShowFiles' do, each to its reply.
class DeviceFiles {
public:
    // The device the files are on, which an upload names to the user.
    virtual const DeviceStatus &Status() const = 0;
    virtual void RequestCreateDirectory(const QString &showPath, const QString &path, RequestReply *reply) = 0;
    virtual void RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                                  RequestReply *reply) = 0;

protected:
    ~DeviceFiles() = default;
};
