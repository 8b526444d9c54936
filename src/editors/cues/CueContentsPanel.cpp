/*
 * Keeps the record last given to CopyToFields without refresh; anything but a CueResource leaves
 * it empty, as ClearFields does.
 */
#include "editors/cues/CueContentsPanel.h"

#include "model/CueResource.h"

CueContentsPanel::CueContentsPanel(QWidget *parent) : QWidget(parent)
{
    resize(580, 200);
}

void CueContentsPanel::ClearFields()
{
    mRecord.reset();
}

void CueContentsPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (refresh)
        return;
    mRecord = std::dynamic_pointer_cast<CueResource>(data.value<std::shared_ptr<Resource>>());
}
