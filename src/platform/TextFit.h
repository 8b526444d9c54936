#pragma once
#include <QObject>

class QWidget;

// The controls are placed at design sizes made for a narrower font. A label, button, check box or
// popup whose text is wider than its design width grows to show all of it, and the controls beside it
// on its right move over as far as they must to keep their spacing; a right-aligned label grows to
// its left when there is room. Controls in a layout are left to the layout.
namespace platform {

class TextFit : public QObject {
    Q_OBJECT
public:
    // Installed once on the application: fits each control when it is shown and when its text
    // changes while shown.
    explicit TextFit(QObject *parent = nullptr);

    // The width control needs to show its whole text in its style; 0 for a control without a text
    // this fits (an empty or wrapped label, a picture, a control of another kind).
    static int NeededWidth(const QWidget *control);
    // The text's width, the part of the control that shows it, and the text, for a control whose
    // text is drawn inside a contents rectangle of its style; false for other controls.
    struct Measure {
        QString text;
        int textWidth = 0;
        int available = 0;
    };
    static bool Measured(const QWidget *control, Measure &measure);
    // Grows control to its needed width and moves its neighbours; nothing when it fits.
    static void Fit(QWidget *control);
    static void FitChildren(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace platform
