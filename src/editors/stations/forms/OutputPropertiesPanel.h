/*
 * Declares the form for a station output, which shares ownership of the output so that an edit
 * changes the very object the page handed over.
 */
#pragma once
#include "editors/stations/forms/StationObjectPanel.h"
#include "model/OutputResource.h"

class QLabel;

// One output of a station: its name, edited in place.
class OutputPropertiesPanel : public StationObjectPanel {
    Q_OBJECT
public:
    explicit OutputPropertiesPanel(StationFormHost *host = nullptr, QWidget *parent = nullptr);

    void CopyToFields(const QVariant &data, bool refresh) override;

    std::shared_ptr<OutputResource> mOutput;

    QLabel *Label1 = nullptr;
    QLabel *TitleLabel = nullptr;

private:
    void PopulateUIWithData();
    void NameField_TextChange();
};
