/*
 * Builds the form for one output and keeps it in step with the record it edits. CopyToFields takes
 * over a record and fills the fields from it. Typing in the name field goes the other way,
 * straight into the shared record, and DataChanged then asks the page for a fresh showing.
 */
#include "editors/stations/forms/OutputPropertiesPanel.h"

#include <QLabel>

#include "controls/SuperTextField.h"
#include "panels/NumberNameFields.h"
#include "platform/Anchors.h"

OutputPropertiesPanel::OutputPropertiesPanel(StationFormHost *host, QWidget *parent) : StationObjectPanel(host, parent)
{
    using platform::Anchors;
    setObjectName(QStringLiteral("OutputPropertiesPanel"));
    resize(360, 176);
    setFocusPolicy(Qt::NoFocus);
    Label1 = new QLabel(QStringLiteral("Name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(36, 40, 96, 20);
    NameField = NumberNameFields::MakeNameField(this, QRect(144, 39, 204, 22));
    connect(NameField, &SuperTextField::TextChange, this, &OutputPropertiesPanel::NameField_TextChange);
    TitleLabel = new QLabel(QStringLiteral("Output"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont heading = TitleLabel->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    TitleLabel->setFont(heading);
    TitleLabel->setGeometry(12, 8, 336, 20);
    Anchors::Lock(TitleLabel, Anchors::Left | Anchors::Top | Anchors::Right);
}

void OutputPropertiesPanel::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh) {
        const auto output = std::dynamic_pointer_cast<OutputResource>(data.value<std::shared_ptr<Resource>>());
        // A variant holding another kind of resource, or none, leaves the output already on show
        // untouched.
        if (!output)
            return;
        if (!HoldsUnchanged(output)) {
            mOutput = output;
            // The edits go through mOutput, while HoldsUnchanged and RememberHeldText look at
            // record alone, so both must point to the same object.
            record = output;
        }
    }
    PopulateUIWithData();
}

void OutputPropertiesPanel::PopulateUIWithData()
{
    if (!mOutput)
        return;
    TitleLabel->setText(QStringLiteral("Output ") + QString::number(mOutput->resID));
    NumberNameFields::ShowName(NameField, mOutput->name);
    RememberHeldText();
}

void OutputPropertiesPanel::NameField_TextChange()
{
    if (!mOutput)
        return;
    mOutput->name = NameField->Text();
    emit DataChanged(mOutput, true);
}
