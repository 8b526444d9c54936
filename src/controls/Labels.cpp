#include "controls/Labels.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

#include "platform/Anchors.h"

QLabel *MakeLabel(QWidget *parent, const QString &text, const LabelStyle &style)
{
    auto *label = new QLabel(text, parent);
    if (!style.name.isEmpty())
        label->setObjectName(style.name);
    if (style.bold || style.underline || style.pixelSize > 0 || style.pointSize > 0) {
        QFont font = label->font();
        font.setBold(style.bold);
        font.setUnderline(style.underline);
        if (style.pixelSize > 0)
            font.setPixelSize(style.pixelSize);
        if (style.pointSize > 0)
            font.setPointSize(style.pointSize);
        label->setFont(font);
    }
    if (style.color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style.color);
        label->setPalette(palette);
    }
    if (style.alignment)
        label->setAlignment(*style.alignment);
    label->setWordWrap(style.wordWrap);
    if (style.inert) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setFocusPolicy(Qt::NoFocus);
    }
    if (style.seeThrough) {
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (style.frame)
        label->setGeometry(*style.frame);
    if (style.locks)
        platform::Anchors::Lock(label, style.locks);
    return label;
}
