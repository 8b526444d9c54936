/*
 * Paints the live signal path top to bottom: the input section, one band per playback, then the
 * output section, with a connector strip or a notice between them. Paint hands each part a clipped
 * Graphics whose origin is that part's own corner, so the drawing methods below work in local
 * coordinates and measure themselves by its width and height. They read the records held by the
 * view and change none of them. Within a panel a running y, passed by reference, stacks the lines,
 * so the order of the calls is the order on screen.
 */
#include "base/Numbers.h"
#include "controls/BrevantUIDrawing.h"
#include "controls/GraphicsExtensions.h"
#include "core/FadeTimes.h"
#include "core/StringConversions.h"
#include "device/CmdContext.h"
#include "device/DeviceCommands.h"
#include "device/QVShowConfig.h"
#include "live/LiveDrawing.h"
#include "live/QVPlaybackView.h"
#include "panels/HostInterfaces.h"
#include "panels/StaleMark.h"
#include "platform/Pictures.h"

using platform::Graphics;

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kFrame(0x22, 0x22, 0x22);
const QColor kColumn(0x33, 0x33, 0x33);
const QColor kText(0xEE, 0xEE, 0xEE);
const QColor kCaption(0x88, 0x88, 0x88);
const QColor kAlert(0xFF, 0x00, 0x00);
const QColor kDotOn(0x00, 0xFF, 0x44);
const QColor kDotIdle(0x22, 0x22, 0x22);
const QColor kDotNotSending(0xFF, 0x00, 0x22);

// Narrow panels show dots only; medium ones name the protocol; wide ones add its universe.
constexpr int kMediumWidth = 76;
constexpr int kWideWidth = 110;

// Leaves c as the drawing colour, so a caller must set its own colour again before it draws text.
void FillPlaybackRect(Graphics &g, const QColor &c, int x, int y, int w, int h)
{
    g.SetDrawingColor(c);
    g.FillRect(x, y, w, h);
}

QString Seconds(double value)
{
    return platform::FormatPattern(value, QStringLiteral("######.0\\s"));
}

} // namespace

// Walks down the view with y, adding each section's height as it goes. These heights have to agree
// with the ones the view is sized by, or the sections would overlap or be cut off at the bottom.
void QVPlaybackView::Paint(Graphics &g)
{
    const int W = width();
    FillPlaybackRect(g, kBlack, 0, 0, W, height());
    // Several repaint areas are handled as their union, so no band in any of them stays stale.
    std::optional<QRect> area;
    for (const QRect &r : RepaintAreas())
        area = area ? area->united(r) : r;

    const int ih = GetInputHeight();
    DrawInputs(*g.Clip(0, 0, W, ih));
    int y = ih;
    if (mDMXInputEnabled) {
        FillPlaybackRect(g, kFrame, W / 2 - 5, y, 11, 16);
    } else {
        g.SetDrawingColor(kAlert);
        g.SetBold(true);
        GraphicsExtensions::DrawCenteredString(g, QStringLiteral("Input Disabled"), W / 2, y + 14);
        g.SetBold(false);
    }
    y += 16;
    for (int n = 1; n <= mPlaybackCount; ++n) {
        const int h = GetPlaybackHeight(n);
        // A band outside the repaint area is skipped, but y still advances by its height, so the
        // bands after it keep their place. With no area reported, each band is drawn.
        if (!area || area->intersects(QRect(0, y, W, h)))
            DrawPlayback(*g.Clip(0, y, W, h), n);
        y += h;
    }
    FillPlaybackRect(g, kFrame, W / 2 - 5, y, 11, 16);
    y += 16;
    DrawOutputs(*g.Clip(0, y, W, GetOutputHeight()));
    // Comes last so that the mark lies over the finished picture.
    if (mPoller.IsStale())
        StaleMark::Draw(g, 0, 0, W, height(), mPoller);
}

void QVPlaybackView::DrawBar(Graphics &g, int x, int y, int w, int h, float fraction, const QColor &fill)
{
    LiveDrawing::DrawBar(g, x, y, w, h, fraction, fill);
}

void QVPlaybackView::DrawIndicator(Graphics &g, int x, int y, int w, int h, const QColor &c)
{
    LiveDrawing::DrawIndicator(g, x, y, w, h, c);
}

void QVPlaybackView::DrawPanelString(Graphics &g, const QString &text, int x, int &y)
{
    LiveDrawing::DrawPanelString(g, text, x, y);
}

void QVPlaybackView::DrawInputs(Graphics &g)
{
    DrawSection(g, false);
}

