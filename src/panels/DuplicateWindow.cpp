#include "panels/DuplicateWindow.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include "base/Numbers.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "platform/Anchors.h"

namespace {
QPointer<DuplicateWindow> gPending;

// A decimal number as digits times a power of ten.
struct Decimal {
    __int128 mantissa = 0;
    int exponent = 0;
};

// The leading decimal number of text (blanks before it allowed); zero when there is none. Digits
// beyond 18 are dropped into the exponent, so no value overflows.
Decimal ParseDecimal(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d{1,4}))?"));
    const QRegularExpressionMatch m = number.match(text);
    Decimal d;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return d;
    int digits = 0;
    auto take = [&](const QString &part, bool isFraction) {
        for (QChar c : part) {
            if (digits < 18) {
                d.mantissa = d.mantissa * 10 + (c.unicode() - '0');
                if (d.mantissa != 0)
                    ++digits;
                if (isFraction)
                    --d.exponent;
            } else if (!isFraction) {
                ++d.exponent;
            }
        }
    };
    take(whole, false);
    take(fraction, true);
    if (!m.captured(4).isEmpty() && (!whole.isEmpty() || !fraction.isEmpty()))
        d.exponent += m.captured(4).toInt();
    if (m.captured(1) == QLatin1String("-"))
        d.mantissa = -d.mantissa;
    return d;
}

int64_t Saturate(__int128 value)
{
    if (value > INT64_MAX)
        return INT64_MAX;
    if (value < INT64_MIN)
        return INT64_MIN;
    return int64_t(value);
}
} // namespace

DuplicateWindow *DuplicateWindow::Instance()
{
    if (!gPending)
        gPending = new DuplicateWindow;
    return gPending;
}

DuplicateWindow::DuplicateWindow(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(400, 120);

    Caption = new QLabel(QStringLiteral("Duplicate [X] as [Y]:"), this);
    Caption->setGeometry(20, 14, 360, 20);
    platform::Anchors::Lock(Caption, platform::Anchors::Left | platform::Anchors::Right | platform::Anchors::Top);

    NumberField = new SuperTextField(this);
    NumberField->setGeometry(20, 46, 360, 22);
    NumberField->SetBorder(true);
    platform::Anchors::Lock(NumberField, platform::Anchors::Left | platform::Anchors::Right | platform::Anchors::Top);

    CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(208, 80, 80, 20);
    CancelButton->setAutoDefault(false);
    platform::Anchors::Lock(CancelButton, platform::Anchors::Right | platform::Anchors::Bottom);

    DuplicateButton = new SuperPushButton(QStringLiteral("Duplicate"), this);
    DuplicateButton->setGeometry(300, 80, 80, 20);
    DuplicateButton->setDefault(true);
    DuplicateButton->setEnabled(false);
    platform::Anchors::Lock(DuplicateButton, platform::Anchors::Right | platform::Anchors::Bottom);

    setTabOrder(NumberField, DuplicateButton);
    setTabOrder(DuplicateButton, CancelButton);

    connect(NumberField, &SuperTextField::TextChange, this, &DuplicateWindow::NumberField_TextChange);
    connect(DuplicateButton, &SuperPushButton::Action, this, &DuplicateWindow::DuplicateButton_Action);
    // Escape rejects the dialog as Cancel does: it closes and raises nothing.
    connect(CancelButton, &SuperPushButton::Action, this, &QDialog::reject);
}

DuplicateWindow::~DuplicateWindow() = default;

int64_t DuplicateWindow::GetID(const QString &text) const
{
    const Decimal value = ParseDecimal(text);
    const Decimal factor = ParseDecimal(platform::NumberText(idMultiplier));
    __int128 product = value.mantissa * factor.mantissa;
    int exponent = value.exponent + factor.exponent;
    for (; exponent > 0 && product != 0; --exponent) {
        if (product > __int128(INT64_MAX) || product < __int128(INT64_MIN))
            break;
        product *= 10;
    }
    // Division truncates toward zero, as the fraction is dropped.
    for (; exponent < 0 && product != 0; ++exponent)
        product /= 10;
    return Saturate(product);
}

QString DuplicateWindow::GetString(int64_t objectNumber) const
{
    if (idMultiplier == 0.0)
        return platform::NumberText(objectNumber);
    return platform::NumberText(double(objectNumber) / idMultiplier);
}

void DuplicateWindow::ShowSheet(QWidget *window)
{
    // The next request gets a dialog of its own.
    if (gPending == this)
        gPending = nullptr;
    setParent(window, windowFlags());
    setWindowModality(Qt::WindowModal);
    open();
}

void DuplicateWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled once: becoming active again must not replace a number the user has typed.
    if (!mFilled) {
        mFilled = true;
        Activate();
    }
}

void DuplicateWindow::Activate()
{
    Caption->setText(QStringLiteral("Create a copy of ") + objectName + u' ' + GetString(srcID) +
                     QStringLiteral(" as ") + objectName + u':');
    NumberField->SetText(GetString(dstID));
    NumberField->selectAll();
    NumberField->setFocus();
}

void DuplicateWindow::NumberField_TextChange()
{
    DuplicateButton->setEnabled(!NumberField->Text().isEmpty());
}

void DuplicateWindow::DuplicateButton_Action()
{
    const int64_t newID = GetID(NumberField->Text());
    const int64_t source = srcID;
    // Closed first: the handler runs with the dialog gone.
    accept();
    emit Duplicate(source, newID);
}
