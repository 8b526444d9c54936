/*
 * Remembers which station, page and viewport it was given and names them in a label on a plain
 * grey background.
 */
#include "editors/stations/LayoutEditorPanel.h"

#include <QLabel>
#include <QPainter>

#include "platform/Anchors.h"

LayoutEditorPanel::LayoutEditorPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayoutEditorPanel"));
    resize(376, 120);
    mLabel = new QLabel(this);
    mLabel->setGeometry(12, 8, 352, 40);
    mLabel->setWordWrap(true);
    platform::Anchors::Lock(mLabel, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
}

// The kind is kept in style but not shown. Station 3, page 2 at 1024 by 600 reads "Layout of
// station 3, page 2 (1024 × 600)".
void LayoutEditorPanel::ShowPage(int64_t station, int64_t page, const QString &kind, int64_t width, int64_t height)
{
    stationID = station;
    pageID = page;
    style = kind;
    viewportWidth = width;
    viewportHeight = height;
    mLabel->setText(QStringLiteral("Layout of station %1, page %2 (%3 \u00D7 %4)")
                        .arg(station)
                        .arg(page)
                        .arg(width)
                        .arg(height));
}

void LayoutEditorPanel::DoRevert()
{
    ++revertCount;
    // Emitted at each revert, whether or not anything had changed.
    emit Touched(false);
}

void LayoutEditorPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}
