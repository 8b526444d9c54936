/*
 * Paints the rows of the universe list and works out the column geometry that the painters and the
 * headings share. LayoutColumns has to run first, since the cell painters use its positions as
 * they stand. For a row, the background handler paints the stripe, then the text handler draws the
 * number, the channel panel and the input and output panels, reading the entry from the tree as it
 * paints. Nothing is cached per row, so repainting a cell is enough to show an edited entry. The
 * channel ranges are coloured by comparing them with mAllocatedChannels, which UpdateUIState
 * refreshes.
 */
#include <QColor>

#include "controls/GraphicsExtensions.h"
#include "controls/HeadingLabel.h"
#include "controls/SuperListBox.h"
#include "core/BrevantUIHelpers.h"
#include "core/StringConversions.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "model/LibConfig.h"
#include "platform/Graphics.h"

namespace {

using GraphicsExtensions::Print;
using GraphicsExtensions::PrintBold;

// The same orange as the warning label under the list, so an over-allocated row can be matched to
// that warning.
const QColor kUniverseRowOverColor(0xCD, 0x6A, 0x06);

// The entry is a path prefix that already ends in a comma, such as "dmx,universes,2,", so the key
// is simply appended.
int64_t UniverseRowInt(const LibConfig::Config &tree, const QString &entry, const char *key, int64_t fallback)
{
    return tree.GetIntValue(entry + QLatin1String(key), fallback);
}

QString UniverseRowNumber(int64_t value)
{
    return QString::number(value);
}

} // namespace

// Splits the list width into four columns and centres the headings over them. univColumnX and
// chanColumnX are column centres, while rxColumnX and txColumnX are left edges. A 384 pixel list
// gives w = 348 and widths of 34, 83 and 114; the input column then starts at 125 and the output
// column at 243 with a width of 113.
void DMXUniversesEditorPanel::LayoutColumns()
{
    const double w = UniverseList->width() - 36;
    univColumnWidth = int(w * 0.1);
    chanColumnWidth = int(w * 0.24);
    rxColumnWidth = int(w * 0.33);
    univColumnX = int(univColumnWidth / 2.0);
    chanColumnX = int(univColumnWidth + 4 + chanColumnWidth / 2.0);
    rxColumnX = univColumnWidth + 4 + chanColumnWidth + 4;
    // The output column takes what the rounded widths leave over, so rounding losses do not add up
    // to a gap at the right.
    txColumnWidth = int(w - rxColumnX - rxColumnWidth + 4);
    txColumnX = rxColumnX + rxColumnWidth + 4;
    // The columns are measured inside the list but the headings are children of the panel, so the
    // list's own position is added. Their vertical position stays as it was.
    const double left = UniverseList->x() + 4;
    UnivLabel->move(int(left + univColumnX - UnivLabel->width() / 2.0), UnivLabel->y());
    ChanLabel->move(int(left + chanColumnX - ChanLabel->width() / 2.0), ChanLabel->y());
    RxLabel->move(int(left + rxColumnX + rxColumnWidth / 2.0 - RxLabel->width() / 2.0), RxLabel->y());
    TxLabel->move(int(left + txColumnX + txColumnWidth / 2.0 - TxLabel->width() / 2.0), TxLabel->y());
}

// Gives the panel colour for a protocol: 1 is sACN, 2 KiNET v1, 3 KiNET v2 and 4 Art-Net, as in
// the text methods below. The result -1, also used for "Off" and a missing protocol, asks
// DrawPanelBackground for grey.
double DMXUniversesEditorPanel::GetHueForProtocol(int64_t protocol)
{
    switch (protocol) {
    case 1:
        return 0.45;
    case 2:
        return 0.75;
    case 3:
        return 0.9;
    case 4:
        return 0.125;
    default:
        return -1;
    }
}

// Draws a rounded panel in a pale fill with a stronger outline of the same hue, or in greys when
// the hue is negative. The caller's drawing colour is put back afterwards, because text is drawn
// with that same colour.
void DMXUniversesEditorPanel::DrawPanelBackground(platform::Graphics &g, int x, int y, int width, int height, double hue)
{
    const QColor remembered = g.DrawingColor();
    const QColor fill = hue < 0 ? QColor::fromHsvF(0, 0, 0.975) : QColor::fromHsvF(float(hue), 0.2f, 1.0f);
    const QColor outline = hue < 0 ? QColor::fromHsvF(0, 0, 0.85) : QColor::fromHsvF(float(hue), 0.5f, 1.0f);
    g.SetDrawingColor(fill);
    g.FillRoundRect(x, y, width, height, 10, 10);
    g.SetDrawingColor(outline);
    g.DrawRoundRect(x, y, width, height, 10, 10);
    g.SetDrawingColor(remembered);
}

