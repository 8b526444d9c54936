#pragma once
// Pieces the station, page and button panels build their forms from.
#include <QRect>
#include <QString>

class QLabel;
class QObject;
class QVRule;
class QWidget;

namespace StationPanelParts {

constexpr int kHeadingPixelSize = 14;

// A label held at the panel's left and top (and right, when it stretches); bold at headingPixelSize
// when that is given.
QLabel *Label(QWidget *parent, const char *name, const QString &text, QRect frame, int headingPixelSize = 0,
              bool stretches = false);

// A rule row's member made from its template: same place, edge locks and focus; hidden until placed.
void CopyLook(QWidget *member, const QWidget *from);

// A rule the model refused, with its control characters made visible, so the row shows what it holds.
QString UnreadableRuleText(const QString &ruleText);

// The rule a view shows lives exactly as long as the view, which only points at it.
void KeepRuleWithView(QVRule *rule, QObject *view);

} // namespace StationPanelParts
