#pragma once
#include "panels/QVConfigEditorPanel.h"

class QLabel;
class SuperPushButton;
class SuperTextArea;
namespace platform {
class Canvas;
}

// The Notes page: the show's free-text description, kept as "description" in /show.cfg. Leaving the
// page applies what was typed. The text can be edited only once the file has arrived, so nothing
// typed is replaced by a late load; a show.cfg found missing leaves the page loading, storing nothing,
// as a file of the description alone would stand for the show's whole configuration.
class DescriptionEditorPanel : public QVConfigEditorPanel {
    Q_OBJECT
public:
    explicit DescriptionEditorPanel(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    SuperTextArea *DescriptionField = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperPushButton *ApplyButton = nullptr;

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;

protected:
    void Event_TouchedChanged(bool value) override;

private:
    void DescriptionField_TextChange();
    void AllowEditing();

    platform::Canvas *IconCanvas = nullptr;
    QLabel *Label11 = nullptr;
};
