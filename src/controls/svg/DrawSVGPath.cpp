#include "controls/svg/DrawSVGElement.h"

#include <array>
#include <cmath>
#include <utility>

namespace DrawSVG {

namespace {

constexpr double kRadiansPerDegree = 0.0174533;

// How many numbers each command letter takes; -1 for what is no command.
constexpr std::array<signed char, 128> kArgumentCounts = [] {
    std::array<signed char, 128> counts{};
    counts.fill(-1);
    const std::pair<char, signed char> commands[] = {{'M', 2}, {'Z', 0}, {'L', 2}, {'H', 1}, {'V', 1},
                                                     {'C', 6}, {'S', 4}, {'Q', 4}, {'T', 2}, {'A', 7}};
    for (const auto &[letter, count] : commands) {
        counts[size_t(letter)] = count;
        counts[size_t(letter - 'A' + 'a')] = count;
    }
    return counts;
}();

// The numbers command c takes, or -1 when c is no command.
int ArgumentCount(QChar c)
{
    return c.unicode() < kArgumentCounts.size() ? kArgumentCounts[c.unicode()] : -1;
}

} // namespace

void AppendArc(QPainterPath &path, double rx, double ry, double phiDegrees, bool largeArc, bool sweep, QPointF end)
{
    const QPointF start = path.currentPosition();
    if (start == end)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) {
        path.lineTo(end);
        return;
    }
    const double phi = phiDegrees * kRadiansPerDegree;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (start.x() - end.x()) / 2, dy = (start.y() - end.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    double cxp = 0, cyp = 0;
    if (lambda > 1) {
        // The end point is out of reach: the smallest ellipse of these proportions has its centre
        // half-way between the two points.
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    } else {
        const double rx2 = rx * rx, ry2 = ry * ry;
        const double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
        const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
        double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
        if (largeArc == sweep)
            coef = -coef;
        cxp = coef * rx * y1 / ry;
        cyp = -coef * ry * x1 / rx;
    }
    const double cx = cosPhi * cxp - sinPhi * cyp + (start.x() + end.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (start.y() + end.y()) / 2;
    const double theta1 = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
    double delta = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx) - theta1;
    if (sweep && delta < 0)
        delta += 2 * M_PI;
    else if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta)) {
        path.lineTo(end);
        return;
    }

    const int pieces = std::max(1, int(std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double ux, double uy) {
        return QPointF(cx + rx * ux * cosPhi - ry * uy * sinPhi, cy + rx * ux * sinPhi + ry * uy * cosPhi);
    };
    double theta = theta1;
    for (int i = 0; i < pieces; ++i) {
        const double c1 = std::cos(theta), s1 = std::sin(theta);
        const double next = i + 1 == pieces ? theta1 + delta : theta + step;
        const double c2 = std::cos(next), s2 = std::sin(next);
        // The last piece ends exactly on the end point as given.
        const QPointF to = i + 1 == pieces ? end : point(c2, s2);
        path.cubicTo(point(c1 - k * s1, s1 + k * c1), point(c2 + k * s2, s2 - k * c2), to);
        theta = next;
    }
}

