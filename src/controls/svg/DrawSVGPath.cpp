#include "controls/svg/DrawSVGElement.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace DrawSVG {

namespace {

constexpr double kRadiansPerDegree = 0.0174533;
// A segment costs far more than a pixel: it is built, mapped, filled and stroked.
constexpr int64_t kSegmentCost = 100;

bool IsZ(const QString &token)
{
    return platform::SameText(token, QStringLiteral("z"));
}

bool IsLetter(const QString &token, char letter)
{
    return token.size() == 1 && token[0] == QLatin1Char(letter);
}

RenderError CutShort()
{
    return RenderError(QStringLiteral("Path data ends inside a command."));
}

// The token list under the pre-pass: tokens before the scan index are done, the rest can still take
// insertions at the index without moving everything after it.
class TokenCursor {
public:
    explicit TokenCursor(PathTokens &tokens)
        : mRest(std::make_move_iterator(tokens.begin()), std::make_move_iterator(tokens.end()))
    {
        mDone.reserve(tokens.size() + tokens.size() / 4);
    }

    int64_t i = 0;

    int64_t LastIndex() const { return int64_t(mDone.size() + mRest.size()) - 1; }

    const QString &At(int64_t k) const
    {
        if (k < int64_t(mDone.size()) || k > LastIndex())
            throw CutShort();
        return mRest[size_t(k - int64_t(mDone.size()))];
    }

    double Number(int64_t k) const { return platform::LeadingNumber(At(k)); }

    void MoveTo(int64_t index)
    {
        while (int64_t(mDone.size()) < index && !mRest.empty()) {
            mDone.push_back(std::move(mRest.front()));
            mRest.pop_front();
        }
        i = index;
    }

    // Inserts the texts at the scan index, in order.
    void Insert(std::initializer_list<QString> texts)
    {
        for (auto it = std::rbegin(texts); it != std::rend(texts); ++it)
            mRest.push_front(*it);
    }

    PathTokens Take(const PathTokens &prefix)
    {
        PathTokens out;
        out.reserve(prefix.size() + mDone.size() + mRest.size());
        out.insert(out.end(), prefix.begin(), prefix.end());
        std::move(mDone.begin(), mDone.end(), std::back_inserter(out));
        std::move(mRest.begin(), mRest.end(), std::back_inserter(out));
        return out;
    }

private:
    std::vector<QString> mDone;
    std::deque<QString> mRest;
};

// How the pre-pass steps over one command: numbers per group, where the end point stands in a group
// (1-based, 0 = that coordinate is kept) and whether it is relative.
struct CommandShape {
    char letter;
    int numbers;
    int xAt;
    int yAt;
    bool relative;
};

constexpr CommandShape kCommandShapes[] = {
    {'A', 7, 6, 7, false}, {'a', 7, 6, 7, true}, {'C', 6, 5, 6, false}, {'c', 6, 5, 6, true},
    {'H', 1, 1, 0, false}, {'h', 1, 1, 0, true}, {'L', 2, 1, 2, false}, {'l', 2, 1, 2, true},
    {'M', 2, 1, 2, false}, {'m', 2, 1, 2, true}, {'Q', 4, 3, 4, false}, {'q', 4, 3, 4, true},
    {'S', 4, 3, 4, false}, {'s', 4, 3, 4, true}, {'T', 2, 1, 2, false}, {'t', 2, 1, 2, true},
    {'V', 1, 0, 1, false}, {'v', 1, 0, 1, true},
};

const CommandShape *FindCommandShape(const QString &token)
{
    for (const CommandShape &shape : kCommandShapes) {
        if (IsLetter(token, shape.letter))
            return &shape;
    }
    return nullptr;
}

// The signed angle between two vectors of an arc. Rounding can put the cosine of a half turn just
// outside -1..1; for vectors of some length that is still a half turn, not an angle that is no number.
double ArcAngle(QPointF u, QPointF v)
{
    const double angle = angleBetweenVectors(u, v);
    const double lengths = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
    if (!std::isnan(angle) || !(lengths > 0) || !std::isfinite(lengths))
        return angle;
    const double cosine = std::clamp((u.x() * v.x() + u.y() * v.y()) / lengths, -1.0, 1.0);
    const double a = std::acos(cosine);
    return 57.2958 * (u.x() * v.y() - u.y() * v.x() < 0 ? -a : a);
}

// The drawing pass over one path's tokens.
class PathRun {
public:
    PathRun(const PathTokens &tokens, const Matrix &matrix, const std::function<void(FigureShape &, bool)> &draw,
            size_t fillOnlyTokens)
        : mTokens(tokens), mMatrix(matrix), mDraw(draw), mFillOnlyTokens(int64_t(fillOnlyTokens))
    {
    }