void QVPlaybackView::DrawOutputs(Graphics &g)
{
    DrawSection(g, true);
}

// Shared by both sections: frame, title, then one panel per shown universe. The output section
// also gets a chevron at its top centre, where the strip above runs into it.
void QVPlaybackView::DrawSection(Graphics &g, bool output)
{
    const int W = g.Width();
    FillPlaybackRect(g, kFrame, 4, 4, W - 8, g.Height() - 4);
    if (output) {
        const QImage &chevron = platform::Pictures::Named(QStringLiteral("Playback_Chevron"));
        g.DrawPicture(chevron, W / 2 - chevron.width() / 2, 0);
    }
    g.SetBold(true);
    g.SetDrawingColor(QColor(0xFF, 0xFF, 0xFF));
    g.DrawText(output ? QStringLiteral("Output") : QStringLiteral("Input"), 8, int(g.TextAscent() + 6));
    g.SetBold(false);
    // Without a shown universe only the titled frame remains. The return also keeps the divisions
    // below from running on an empty reply.
    if (mUniverseNumber == 0)
        return;
    const int space = W - 16 - 4 * (mUniverseCount - 1);
    // The width used to choose the wording, the same for each panel, so that neighbours a pixel
    // apart in real width don't switch between short and long text. It divides by the record
    // count, which also includes the extra output records.
    const int nominal = space / mUniverseCount;
    int x = 8;
    int remaining = space;
    for (int i = 0; i < mUniverseNumber; ++i) {
        // Dividing what is left by the panels still to come spreads the rounding remainder. With
        // three universes, three records and W = 200, space is 176 and the widths are 58, 59 and
        // 59, which add up to 176 again.
        const int w = remaining / (mUniverseNumber - i);
        std::unique_ptr<Graphics> panel = g.Clip(x, 24, w, g.Height() - 28);
        if (output)
            DrawOutputPanel(*panel, i, nominal);
        else
            DrawInputPanel(*panel, i, nominal);
        x += w + 4;
        remaining -= w;
    }
}

QString QVPlaybackView::ProtocolText(uint8_t protocol, uint16_t universe, uint32_t port, int nominal) const
{
    if (protocol == 0)
        return {};
    if (protocol > 4)
        return QStringLiteral("???");
    if (nominal < kMediumWidth)
        return QStringLiteral(" ");
    static const char *const kNames[] = {"", "sACN", "KiNET v1", "KiNET v2", "Art-Net"};
    const QString name = QLatin1String(kNames[protocol]);
    if (nominal < kWideWidth)
        return name;
    // For both KiNET forms 65535 is shown as a star; sACN prints its number unchanged.
    const QString u = universe == 65535 ? QStringLiteral("*") : QString::number(universe);
    switch (protocol) {
    case 1: return name + ' ' + QString::number(universe);
    case 2: return name + ' ' + u;
    case 3: return name + ' ' + u + '/' + QString::number(port);
    default: return name + ' ' + StringConversions::AddressToArtNetString(universe);
    }
}

// Picks the longest caption for the width: universe 3 reads "3" at 35, "U3" at 36, "Univ. 3" at 56
// and "Universe 3" from 76 on.
QString QVPlaybackView::GetUniverseString(int n, int width) const
{
    if (width < 36)
        return QString::number(n);
    if (width < 56)
        return QStringLiteral("U") + QString::number(n);
    if (width < 76)
        return QStringLiteral("Univ. ") + QString::number(n);
    return QStringLiteral("Universe ") + QString::number(n);
}

QString QVPlaybackView::GetPortName(int port) const
{
    // Ports count from 1, so 64 + 1 is the character code of "A": port 1 is "Port A" and port 4 is
    // "Port D". Otherwise the four connectors have fixed names, and another number gives an empty
    // name.
    if (mHasBidirectionalPorts)
        return QStringLiteral("Port ") + QChar(64 + port);
    switch (port) {
    case 1: return QStringLiteral("DMX 1 In");
    case 2: return QStringLiteral("DMX 1 Out");
    case 3: return QStringLiteral("DMX 2 In");
    case 4: return QStringLiteral("DMX 2 Out");
    default: return {};
    }
}

// Here y is the text baseline; the dot starts 9 above it to sit beside the text. Moving y on by 14
// is what the panels' test for "Off" relies on.
void QVPlaybackView::DrawSourceLine(Graphics &g, int x, int &y, const QString &text, const QColor &c)
{
    DrawIndicator(g, x + 4, y - 9, 9, 9, c);
    g.SetDrawingColor(kText);
    g.DrawText(text, x + 18, y);
    y += 14;
}

