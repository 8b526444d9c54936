/*
 * Runs each text through two readers, the one in DrawSVG and the one in pathreference, and fails
 * at the first difference. No expected values are written down: the reference decides, so a new
 * case needs only its text. Inputs come from hand-picked tables, from a seeded generator and from
 * the attributes of sample icon files. Helpers that compare paths and lists return the difference
 * as text, empty when there is none, and the tests feed them whole, shortened and embedded inputs.
 */
#include "IconSample.h"
#include "PathDataReference.h"
#include "SvgTestSupport.h"
#include "controls/svg/DrawSVGElement.h"

#include <QFile>
#include <QRegularExpression>
#include <bit>
#include <cstdio>
#include <random>

// The path data and number readers against the plain ones they replaced: the same elements, the
// same doubles to the last bit, the same place where reading stops.

namespace {

// Comparing doubles with == would accept 0 for -0 and reject a NaN against itself. Comparing the
// bits avoids both.
uint64_t Bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// Empty when both paths have the same elements with bit-identical coordinates, else the first
// difference.
std::string PathDifference(const QPainterPath &actual, const QPainterPath &expected)
{
    // The counts are compared first, so that every index in the loop below is valid for both
    // paths.
    if (actual.elementCount() != expected.elementCount())
        return "element count " + std::to_string(actual.elementCount()) + " instead of "
               + std::to_string(expected.elementCount());
    for (int i = 0; i < actual.elementCount(); ++i) {
        const QPainterPath::Element a = actual.elementAt(i), e = expected.elementAt(i);
        if (a.type != e.type || Bits(a.x) != Bits(e.x) || Bits(a.y) != Bits(e.y)) {
            char text[200];
            // Seventeen significant digits tell any two different finite doubles apart, so a
            // difference in the last bit is visible in the message.
            std::snprintf(text, sizeof text, "element %d: type %d (%.17g, %.17g) instead of type %d (%.17g, %.17g)", i,
                          int(a.type), a.x, a.y, int(e.type), e.x, e.y);
            return text;
        }
    }
    return {};
}

void ExpectSamePath(const QString &d)
{
    // Comparing the difference with an empty string makes the test output show what differs. The
    // text itself is cut to 300 characters, as the generated list holds 20000 numbers.
    EXPECT_EQ(PathDifference(DrawSVG::parsePathData(d), pathreference::ReferencePathData(d)), "")
        << "d='" << d.left(300).toStdString() << "'";
}

std::string ListDifference(const std::vector<double> &actual, const std::vector<double> &expected)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " numbers instead of " + std::to_string(expected.size());
    // As with paths, equal sizes are settled before elements are read by index.
    for (size_t i = 0; i < actual.size(); ++i) {
        if (Bits(actual[i]) != Bits(expected[i])) {
            char text[120];
            std::snprintf(text, sizeof text, "number %zu: %.17g instead of %.17g", i, actual[i], expected[i]);
            return text;
        }
    }
    return {};
}

void ExpectSameList(const QString &text)
{
    EXPECT_EQ(ListDifference(DrawSVG::parseNumberList(text), pathreference::ReferenceNumberList(text)), "")
        << "list '" << text.left(300).toStdString() << "'";
}

// One number read at every position of the text: whether there is one, its value and where it ends.
void ExpectSameNumbersAtEveryPosition(const QString &text)
{
    // The bound includes the size of the text, so the empty rest after the last character is tried
    // as well.
    for (qsizetype start = 0; start <= text.size(); ++start) {
        const QStringView rest = QStringView(text).mid(start);
        DrawSVG::NumberScanner scan(rest);
        pathreference::ReferenceScanner reference(rest);
        // Both variables start with the same unlikely number. After a failed read they are still
        // compared, so both scanners must agree on what they leave in the output: if one kept
        // 12345 and the other wrote 0, the test would fail.
        double value = 12345, expected = 12345;
        const bool read = scan.ReadNumber(value), readExpected = reference.ReadNumber(expected);
        ASSERT_EQ(read, readExpected) << "'" << text.toStdString() << "' from " << start;
        ASSERT_EQ(Bits(value), Bits(expected))
            << "'" << text.toStdString() << "' from " << start << ": " << value << " instead of " << expected;
        // The position matters on failure too, since whatever reads next goes on from there. For
        // "1e" the two must agree whether the "e" was consumed.
        ASSERT_EQ(scan.Position(), reference.Position()) << "'" << text.toStdString() << "' from " << start;
    }
}

