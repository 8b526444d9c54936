#include "panels/StaleMark.h"

#include <QEvent>
#include <QPainter>
#include <QStringList>

#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "panels/LivePoller.h"
#include "platform/ListBox.h"

namespace StaleMark {

namespace {
QColor LabelColor() { return QColor(0x44, 0, 0); }
QColor TextColor() { return QColor(0xFF, 0x40, 0x40); }
// The device sent a reply that says it failed, rather than none.
bool DeviceAnswered(qint64 failureCode)
{
    return IsHTTPStatusError(failureCode) || failureCode == TransportCodes::MalformedReply
           || failureCode == TransportCodes::BodyTooLarge;
}
} // namespace

QColor Dim()
{
    return QColor(0, 0, 0, 160);
}

QString Text(const QDateTime &lastGoodReply, qint64 failureCode)
{
    if (DeviceAnswered(failureCode))
        return DeviceErrorText(failureCode);
    if (!lastGoodReply.isValid())
        return QStringLiteral("No reply from the device");
    return QStringLiteral("No reply since ") + lastGoodReply.toString(QStringLiteral("HH:mm:ss"));
}

QString Text(const LivePoller &poller)
{
    return Text(poller.LastGoodReply(), poller.FailureCode());
}

void Draw(platform::Graphics &g, int x, int y, int width, int height, const LivePoller &poller)
{
    const QColor remembered = g.DrawingColor();
    const bool bold = g.Bold();
    g.SetDrawingColor(Dim());
    g.FillRect(x, y, width, height);
    g.SetBold(true);
    const qint64 code = poller.FailureCode();
    QStringList texts{Text(poller)};
    if (DeviceAnswered(code))
        texts << QStringLiteral("Device error %1").arg(code);
    for (const QString &text : texts) {
        const int w = int(g.TextWidth(text)) + 16;
        if (w + 8 > width || height < 22)
            continue;
        g.SetDrawingColor(LabelColor());
        g.FillRoundRect(x + width - w - 8, y + 4, w, 18, 18, 18);
        g.SetDrawingColor(TextColor());
        g.DrawText(text, x + width - w, y + 17);
        break;
    }
    g.SetBold(bold);
    g.SetDrawingColor(remembered);
}

} // namespace StaleMark

StaleColumnMark::StaleColumnMark(platform::ListBox *list, int column, const LivePoller *poller)
    : QWidget(list->viewport()), mList(list), mColumn(column), mPoller(poller)
{
    setObjectName(QStringLiteral("StaleColumnMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    list->viewport()->installEventFilter(this);
    connect(poller, &LivePoller::StaleChanged, this, &StaleColumnMark::Follow);
    // Above the rows, below an in-place editor opened later, so what is typed is never dimmed.
    raise();
    Follow();
}

bool StaleColumnMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void StaleColumnMark::Follow()
{
    setGeometry(parentWidget()->rect());
    setVisible(mPoller && mPoller->IsStale());
}

void StaleColumnMark::paintEvent(QPaintEvent *)
{
    const int width = mList->ColumnWidth(mColumn);
    if (!mPoller || width <= 0)
        return;
    QPainter painter(this);
    platform::Graphics g(&painter, this->width(), height());
    const int top = mList->HeadingHeight();
    const int x = mList->ColumnLeft(mColumn);
    StaleMark::Draw(g, x, top, width, height() - top, *mPoller);
    // Outlined in the label's colour, which shows also where the column has no room for the label.
    g.SetDrawingColor(StaleMark::TextColor());
    g.DrawRect(x, top, width, height() - top);
}
