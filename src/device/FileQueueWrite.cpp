#include "device/FileQueueWrite.h"

#include "device/DeviceCodes.h"

void FileQueueWrite::Execute(ShowFileRequests *window)
{
    Write().Send(window, Reply());
}

bool FileQueueWrite::Excuses(qint64 errorCode) const
{
    const ShowWrite write = Write();
    if (sourceMayBeMissing && write.kind() == ShowWrite::Kind::Move && errorCode == DeviceCodes::NotFound)
        return true;
    return write.kind() == ShowWrite::Kind::MakeFolder && write.taken() != ShowWrite::Taken::Refuse &&
           errorCode == DeviceCodes::MethodNotAllowed;
}
