#pragma once
#include <QString>

#include "editors/settings/SettingsSectionPanel.h"

class QLabel;
class SuperRadioButton;
class SuperTextField;

// The "Web" section: the origin the device's web server allows for cross-origin requests: none, all
// ("*") or one origin, stored as typed. It sends nothing; the device reads the stored file.
class WebSettingsPanel : public SettingsSectionPanel {
    Q_OBJECT
public:
    explicit WebSettingsPanel(QWidget *parent = nullptr);

    SuperRadioButton *CORSDisabledRadio = nullptr;
    SuperRadioButton *CORSAllRadio = nullptr;
    SuperRadioButton *CORSOriginRadio = nullptr;
    SuperTextField *CORSOriginField = nullptr;

    QString ViewCORS() const;
    void ViewCORS(const QString &value);

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void DoApply() override;
    void DoRevert() override;

private:
    void UpdateTouched();
    void PickFixed();
    void CORSOriginField_TextChange();

    QLabel *CORSSectionLabel = nullptr;
    QString mOriginalCORS;
};
