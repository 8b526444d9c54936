#include "editors/cues/CueCapturePanel.h"

#include "device/Brevant.h"
#include "model/CueResource.h"

CueCapturePanel::CueCapturePanel(bool isCue, Brevant *device, const QString &stackName, QWidget *parent)
    : QWidget(parent), mIsCue(isCue), mBrevant(device), mStackName(stackName)
{
    resize(580, 160);
}

void CueCapturePanel::ClearFields()
{
    mRecord.reset();
    mTouched = false;
    mIsNew = false;
}

void CueCapturePanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (refresh)
        return;
    mRecord = std::dynamic_pointer_cast<CueResource>(data.value<std::shared_ptr<Resource>>());
}

void CueCapturePanel::ChangeTouchedState(bool touched, bool isNew)
{
    mTouched = touched;
    mIsNew = isNew;
}
