#include "app/QVCommandField.h"

#include <QFontInfo>
#include <cmath>

#include "controls/BrevantUIDrawing.h"
#include "controls/GraphicsExtensions.h"
#include "controls/KelscriptDrawing.h"
#include "core/BrevantUIHelpers.h"
#include "core/StringConversions.h"
#include "device/Brevant.h"
#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"

namespace {

const QString kConsoleFont = QStringLiteral("Bitstream Vera Sans Mono");
constexpr int kConsoleSize = 12;
constexpr int64_t kHeaderLeft = 8;
constexpr int64_t kHeaderGap = 14;
constexpr int64_t kHeaderMinGap = 8;
constexpr double kHeaderMinSize = 9;
const QString kHeaderLabels[] = {QStringLiteral("Playback: "), QStringLiteral("Time: "),  QStringLiteral("Target: "),
                                 QStringLiteral("Stack: "),    QStringLiteral("Zone: "),  QStringLiteral("Station: "),
                                 QStringLiteral("Page: ")};

int64_t Whole(double value)
{
    return int64_t(std::trunc(value));
}

bool IsErrorResponse(const QString &response)
{
    return response.left(5).compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0;
}

} // namespace

void QVCommandField::Paint(platform::Graphics &g)
{
    Event_Paint(g);
}

void QVCommandField::Event_Paint(platform::Graphics &g)
{
    const int W = width();
    const int H = height();
    g.SetDrawingColor(QColor(0x888888));
    g.DrawRect(0, 0, W, H);
    g.SetDrawingColor(QColor(0xEEEEEE));
    g.DrawRect(1, 1, W - 2, H - 2);
    g.SetDrawingColor(QColor(0x222222));
    g.FillRect(2, 2, W - 4, H - 4);

    if (auto inner = g.Clip(3, 3, W - 6, H - 6))
        DrawContextHeader(*inner);

    if (auto lines = g.Clip(3, 25, W - 6, H - 28)) {
        platform::Graphics &l = *lines;
        l.SetTextFont(kConsoleFont);
        l.SetTextSize(kConsoleSize);
        const int64_t step = Whole(l.TextHeight());
        const int64_t ascent = Whole(l.TextAscent());
        const int64_t caretWidth = int64_t(l.TextSize()) / 2 + 2;
        int64_t y = showKelscriptHelper ? H - 54 : H - 34;
        for (int i = 0; i < kLineCount; ++i) {
            const CommandLine &line = mCommandLine[size_t(i)];
            int64_t e = 0;
            if (i > 0) {
                e = 8 + Whole(l.TextWidth(line.command));
            } else {
                const int position = std::clamp(mCaratPosition, 0, int(line.command.size()));
                const int64_t c = 8 + Whole(l.TextWidth(line.command.left(position)));
                e = c;
                l.SetDrawingColor(QColor(0xFFFF00));
                bool drawn = true;
                if (!mHasFocus)
                    l.DrawRect(double(c), double(y - ascent), double(caretWidth), double(ascent + 3));
                else if (mCaratFlash)
                    l.FillRect(double(c), double(y - ascent), double(caretWidth), double(ascent + 3));
                else
                    drawn = false;
                if (drawn)
                    e = c + int64_t(l.TextSize()) / 2;
            }
            if (!line.command.isEmpty()) {
                l.SetDrawingColor(QColor(0x00FF00));
                l.DrawText(line.command, 8, double(y));
            }
            if (!line.response.isEmpty()) {
                l.SetDrawingColor(line.failed || IsErrorResponse(line.response) ? QColor(0xFF0000) : QColor(0x666666));
                l.DrawText(line.response, double(e + 4), double(y));
            }
            y -= step;
        }
    }

    if (showKelscriptHelper) {
        if (auto inner = g.Clip(3, 3, W - 6, H - 6))
            DrawKelscriptFooter(*inner, mCommandLine[0].command);
    }
}

namespace {

// The item list of a target selection, or at least its first maxLength characters (all of it when
// maxLength is negative). Thousands of separate items make tens of thousands of characters, of
// which a header shows a few dozen: the list is read from growing beginnings of the bit set until
// its text runs well past what can show. A run cut at the end of a beginning changes only the
// last item, which then lies beyond that.
QString TargetList(const QByteArray &selection, int64_t base, int64_t maxLength)
{
    constexpr qsizetype kLongestItem = 32;
    if (maxLength >= 0) {
        for (qsizetype bytes = 64; bytes < selection.size(); bytes *= 2) {
            QString text = StringConversions::GroupString(selection.left(bytes), base);
            if (text.size() > maxLength + kLongestItem)
                return text;
        }
    }
    return StringConversions::GroupString(selection, base);
}

} // namespace

QVCommandField::HeaderTexts QVCommandField::ContextTexts(const Brevant::CmdContext &context, int64_t maxTargetLength)
{
    HeaderTexts t;
    t.playback = QString::number(int(context.playback) + 1);
    t.colour = BrevantUIHelpers::GetSourceColor(uint8_t((int(context.playback) + 1) % 256));

    ResourceExtensions::FadeTimes fades;
    fades.upTime = context.upTime;
    fades.upDelay = context.upDelay;
    fades.downTime = context.downTime;
    fades.downDelay = context.downDelay;
    t.time = StringConversions::FadeTimeString(fades);

    // Type 7 lists channels as the starred kind, numbered from 1.
    const int64_t type = context.targetType == 7 ? 999 : context.targetType;
    t.target = BrevantUIHelpers::GetTargetName(type) + QLatin1Char(' ')
               + TargetList(context.selectBuf, BrevantUIHelpers::GetTargetBaseIndex(type), maxTargetLength);
    t.stack = context.stackName();
    t.zone = context.zoneName();
    t.station = StringConversions::GroupString(context.stationBuf, 0);
    if (context.stationAt >= 0)
        t.station += QStringLiteral(" @ ") + QString::number(context.stationAt);
    t.page = QString::number(context.page);

    t.noTime = t.time == QLatin1String("0");
    t.noTarget = t.target.startsWith(QLatin1Char(' '));
    t.noStack = t.stack.isEmpty();
    t.noZone = t.zone.isEmpty();
    t.noStation = t.station == QLatin1String("0");
    t.noPage = context.page < 0;
    return t;
}

