#include "device/FileQueueWrite.h"

#include "device/DeviceCodes.h"

void FileQueueWrite::Execute(ShowFileRequests *window)
{
    Write().Send(window, Reply());
}

bool FileQueueWrite::Excuses(qint64 errorCode) const
{
    const ShowWrite write = Write();
    return write.kind() == ShowWrite::Kind::MakeFolder && write.taken() != ShowWrite::Taken::Refuse &&
           errorCode == DeviceCodes::MethodNotAllowed;
}
