#include "editors/stations/StationObjectPanel.h"

#include <QLabel>
#include <QPainter>

#include "controls/SuperTextField.h"
#include "model/Resource.h"
#include "platform/Anchors.h"

StationObjectPanel::StationObjectPanel(const QString &kind, QWidget *parent) : QWidget(parent)
{
    using platform::Anchors;
    setObjectName(kind + QStringLiteral("PropertiesPanel"));
    resize(376, 120);
    KindLabel = new QLabel(kind, this);
    KindLabel->setObjectName(QStringLiteral("KindLabel"));
    QFont heading = KindLabel->font();
    heading.setBold(true);
    heading.setPixelSize(13);
    KindLabel->setFont(heading);
    KindLabel->setGeometry(12, 8, 352, 20);
    Anchors::Lock(KindLabel, Anchors::Left | Anchors::Top | Anchors::Right);
    NameLabel = new QLabel(QStringLiteral("Name:"), this);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameLabel->setGeometry(12, 40, 60, 22);
    NameField = new SuperTextField(this);
    NameField->setObjectName(QStringLiteral("NameField"));
    NameField->setGeometry(76, 40, 288, 22);
    Anchors::Lock(NameField, Anchors::Left | Anchors::Top | Anchors::Right);
    NameField->setEnabled(false);
    connect(NameField, &SuperTextField::TextChange, this, &StationObjectPanel::NameField_TextChange);
}

StationObjectPanel::~StationObjectPanel() = default;

void StationObjectPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

void StationObjectPanel::ClearFields()
{
    record.reset();
    NameField->mText(QString());
    NameField->setEnabled(false);
}

void StationObjectPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh)
        record = data.value<std::shared_ptr<Resource>>();
    if (!record) {
        ClearFields();
        return;
    }
    NameField->setEnabled(true);
    NameField->mText(RecordName(*record));
}

void StationObjectPanel::FocusPanel()
{
    NameField->setFocus();
}

void StationObjectPanel::NameField_TextChange()
{
    if (!record)
        return;
    SetRecordName(*record, NameField->mText());
    emit DataChanged(record, false);
}