    void Run()
    {
        while (mIndex <= Last()) {
            const QString &t = mTokens[size_t(mIndex)];
            const char letter = t.size() == 1 && t[0].unicode() < 128 ? char(t[0].unicode()) : 0;
            switch (letter) {
            case 'A':
            case 'a':
                Arc(letter == 'a');
                break;
            case 'C':
            case 'c':
            case 'S':
            case 's':
            case 'Q':
            case 'q':
            case 'T':
            case 't':
                Bezier(letter);
                break;
            case 'H':
            case 'h':
            case 'L':
            case 'l':
            case 'V':
            case 'v':
                Line(letter);
                break;
            case 'M':
            case 'm':
                MoveTo(letter == 'm');
                break;
            case 'Z':
            case 'z':
                mClosed = true;
                mCubic = mQuadratic = false;
                break;
            default:
                if (IsNumeric(t))
                    throw SVGException(1, QStringLiteral("Expected path command: ") + t);
                // Anything else is passed over.
                mCubic = false;
                break;
            }
            if (!IsZ(mTokens[size_t(mIndex)]))
                mClosed = false;
            ++mIndex;
        }
        mDraw(mFigure, mClosed);
    }

private:
    int64_t Last() const { return int64_t(mTokens.size()) - 1; }

    double ReadNumber()
    {
        ++mIndex;
        if (mIndex > Last())
            throw CutShort();
        return platform::LeadingNumber(mTokens[size_t(mIndex)]);
    }

    bool NumberFollows() const { return mIndex < Last() && IsNumeric(mTokens[size_t(mIndex + 1)]); }

    QPointF Mapped(double x, double y) const
    {
        transformPoint(x, y, mMatrix);
        return QPointF(x, y);
    }

    CurveShape &NewSegment()
    {
        spendWork(kSegmentCost);
        CurveShape segment;
        segment.Outlined = mIndex >= mFillOnlyTokens;
        mFigure.Append(segment);
        return mFigure.Item(mFigure.Count() - 1);
    }

    void StraightSegment(char command)
    {
        CurveShape &s = NewSegment();
        const QPointF start = Mapped(mX, mY);
        s.X = start.x();
        s.Y = start.y();
        double x = mX, y = mY;
        switch (command) {
        case 'L':
            x = ReadNumber();
            y = ReadNumber();
            break;
        case 'l':
            x = mX + ReadNumber();
            y = mY + ReadNumber();
            break;
        case 'H':
            x = ReadNumber();
            break;
        case 'h':
            x = mX + ReadNumber();
            break;
        case 'V':
            y = ReadNumber();
            break;
        case 'v':
            y = mY + ReadNumber();
            break;
        }
        mX = x;
        mY = y;
        const QPointF end = Mapped(x, y);
        s.X2 = end.x();
        s.Y2 = end.y();
    }

    void Line(char command)
    {
        do
            StraightSegment(command);
        while (NumberFollows());
        mCubic = mQuadratic = false;
    }

    void MoveTo(bool relative)
    {
        if (mFigure.Count() > 0 && !mClosed) {
            mDraw(mFigure, false);
            mFigure = FigureShape();
        }
        const double x = ReadNumber();
        const double y = ReadNumber();
        mX = relative ? mX + x : x;
        mY = relative ? mY + y : y;
        while (mIndex < Last() - 1 && IsNumeric(mTokens[size_t(mIndex + 1)]))
            StraightSegment(relative ? 'l' : 'L');
        mCubic = mQuadratic = false;
    }

    QPointF ReadPoint(bool relative)
    {
        double x = ReadNumber();
        double y = ReadNumber();
        if (relative) {
            x += mX;
            y += mY;
        }
        return QPointF(x, y);
    }

