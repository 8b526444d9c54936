/*
 * Holds a list of distinct texts and an index into it, and paints the text at that index. The
 * timer and a press both step the index through the same method, while removal can send it back to
 * the start. Each change of the list or index asks for a repaint and restarts the timer, which
 * exists only between Open and Close; the list itself can change at other times too.
 */
#include "controls/WarningListCanvas.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include "platform/Pictures.h"

namespace {

constexpr int advanceMilliseconds = 3000;
constexpr int textLeft = 20;

// The height of text wrapped to width, one line height per line, as the context draws it.
double WrappedHeight(const QString &text, const QFont &font, double width)
{
    // Lays the text out only to count its lines. The count is multiplied by the font's line
    // height, so 3 lines at 12 points give 36; an empty layout adds nothing.
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines * QFontMetricsF(font).height();
}

} // namespace

WarningListCanvas::WarningListCanvas(QWidget *parent) : platform::Canvas(parent) {}

void WarningListCanvas::Open()
{
    if (!mTimer) {
        mTimer = new QTimer(this);
        mTimer->setInterval(advanceMilliseconds);
        connect(mTimer, &QTimer::timeout, this, [this] { TimerAction(); });
    }
    mTimer->start();
}

void WarningListCanvas::Close()
{
    if (mTimer) {
        mTimer->stop();
        // Deletion waits for the event loop, so this also works from within the timer's own
        // signal. The cleared pointer makes ResetTimer do nothing and lets Open build a new timer.
        mTimer->deleteLater();
        mTimer = nullptr;
    }
}

void WarningListCanvas::AddWarning(const QString &text)
{
    if (mWarnings.contains(text))
        return;
    mWarnings.append(text);
    update();
    ResetTimer();
}

void WarningListCanvas::RemoveWarning(const QString &text)
{
    const qsizetype at = mWarnings.indexOf(text);
    if (at < 0)
        return;
    mWarnings.removeAt(at);
    ResetTimer();
    // With three texts and index 2, a removal leaves two and the index returns to 0. An emptied
    // list ends at 0 as well, ready for the next text.
    if (mIndex > mWarnings.size() - 1)
        mIndex = 0;
    update();
}

void WarningListCanvas::AdvanceDisplayedWarning()
{
    // After the last text comes the first; an empty or single-entry list stays at 0.
    mIndex = mIndex < mWarnings.size() - 1 ? mIndex + 1 : 0;
    update();
    ResetTimer();
}

void WarningListCanvas::ResetTimer()
{
    if (mTimer)
        mTimer->start(); // restarts: the next tick is a full period away
}

void WarningListCanvas::TimerAction()
{
    AdvanceDisplayedWarning();
}

bool WarningListCanvas::MouseDown(int, int)
{
    AdvanceDisplayedWarning();
    return false;
}

QString WarningListCanvas::DisplayedText() const
{
    if (mWarnings.isEmpty() || mIndex >= mWarnings.size())
        return {};
    QString text = mWarnings[mIndex];
    if (mWarnings.size() >= 2) {
        // The no-break spaces keep the counter in one piece when the text wraps; the plain space
        // before the bracket lets it move to the next line whole.
        const QChar noBreak(0x00A0);
        text += QStringLiteral(" (") + QString::number(mIndex + 1) + noBreak + QStringLiteral("of") + noBreak +
                QString::number(mWarnings.size()) + QLatin1Char(')');
    }
    return text;
}

void WarningListCanvas::Paint(platform::Graphics &g)
{
    if (mWarnings.isEmpty() || mIndex >= mWarnings.size())
        return;
    const QString text = DisplayedText();
    const QImage &picture = platform::Pictures::Named(QStringLiteral("Bullet_Warning"));
    g.DrawPicture(picture, 0, (g.Height() - picture.height()) / 2.0);
    g.SetTextSize(10);
    g.SetBold(true);
    g.SetDrawingColor(QColor(0xBF, 0x85, 0x34));
    const double wrap = g.Width() - textLeft;
    // Measured after size and bold are set, since the height depends on the font in use. A block
    // 24 high on a canvas 40 high starts at 8, with its first baseline one ascent lower.
    const int block = int(WrappedHeight(text, g.Font(), wrap));
    g.DrawText(text, textLeft, g.TextAscent() + int((g.Height() - block) / 2), wrap);
}
