/*
 * Turns raw return addresses into readable stack entries in two stages. Capturing only walks the
 * stack and stores pointers; the costly lookup and demangling wait until the addresses are
 * described. Each described frame goes from the system's text line to its mangled symbol, then to
 * the demangled signature, then to a dotted name followed by short codes for its parameter types.
 * A frame that fails at one of these steps falls back to the system's line, so no frame is lost
 * for want of a name.
 */
#include "base/RuntimeException.h"

#include <QHash>
#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// A deeper stack loses its outermost callers, since backtrace fills the array from the innermost
// frame.
constexpr int kMaxFrames = 64;

bool Opens(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('<') || c == QLatin1Char('{') || c == QLatin1Char('[');
}

bool Closes(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char('>') || c == QLatin1Char('}') || c == QLatin1Char(']');
}

// Splits at separator where no bracket of any kind is open.
QStringList SplitTopLevel(const QString &text, QChar separator)
{
    // Brackets of different kinds share one depth count, so "int, std::allocator<int>" splits at
    // its comma while a comma inside the angle brackets would not. A closing bracket with none
    // open leaves the depth at zero.
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (Opens(c))
            ++depth;
        else if (Closes(c) && depth > 0)
            --depth;
        else if (c == separator && depth == 0) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest is appended even when empty, so the result has at least one part and callers may
    // take the last one unchecked.
    parts.append(text.mid(start));
    return parts;
}

QString StripQualifiers(QString type)
{
    type = type.trimmed();
    // Removing one word can expose another: "volatile const int" loses volatile in the first pass
    // and const in the second. The space in each test keeps names that merely begin or end with
    // these letters intact.
    for (bool changed = true; changed;) {
        changed = false;
        for (const QLatin1String word : {QLatin1String("const"), QLatin1String("volatile")}) {
            if (type.startsWith(word + QLatin1Char(' '))) {
                type = type.mid(word.size() + 1).trimmed();
                changed = true;
            }
            if (type.endsWith(QLatin1Char(' ') + word)) {
                type.chop(word.size() + 1);
                type = type.trimmed();
                changed = true;
            }
        }
    }
    return type;
}

// The cleaner's codes for one parameter type.
QString TypeCode(QString type)
{
    type = type.trimmed();
    QString prefix;
    // Tested before the single '&', which would match too. An rvalue reference gets no "&" prefix.
    if (type.endsWith(QLatin1String("&&"))) {
        type.chop(2);
    } else if (type.endsWith(QLatin1Char('&'))) {
        type.chop(1);
        // Only a reference the routine may write through is passed "by reference".
        if (!type.contains(QLatin1String("const")))
            prefix = QStringLiteral("&");
    }
    type = StripQualifiers(type);
    // Pointer stars are dropped, so int* has the code of int. The char* test comes before each
    // chop, because text would otherwise end up as the single character "i1".
    while (type.endsWith(QLatin1Char('*'))) {
        if (type == QLatin1String("char*") || type == QLatin1String("char const*"))
            return prefix + QStringLiteral("s");
        type.chop(1);
        type = StripQualifiers(type);
    }
    static const QHash<QString, QString> builtIn = {
        {QStringLiteral("bool"), QStringLiteral("b")},
        {QStringLiteral("QString"), QStringLiteral("s")},
        {QStringLiteral("QByteArray"), QStringLiteral("s")},
        {QStringLiteral("std::string"), QStringLiteral("s")},
        {QStringLiteral("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >"),
         QStringLiteral("s")},
        {QStringLiteral("QColor"), QStringLiteral("c")},
        {QStringLiteral("float"), QStringLiteral("f4")},
        {QStringLiteral("double"), QStringLiteral("f8")},
        {QStringLiteral("char"), QStringLiteral("i1")},
        {QStringLiteral("signed char"), QStringLiteral("i1")},
        {QStringLiteral("unsigned char"), QStringLiteral("u1")},
        {QStringLiteral("short"), QStringLiteral("i2")},
        {QStringLiteral("unsigned short"), QStringLiteral("u2")},
        {QStringLiteral("int"), QStringLiteral("i4")},
        {QStringLiteral("unsigned int"), QStringLiteral("u4")},
        {QStringLiteral("long"), QStringLiteral("i8")},
        {QStringLiteral("long long"), QStringLiteral("i8")},
        {QStringLiteral("unsigned long"), QStringLiteral("u8")},
        {QStringLiteral("unsigned long long"), QStringLiteral("u8")},
        {QStringLiteral("QStringList"), QStringLiteral("A1s")},
    };
    if (auto found = builtIn.constFind(type); found != builtIn.constEnd())
        return prefix + found.value();
    // An empty type or a C variadic "..." adds no code at all, unless a reference prefix needs
    // something to stand on.
    if (type.isEmpty() || type == QLatin1String("..."))
        return prefix.isEmpty() ? QString() : prefix + QStringLiteral("v");
    for (const QLatin1String list : {QLatin1String("QList<"), QLatin1String("std::vector<")}) {
        if (type.startsWith(list) && type.endsWith(QLatin1Char('>'))) {
            // Only the first template argument is the element type; a vector also names its
            // allocator. "std::vector<int, std::allocator<int> >" gives "A1i4".
            const QString inner = SplitTopLevel(type.mid(list.size(), type.size() - list.size() - 1), QLatin1Char(','))
                                      .value(0);
            return prefix + QStringLiteral("A1") + TypeCode(inner);
        }
    }
    // A class name may not hold the angle brackets that delimit it in the code.
    QString name = type;
    // "ns::Box<int>" becomes "o<ns.Box[int]>".
    name.replace(QLatin1String("::"), QLatin1String("."));
    name.replace(QLatin1Char('<'), QLatin1Char('[')).replace(QLatin1Char('>'), QLatin1Char(']'));
    name.remove(QLatin1Char('%'));
    return prefix + QStringLiteral("o<") + name + QLatin1Char('>');
}

