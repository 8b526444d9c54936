#include "device/FileQueueWrite.h"

#include "device/DeviceCodes.h"

void FileQueueWrite::Execute(ShowFileRequests *window)
{
    Write().Send(window, Reply());
}

bool FileQueueWrite::Excuses(qint64 errorCode) const
{
    return Write().kind() == ShowWrite::Kind::MakeFolder && errorCode == DeviceCodes::MethodNotAllowed;
}