QPainterPath parsePathData(const QString &d)
{
    QPainterPath path;
    NumberScanner scan(d);
    QPointF current(0, 0), subpathStart(0, 0);
    // The second control point of the last curve, for the smooth forms; null after other commands.
    QPointF lastCubic, lastQuad;
    bool lastWasCubic = false, lastWasQuad = false;
    char command = 0;
    int arguments = 0;
    bool afterClose = false;
    // Whether a move has been taken (one to a point out of range is not): only then may others follow.
    bool started = false;

    scan.SkipBlanks();
    while (!scan.AtEnd()) {
        const QChar c = scan.Peek();
        bool repeat = false;
        if (const int count = ArgumentCount(c); count >= 0) {
            command = char(c.unicode());
            arguments = count;
            scan.Advance();
            scan.SkipBlanks();
        } else if (command == 0 || command == 'Z' || command == 'z') {
            break; // numbers with no command to take them, or anything that is no command
        } else {
            repeat = true;
        }
        // The first command has to start a subpath.
        if (!started && command != 'M' && command != 'm' && !afterClose)
            break;
        const bool relative = command >= 'a';
        const QPointF origin = relative ? current : QPointF(0, 0);
        if (repeat)
            scan.SkipSeparator();
        // A command after a closepath other than a move starts its subpath where the last one began.
        if (afterClose && command != 'M' && command != 'm' && command != 'Z' && command != 'z')
            path.moveTo(current);
        // The command's numbers, each after a separator but the first of a command letter's first
        // group; an arc's fourth and fifth are single-digit flags.
        double n[7] = {0, 0, 0, 0, 0, 0, 0};
        bool flags[2] = {false, false};
        const bool arc = command == 'A' || command == 'a';
        int k = 0;
        for (; k < arguments; ++k) {
            if (k > 0 || repeat)
                scan.SkipSeparator();
            if (arc && (k == 3 || k == 4)) {
                if (!scan.ReadFlag(flags[k - 3]))
                    break;
            } else if (!scan.ReadNumber(n[k])) {
                break;
            }
        }
        if (k < arguments)
            break; // an error: what came before is drawn
        bool cubic = false, quad = false;
        switch (command) {
        case 'M':
        case 'm':
            current = origin + QPointF(n[0], n[1]);
            subpathStart = current;
            path.moveTo(current);
            if (!started && path.elementCount() != 0) {
                started = true;
                // Room for what the data usually holds, so the elements are not copied as they
                // grow; reserving any earlier would make a path that was never started non-empty.
                path.reserve(int(std::min<qsizetype>(d.size() / 8 + 8, 1 << 20)));
            }
            // Further pairs are lines (which take as many numbers).
            command = relative ? 'l' : 'L';
            break;
        case 'L':
        case 'l':
            current = origin + QPointF(n[0], n[1]);
            path.lineTo(current);
            break;
        case 'H':
        case 'h':
            current.setX(origin.x() + n[0]);
            path.lineTo(current);
            break;
        case 'V':
        case 'v':
            current.setY(origin.y() + n[0]);
            path.lineTo(current);
            break;
        case 'C':
        case 'c': {
            const QPointF c1 = origin + QPointF(n[0], n[1]);
            lastCubic = origin + QPointF(n[2], n[3]);
            current = origin + QPointF(n[4], n[5]);
            path.cubicTo(c1, lastCubic, current);
            cubic = true;
            break;
        }
        case 'S':
        case 's': {
            const QPointF c1 = lastWasCubic ? 2 * current - lastCubic : current;
            lastCubic = origin + QPointF(n[0], n[1]);
            current = origin + QPointF(n[2], n[3]);
            path.cubicTo(c1, lastCubic, current);
            cubic = true;
            break;
        }
        case 'Q':
        case 'q':
            lastQuad = origin + QPointF(n[0], n[1]);
            current = origin + QPointF(n[2], n[3]);
            path.quadTo(lastQuad, current);
            quad = true;
            break;
        case 'T':
        case 't':
            lastQuad = lastWasQuad ? 2 * current - lastQuad : current;
            current = origin + QPointF(n[0], n[1]);
            path.quadTo(lastQuad, current);
            quad = true;
            break;
        case 'A':
        case 'a': {
            const QPointF end = origin + QPointF(n[5], n[6]);
            AppendArc(path, n[0], n[1], n[2], flags[0], flags[1], end);
            current = end;
            break;
        }
        case 'Z':
        case 'z':
            path.closeSubpath();
            current = subpathStart;
            break;
        }
        afterClose = command == 'Z' || command == 'z';
        lastWasCubic = cubic;
        lastWasQuad = quad;
        scan.SkipBlanks();
        // A comma may separate repeated groups, not a command from what follows.
        if (!afterClose && scan.Peek() == QLatin1Char(',')) {
            scan.Advance();
            scan.SkipBlanks();
            if (scan.AtEnd() || ArgumentCount(scan.Peek()) >= 0)
                break;
        }
    }
    return path;
}

void render_path(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const QString d = LookupString(element.own, QStringLiteral("d"), QString());
    // Charged alike whether the data is read now or was read at an earlier drawing.
    spendWork(d.size());
    if (Recording()) {
        QPainterPath path = parsePathData(d);
        if (path.elementCount() >= 2)
            PaintShape(g, std::move(path), element, ReadPaint(node, element));
        return;
    }
    // The data may come from the attribute, the style or a style sheet, so the text itself is the key.
    XMLNode::RenderCache &cache = node.Cache();
    if (!cache.pathRead || cache.pathData != d) {
        cache.pathData = d;
        cache.path = parsePathData(d);
        // The default fill rule, so that drawing it usually needs no copy.
        cache.path.setFillRule(Qt::WindingFill);
        cache.pathRead = true;
    }
    if (cache.path.elementCount() < 2)
        return;
    PaintShape(g, cache.path, element, ReadPaint(node, element));
}

} // namespace DrawSVG