QString SymbolOf(const char *line)
{
    // "path(symbol+0x1f) [0x4005d0]"
    const QString text = QString::fromLocal8Bit(line);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open + 1);
    // Covers a line without a bracket, one without an offset, and "path(+0x1f)", where the system
    // knows no symbol.
    if (open < 0 || plus <= open + 1)
        return {};
    return text.mid(open + 1, plus - open - 1);
}

} // namespace

std::vector<void *> CaptureReturnAddresses(int skip)
{
    void *frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // The extra 1 drops this function's own frame. The minimum keeps first from passing the end
    // when skip exceeds the depth; the vector is then empty.
    const int first = std::min(count, 1 + std::max(skip, 0));
    return std::vector<void *>(frames + first, frames + count);
}

// Works from the end of the signature inwards: trailing marks, parameter list, then name. "void
// ns::Put<int>(QList<int>&, double)" gives "ns.Put<int>%%&A1i4f8".
QString CompiledName(const QString &demangled)
{
    QString s = demangled.trimmed();
    // The demangler adds such a suffix for split or specialised copies of a function; left on, it
    // would hide the closing bracket looked for below.
    if (const qsizetype clone = s.indexOf(QLatin1String(" [clone")); clone >= 0)
        s.truncate(clone);
    for (bool changed = true; changed;) {
        changed = false;
        for (const QLatin1String tail : {QLatin1String(" const"), QLatin1String(" volatile"), QLatin1String(" &&"),
                                         QLatin1String(" &")}) {
            if (s.endsWith(tail)) {
                s.chop(tail.size());
                changed = true;
            }
        }
    }
    if (!s.endsWith(QLatin1Char(')')))
        return {};
    int depth = 0;
    qsizetype open = -1;
    // Scanning backwards finds the bracket that matches the last one, so brackets within
    // parameters, as in "run(void (*)(int))", or earlier in the name, as in "operator()(int)", do
    // not mislead it.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] == QLatin1Char(')'))
            ++depth;
        else if (s[i] == QLatin1Char('(') && --depth == 0) {
            open = i;
            break;
        }
    }
    if (open <= 0)
        return {};
    // A template instance carries its return type in front of the name.
    QString name = SplitTopLevel(s.left(open).trimmed(), QLatin1Char(' ')).last();
    if (name.isEmpty())
        return {};
    name.replace(QLatin1String("::"), QLatin1String("."));
    // These characters mark names for the stack cleaner; in a C++ name they mean nothing.
    for (const QChar mark : {QLatin1Char('%'), QLatin1Char('$'), QLatin1Char('='), QLatin1Char('*'), QLatin1Char('#')})
        name.remove(mark);

    QString codes;
    // The 2 accounts for both enclosing brackets: "f(int)" has size 6 and open 1, which leaves 3
    // characters.
    const QString parameters = s.mid(open + 1, s.size() - open - 2).trimmed();
    if (!parameters.isEmpty() && parameters != QLatin1String("void")) {
        for (const QString &parameter : SplitTopLevel(parameters, QLatin1Char(',')))
            codes += TypeCode(parameter);
    }
    return name + QStringLiteral("%%") + codes;
}

QStringList DescribeStack(const std::vector<void *> &addresses)
{
    QStringList entries;
    if (addresses.empty())
        return entries;
    // backtrace_symbols returns one allocated block holding the pointers and their strings, so a
    // single free releases all of it and the strings must not be freed separately.
    std::unique_ptr<char *, decltype(&std::free)> lines(
        ::backtrace_symbols(const_cast<void *const *>(addresses.data()), int(addresses.size())), &std::free);
    if (!lines)
        return entries;
    // Only the unbroken run of capture frames at the innermost end is dropped; the same names
    // further out stay.
    bool leading = true;
    for (size_t i = 0; i < addresses.size(); ++i) {
        const QString symbol = SymbolOf(lines.get()[i]);
        QString entry;
        if (!symbol.isEmpty()) {
            int status = -1;
            std::unique_ptr<char, decltype(&std::free)> plain(
                abi::__cxa_demangle(symbol.toLocal8Bit().constData(), nullptr, nullptr, &status), &std::free);
            // A plain C symbol such as main does not demangle, which leaves entry empty for the
            // fallback below.
            if (status == 0 && plain)
                entry = CompiledName(QString::fromLocal8Bit(plain.get()));
        }
        if (entry.isEmpty())
            entry = QString::fromLocal8Bit(lines.get()[i]);
        // The frames of the capture itself say nothing about the error.
        if (leading && (entry.startsWith(QLatin1String("platform.RuntimeException.RuntimeException")) ||
                        entry.startsWith(QLatin1String("platform.CaptureReturnAddresses"))))
            continue;
        leading = false;
        entries.append(entry);
    }
    return entries;
}

} // namespace platform
