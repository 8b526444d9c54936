#pragma once
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QWidget;
class SuperPopupMenu;
class SuperTextField;

// Building blocks of the administration windows, which lay out their controls by hand.
namespace AdminControls {

struct AdminLabelStyle {
    AdminLabelStyle(bool isBold = false, bool isUnderlined = false, bool isCentred = false, int size = 0,
               QString textColor = {})
        : bold(isBold), underline(isUnderlined), centred(isCentred), pixelSize(size), color(std::move(textColor))
    {
    }
    bool bold;
    bool underline;
    bool centred;
    int pixelSize; // 0: the system font's
    QString color; // "#RRGGBB"; empty: the system's
};

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &bounds,
                  const AdminLabelStyle &style = {});
// A plain text field holding at most limit characters.
SuperTextField *MakeField(QWidget *parent, const QString &name, const QRect &bounds, int limit);
// The DHCP choice: id 0 "Using DHCP", id 1 "Manually"; its rows are built when the window opens.
SuperPopupMenu *MakeDHCPPopup(QWidget *parent, const QString &name, const QRect &bounds);

// Whatever reaches field other than by a typed key (a paste, a drop) passes through clean; when
// that changes the text the system beeps and the field takes the clean text as an edit of its own.
void FilterEdits(SuperTextField *field, std::function<QString(const QString &)> clean);
// A free-text field of the "#SET|" line: a typed "|" goes nowhere and any other edit passes through
// NetworkSettingsMessages::FieldText, so no field can shift the ones after it; the user is told in
// words what was left out of into ("the device's name").
void RefuseFieldSeparators(SuperTextField *field, const QString &into);

} // namespace AdminControls