void QVPlaybackView::DrawInputPanel(Graphics &g, int index, int nominal)
{
    FillPlaybackRect(g, kColumn, 0, 0, g.Width(), g.Height());
    const bool narrow = nominal < kMediumWidth;
    int y = 16;
    // mUniverseIndex translates a shown universe into its record number, which counts from 1. The
    // two differ once an earlier universe has extra output records.
    const UniverseData &u = Universe(mUniverseIndex[index]);
    g.SetDrawingColor(kCaption);
    const QString caption = GetUniverseString(index + 1, nominal);
    if (narrow)
        GraphicsExtensions::DrawCenteredString(g, caption, g.Width() / 2, y);
    else
        g.DrawText(caption, 8, y);
    y += 14;
    // Both branches advance y by 14, so the stacking is the same whether a panel shows dots alone
    // or dots with text.
    auto line = [&](const QString &text, const QColor &c) {
        if (narrow) {
            DrawIndicator(g, int(g.Width() / 2.0 - 4), y - 9, 9, 9, c);
            y += 14;
        } else {
            DrawSourceLine(g, 8, y, text, c);
        }
    };
    const QString rx = ProtocolText(u.rxProtocol, u.rxUniverse, u.rxPort, nominal);
    // A negative status is drawn as an idle dot, zero and above as a lit one.
    if (!rx.isEmpty())
        line(rx, u.rxStatus >= 0 ? kDotOn : kDotIdle);
    for (int p = 1; p <= 4; ++p) {
        // The port's record is read only after PortOn has accepted the port for this universe and
        // direction.
        if (PortOn(p, 1, index + 1))
            line(GetPortName(p), mPortData[p - 1].status >= 0 ? kDotOn : kDotIdle);
    }
    // y is 30 after the caption and each source line adds 14, so 30 still means that nothing was
    // drawn. Narrow panels leave the word out.
    if (y <= 30 && !narrow) {
        g.SetDrawingColor(kCaption);
        g.DrawText(QStringLiteral("Off"), 8, y);
    }
}

void QVPlaybackView::DrawOutputPanel(Graphics &g, int index, int nominal)
{
    FillPlaybackRect(g, kColumn, 0, 0, g.Width(), g.Height());
    const bool narrow = nominal < kMediumWidth;
    int y = 16;
    int r = mUniverseIndex[index];
    g.SetDrawingColor(kCaption);
    const QString caption = GetUniverseString(index + 1, nominal);
    if (narrow)
        GraphicsExtensions::DrawCenteredString(g, caption, g.Width() / 2, y);
    else
        g.DrawText(caption, 8, y);
    y += 14;
    auto line = [&](const QString &text, const QColor &c) {
        if (narrow) {
            DrawIndicator(g, int(g.Width() / 2.0 - 4), y - 9, 9, 9, c);
            y += 14;
        } else {
            DrawSourceLine(g, 8, y, text, c);
        }
    };
    // Collects the universe's own record and the extra outputs that follow it, marked by a channel
    // count of 0. With channel counts 512, 0, 512, universe 1 draws records 1 and 2 and stops
    // because record 3 has channels of its own.
    for (;;) {
        const UniverseData &u = Universe(r);
        const QString tx = ProtocolText(u.txProtocol, u.txUniverse, u.txPort, nominal);
        // Unlike an input, an output with status 0 is not sending and gets the red dot.
        if (!tx.isEmpty())
            line(tx, u.txStatus > 0 ? kDotOn : kDotNotSending);
        // The end test must come first: for the last record, Universe(r + 1) would read past the
        // list.
        if (r >= mUniverseCount || Universe(r + 1).channels != 0)
            break;
        ++r;
    }
    for (int p = 1; p <= 4; ++p) {
        if (PortOn(p, 2, index + 1))
            line(GetPortName(p), mPortData[p - 1].status >= 0 ? kDotOn : kDotIdle);
    }
    if (y <= 30 && !narrow) {
        g.SetDrawingColor(kCaption);
        g.DrawText(QStringLiteral("Off"), 8, y);
    }
}

