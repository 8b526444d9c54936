#pragma once
#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// How a text label looks and sits. Every field left at its default keeps what a plain QLabel has, so a
// label states only what sets it apart.
struct LabelStyle {
    QString name{};               // the object name
    std::optional<QRect> frame{}; // none: a layout places it
    int locks = 0;                // platform::Anchors edges
    bool bold = false;
    bool underline = false;
    int pixelSize = 0; // 0: the parent's size
    int pointSize = 0; // 0: the parent's size
    std::optional<Qt::Alignment> alignment{};
    bool wordWrap = false;
    QColor color{}; // invalid: the palette's
    // Takes neither text selection nor focus.
    bool inert = false;
    // Shows through to what lies behind and lets every click through to it.
    bool seeThrough = false;
};

QLabel *MakeLabel(QWidget *parent, const QString &text, const LabelStyle &style = {});
