/*
 * Presents one string setting as three radio buttons and a text field: empty for no origin, "*"
 * for all, anything else for a single origin. The two ViewCORS overloads are the only translation
 * between string and controls, one reading and one showing, and loading, storing, applying and
 * reverting go through them. Typing is filtered for control characters before it counts as an
 * edit. The page is touched when the string read from the controls differs from the one last
 * loaded or applied.
 */
#include "editors/settings/WebSettingsPanel.h"

#include "controls/SuperRadioButton.h"
#include "controls/SuperTextField.h"
#include "model/LibConfig.h"
#include "platform/Anchors.h"
#include "platform/Ui.h"

namespace {

const QString kWebCORSKey = QStringLiteral("web,corsOrigin");

SuperRadioButton *WebRadio(QWidget *parent, const char *name, const QString &text, const QRect &frame)
{
    auto *radio = new SuperRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setGeometry(frame);
    platform::Anchors::Lock(radio, platform::Anchors::Left | platform::Anchors::Top);
    return radio;
}

// The device repeats the origin in a response header, where a line break would end the header.
bool IsWebControlCharacter(QChar c)
{
    // This drops line feed (0x0A), carriage return (0x0D) and the 0x80 to 0x9F controls, while a
    // space (0x20) stays.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

} // namespace

WebSettingsPanel::WebSettingsPanel(QWidget *parent) : SettingsSectionPanel(parent)
{
    setObjectName(QStringLiteral("WebSettingsPanel"));
    CORSSectionLabel = MakeHeading(QStringLiteral("Cross-Origin Resource Sharing (CORS):"), QRect(12, 8, 280, 20));
    CORSDisabledRadio =
        WebRadio(this, "CORSDisabledRadio", QStringLiteral("Do Not Allow (Default)"), QRect(36, 40, 170, 20));
    CORSAllRadio = WebRadio(this, "CORSAllRadio", QStringLiteral("Allow All"), QRect(36, 66, 104, 20));
    CORSOriginRadio = WebRadio(this, "CORSOriginRadio", QStringLiteral("Allow Origin:"), QRect(36, 92, 104, 20));
    CORSOriginField = new SuperTextField(this);
    CORSOriginField->setObjectName(QStringLiteral("CORSOriginField"));
    CORSOriginField->setGeometry(144, 91, 239, 22);
    CORSOriginField->setMaxLength(127);
    platform::Anchors::Lock(CORSOriginField,
                            platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
    setTabOrder(CORSDisabledRadio, CORSAllRadio);
    setTabOrder(CORSAllRadio, CORSOriginField);
    setTabOrder(CORSOriginField, CORSOriginRadio);

    connect(CORSDisabledRadio, &SuperRadioButton::UserSelected, this, &WebSettingsPanel::PickFixed);
    connect(CORSAllRadio, &SuperRadioButton::UserSelected, this, &WebSettingsPanel::PickFixed);
    connect(CORSOriginRadio, &SuperRadioButton::UserSelected, this, [this] {
        // The field is enabled first because a disabled widget does not accept the focus.
        CORSOriginField->setEnabled(true);
        CORSOriginField->setFocus(Qt::OtherFocusReason);
        UpdateTouched();
    });
    connect(CORSOriginField, &SuperTextField::TextChange, this, &WebSettingsPanel::CORSOriginField_TextChange);
    // Reading the value and showing it again settles the radios when the field is left: Allow
    // Origin with no text becomes Do Not Allow, and a typed "*" becomes Allow All. The string is
    // the same before and after, so the touched state needs no update.
    connect(CORSOriginField, &SuperTextField::LostFocus, this, [this] { ViewCORS(ViewCORS()); });
}

void WebSettingsPanel::PickFixed()
{
    // The text is cleared quietly so that the change handler does not run as well; the one
    // UpdateTouched below covers the whole change.
    CORSOriginField->SetTextQuietly(QString());
    CORSOriginField->setEnabled(false);
    UpdateTouched();
}

void WebSettingsPanel::CORSOriginField_TextChange()
{
    const QString text = CORSOriginField->Text();
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!IsWebControlCharacter(c))
            kept.append(c);
    }
    if (kept.size() != text.size()) {
        // The cursor is read before the text is replaced, and moves back by the number of
        // characters dropped. With 6 characters, one of them a control, and the cursor at 6, it
        // ends at 5.
        const int cursor = CORSOriginField->cursorPosition() - int(text.size() - kept.size());
        CORSOriginField->SetTextQuietly(kept);
        CORSOriginField->setCursorPosition(std::max(0, cursor));
        platform::Ui::Current().Beep();
    }
    UpdateTouched();
}

QString WebSettingsPanel::ViewCORS() const
{
    if (CORSDisabledRadio->selected())
        return QString();
    if (CORSAllRadio->selected())
        return QStringLiteral("*");
    // An empty field gives the same empty string as Do Not Allow, so Allow Origin without text is
    // stored as no origin.
    return CORSOriginField->Text();
}

void WebSettingsPanel::ViewCORS(const QString &value)
{
    if (value.isEmpty()) {
        CORSDisabledRadio->selected(true);
        CORSOriginField->setEnabled(false);
    } else if (value == QLatin1String("*")) {
        CORSAllRadio->selected(true);
        CORSOriginField->setEnabled(false);
    } else {
        CORSOriginRadio->selected(true);
        CORSOriginField->setEnabled(true);
        CORSOriginField->SetTextQuietly(value);
    }
}

void WebSettingsPanel::UpdateTouched()
{
    // An origin is stored exactly as typed and a browser matches it so: letter case counts.
    PageTouched(ViewCORS() != mOriginalCORS);
}

void WebSettingsPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = PageConfig();
    if (!tree)
        return;
    // A config without the key gives an empty string, which selects Do Not Allow.
    mOriginalCORS = tree->GetStringValue(kWebCORSKey, QString());
    ViewCORS(mOriginalCORS);
    UpdateTouched();
}

void WebSettingsPanel::CopyFromFields(const QVariant &)
{
    if (LibConfig::Config *tree = ConfigToStore())
        Took(tree->SetStringValue(kWebCORSKey, ViewCORS()), kWebCORSKey);
}

void WebSettingsPanel::DoApply()
{
    mOriginalCORS = ViewCORS();
}

void WebSettingsPanel::DoRevert()
{
    ViewCORS(mOriginalCORS);
}
