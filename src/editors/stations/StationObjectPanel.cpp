/*
 * Gives the object panels their common behaviour: a plain background, clearing and focusing the
 * name field, telling whether the record shown has changed, and reaching the services of the page
 * around them. The panel stores none of those services but asks the page that hosts it at each
 * call, so callers must expect null while it stands in no page.
 */
#include "editors/stations/StationObjectPanel.h"

#include <QPainter>

#include "controls/SuperTextField.h"
#include "model/Resource.h"
#include "panels/NumberNameFields.h"
#include "panels/QVEditorPanel.h"

StationObjectPanel::StationObjectPanel(QWidget *parent) : QWidget(parent) {}

StationObjectPanel::~StationObjectPanel() = default;

void StationObjectPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void StationObjectPanel::ClearFields()
{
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
    // Compares against the text taken at the last RememberHeldText, so that must be called
    // whenever the record's present state is to count as unchanged. An empty panel, or a different
    // record object with equal contents, gives false.
    return record && res == record && record->StringValue() == mHeldText;
}

void StationObjectPanel::RememberHeldText()
{
    mHeldText = record ? record->StringValue() : QByteArray();
}

QVEditorPanel *StationObjectPanel::HostPage() const
{
    // Climbs to the nearest editor page, however many plain widgets lie between.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *page = qobject_cast<QVEditorPanel *>(up))
            return page;
    return nullptr;
}

DeviceCommands *StationObjectPanel::Device() const
{
    QVEditorPanel *page = HostPage();
    return page ? page->deviceCommands() : nullptr;
}

DeviceStatus *StationObjectPanel::Status() const
{
    QVEditorPanel *page = HostPage();
    return page ? page->deviceStatus() : nullptr;
}

StackAndZoneLists *StationObjectPanel::Lists() const
{
    QVEditorPanel *page = HostPage();
    return page ? page->stackAndZoneLists() : nullptr;
}

ShowFileRequests *StationObjectPanel::ShowFiles() const
{
    QVEditorPanel *page = HostPage();
    return page ? page->showFiles() : nullptr;
}

QObject *StationObjectPanel::WindowObject() const
{
    QVEditorPanel *page = HostPage();
    return page ? page->windowObject() : nullptr;
}
