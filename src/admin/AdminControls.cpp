/*
 * Creates labels, text fields and a popup from an object name and a rectangle, and attaches input
 * rules to text fields. The widgets are made with the given parent and returned as plain pointers.
 * The input rules are handlers kept on the field itself, so they last as long as it does and need
 * no owner elsewhere.
 */
#include "admin/AdminControls.h"

#include <QLabel>

#include "admin/NetworkSettingsMessages.h"
#include "controls/Labels.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "panels/UnsendableText.h"
#include "platform/Ui.h"

namespace AdminControls {

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &bounds,
                  const AdminLabelStyle &style)
{
    // The leading :: reaches the shared helper outside this namespace. An empty style.color
    // becomes an invalid QColor, which stands for no colour of its own.
    return ::MakeLabel(parent, text,
                       {.name = name,
                        .frame = bounds,
                        .bold = style.bold,
                        .underline = style.underline,
                        .pixelSize = style.pixelSize,
                        .alignment = (style.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                        .color = style.color.isEmpty() ? QColor() : QColor(style.color)});
}

SuperTextField *MakeField(QWidget *parent, const QString &name, const QRect &bounds, int limit)
{
    auto *field = new SuperTextField(parent);
    field->setObjectName(name);
    field->setGeometry(bounds);
    field->setMaxLength(limit);
    field->staticText(false);
    return field;
}

SuperPopupMenu *MakeDHCPPopup(QWidget *parent, const QString &name, const QRect &bounds)
{
    auto *popup = new SuperPopupMenu(parent);
    popup->setObjectName(name);
    popup->setGeometry(bounds);
    // QChar(13) separates the rows, and the digit before each "|" is that row's id.
    popup->itemList = QStringLiteral("0|Using DHCP") + QChar(13) + QStringLiteral("1|Manually");
    return popup;
}

void FilterEdits(SuperTextField *field, std::function<QString(const QString &)> clean)
{
    QObject::connect(field, &QLineEdit::textEdited, field, [field, clean = std::move(clean)](const QString &text) {
        const QString cleaned = clean(text);
        // An edit that clean leaves unchanged ends here, without a beep or a rewrite of the text.
        if (cleaned == text)
            return;
        platform::Ui::Current().Beep();
        field->SetText(cleaned);
    });
}

void RefuseFieldSeparators(SuperTextField *field, const QString &into)
{
    constexpr auto rule = UnsendableText::Rule::FieldSeparatorsAndControls;
    // Returning true swallows the key, so the text does not change and the textEdited handler
    // below has nothing to report a second time.
    field->KeyDown = [field, into](const QString &key) {
        if (key != QLatin1String("|"))
            return false;
        UnsendableText::TellLeftOut(field, into, u'|', UnsendableText::Entry::Typed, rule);
        return true;
    };
    QObject::connect(field, &QLineEdit::textEdited, field, [field, into](const QString &text) {
        const std::optional<QChar> refused = UnsendableText::FirstRefused(text, rule);
        if (!refused)
            return;
        // The user is told of the first refused character only, while FieldText is given the whole
        // text to clean.
        UnsendableText::TellLeftOut(field, into, *refused, UnsendableText::Entry::Pasted, rule);
        field->SetText(NetworkSettingsMessages::FieldText(text));
    });
}

} // namespace AdminControls