    void Bezier(char command)
    {
        const bool cubic = command == 'C' || command == 'c' || command == 'S' || command == 's';
        const bool relative = command >= 'a';
        const bool smooth = command == 'S' || command == 's' || command == 'T' || command == 't';
        do {
            CurveShape &s = NewSegment();
            const QPointF start = Mapped(mX, mY);
            s.X = start.x();
            s.Y = start.y();
            s.Order = cubic ? 2 : 1;
            if (smooth) {
                const bool reflect = cubic ? mCubic : mQuadratic;
                const QPointF first = reflect ? QPointF((start.x() - mPreviousX) + start.x(),
                                                        (start.y() - mPreviousY) + start.y())
                                              : start;
                s.ControlX[0] = first.x();
                s.ControlY[0] = first.y();
                if (!cubic) {
                    mPreviousX = first.x();
                    mPreviousY = first.y();
                }
            }
            // The explicit control points and the slot each goes to.
            int slotOf[2] = {0, 0};
            int explicitPoints = 0;
            switch (command) {
            case 'C':
            case 'c':
                slotOf[0] = 0;
                slotOf[1] = 1;
                explicitPoints = 2;
                break;
            case 'S':
            case 's':
                slotOf[0] = 1;
                explicitPoints = 1;
                break;
            case 'Q':
            case 'q':
                slotOf[0] = 0;
                explicitPoints = 1;
                break;
            default:
                break;
            }
            for (int k = 0; k < explicitPoints; ++k) {
                const QPointF p = ReadPoint(relative);
                const QPointF control = Mapped(p.x(), p.y());
                s.ControlX[slotOf[k]] = control.x();
                s.ControlY[slotOf[k]] = control.y();
                mPreviousX = control.x();
                mPreviousY = control.y();
            }
            const QPointF end = ReadPoint(relative);
            mX = end.x();
            mY = end.y();
            const QPointF mappedEnd = Mapped(end.x(), end.y());
            s.X2 = mappedEnd.x();
            s.Y2 = mappedEnd.y();
            mCubic = cubic;
            mQuadratic = !cubic;
        } while (NumberFollows());
    }

    void SegmentTo(double x, double y, const Matrix &arcMatrix, bool viaArc)
    {
        CurveShape &s = NewSegment();
        const QPointF start = Mapped(mX, mY);
        s.X = start.x();
        s.Y = start.y();
        if (viaArc)
            transformPoint(x, y, arcMatrix);
        mX = x;
        mY = y;
        const QPointF end = Mapped(x, y);
        s.X2 = end.x();
        s.Y2 = end.y();
    }

    void Arc(bool relative)
    {
        do
            ArcGroup(relative);
        while (NumberFollows());
        mCubic = mQuadratic = false;
    }

