#pragma once
#include <QString>

#include "platform/Canvas.h"

// The strip under a list beside its small buttons, with a caption on the left (Text) and an
// optional one on the right (altText).
class ListControlFillerBar : public platform::Canvas {
    Q_OBJECT
public:
    explicit ListControlFillerBar(QWidget *parent = nullptr);

    QString Text() const { return mText; }
    // Repaints even when the text is the same.
    void Text(const QString &text);
    QString altText() const { return mAltText; }
    void altText(const QString &text);
    // Repaints the whole bar; the background is never erased first.
    void Invalidate(bool eraseBackground);

protected:
    void Paint(platform::Graphics &g) override;

private:
    QString mText;
    QString mAltText;
};
