/*
 * Edits one config string that says from which senders Kelscript over UDP is accepted, through
 * four radio buttons and an address field. One ViewUDP overload turns the controls into that
 * string and the other sets the controls from it. CopyToFields loads the string and keeps it as
 * the reference that UpdateTouched compares with, and CopyFromFields writes it out. DoApply moves
 * the reference to the current choice, and DoRevert sets the controls back to it.
 */
#include "editors/settings/KelscriptSettingsPanel.h"

#include "base/Text.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "model/LibConfig.h"
#include "platform/Anchors.h"

namespace {

const QString kKelscriptUDPKey = QStringLiteral("kelscript,udpReceive");

SuperRadioButton *KelscriptRadio(QWidget *parent, const char *name, const QString &text, const QRect &frame)
{
    auto *radio = new SuperRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setGeometry(frame);
    platform::Anchors::Lock(radio, platform::Anchors::Left | platform::Anchors::Top);
    return radio;
}

} // namespace

KelscriptSettingsPanel::KelscriptSettingsPanel(QWidget *parent) : SettingsSectionPanel(parent)
{
    setObjectName(QStringLiteral("KelscriptSettingsPanel"));
    UDPSectionLabel = MakeHeading(QStringLiteral("Inbound UDP Kelscript (via Port 52737):"), QRect(12, 8, 280, 20));
    UDPDisabledRadio =
        KelscriptRadio(this, "UDPDisabledRadio", QStringLiteral("Do Not Allow (Default)"), QRect(36, 40, 170, 20));
    UDPAnyRadio = KelscriptRadio(this, "UDPAnyRadio", QStringLiteral("Allow from Any"), QRect(36, 66, 130, 20));
    UDPLocalRadio =
        KelscriptRadio(this, "UDPLocalRadio", QStringLiteral("Allow from Local Subnet Only"), QRect(36, 92, 210, 20));
    UDPIPRadio =
        KelscriptRadio(this, "UDPIPRadio", QStringLiteral("Only Allow From IP Address:"), QRect(36, 118, 200, 20));
    UDPIPField = new SuperTextField(this);
    UDPIPField->setObjectName(QStringLiteral("UDPIPField"));
    UDPIPField->setGeometry(248, 117, 120, 22);
    platform::Anchors::Lock(UDPIPField, platform::Anchors::Left | platform::Anchors::Top);

    setTabOrder(UDPDisabledRadio, UDPAnyRadio);
    setTabOrder(UDPAnyRadio, UDPIPField);
    setTabOrder(UDPIPField, UDPIPRadio);
    setTabOrder(UDPIPRadio, UDPLocalRadio);

    connect(UDPDisabledRadio, &SuperRadioButton::UserSelected, this, &KelscriptSettingsPanel::PickWord);
    connect(UDPAnyRadio, &SuperRadioButton::UserSelected, this, &KelscriptSettingsPanel::PickWord);
    connect(UDPLocalRadio, &SuperRadioButton::UserSelected, this, &KelscriptSettingsPanel::PickWord);
    // Enabling comes before the focus: Qt gives no keyboard focus to a disabled widget, and
    // PickWord may have disabled the field.
    connect(UDPIPRadio, &SuperRadioButton::UserSelected, this, [this] {
        UDPIPField->setEnabled(true);
        UDPIPField->setFocus(Qt::OtherFocusReason);
        UpdateTouched();
    });
    connect(UDPIPField, &SuperTextField::TextChange, this, &KelscriptSettingsPanel::UpdateTouched);
    // Leaving the field passes its text through StringToIP and IPToString and shows the result, so
    // the user sees the form that CopyFromFields would store.
    connect(UDPIPField, &SuperTextField::LostFocus, this, [this] { ViewUDP(ViewUDP()); });
}

void KelscriptSettingsPanel::PickWord()
{
    UDPIPField->SetTextQuietly(QString());
    UDPIPField->setEnabled(false);
    UpdateTouched();
}

QString KelscriptSettingsPanel::ViewUDP() const
{
    if (UDPDisabledRadio->selected())
        return QString();
    if (UDPAnyRadio->selected())
        return QStringLiteral("any");
    if (UDPLocalRadio->selected())
        return QStringLiteral("local");
    // The address needs no test of its own: it is what remains when none of the three words is
    // selected, which includes the case of no selected button.
    return StringConversions::IPToString(StringConversions::StringToIP(UDPIPField->Text()));
}

void KelscriptSettingsPanel::ViewUDP(const QString &value)
{
    if (value.isEmpty()) {
        UDPDisabledRadio->selected(true);
        UDPIPField->setEnabled(false);
    } else if (platform::SameText(value, QStringLiteral("any"))) {
        UDPAnyRadio->selected(true);
        UDPIPField->setEnabled(false);
    } else if (platform::SameText(value, QStringLiteral("local"))) {
        UDPLocalRadio->selected(true);
        UDPIPField->setEnabled(false);
    } else {
        UDPIPRadio->selected(true);
        UDPIPField->setEnabled(true);
        UDPIPField->SetTextQuietly(value);
    }
}

void KelscriptSettingsPanel::UpdateTouched()
{
    // Compares values, not clicks: with "any" stored, picking Disabled gives an empty string and
    // touches the page, and picking Any again makes it untouched.
    PageTouched(!platform::SameText(ViewUDP(), mOriginalKelscriptUDP));
}

void KelscriptSettingsPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = PageConfig();
    if (!tree)
        return;
    // The reference must be set before UpdateTouched, which would otherwise compare with the
    // string of the previous load.
    mOriginalKelscriptUDP = tree->GetStringValue(kKelscriptUDPKey, QStringLiteral("any"));
    ViewUDP(mOriginalKelscriptUDP);
    UpdateTouched();
}

void KelscriptSettingsPanel::CopyFromFields(const QVariant &)
{
    // Disabled is written as an empty string and not by dropping the key, since CopyToFields reads
    // a missing key as "any".
    if (LibConfig::Config *tree = ConfigToStore())
        Took(tree->SetStringValue(kKelscriptUDPKey, ViewUDP()), kKelscriptUDPKey);
}

void KelscriptSettingsPanel::DoApply()
{
    mOriginalKelscriptUDP = ViewUDP();
}

void KelscriptSettingsPanel::DoRevert()
{
    ViewUDP(mOriginalKelscriptUDP);
}