// Returning true tells the list that the background is done; false leaves it to the list. It is
// also called for rows past the last entry, which get the plain base colour.
bool DMXUniversesEditorPanel::UniverseList_CellBackgroundPaint(platform::Graphics &g, int row, int)
{
    const LibConfig::Config *tree = Tree();
    // A selected row keeps the list's highlight; the list paints the plain background of any other
    // row over whatever a handler leaves to it, so the stripes and the closing line paint it here.
    if (!tree || (row < UniverseList->ListCount() && UniverseList->Selected(row)))
        return false;
    const QColor remembered = g.DrawingColor();
    g.SetDrawingColor(UniverseList->palette().color(QPalette::Base));
    g.FillRect(0, 0, g.Width(), g.Height());
    if (row < UniverseList->ListCount()) {
        // The stripes follow the universe number and not the row, so rows that share a universe
        // number also share a shade and read as one group.
        if (BrevantUIHelpers::UniverseNumberByIndex(*tree, row) % 2 != 0) {
            g.SetDrawingColor(QColor(0xF0, 0xF0, 0xF0));
            g.FillRect(0, 0, g.Width(), g.Height());
        }
    } else if (row == UniverseList->ListCount()) {
        g.SetDrawingColor(QColor(0xEE, 0xEE, 0xEE));
        g.DrawLine(0, 0, g.Width() - 1, 0);
    }
    g.SetDrawingColor(remembered);
    return true;
}

// Draws one entry across the whole row. A universe gets its number, a channel panel and an input
// panel; an extra output gets a "+" in their place. Both get an output panel.
bool DMXUniversesEditorPanel::UniverseList_CellTextPaint(platform::Graphics &g, int row, int)
{
    const LibConfig::Config *tree = Tree();
    if (!tree)
        return true;
    const QString entry = QStringLiteral("dmx,universes,%1,").arg(row);
    const int h = g.Height();
    // Three lines of text, 12 pixels apart around the middle: in a 48 pixel row they sit at 12, 24
    // and 36.
    const int upper = h / 2 - 12;
    const int middle = h / 2;
    const int lower = h / 2 + 12;
    // Taken before anything is drawn, so the number and the "+" can go back to the colour the list
    // chose for this row after the panels have used black.
    const QColor listColor = g.DrawingColor();

    int64_t first = 0;
    int64_t channels = 0;
    // The helper takes a position counted from 1, while the first channel it gives back is counted
    // from 0.
    BrevantUIHelpers::GetChannelsForUniverse(*tree, row + 1, first, channels);
    // True when the last channel of this entry lies beyond the allocation. With first = 512 and
    // 512 channels the entry ends at 1024, so an allocation of 1000 marks it.
    const bool over = mAllocatedChannels < first + channels;

    if (channels > 0) {
        g.SetDrawingColor(over ? kUniverseRowOverColor : listColor);
        g.SetTextSize(18);
        g.SetBold(true);
        GraphicsExtensions::DrawFullyCenteredString(g, UniverseRowNumber(BrevantUIHelpers::UniverseNumberByIndex(*tree, row)),
                                                    univColumnX, middle);
        g.SetBold(false);
    }
    g.SetTextSize(10);
    if (channels > 0) {
        DrawPanelBackground(g, int(chanColumnX - chanColumnWidth / 2), 4, chanColumnWidth, h - 8, -1);
        // The panel fill is light whether or not the row is selected, so the text on it is black
        // and not the list's own colour.
        g.SetDrawingColor(Qt::black);
        g.SetBold(true);
        const QString name = tree->GetStringValue(entry + QStringLiteral("name"), {});
        GraphicsExtensions::DrawFullyCenteredString(g, GraphicsExtensions::Truncate(name, g, chanColumnWidth), chanColumnX,
                                                    upper);
        g.SetBold(false);
        GraphicsExtensions::DrawFullyCenteredString(
            g, QStringLiteral("%1 channel%2").arg(channels).arg(channels == 1 ? QString() : QStringLiteral("s")),
            chanColumnX, middle);
        g.SetItalic(true);
        g.SetDrawingColor(over ? kUniverseRowOverColor : QColor(0x66, 0x66, 0x66));
        // Shown counted from 1: first = 512 with 512 channels reads "(513-1024)", and with a
        // single channel just "(513)".
        QString range = QStringLiteral("(%1").arg(first + 1);
        if (channels > 1)
            range += QStringLiteral("-%1").arg(first + channels);
        range += u')';
        GraphicsExtensions::DrawFullyCenteredString(g, range, chanColumnX, lower);
        g.SetItalic(false);
    }
    if (channels <= 0) {
        g.SetDrawingColor(listColor);
        g.SetTextSize(18);
        g.SetBold(true);
        // The "+" sits just left of the output panel, in the space where a universe has its input
        // panel.
        GraphicsExtensions::DrawFullyCenteredString(g, QStringLiteral("+"), txColumnX - 16, middle);
        g.SetBold(false);
        g.SetTextSize(10);
    } else {
        DrawPanelBackground(g, rxColumnX, 4, rxColumnWidth, h - 8,
                            GetHueForProtocol(UniverseRowInt(*tree, entry, "rx_protocol", -1)));
        g.SetDrawingColor(Qt::black);
        DrawInputText(g, *tree, entry, middle);
    }
    DrawPanelBackground(g, txColumnX, 4, txColumnWidth, h - 8,
                        GetHueForProtocol(UniverseRowInt(*tree, entry, "tx_protocol", -1)));
    g.SetDrawingColor(Qt::black);
    DrawOutputText(g, *tree, entry, middle);
    return true;
}

