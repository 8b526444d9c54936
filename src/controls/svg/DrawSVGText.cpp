#include "controls/svg/DrawSVGElement.h"

#include "base/Text.h"
#include "platform/Graphics.h"

#include <QFontMetricsF>
#include <cmath>

namespace DrawSVG {

namespace {

// Beyond these sizes text is neither readable nor cheap to lay out.
constexpr double kMaxFontSize = 4096;
constexpr double kMaxDrawnFontSize = 16384;

// "font-family" may be a list with quotes; each name becomes a family to try in turn.
QStringList FontFamilies(const QString &value)
{
    QStringList families;
    for (QString name : value.split(QLatin1Char(','))) {
        name = name.trimmed();
        if (name.size() >= 2 && (name.front() == QLatin1Char('\'') || name.front() == QLatin1Char('"'))
            && name.back() == name.front())
            name = name.mid(1, name.size() - 2);
        if (!name.isEmpty())
            families.append(name);
    }
    if (families.isEmpty())
        families.append(value);
    return families;
}

void DrawRun(QPainter *painter, const QFont &font, const QColor &color, const QString &text, double x, double y)
{
    painter->setFont(font);
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
    painter->drawText(QPointF(x, y), text);
}

} // namespace

void render_text(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    if (Recording())
        RefuseRecording();
    const ElementSetup element = SetUpElement(node, matrix, style);
    double x = LookupDouble(element.style, QStringLiteral("x"), 0);
    double y = LookupDouble(element.style, QStringLiteral("y"), 0);
    const QString fill = EffectiveFill(element.style);
    if (platform::SameText(fill, QStringLiteral("none")))
        return;
    const QColor color = determineColor(fill);

    for (int i = 0; i < node.ChildCount(); ++i) {
        const XMLNode &child = node.Child(i);
        QString run;
        StyleItem childStyle = element.style;
        if (platform::SameText(child.Name, QStringLiteral("#text"))) {
            run = child.Value.trimmed();
        } else if (platform::SameText(child.Name, QStringLiteral("tspan"))) {
            ApplyValues(childStyle, buildStyleItem(child));
            const XMLNode *first = child.FirstChild();
            if (first && platform::SameText(first->Name, QStringLiteral("#text")))
                run = first->Value.trimmed();
            // A tspan moves the anchor for itself and every run after it.
            x = LookupDouble(childStyle, QStringLiteral("x"), 0);
            y = LookupDouble(childStyle, QStringLiteral("y"), 0);
        }
        if (run.isEmpty())
            continue;
        spendWork(run.size());

        QFont font = g.Font();
        font.setFamilies(FontFamilies(LookupString(childStyle, QStringLiteral("font-family"), QStringLiteral("Arial"))));
        const float size = float(LookupDouble(childStyle, QStringLiteral("font-size"), 16));
        // 0 or less is the system's size, as for every text of the program.
        font.setPixelSize(size > 0 ? int(std::lround(std::min<double>(size, kMaxFontSize))) : 12);
        font.setBold(platform::SameText(LookupString(childStyle, QStringLiteral("font-weight"), QString()),
                                        QStringLiteral("bold")));
        g.SetFont(font);

        Matrix n = matrixMultiply(element.matrix, initTranslationMatrix(x, y));
        const QString anchor = LookupString(childStyle, QStringLiteral("text-anchor"), QStringLiteral("start"));
        const bool end = platform::SameText(anchor, QStringLiteral("end"));
        if (!end && platform::SameText(anchor, QStringLiteral("middle")))
            n = matrixMultiply(n, initTranslationMatrix(-g.TextWidth(run) / 2, 0));

        // Drawn directly under a uniform, unmirrored scale with a translation; the baseline is at the anchor.
        const bool direct = n[1] == 0 && n[3] == 0 && n[6] == 0 && n[7] == 0 && n[8] == 1 && n[0] == n[4] && n[0] > 0;
        if (direct) {
            const double drawnSize = std::min(g.TextSize() * n[0], kMaxDrawnFontSize);
            if (!(drawnSize >= 0.5))
                continue;
            QFont scaled = font;
            scaled.setPixelSize(int(std::lround(drawnSize)));
            double left = n[2];
            if (end)
                left -= QFontMetricsF(scaled).horizontalAdvance(run);
            DrawRun(g.Painter(), scaled, color, run, DrawableCoordinate(left), DrawableCoordinate(n[5]));
            continue;
        }

        // Otherwise the run is drawn into a picture of its size, which goes through the matrix. The
        // run fills the picture from its top-left corner, and the placement moves it back so that the
        // baseline and the anchor meet as in the direct drawing.
        const int64_t width = TruncateToInteger(g.TextWidth(run));
        const int64_t height = TruncateToInteger(g.TextHeight());
        if (width < 1 || height < 1 || width * height > kMaxIntermediatePixels)
            continue;
        spendWork(width * height);
        QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const double ascent = g.TextAscent();
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            DrawRun(&painter, font, color, run, 0, ascent);
        }
        const Matrix placement = matrixMultiply(n, initTranslationMatrix(end ? -double(width) : 0, -ascent));
        DrawTransformedPicture(g, picture, placement);
    }
}

} // namespace DrawSVG
