#include "panels/StaleMark.h"

#include <QEvent>
#include <QPainter>
#include <QStringList>

#include "controls/GraphicsExtensions.h"
#include "device/TransportCodes.h"
#include "panels/LivePoller.h"
#include "platform/ListBox.h"

namespace StaleMark {

namespace {
QColor LabelColor() { return QColor(0x44, 0, 0); }
QColor TextColor() { return QColor(0xFF, 0x40, 0x40); }
// The device sent a reply that says it failed, rather than none.
bool DeviceAnswered(const std::optional<RequestOutcome> &failure)
{
    return failure
           && (failure->kind() == RequestOutcome::Kind::Refused
               || failure->failedInTransportWith(TransportCodes::MalformedReply)
               || failure->failedInTransportWith(TransportCodes::BodyTooLarge));
}
// A few words for the statuses a device's web server is known to answer with.
QString StatusWords(qint64 status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad request");
    case 401: return QStringLiteral("Not authorised");
    case 403: return QStringLiteral("Refused");
    case 404: return QStringLiteral("Not found");
    case 405: return QStringLiteral("Not allowed");
    case 408: return QStringLiteral("Timed out");
    case 409: return QStringLiteral("Conflict");
    case 413: return QStringLiteral("Too large");
    case 414: return QStringLiteral("Path too long");
    case 423: return QStringLiteral("Locked");
    case 429: return QStringLiteral("Too many requests");
    case 500: return QStringLiteral("Server error");
    case 501: return QStringLiteral("Not supported");
    case 502: return QStringLiteral("Bad gateway");
    case 503: return QStringLiteral("Busy");
    case 504: return QStringLiteral("Gateway timeout");
    case 507: return QStringLiteral("Card full");
    default: return {};
    }
}
} // namespace

QColor Dim()
{
    return QColor(0, 0, 0, 160);
}

QString Text(const QDateTime &lastGoodReply, const std::optional<RequestOutcome> &failure)
{
    if (DeviceAnswered(failure))
        return failure->message();
    if (!lastGoodReply.isValid())
        return QStringLiteral("No reply from the device");
    return QStringLiteral("No reply since ") + lastGoodReply.toString(QStringLiteral("HH:mm:ss"));
}

QString Text(const LivePoller &poller)
{
    return Text(poller.LastGoodReply(), poller.Failure());
}

QString ShortText(const std::optional<RequestOutcome> &failure)
{
    if (!DeviceAnswered(failure))
        return QStringLiteral("No reply");
    if (failure->failedInTransportWith(TransportCodes::MalformedReply))
        return QStringLiteral("Unreadable answer");
    if (failure->failedInTransportWith(TransportCodes::BodyTooLarge))
        return QStringLiteral("Answer too large");
    const qint64 status = failure->code();
    const QString words = StatusWords(status);
    return words.isEmpty() ? QStringLiteral("Error %1").arg(status) : QStringLiteral("%1 (%2)").arg(words).arg(status);
}

void Draw(platform::Graphics &g, int x, int y, int width, int height, const LivePoller &poller,
          Qt::Alignment labelSide)
{
    const QColor remembered = g.DrawingColor();
    const bool bold = g.Bold();
    g.SetDrawingColor(Dim());
    g.FillRect(x, y, width, height);
    g.SetBold(true);
    for (const QString &text : {Text(poller), ShortText(poller.Failure())}) {
        const int w = int(g.TextWidth(text)) + 16;
        if (w + 8 > width || height < 22)
            continue;
        const int left = labelSide & Qt::AlignLeft ? x + 8 : x + width - w - 8;
        g.SetDrawingColor(LabelColor());
        g.FillRoundRect(left, y + 4, w, 18, 18, 18);
        g.SetDrawingColor(TextColor());
        g.DrawText(text, left + 8, y + 17);
        break;
    }
    g.SetBold(bold);
    g.SetDrawingColor(remembered);
}

void DrawNoData(platform::Graphics &g, int x, int y, int width, int height, const LivePoller &poller)
{
    const QColor remembered = g.DrawingColor();
    const bool bold = g.Bold();
    const int cx = x + width / 2;
    const int cy = y + height / 2;
    g.SetBold(true);
    g.SetDrawingColor(QColor(0xAA, 0xAA, 0xAA));
    GraphicsExtensions::DrawCenteredString(g, QStringLiteral("No data from the device"), cx, cy - 4);
    g.SetBold(false);
    g.SetDrawingColor(TextColor());
    const QString why = Text(poller);
    GraphicsExtensions::DrawCenteredString(g, g.TextWidth(why) + 8 > width ? ShortText(poller.Failure()) : why,
                                           cx, cy + 14);
    g.SetBold(bold);
    g.SetDrawingColor(remembered);
}

} // namespace StaleMark

StaleAreaMark::StaleAreaMark(QWidget *target, const LivePoller *poller, Qt::Alignment labelSide)
    : QWidget(target), mPoller(poller), mLabelSide(labelSide)
{
    setObjectName(QStringLiteral("StaleAreaMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(poller, &LivePoller::StaleChanged, this, &StaleAreaMark::Follow);
    // Above what the widget holds, below an in-place editor opened later, so what is typed is never
    // dimmed.
    raise();
    Follow();
}

bool StaleAreaMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void StaleAreaMark::Follow()
{
    setGeometry(parentWidget()->rect());
    setVisible(mPoller && mPoller->IsStale());
    // The reason may change while the mark stays.
    update();
}

void StaleAreaMark::paintEvent(QPaintEvent *)
{
    if (!mPoller)
        return;
    QPainter painter(this);
    platform::Graphics g(&painter, width(), height());
    StaleMark::Draw(g, 0, 0, width(), height(), *mPoller, mLabelSide);
}

StaleColumnMark::StaleColumnMark(platform::ListBox *list, int column, const LivePoller *poller)
    : StaleAreaMark(list->viewport(), poller), mList(list), mColumn(column)
{
    setObjectName(QStringLiteral("StaleColumnMark"));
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