// Writes the input settings into the input panel. Protocol 0 reads "Off" in the centre; a missing
// or unknown protocol falls through the switch and leaves the panel empty.
void DMXUniversesEditorPanel::DrawInputText(platform::Graphics &g, const LibConfig::Config &tree, const QString &entry,
                                            int middle)
{
    const int upper = middle - 12;
    // Converts the centre of the top line into a text baseline: with an upper of 12, an ascent of
    // 9 and a text height of 12, the baseline is 12 + (9 - 6) = 15.
    const int baseline = upper + int(g.TextAscent() - g.TextHeight() / 2);
    const int64_t protocol = UniverseRowInt(tree, entry, "rx_protocol", -1);
    const int64_t universe = UniverseRowInt(tree, entry, "rx_universe", -1);
    if (protocol == 0) {
        GraphicsExtensions::DrawFullyCenteredString(g, QStringLiteral("Off"), rxColumnX + rxColumnWidth / 2, middle);
        return;
    }
    GraphicsExtensions::PrintOrigin(g, rxColumnX + 6, baseline, rxColumnWidth - 10);
    // For KiNET a universe of -1, which is also what a missing key gives, means that any universe
    // is accepted.
    const QString kinetUniverse = universe == -1 ? QStringLiteral("Any") : UniverseRowNumber(universe);
    switch (protocol) {
    case 1: {
        PrintBold(g, QStringLiteral("sACN"));
        Print(g, QStringLiteral("\\nUniverse: "));
        PrintBold(g, UniverseRowNumber(universe));
        Print(g, QStringLiteral("\\nPriority: "));
        const int64_t low = UniverseRowInt(tree, entry, "rx_priority_low", 0);
        const int64_t high = UniverseRowInt(tree, entry, "rx_priority_high", 200);
        // Missing limits read as 0 and 200, the full range, and so appear as "All". Equal limits
        // of 100 read "100", and limits of 50 and 150 read "50 to 150".
        if (low == 0 && high == 200) {
            PrintBold(g, QStringLiteral("All"));
        } else if (low == high) {
            PrintBold(g, UniverseRowNumber(low));
        } else {
            PrintBold(g, UniverseRowNumber(low));
            Print(g, QStringLiteral(" to "));
            PrintBold(g, UniverseRowNumber(high));
        }
        break;
    }
    case 2:
        PrintBold(g, QStringLiteral("KiNET v1"));
        Print(g, QStringLiteral("\\nUniverse: "));
        PrintBold(g, kinetUniverse);
        break;
    case 3:
        PrintBold(g, QStringLiteral("KiNET v2"));
        Print(g, QStringLiteral("\\nUniverse: "));
        PrintBold(g, kinetUniverse);
        Print(g, QStringLiteral(", Port: "));
        PrintBold(g, UniverseRowNumber(UniverseRowInt(tree, entry, "rx_port", -1)));
        break;
    case 4:
        PrintBold(g, QStringLiteral("Art-Net"));
        Print(g, QStringLiteral("\\nAddress: "));
        PrintBold(g, StringConversions::AddressToArtNetString(uint16_t(universe & 0xFFFF)));
        break;
    default:
        break;
    }
}