    void ArcGroup(bool relative)
    {
        const double x1 = mX, y1 = mY;
        double rx = ReadNumber();
        double ry = ReadNumber();
        const double phi = ReadNumber();
        const int64_t fA = TruncateToInteger(ReadNumber());
        const int64_t fS = TruncateToInteger(ReadNumber());
        double x2 = ReadNumber();
        double y2 = ReadNumber();
        if (relative) {
            x2 += x1;
            y2 += y1;
        }
        const double k = std::cos(kRadiansPerDegree * phi), s = std::sin(kRadiansPerDegree * phi);
        const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
        const double x1p = k * dx + s * dy;
        const double y1p = -s * dx + k * dy;
        const double rx2 = rx * rx, ry2 = ry * ry;
        const double L = (x1p * x1p) / rx2 + (y1p * y1p) / ry2;
        double c = std::sqrt(std::fabs((rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p)
                                       / (rx2 * y1p * y1p + ry2 * x1p * x1p)));
        if (L <= 1 && fA == fS)
            c = -c;
        const double cxp = c * (rx * y1p / ry);
        const double cyp = c * (-(ry * x1p / rx));
        const double cx = k * cxp - s * cyp + (x1 + x2) / 2;
        const double cy = s * cxp + k * cyp + (y1 + y2) / 2;
        const QPointF v((x1p - cxp) / rx, (y1p - cyp) / ry);
        const double startAngle = ArcAngle(QPointF(1, 0), v);
        const double sweepAngle = ArcAngle(v, QPointF((-x1p - cxp) / rx, (-y1p - cyp) / ry));

        // A zero radius, an end point on the start point or a sweep under a degree has no arc to
        // follow: such a group is the straight line to its end point.
        if (std::isfinite(startAngle) && std::isfinite(sweepAngle) && std::isfinite(cx) && std::isfinite(cy)) {
            const int64_t theta1 = int64_t(startAngle);
            int64_t dtheta = int64_t(sweepAngle) % 360;
            if (fS == 0 && dtheta > 0)
                dtheta -= 360;
            else if (fS == 1 && dtheta < 0)
                dtheta += 360;
            // A sweep under a degree truncates to 0; against the sweep flag it is a whole turn less
            // that fraction, as in a circle drawn as one arc back to just beside its start.
            if (dtheta == 0 && fS == 1 && sweepAngle < 0)
                dtheta = 360;
            else if (dtheta == 0 && fS == 0 && sweepAngle > 0)
                dtheta = -360;
            if (dtheta != 0) {
                const int64_t dir = dtheta / std::abs(dtheta);
                const double step = double(dtheta) / 360;
                double theta = double(theta1) + step;
                Matrix arc = initTranslationMatrix(0, 0);
                if (L > 1) {
                    rx = std::sqrt(L) * rx;
                    ry = std::sqrt(L) * ry;
                }
                arc = matrixMultiply(arc, initTranslationMatrix(cx, cy));
                arc = matrixMultiply(arc, initRotateMatrix(phi));
                arc = matrixMultiply(arc, initTranslationMatrix(-cx, -cy));
                while (double(dir) * theta <= double(dir * (theta1 + dtheta))) {
                    SegmentTo(cx + rx * std::cos(kRadiansPerDegree * theta), cy + ry * std::sin(kRadiansPerDegree * theta),
                              arc, true);
                    theta += step;
                }
            }
        }
        if (mX != x2 || mY != y2)
            SegmentTo(x2, y2, Matrix{}, false);
    }

    const PathTokens &mTokens;
    const Matrix &mMatrix;
    const std::function<void(FigureShape &, bool)> &mDraw;
    int64_t mIndex = 0;
    double mX = 0, mY = 0;
    bool mCubic = false, mQuadratic = false;
    double mPreviousX = 0, mPreviousY = 0;
    bool mClosed = false;
    FigureShape mFigure;
    int64_t mFillOnlyTokens = 0;
};

} // namespace

PathTokens scanPathData(const QString &d)
{
    QString text = d.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    const QByteArray bytes = text.toUtf8();
    PathTokens tokens(1);
    tokens.reserve(size_t(bytes.size() / 2 + 1));
    for (char byte : bytes) {
        const QChar c{uchar(byte)};
        const bool digit = byte >= '0' && byte <= '9';
        if (byte == ' ') {
            if (!tokens.back().isEmpty())
                tokens.emplace_back();
        } else if (byte == '-') {
            QString &last = tokens.back();
            if (last.isEmpty())
                last = c;
            else if (last.endsWith(QLatin1Char('e'), Qt::CaseInsensitive))
                last.append(c); // the sign of an exponent
            else
                tokens.emplace_back(c);
        } else if (!digit && byte != '.' && byte != 'e' && byte != 'E') {
            if (!tokens.back().isEmpty())
                tokens.emplace_back(c);
            else
                tokens.back() = c;
            tokens.emplace_back();
        } else if (byte != '.') {
            tokens.back().append(c);
        } else if (tokens.back().contains(QLatin1Char('.'))) {
            tokens.emplace_back(c);
        } else {
            tokens.back().append(c);
        }
    }
    if (tokens.back().isEmpty())
        tokens.pop_back();
    return tokens;
}

