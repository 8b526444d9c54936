/*
 * Gives the station forms their shared behaviour: the plain background, the name field's focus and
 * clearing, the check for a changed record, and the way to the device and window. A derived form
 * sets record and calls RememberHeldText after showing it, and HoldsUnchanged later compares
 * against that text.
 */
#include "editors/stations/forms/StationObjectPanel.h"

#include <QPainter>

#include "controls/SuperTextField.h"
#include "model/Resource.h"
#include "panels/NumberNameFields.h"
#include "panels/PageDevice.h"
#include "panels/PageWindow.h"

StationObjectPanel::StationObjectPanel(StationFormHost *host, QWidget *parent) : QWidget(parent), mHost(host) {}

StationObjectPanel::~StationObjectPanel() = default;

void StationObjectPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void StationObjectPanel::ClearFields()
{
    // NameField stays null until a derived constructor makes it.
    if (NameField)
        NumberNameFields::Clear({NameField});
}

void StationObjectPanel::CopyFromFields(const QVariant &data)
{
    Q_UNUSED(data)
    DoApply();
}

void StationObjectPanel::FocusPanel()
{
    if (NameField)
        NameField->setFocus();
}

bool StationObjectPanel::HoldsUnchanged(const std::shared_ptr<Resource> &res) const
{
    // The same pointer is not enough, since the shared object can be edited in place. Its text is
    // made afresh and compared with the one remembered.
    return record && res == record && record->StringValue() == mHeldText;
}

void StationObjectPanel::RememberHeldText()
{
    mHeldText = record ? record->StringValue() : QByteArray();
}

DeviceCommands *StationObjectPanel::Device() const
{
    // Without a host the result is null, as in the four getters below, so callers must check it.
    StationFormHost *host = Host();
    return host ? host->pageDevice().deviceCommands() : nullptr;
}

DeviceStatus *StationObjectPanel::Status() const
{
    StationFormHost *host = Host();
    return host ? host->pageDevice().deviceStatus() : nullptr;
}

StackAndZoneLists *StationObjectPanel::Lists() const
{
    StationFormHost *host = Host();
    return host ? host->pageWindow().stackAndZoneLists() : nullptr;
}

ShowFileRequests *StationObjectPanel::ShowFiles() const
{
    StationFormHost *host = Host();
    return host ? host->pageWindow().showFiles() : nullptr;
}

QObject *StationObjectPanel::WindowObject() const
{
    StationFormHost *host = Host();
    return host ? host->pageWindow().windowObject() : nullptr;
}
