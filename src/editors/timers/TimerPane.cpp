/*
 * Holds the common part of the timer panes: taking the timer from the page, painting the
 * background, reporting edits and building labels and menus alike. CopyToFields swaps the held
 * timer, lets the pane reset its hints and then has it fill its controls, in that order. The pane
 * changes the shared timer object directly and calls RaiseDataChanged afterwards.
 */
#include "editors/timers/TimerPane.h"

#include <QLabel>
#include <QPainter>

#include "controls/Labels.h"
#include "controls/SuperPopupMenu.h"
#include "model/TimerResource.h"
#include "platform/Anchors.h"

namespace {

const QColor kTimerPaneBackground(0xF0, 0xF0, 0xF0);

} // namespace

TimerPane::TimerPane(QWidget *parent) : QWidget(parent) {}

TimerPane::~TimerPane() = default;

void TimerPane::CopyToFields(const QVariant &data, bool refresh)
{
    if (!refresh) {
        const auto resource = data.value<std::shared_ptr<Resource>>();
        auto timer = std::dynamic_pointer_cast<TimerResource>(resource);
        // Another kind of object is a caller's mistake: keep what is shown rather than blank it.
        if (resource && !timer)
            return;
        // Empty data gets past the check above, so it does let go of the held timer and the pane
        // is populated with null.
        mTimer = std::move(timer);
        HintsFromTimer();
    }
    PopulateUIWithData(mTimer);
}

// The paint is queued, so several calls in a row can end in one; Refresh paints before it returns.
void TimerPane::Invalidate(bool)
{
    update();
}

void TimerPane::Refresh(bool)
{
    repaint();
}

void TimerPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kTimerPaneBackground);
}

// The pane sends itself along, so a receiver can tell which one was edited.
void TimerPane::RaiseDataChanged()
{
    emit DataChanged(this, mTimer);
}

void TimerPaneHeading(QLabel *label)
{
    QFont heading = label->font();
    heading.setBold(true);
    heading.setPixelSize(14);
    label->setFont(heading);
}

QLabel *TimerPaneLabel(QWidget *parent, const char *name, const QString &text, const QRect &frame)
{
    return MakeLabel(parent, text,
                     {.name = QString::fromLatin1(name),
                      .frame = frame,
                      .locks = platform::Anchors::Left | platform::Anchors::Top,
                      .inert = true});
}

SuperPopupMenu *TimerPaneMenu(QWidget *parent, const char *name, const QRect &frame, const QStringList &rows)
{
    auto *menu = new SuperPopupMenu(parent);
    menu->setObjectName(QLatin1String(name));
    menu->setGeometry(frame);
    // The rows go in as one string divided by carriage returns, so a row's text must not contain
    // one.
    menu->itemList = rows.join(QChar(13));
    platform::Anchors::Lock(menu, platform::Anchors::Left | platform::Anchors::Top);
    return menu;
}