void QVPlaybackView::DrawPlayback(Graphics &g, int n)
{
    // Only version 2 records are drawn; for another version the band stays black but keeps its
    // height.
    if (Playback(n).version != 2)
        return;
    const EPIData record = Playback(n);
    const int W = g.Width();
    const int H = g.Height();
    FillPlaybackRect(g, kFrame, 4, 4, W - 8, H - 4);
    // The chevron marks where the signal enters from above. The first playback has none while DMX
    // input is disabled, since Paint then puts the notice there instead of the strip.
    if (n > 1 || mDMXInputEnabled) {
        const QImage &chevron = platform::Pictures::Named(QStringLiteral("Playback_Chevron"));
        g.DrawPicture(chevron, W / 2 - chevron.width() / 2, 0);
    }
    QString header = QStringLiteral("Playback ") + QString::number(n);
    if (device) {
        if (ShowConfiguration *show = configuration.data()) {
            if (QVShowConfig *config = show->config()) {
                const QString name = config->PlaybackName(n);
                if (!name.isEmpty())
                    header += QStringLiteral(" (") + name + ')';
            }
        }
    }
    const QColor colour = BrevantUIHelpers::GetSourceColor(uint8_t(n));
    g.SetDrawingColor(colour);
    g.SetBold(true);
    const int yh = int(g.TextAscent() + 6);
    g.DrawText(header, 8, yh);
    const DeviceCommands *commands = device.deviceCommands();
    // The command context counts playbacks from 0, the bands from 1.
    if (commands && commands->CommandContext().playback + 1 == n) {
        const int bx = int(8 + g.TextWidth(header) + 8);
        g.FillRoundRect(bx, yh - 10, int(g.TextWidth(QStringLiteral("ACTIVE")) + 1) + 12, 11, 11, 11);
        g.SetDrawingColor(kBlack);
        g.DrawText(QStringLiteral("ACTIVE"), bx + 6, yh);
    }
    g.SetBold(false);
    // The 24 are the 8 pixel margins left and right and two gaps of 4. The third column takes the
    // rounding remainder: W = 325 leaves 301, split into 100, 100 and 101.
    const int avail = W - 24;
    const int w1 = avail / 3;
    const int w2 = (avail - w1) / 2;
    const int w3 = avail - w1 - w2;
    DrawPlaybackCurrent(*g.Clip(8, 24, w1, H - 28), record);
    DrawPlaybackNext(*g.Clip(w1 + 12, 24, w2, H - 28), record);
    DrawPlaybackStatus(*g.Clip(w1 + w2 + 16, 24, w3, H - 28), record);
}

void QVPlaybackView::DrawPlaybackCurrent(Graphics &g, EPIData record)
{
    FillPlaybackRect(g, kColumn, 0, 0, g.Width(), g.Height());
    g.SetDrawingColor(kText);
    const int x = 8;
    int y = 16;
    const int cw = g.Width();
    // Cue ID 0 is a valid cue; a negative ID means none. The flag for active channels is looked at
    // only when there is no current cue, and "Empty" is what remains.
    if (record.curCueID >= 0) {
        QString cue = QStringLiteral("Cue: ");
        if (!record.stackName.isEmpty())
            cue += record.stackName + QStringLiteral(" / ");
        cue += StringConversions::CueNumberFromID(record.curCueID);
        if (record.flags & 0x04)
            cue += QStringLiteral(" + Changes");
        g.SetBold(true);
        DrawPanelString(g, cue, x, y);
        g.SetBold(false);
        if (!record.curCueName.isEmpty())
            DrawPanelString(g, '"' + record.curCueName + '"', x, y);
        // Stream positions count 40 to the second, so 400 is shown as 10 seconds. The bar takes a
        // row of its own below the text, hence the extra step of y after it.
        if (record.streamPosition > 0) {
            DrawPanelString(g, QStringLiteral("Stream Time: ")
                                   + StringConversions::TimecodeString(float(record.streamPosition / 40.0), 0),
                            x, y);
            DrawBar(g, 8, y - 10, cw - 16, 10, float(record.streamPosition) / float(record.streamLength),
                    QColor(0xFF, 0xAC, 0x40));
            y += 14;
        }
        if (record.fadeElapsed > 0) {
            // DrawPanelString moves y, so the row is remembered first to put the bar beside its
            // text.
            const int y0 = y;
            // The fade shows the time left while its bar shows the part done: 80 elapsed of 200
            // gives 3 seconds and a bar of 0.4. The subtraction is done in double because the
            // unsigned fields would wrap to a huge value if elapsed passed the total.
            DrawPanelString(g, QStringLiteral("Fade: ") + Seconds((double(record.fadeTotal) - record.fadeElapsed) / 40),
                            x, y);
            DrawBar(g, 116, y0 - 9, cw - 120, 10, float(record.fadeElapsed) / float(record.fadeTotal),
                    QColor(0x56, 0xFF, 0x40));
        }
        if (record.followRemaining > 0) {
            const int y0 = y;
            DrawPanelString(g, QStringLiteral("Follow: ") + Seconds(record.followRemaining), x, y);
            // The follow counts down, so its fraction is turned round to let the bar grow: 2 left
            // of 8 fills 0.75.
            DrawBar(g, 116, y0 - 9, cw - 120, 10, 1 - record.followRemaining / record.followTotal,
                    QColor(0x40, 0xDB, 0xFF));
        }
    } else if (record.flags & 0x08) {
        g.SetBold(true);
        DrawPanelString(g, QStringLiteral("Active Channels"), x, y);
        g.SetBold(false);
    } else {
        g.SetDrawingColor(kCaption);
        DrawPanelString(g, QStringLiteral("Empty"), x, y);
    }
}