size_t closeSubpaths(PathTokens &tokens)
{
    TokenCursor cursor(tokens);
    PathTokens prefix{QStringLiteral("M")};
    double x = 0, y = 0;
    bool leadingRelative = false;

    auto readEnd = [&](const CommandShape &shape, int64_t base) {
        if (shape.xAt > 0) {
            const double v = cursor.Number(base + shape.xAt);
            x = shape.relative ? x + v : v;
        }
        if (shape.yAt > 0) {
            const double v = cursor.Number(base + shape.yAt);
            y = shape.relative ? y + v : v;
        }
    };

    while (cursor.i <= cursor.LastIndex()) {
        const QString token = cursor.At(cursor.i);
        if (!platform::SameText(token, QStringLiteral("m"))) {
            cursor.MoveTo(cursor.i + 1);
            continue;
        }
        const bool relative = IsLetter(token, 'm');
        if (relative) {
            x += cursor.Number(cursor.i + 1);
            y += cursor.Number(cursor.i + 2);
            if (cursor.i == 0)
                leadingRelative = true;
            prefix.push_back(platform::NumberText(x));
            prefix.push_back(platform::NumberText(y));
        } else {
            x = cursor.Number(cursor.i + 1);
            y = cursor.Number(cursor.i + 2);
            prefix.push_back(cursor.At(cursor.i + 1));
            prefix.push_back(cursor.At(cursor.i + 2));
        }
        cursor.MoveTo(cursor.i + 3);
        while (cursor.i <= cursor.LastIndex() && IsNumeric(cursor.At(cursor.i))) {
            const double nx = cursor.Number(cursor.i), ny = cursor.Number(cursor.i + 1);
            x = relative ? x + nx : nx;
            y = relative ? y + ny : ny;
            cursor.MoveTo(cursor.i + 2);
        }

        // The subpath, up to its closepath.
        while (cursor.i <= cursor.LastIndex() && !IsZ(cursor.At(cursor.i))) {
            const CommandShape *shape = FindCommandShape(cursor.At(cursor.i));
            if (!shape) {
                cursor.MoveTo(cursor.i + 1);
                continue;
            }
            readEnd(*shape, cursor.i);
            cursor.MoveTo(cursor.i + shape->numbers + 1);
            while (cursor.i <= cursor.LastIndex() && IsNumeric(cursor.At(cursor.i))) {
                readEnd(*shape, cursor.i - 1);
                cursor.MoveTo(cursor.i + shape->numbers);
            }
        }

        if (cursor.i <= cursor.LastIndex() && !leadingRelative)
            cursor.Insert({QStringLiteral("L"), prefix[prefix.size() - 2], prefix[prefix.size() - 1]});
        cursor.MoveTo(cursor.i + 1);
    }

    // Three or more starts: their polygon in front cancels the lines that join the subpaths.
    if (prefix.size() - 1 > 4) {
        prefix.push_back(QStringLiteral("z"));
        if (leadingRelative)
            prefix.insert(prefix.end(), {QStringLiteral("M"), QStringLiteral("0"), QStringLiteral("0")});
    } else {
        prefix.clear();
    }
    tokens = cursor.Take(prefix);
    return prefix.size();
}

void runPathCommands(const PathTokens &tokens, const Matrix &matrix,
                     const std::function<void(FigureShape &figure, bool closed)> &draw, size_t fillOnlyTokens)
{
    PathRun(tokens, matrix, draw, fillOnlyTokens).Run();
}

void render_path(const XMLNode &node, platform::Graphics &g, const Matrix &matrix, const StyleItem &style)
{
    const ElementSetup element = SetUpElement(node, matrix, style);
    const ElementPaint paint = ReadPaint(element);
    const bool fillOn = paint.FillOn();
    const QColor fillColor = fillOn ? determineColor(paint.fill) : QColor();
    const bool strokeOn = paint.StrokeOn();
    const QColor strokeColor = strokeOn ? determineColor(paint.stroke) : QColor();

    PathTokens tokens = scanPathData(LookupString(element.style, QStringLiteral("d"), QString()));
    spendWork(int64_t(tokens.size()));
    const size_t polygonOfStarts = closeSubpaths(tokens);
    runPathCommands(
        tokens, element.matrix,
        [&](FigureShape &figure, bool closed) {
            drawPath(g, figure, fillOn, fillColor, strokeOn, strokeColor, paint.strokeWidth, closed);
        },
        polygonOfStarts);
}

} // namespace DrawSVG
