/*
 * Turns the mangled function names of a call stack into readable signatures. CleanStack passes
 * each frame to CleanMangledFunction, which splits it at the percent signs into name, return code
 * and parameter codes, and has ParseParams translate the codes. An empty string means that a frame
 * is not to be listed, whether it is a start-up frame or can't be parsed. Malformed codes surface
 * as OutOfRange, thrown by At and caught in CleanMangledFunction.
 */
#include "support/StackCleaner.h"

#include <QList>
#include <utility>

namespace StackCleaner {

namespace {

// The start-up frames, shown nowhere: they are in every stack and say nothing about the error.
const QStringList &SkipList()
{
    static const QStringList skip = {
        QStringLiteral("_NewAppInstance"),
        QStringLiteral("_Main"),
        QStringLiteral("% main"),
        QStringLiteral("platform.Application._RuntimeRegisterAppObject%%o<Application>"),
        QStringLiteral("platform.Application._RuntimeRun"),
    };
    return skip;
}

// The program's own start-up frames, by name whatever their parameters: the entry that every stack
// starts from and the event loops it runs.
const QStringList &StartupNames()
{
    static const QStringList names = {
        QStringLiteral("Startup.Main"),
        QStringLiteral("QCoreApplication.exec"),
        QStringLiteral("QGuiApplication.exec"),
        QStringLiteral("QApplication.exec"),
    };
    return names;
}

// Negative indexes are refused too, so callers may ask for size() - 1 of an empty list and get the
// exception.
QString &At(QStringList &list, qsizetype index)
{
    if (index < 0 || index >= list.size())
        throw OutOfRange{};
    return list[index];
}

// Anything but a digit counts as 0.
int DigitValue(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

// Reads the codes one character at a time; a letter that needs more input switches the state, and
// unknown characters between codes are skipped. For example, "i4o<Window>&s" gives int32, Window
// and byref string. Throws OutOfRange when an array or by-reference mark has no type after it.
QStringList ParseParams(const QString &codes)
{
    enum class State { Code, Class, Integer, Unsigned, Float, Array };
    QStringList types;
    // Both marks come before their type, so the index noted is the one the next type will get.
    QList<std::pair<qsizetype, int>> arrays; // position, dimensions
    QList<qsizetype> byRef;
    QString className;
    State state = State::Code;
    for (const QChar c : codes) {
        const QChar lower = c.toLower();
        switch (state) {
        case State::Code:
            if (lower == QLatin1Char('i'))
                state = State::Integer;
            else if (lower == QLatin1Char('u'))
                state = State::Unsigned;
            else if (lower == QLatin1Char('o'))
                state = State::Class;
            else if (lower == QLatin1Char('b'))
                types.append(QStringLiteral("boolean"));
            else if (lower == QLatin1Char('s'))
                types.append(QStringLiteral("string"));
            else if (lower == QLatin1Char('c'))
                types.append(QStringLiteral("color"));
            else if (lower == QLatin1Char('f'))
                state = State::Float;
            else if (lower == QLatin1Char('a'))
                state = State::Array;
            else if (c == QLatin1Char('&'))
                byRef.append(types.size());
            break;
        case State::Class:
            if (c == QLatin1Char('>')) {
                types.append(className);
                className.clear();
                state = State::Code;
            } else if (c != QLatin1Char('<')) {
                // Takes c rather than lower, to keep the class name's case.
                className += c;
            }
            break;
        case State::Integer:
        case State::Unsigned:
            // The digit is a size in bytes: "i4" becomes int32 and "u8" becomes uint64.
            types.append((state == State::Integer ? QStringLiteral("int") : QStringLiteral("uint")) +
                         QString::number(8 * DigitValue(c)));
            state = State::Code;
            break;
        case State::Float:
            if (c == QLatin1Char('4'))
                types.append(QStringLiteral("single"));
            else if (c == QLatin1Char('8'))
                types.append(QStringLiteral("double"));
            state = State::Code;
            break;
        case State::Array:
            arrays.append({types.size(), DigitValue(c)});
            state = State::Code;
            break;
        }
    }
    // One comma fewer than the dimensions: "a1s" becomes string() and "a2s" becomes string(,).
    for (const auto &[position, dimensions] : arrays)
        At(types, position) += QLatin1Char('(') + QString(std::max(dimensions - 1, 0), QLatin1Char(',')) +
                               QLatin1Char(')');
    for (const qsizetype position : byRef)
        At(types, position).prepend(QStringLiteral("byref "));
    return types;
}

QString CleanMangledFunction(const QString &p)
{
    // These entries must match the whole frame, whereas StartupNames is compared with the name
    // section alone.
    for (const QString &skipped : SkipList()) {
        if (p.compare(skipped, Qt::CaseInsensitive) == 0)
            return {};
    }
    const QStringList sections = p.split(QLatin1Char('%'));
    if (sections.size() < 3 || StartupNames().contains(sections[0]))
        return {};
    try {
        QString name = sections[0];
        QString returnType;
        if (!sections[1].isEmpty()) {
            QStringList returned = ParseParams(sections[1]);
            // Codes that yield no type make this throw, which drops the frame.
            returnType = At(returned, returned.size() - 1);
        }
        QStringList parameters = ParseParams(sections[2]);
        if (name.contains(QLatin1Char('$'))) {
            // A dollar sign in the name marks an extension method, whose first parameter is the
            // extended type and stays listed.
            At(parameters, 0).prepend(QStringLiteral("extends "));
            name.remove(QLatin1Char('$'));
        } else if (!parameters.isEmpty() &&
                   parameters.first().compare(name.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive) == 0) {
            // A first parameter of the class named before the first dot is the object itself:
            // "Window.Open%%o<Window>i4" becomes "Sub Window.Open(int32)". It must go before the
            // last parameter is marked below, or it could be taken for that one.
            parameters.removeFirst();
        }
        if (name.contains(QLatin1Char('='))) {
            At(parameters, parameters.size() - 1).prepend(QStringLiteral("assigns "));
            name.remove(QLatin1Char('='));
        }
        if (name.contains(QLatin1Char('*'))) {
            At(parameters, parameters.size() - 1).prepend(QStringLiteral("paramarray "));
            name.remove(QLatin1Char('*'));
        }
        QString kind;
        if (name.contains(QLatin1Char('#'))) {
            kind = QStringLiteral("Event");
            name.remove(QLatin1Char('#'));
        } else {
            // No return code means a Sub; "Math.Half%f8%i4" becomes "Function Math.Half(int32) as
            // double".
            kind = sections[1].isEmpty() ? QStringLiteral("Sub") : QStringLiteral("Function");
        }
        QString signature = kind + QLatin1Char(' ') + name + QLatin1Char('(') +
                            parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (!sections[1].isEmpty())
            signature += QStringLiteral(" as ") + returnType;
        return signature;
    } catch (const OutOfRange &) {
        // One unreadable frame is left out without losing the rest of the stack.
        return {};
    }
}

QStringList CleanStack(const QStringList &stack)
{
    QStringList lines;
    const qsizetype last = stack.size() - 1;
    // Runs from the last entry to the first, numbering from 0. Frames left out still use up their
    // number: if the last of three entries is Startup.Main, the list begins with (1).
    for (qsizetype n = last; n >= 0; --n) {
        const QString signature = CleanMangledFunction(stack[n]);
        if (!signature.isEmpty())
            lines.append(QLatin1Char('(') + QString::number(last - n) + QStringLiteral(")  ") + signature);
    }
    return lines;
}

} // namespace StackCleaner