void QVPlaybackView::DrawPlaybackNext(Graphics &g, EPIData record)
{
    FillPlaybackRect(g, kColumn, 0, 0, g.Width(), g.Height());
    g.SetDrawingColor(kText);
    const int x = 8;
    int y = 16;
    if (record.nextCueID >= 0) {
        QString cue = QStringLiteral("Next Cue: ");
        if (!record.stackName.isEmpty())
            cue += record.stackName + QStringLiteral(" / ");
        cue += StringConversions::CueNumberFromID(record.nextCueID);
        g.SetBold(true);
        DrawPanelString(g, cue, x, y);
        g.SetBold(false);
        if (!record.nextCueName.isEmpty())
            DrawPanelString(g, '"' + record.nextCueName + '"', x, y);
    }
    // Fade, follow and link share one line, joined by commas; with none of them present no line is
    // drawn.
    QStringList parts;
    // The up time alone decides whether the fade text appears; delays and down time only add to
    // it.
    if (record.nextUpTime > 0) {
        ResourceExtensions::FadeTimes fades;
        fades.upTime = record.nextUpTime;
        fades.upDelay = record.nextUpDelay;
        fades.downTime = record.nextDownTime;
        fades.downDelay = record.nextDownDelay;
        parts << QStringLiteral("Fade: ") + StringConversions::FadeTimeString(fades);
    }
    if (record.nextFollowTime > 0)
        parts << QStringLiteral("Follow: ") + platform::NumberText(record.nextFollowTime);
    if (record.linkCueID >= 0)
        parts << QStringLiteral("Link: ") + StringConversions::CueNumberFromID(record.linkCueID);
    if (!parts.isEmpty())
        DrawPanelString(g, parts.join(QStringLiteral(", ")), x, y);
}

void QVPlaybackView::DrawPlaybackStatus(Graphics &g, EPIData record)
{
    FillPlaybackRect(g, kColumn, 0, 0, g.Width(), g.Height());
    g.SetDrawingColor(kText);
    const int x = 8;
    int y = 16;
    const int cw = g.Width();
    // The second swap puts back the colour the first one took out, so the lines after an alert
    // return to the normal text colour.
    auto alert = [&](const QString &text) {
        QColor swap = kAlert;
        BrevantUIHelpers::ForeColorSwap(g, swap);
        g.SetBold(true);
        DrawPanelString(g, text, x, y);
        g.SetBold(false);
        BrevantUIHelpers::ForeColorSwap(g, swap);
    };
    if (record.flags & 0x20)
        alert(QStringLiteral("Fader Disabled"));
    if (record.flags & 0x01)
        alert(QStringLiteral("Fader Stopped"));
    if (record.flags & 0x10)
        alert(QStringLiteral("Channels Parked"));
    // 255 is full level and needs no line. A submaster of 128 gives about 50.2 percent and a bar
    // of 0.502.
    if (record.submaster < 255) {
        const int y0 = y;
        DrawPanelString(g, QStringLiteral("Submaster: ")
                               + platform::FormatPattern(record.submaster * 100.0 / 255, QStringLiteral("###\\%")),
                        x, y);
        DrawBar(g, 116, y0 - 9, cw - 120, 10, record.submaster / 255.0f, QColor(0xFF, 0x40, 0xF2));
    }
    if (!record.stackName.isEmpty())
        DrawPanelString(g, QStringLiteral("Stack: ") + record.stackName, x, y);
    if (record.mode > 0) {
        QString mode;
        // Mode 0 draws no line; 4, like values above 5, reads "Unknown".
        switch (record.mode) {
        case 1: mode = QStringLiteral("Override"); break;
        case 2: mode = QStringLiteral("Scale"); break;
        case 3: mode = QStringLiteral("Pin"); break;
        case 5: mode = QStringLiteral("Mask"); break;
        default: mode = QStringLiteral("Unknown"); break;
        }
        DrawPanelString(g, QStringLiteral("Mode: ") + mode, x, y);
    }
}