// Writes the output settings into the output panel, with the same layout and the same treatment of
// "Off" and unknown protocols as DrawInputText. It serves universes and extra outputs alike.
void DMXUniversesEditorPanel::DrawOutputText(platform::Graphics &g, const LibConfig::Config &tree, const QString &entry,
                                             int middle)
{
    const int upper = middle - 12;
    const int baseline = upper + int(g.TextAscent() - g.TextHeight() / 2);
    const int64_t protocol = UniverseRowInt(tree, entry, "tx_protocol", -1);
    if (protocol == 0) {
        g.SetBold(false);
        GraphicsExtensions::DrawFullyCenteredString(g, QStringLiteral("Off"), txColumnX + txColumnWidth / 2, middle);
        return;
    }
    GraphicsExtensions::PrintOrigin(g, txColumnX + 6, baseline, txColumnWidth - 10);
    const int64_t universe = UniverseRowInt(tree, entry, "tx_universe", -1);
    uint32_t ip = StringConversions::StringToIP(tree.GetStringValue(entry + QStringLiteral("tx_ip"), {}));
    // The stored offset counts from 0 and is printed from 1: an offset of 24 with a count of 24
    // reads "25-48".
    const int64_t offset = BrevantUIHelpers::Pin(UniverseRowInt(tree, entry, "tx_offset", -1), 0, 511);
    const int64_t count = BrevantUIHelpers::Pin(UniverseRowInt(tree, entry, "tx_count", -1), 1, 512);
    switch (protocol) {
    case 1:
        PrintBold(g, QStringLiteral("sACN"));
        Print(g, QStringLiteral("\\nUniverse: "));
        PrintBold(g, UniverseRowNumber(universe));
        Print(g, QStringLiteral("\\nPriority: "));
        PrintBold(g, UniverseRowNumber(UniverseRowInt(tree, entry, "tx_priority", -1)));
        break;
    case 2:
        PrintBold(g, QStringLiteral("KiNET v1"));
        Print(g, QStringLiteral("\\nUniverse: "));
        PrintBold(g, universe == -1 ? QStringLiteral("Any") : UniverseRowNumber(universe));
        Print(g, QStringLiteral("\\nIP: "));
        PrintBold(g, StringConversions::IPToString(ip));
        break;
    case 3: {
        PrintBold(g, QStringLiteral("KiNET v2"));
        const int64_t port = UniverseRowInt(tree, entry, "tx_port", -1);
        // A tx_portout text still in the entry, or a port below 1, asks the user to update the
        // output. A missing port reads as -1 and so counts too.
        if (!tree.GetStringValue(entry + QStringLiteral("tx_portout"), {}).isEmpty() || port < 1) {
            g.SetDrawingColor(QColor(0xE0, 0, 0));
            PrintBold(g, QStringLiteral("  (update required)"));
            // Back to black at once, since the text that follows would otherwise stay red.
            g.SetDrawingColor(Qt::black);
        }
        Print(g, QStringLiteral("\\nChan: "));
        PrintBold(g, QStringLiteral("%1-%2").arg(offset + 1).arg(offset + count));
        // Unlike KiNET v1, which prints "Any", an unset universe is left out here.
        if (universe != -1) {
            Print(g, QStringLiteral(", Univ: "));
            PrintBold(g, UniverseRowNumber(universe));
        }
        Print(g, QStringLiteral(", Port: "));
        PrintBold(g, UniverseRowNumber(port));
        // The flags are bits: 1 is Chromasic and 2 is Sync, so a value of 3 prints both.
        const int64_t flags = UniverseRowInt(tree, entry, "tx_flags", 0);
        if (flags & 1) {
            Print(g, QStringLiteral(", "));
            PrintBold(g, QStringLiteral("Chromasic"));
        }
        if (flags & 2) {
            Print(g, QStringLiteral(", "));
            PrintBold(g, QStringLiteral("Sync"));
        }
        Print(g, QStringLiteral("\\nIP: "));
        PrintBold(g, StringConversions::IPToString(ip));
        break;
    }
    case 4: {
        PrintBold(g, QStringLiteral("Art-Net"));
        Print(g, QStringLiteral("\\nAddress: "));
        PrintBold(g, StringConversions::AddressToArtNetString(uint16_t(universe & 0xFFFF)));
        Print(g, QStringLiteral("\\nIP: "));
        const int64_t mode = UniverseRowInt(tree, entry, "tx_mode", -1);
        // Modes 0 and 1 replace the stored address with a marker value, so one test below picks
        // the text. An address that already holds one of those values gets the same wording; with
        // another mode the stored address is printed.
        if (mode == 0)
            ip = 0xFFFFFFFFu;
        else if (mode == 1)
            ip = 0xFFFFFFFEu;
        if (ip == 0xFFFFFFFFu)
            PrintBold(g, QStringLiteral("Limited Broadcast"));
        else if (ip == 0xFFFFFFFEu)
            PrintBold(g, QStringLiteral("Directed Broadcast"));
        else
            PrintBold(g, StringConversions::IPToString(ip));
        break;
    }
    default:
        break;
    }
}
