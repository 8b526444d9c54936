#pragma once
#include <QString>

#include "editors/settings/SettingsSectionPanel.h"

class QLabel;
class SuperRadioButton;
class SuperTextField;

// The "Kelscript" section: from which senders the device takes command-language text over UDP: none,
// any, the local subnet or one address. It sends nothing; the device reads the stored file.
class KelscriptSettingsPanel : public SettingsSectionPanel {
    Q_OBJECT
public:
    explicit KelscriptSettingsPanel(QWidget *parent = nullptr);

    SuperRadioButton *UDPDisabledRadio = nullptr;
    SuperRadioButton *UDPAnyRadio = nullptr;
    SuperRadioButton *UDPLocalRadio = nullptr;
    SuperRadioButton *UDPIPRadio = nullptr;
    SuperTextField *UDPIPField = nullptr;

    // The value the controls stand for: "", "any", "local" or an address in its four-number form.
    QString ViewUDP() const;
    void ViewUDP(const QString &value);
    void UpdateTouched();

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void DoApply() override;
    void DoRevert() override;

private:
    void PickWord();

    QLabel *UDPSectionLabel = nullptr;
    QString mOriginalKelscriptUDP;
};