// Numbers that take every branch of reading one: signs, points, exponents with and without digits,
// values that need correct rounding, out of range either way, and more digits than a word holds.
const char *const kTrickyNumbers[] = {
    "0", "-0", "+0", "0.1", "0.2", "0.3", ".5", "-.5", "+.5", "5.", "-5.", ".", "-.", "+", "-", "+-1",
    "1e", "1e+", "1e-", "1E5", "1e+5", "1e-5", "-.e5", ".e5", "1.e5", "-8e-6.002", "1.5.5", ".5.5",
    "1e308", "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "-1e309", "2e-308",
    "2.2250738585072014e-308", "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-400",
    "-1e-400", "0e400", "0.0e-999999999999", "1e99999999999999999999", "123456789012345678901234567890",
    "1234567890123456789", "12345678901234567890", "9007199254740992", "9007199254740993",
    "9007199254740991.5", "900719925474099.3", "0.30000000000000004", "0.1e23", "1e22", "1e23", "9e22",
    "4503599627370497e22", "1e-22", "1e-23", "123.456e-20", "0.000000000000000000000000000001",
    "00000000000000000000000000001.5", "3.14159265358979323846264338327950288", "2.718281828459045",
    "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000",
    "1\xb2", "12e3x", "7-3", "7+3", "1e5e5", "0x10", "inf", "nan", "1,5", "e5",
};

// The arc entries cover flags with and without separators, flags other than 0 and 1, and groups
// that end early. Others repeat or omit commas, run out of the range of a double, use a closepath
// in odd places, or hold characters outside ASCII.
const char *const kTrickyPaths[] = {
    "M0 0", "m1 2", "M0,0,L1,1", "M 1e 2", "M1e+ 2", "M1 2e", "M-.e5 1", "M.5.5.5.5", "M-8e-6.002-1+2",
    "M1e308 1e308 L-1e308 1", "M1e309 0 L 1 1", "M1e200 0 L 5 5", "M 0 0 L 1e200 0 L 2 2", "M4.9e-324 0 l1 1",
    "M123456789012345678901234567890 0.1 0.2 0.3", "M0 0a7 7 0 100 14", "M0 0a7 7 0 1 0 0 14",
    "M0 0a7,7,0,1,0,0,14", "M0 0a7 7 0 1,0 0 14", "M0 0a7 7 0 2 0 0 14", "M0 0a7 7 0 10", "M0 0a7 7 0 1",
    "M0 0a7 7 0 1 0 0", "M0 0a0 0 0 0 0 5 5", "M0 0a1e-320 5 0 0 1 5 5", "M0 0 A5 5 0 0 1 10 0 2",
    "M2 2 h4 v4 z m10 0 h2", "m2 2 h4 v4 z m10 0 h2 z m0 5 h1", "M2 2 h4 v4 z l3 3", "M2 2 z z z l1 1",
    "M2 2 H10 V8 L", "M2 2 H10 V8 L 5", "M2 2 H10 x V8", "M2 2 H10 z 5", "L2 2 H10", "2 2 H10", "", "M", "z",
    "   ", " \t\n\r\fM1 2", "M\v1 2", "M1 2,", "M1 2,L3 4", "M1 2 3 4,5 6", "M1 2 3 4,,5 6", "M1,,2",
    "M1 2 , 3 4", "M0 0 C1 2 3 4 5 6 S1 1 2 2 s1 1 2 2", "M1 1 L4 4 S5 6 7 8", "M0 0 Q3 3 6 0 T12 0 t1 1",
    "M0 0 L3 0 T6 3", "M0 0 c1 2 3 4 5", "M0 0 q1 2", "M0 0 t", "M0 0 h1 1 1 v1 1 1", "M0 0 H", "M0 0 h+1-1+1",
    "M0 0 L1 1 1 1 1 1 2 2", "M0 0 C0 0 0 0 0 0", "M0 0 M1 1 M2 2", "m1 1 m1 1 l1 1", "M 0.1 0.2 L 0.3 0.4",
    "M-0 -0 L0 0", "M0 0 L.1.2.3.4", "M1e1-2E+1-3e-1", "M 0 0 l 1e22 1e-22 1e23 1e-23",
    "M0 0 L1 1\xe9", "M0 0 L1 1 \xe9 2 2", "M0 0 l 9007199254740993 0.1000000000000000055511151231257827",
};

