#pragma once
#include <QString>

#include "platform/Canvas.h"

// A notice of one or more lines (separated by carriage returns) in bold italic, centred in a pale
// green rounded rectangle.
class RoundedRectLabel : public platform::Canvas {
    Q_OBJECT
public:
    explicit RoundedRectLabel(QWidget *parent = nullptr);

    // A plain field: shown from the next paint on.
    QString label;

protected:
    void Paint(platform::Graphics &g) override;
};