void QVCommandField::DrawContextHeader(platform::Graphics &g)
{
    using namespace GraphicsExtensions;
    PrintOrigin(g, kHeaderLeft, 14, 99999);
    const DeviceCommands *commands = device.deviceCommands();
    const Brevant::CmdContext &context = commands ? commands->CommandContext() : Brevant::CmdContext();
    HeaderTexts t = ContextTexts(context, 0);

    g.SetBold(true);
    g.SetItalic(false);
    auto width = [&g](const QString &text) { return Whole(g.TextWidth(text)); };
    int64_t gap = kHeaderGap;
    int64_t playbackWidth = 0, timeWidth = 0, stackWidth = 0, zoneWidth = 0, stationWidth = 0, pageWidth = 0;
    // Every field's room but the target's at the size set now. The labels are measured in their own
    // (plain) weight, so that the room left is the room in the program's font.
    auto measure = [&] {
        g.SetBold(true);
        playbackWidth = width(t.playback);
        timeWidth = width(t.noTime ? QStringLiteral("None") : t.time);
        stackWidth = width(t.noStack ? QStringLiteral("Default") : t.stack);
        zoneWidth = width(t.noZone ? QStringLiteral("None") : t.zone);
        stationWidth = width(t.noStation ? QStringLiteral("Default") : t.station);
        pageWidth = width(t.noPage ? QStringLiteral("None") : t.page);
        g.SetBold(false);
        int64_t labelsWidth = 0;
        for (const QString &label : kHeaderLabels)
            labelsWidth += width(label);
        g.SetBold(true);
        const int64_t allowance = kHeaderLeft + gap * int64_t(std::size(kHeaderLabels) - 1) + labelsWidth + pageWidth;
        return allowance + playbackWidth + timeWidth + stackWidth + zoneWidth + stationWidth;
    };
    // The header keeps to one line inside the field: when the fields and a short target do not fit,
    // the gaps narrow, then the text gets smaller.
    const auto shortTarget = [&] { return width(QStringLiteral("None")); };
    if (measure() + shortTarget() > g.Width()) {
        gap = kHeaderMinGap;
        double size = QFontInfo(g.Font()).pixelSize();
        while (measure() + shortTarget() > g.Width() && size > kHeaderMinSize) {
            size -= 1;
            g.SetTextSize(size);
        }
    }

    // What the inner area leaves for the target once every other field has its room. A wider
    // target is cut to it; when nothing is left (below 1) it is printed in full and the header runs
    // off the edge. The target itself is never measured whole: with thousands of items it runs to
    // tens of thousands of characters, of which only the start can show (no character of the
    // list is narrower than a pixel).
    const int64_t targetLimit = g.Width() - measure();
    t.target = ContextTexts(context, targetLimit >= 1 ? targetLimit + 2 : -1).target;

    const QString &playback = t.playback, &time = t.time, &target = t.target, &stack = t.stack, &zone = t.zone,
                  &station = t.station, &page = t.page;
    const bool noTime = t.noTime, noTarget = t.noTarget, noStack = t.noStack, noZone = t.noZone,
               noStation = t.noStation, noPage = t.noPage;
    const QColor valueColour = t.colour;

    bool first = true;
    auto field = [&](const QString &label, const QString &value, bool placeholder, const QString &placeholderText,
                     int64_t limit) {
        if (!first)
            PrintSpace(g, gap);
        first = false;
        g.SetDrawingColor(QColor(0x888888));
        Print(g, label, -1);
        if (placeholder) {
            g.SetDrawingColor(QColor(0x666666));
            PrintItalic(g, placeholderText, -1);
        } else {
            g.SetDrawingColor(valueColour);
            PrintBold(g, value, limit);
        }
    };
    field(kHeaderLabels[0], playback, false, {}, -1);
    field(kHeaderLabels[1], time, noTime, QStringLiteral("None"), -1);
    // A limit below 1 prints the target in full: the header then runs off the edge.
    field(kHeaderLabels[2], target, noTarget, QStringLiteral("None"), targetLimit);
    field(kHeaderLabels[3], stack, noStack, QStringLiteral("Default"), -1);
    field(kHeaderLabels[4], zone, noZone, QStringLiteral("None"), -1);
    field(kHeaderLabels[5], station, noStation, QStringLiteral("Default"), stationWidth);
    field(kHeaderLabels[6], page, noPage, QStringLiteral("None"), pageWidth);

    g.SetDrawingColor(QColor(0x888888));
    g.DrawLine(0, 20, g.Width(), 20);
}

void QVCommandField::DrawKelscriptFooter(platform::Graphics &g, const QString &text)
{
    g.SetBold(false);
    g.SetItalic(false);
    const int h = g.Height();
    g.SetDrawingColor(QColor(0x888888));
    g.DrawLine(0, h - 20, g.Width(), h - 20);
    const Kelscript script(text);
    int64_t x = 8;
    int64_t y = h - 5;
    for (const auto &command : script.GetCommands())
        KelscriptDrawing::DrawKelscriptCommand(g, x, y, *command, false);
    KelscriptDrawing::DrawUnparsedString(g, script.unparsedStr, x, y, false);
}
