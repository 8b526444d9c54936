/*
 * Forwards each file request to mDevice with mFolder as the first argument. The caller's reply is
 * handed on as it came, so this object does not see how a request ended and keeps no list of those
 * under way. Its only state is the shared device and the folder, both set once in the constructor.
 */
#include "device/DeviceFolderFiles.h"

#include <QIODevice>

#include "device/Brevant.h"
#include "device/RequestReply.h"

// device must not be null: the methods call through it without a test. Sharing it keeps the device
// alive for as long as this object is.
DeviceFolderFiles::DeviceFolderFiles(QObject *parent, std::shared_ptr<Brevant> device, const QString &folder)
    : QObject(parent), mDevice(std::move(device)), mFolder(folder)
{
}

void DeviceFolderFiles::RequestLoadFile(const QString &path, RequestReply *reply)
{
    mDevice->RequestLoadFile(mFolder, path, reply, {});
}

void DeviceFolderFiles::GetDirectoryListingFromPath(const QString &path, RequestReply *reply)
{
    mDevice->GetDirectoryListingFromPath(mFolder, path, reply, {});
}

void DeviceFolderFiles::RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *reply)
{
    mDevice->RequestLoadResource(mFolder, resource, reply, {});
}

void DeviceFolderFiles::RequestCreateDirectory(const QString &path, RequestReply *reply)
{
    mDevice->RequestCreateDirectory(mFolder, path, reply, {});
}

void DeviceFolderFiles::RequestDeletePath(const QString &path, RequestReply *reply)
{
    mDevice->RequestDeletePath(mFolder, path, reply, {});
}

void DeviceFolderFiles::RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                        RequestReply *reply)
{
    // One mFolder goes with both paths, so each is given relative to the same folder.
    mDevice->RequestMoveFile(mFolder, fromPath, toPath, onExisting, reply, {});
}

void DeviceFolderFiles::RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                                         RequestReply *reply)
{
    mDevice->RequestStoreFile(mFolder, path, data, onExisting, reply, {});
}

// The caller gives up source with the call and cannot read from it afterwards. There is no
// OnExisting here, so a caller that must choose what happens to an existing file needs one of the
// other stores.
void DeviceFolderFiles::RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                              RequestReply *reply)
{
    mDevice->RequestStoreLocalFile(mFolder, path, std::move(source), size, reply, {});
}

void DeviceFolderFiles::RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path,
                                             OnExisting onExisting, RequestReply *reply)
{
    mDevice->RequestStoreResource(mFolder, resource, path, onExisting, reply, {});
}

bool DeviceFolderFiles::MovesWithRange() const
{
    // Answered at once and without a reply, unlike the requests, and the folder plays no part in
    // it.
    return mDevice->MovesWithRange();
}

void DeviceFolderFiles::RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &resource,
                                            const QString &path, OnExisting onExisting, RequestReply *reply)
{
    // The two paths have the same type, so swapping them would still compile: the source goes
    // before the resource, the target after it.
    mDevice->RequestMoveResource(mFolder, fromPath, resource, path, onExisting, reply, {});
}