// Each byte becomes one character, so "\xb2" is a superscript two and "\xe9" an accented letter.
// Read as UTF-8, these lone bytes would be malformed.
QString Latin1(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

TEST(DrawSVGPathReader, NumbersReadAsBeforeFromEveryPosition)
{
    for (const char *number : kTrickyNumbers) {
        ExpectSameNumbersAtEveryPosition(Latin1(number));
        // With a neighbour each side, and as one of a list.
        ExpectSameNumbersAtEveryPosition(QStringLiteral("-%1.5").arg(Latin1(number)));
        // Both places marked %1 are filled, so "5." gives " 1 5.,5. 2 ": the number is followed
        // once by a comma and once by a space.
        ExpectSameList(QStringLiteral(" 1 %1,%1 2 ").arg(Latin1(number)));
    }
}

TEST(DrawSVGPathReader, GeneratedNumbersRoundAsBefore)
{
    // Numbers of every length around the limits of exact reading: up to 25 digits, the point
    // anywhere, exponents near the exact powers of ten and beyond.
    std::mt19937 random(20261214);
    // Gives 0 to n - 1. The engine's sequence for a seed is fixed by the C++ standard, while that
    // of the library's distributions is not, so plain remainders produce the same numbers on every
    // platform. Adding or moving a call changes all numbers after it.
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    QString list;
    for (int k = 0; k < 20000; ++k) {
        QString number;
        if (below(4) == 0)
            number += below(2) ? QLatin1Char('-') : QLatin1Char('+');
        const int digits = 1 + below(25);
        // The result runs from -1 to digits. The loop below never reaches digits, so that value
        // means no point as well: with 3 digits, 0 puts the point first, 2 puts it before the last
        // digit, and -1 and 3 leave it out.
        const int point = below(digits + 2) - 1; // -1: no point
        for (int i = 0; i < digits; ++i) {
            if (i == point)
                number += QLatin1Char('.');
            // The first digit is 9 in about four of ten numbers, which puts more of them near the
            // top of their length.
            number += QChar(u'0' + (i == 0 && below(3) == 0 ? 9 : below(10)));
        }
        // About a third of the numbers get an exponent, from -40 to 39.
        if (below(3) == 0)
            number += QStringLiteral("e%1").arg(below(80) - 40);
        DrawSVG::NumberScanner scan(number);
        pathreference::ReferenceScanner reference(number);
        double value = 0, expected = 0;
        ASSERT_EQ(scan.ReadNumber(value), reference.ReadNumber(expected)) << number.toStdString();
        ASSERT_EQ(Bits(value), Bits(expected)) << number.toStdString() << ": " << value << " instead of " << expected;
        ASSERT_EQ(scan.Position(), reference.Position()) << number.toStdString();
        // Exactly one separator follows each number, so the list has no doubled commas, but it
        // does end with a separator.
        list += number + (below(2) ? QStringLiteral(" ") : QStringLiteral(","));
    }
    ExpectSameList(list);
    // As path data the first pair is a move and the later pairs are lines. If everything is read,
    // 20000 numbers make 10000 points.
    ExpectSamePath(QStringLiteral("M") + list);
}

TEST(DrawSVGPathReader, TrickyPathDataReadAsBefore)
{
    for (const char *d : kTrickyPaths) {
        const QString text = Latin1(d);
        // The whole text is checked here because the loop below stops one character short of it.
        ExpectSamePath(text);
        // Cut short at every length: every error leaves what came before as it did.
        for (qsizetype length = 0; length < text.size(); ++length)
            ExpectSamePath(text.left(length));
        // Dropping the first character leaves the arguments of the first command, so "M1,,2" is
        // also tried as the list "1,,2". Later command letters then act as errors within a list.
        ExpectSameList(text.mid(1));
    }
}

TEST(DrawSVGPathReader, ThemeIconsReadAsBefore)
{
    constexpr int kSampleSize = IconSample::kCount;
    const QStringList sample = IconSample::Files();
    // An incomplete sample ends the test here, and the message names the folder that was searched.
    ASSERT_EQ(sample.size(), kSampleSize) << IconSample::Folder().toStdString();
    // The white space before the "d" keeps attributes such as "id" from matching. The value is in
    // group 2 for double quotes and in group 3 for single ones.
    static const QRegularExpression pathData(QStringLiteral("\\sd\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    static const QRegularExpression numberList(
        QStringLiteral("\\s(points|viewBox)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    int paths = 0, lists = 0;
    for (const QString &path : sample) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = pathData.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            // An empty double-quoted value falls through to group 3, which took no part in the
            // match and is empty too, so the result is the same.
            ExpectSamePath(match.capturedLength(2) > 0 ? match.captured(2) : match.captured(3));
            ++paths;
        }
        for (auto m = numberList.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            // The attribute name takes up group 1 here, so the quoted values are one group further
            // on than for path data.
            ExpectSameList(match.capturedLength(3) > 0 ? match.captured(3) : match.captured(4));
            ++lists;
        }
    }
    // Icons are mostly path data: a sample that held little was not what this test is for.
    EXPECT_GT(paths, kSampleSize / 2);
    // Without any list the second loop would pass having compared nothing.
    EXPECT_GT(lists, 0);
    std::printf("compared %d path data and %d number lists of %d files\n", paths, lists, int(sample.size()));
}
