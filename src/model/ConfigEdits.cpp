#include "model/ConfigEdits.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/Logging.h"
#include "model/LibConfig.h"

namespace ConfigEdits {

namespace {

using LibConfig::Config;
using LibConfig::ConfigPtr;
using LibConfig::Value;

// Keys that go together, as key paths split at their commas; "*" stands for any member or element.
using Pattern = QStringList;
using Unit = QList<Pattern>;

QString Bare(const QString &file)
{
    return file.startsWith(u'/') ? file.mid(1) : file;
}

QList<Unit> UnitsOf(const QString &file)
{
    const auto keys = [](const char *path) { return QString::fromLatin1(path).split(u','); };
    if (file.section(u'/', -1).compare(QLatin1String("station.cfg"), Qt::CaseInsensitive) == 0) {
        return {
            // The style decides the driver, the hub and the counts the station can have, and whether
            // it has pages: another's style with the user's counts would make a station neither made.
            {keys("style"), keys("driverID"), keys("hubID"), keys("buttons"), keys("contacts"), keys("outputs"),
             keys("ports"), keys("hasPages")},
            // The login is the web access's own.
            {keys("webAccess"), keys("userName"), keys("password")},
            {keys("viewportWidth"), keys("viewportHeight"), keys("viewportScaleMode")},
            // The indicator colours are chosen as one palette.
            {keys("user1Color"), keys("user2Color"), keys("user3Color"), keys("user4Color"), keys("onColor"),
             keys("offColor"), keys("mixedColor"), keys("lockedColor")},
        };
    }
    if (Bare(file).compare(QLatin1String("show.cfg"), Qt::CaseInsensitive) != 0)
        return {};
    return {
        // The ports name universes by their place in the list: a list changed without them would
        // patch a port to another universe.
        {keys("dmx,universes"), keys("dmx,universeCount"), keys("dmx,ports,*,universe")},
        {keys("astro,latitude"), keys("astro,longitude"), keys("astro,offset")},
    };
}

QString Join(const QString &prefix, const QString &name)
{
    return prefix.isEmpty() ? name : prefix + u',' + name;
}

bool SameComponent(const QString &component, const QString &pattern)
{
    return pattern == QLatin1String("*") || component.compare(pattern, Qt::CaseInsensitive) == 0;
}

// Some unit's key stands to path as asked: path is the key or lies inside it (inside), or leads to
// it (above), which is walked into, never taken whole.
bool Meets(const QStringList &path, const QList<Unit> &units, bool inside)
{
    for (const Unit &unit : units)
        for (const Pattern &pattern : unit) {
            if (inside ? path.size() < pattern.size() : path.size() >= pattern.size())
                continue;
            bool agree = true;
            for (qsizetype i = 0; i < std::min(path.size(), pattern.size()) && agree; ++i)
                agree = SameComponent(path[i], pattern[i]);
            if (agree)
                return true;
        }
    return false;
}

bool InUnit(const QStringList &path, const QList<Unit> &units)
{
    return Meets(path, units, true);
}

bool AboveUnit(const QStringList &path, const QList<Unit> &units)
{
    return Meets(path, units, false);
}

bool Same(const Value &a, const Value &b)
{
    if (a.IsNothing() || b.IsNothing())
        return a.IsNothing() && b.IsNothing();
    if (a.IsText() || b.IsText())
        return a.IsText() && b.IsText() && a.Text() == b.Text();
    const ConfigPtr x = a.Node();
    const ConfigPtr y = b.Node();
    return x->kind() == y->kind() && x->StringValue(0) == y->StringValue(0);
}

Value Copy(const Value &value)
{
    if (const ConfigPtr node = value.Node())
        return Value(node->Clone());
    return value;
}

Value At(const Config &tree, const QString &path)
{
    return tree.GetValue(path, true);
}

// fresh takes mine's value at path, or loses its own where mine has none.
void Take(Config &fresh, const QString &path, const Config &mine)
{
    const Value value = At(mine, path);
    if (value.IsNothing()) {
        fresh.RemoveValue(path);
        return;
    }
    if (fresh.SetValue(path, Copy(value)))
        return;
    // fresh holds a setting where mine has a group on the way: the nearest enclosing value of mine
    // takes its place whole.
    QStringList parts = path.split(u',');
    for (parts.removeLast(); !parts.isEmpty(); parts.removeLast()) {
        const QString outer = parts.join(u',');
        if (fresh.SetValue(outer, Copy(At(mine, outer)))) {
            qCInfo(lcModel).noquote() << "the file as the card holds it has another kind of setting at" << outer
                                      << "than the edit: the edit's takes its place";
            return;
        }
    }
    qCWarning(lcModel).noquote() << "the edit at" << path << "could not be laid over the file as the card holds it";
}

// The members of a group, or the elements of a list, of either side, in mine's order then base's.
QStringList Children(const ConfigPtr &base, const ConfigPtr &mine)
{
    QStringList children;
    QStringList folded;
    const auto add = [&](const ConfigPtr &node) {
        if (!node)
            return;
        if (node->IsList()) {
            for (int64_t i = 0; i < node->listCount(); ++i)
                if (!folded.contains(QString::number(i))) {
                    children.append(QString::number(i));
                    folded.append(QString::number(i));
                }
            return;
        }
        for (const QByteArray &name : node->names()) {
            const QString text = QString::fromUtf8(name);
            if (!folded.contains(text.toLower())) {
                children.append(text);
                folded.append(text.toLower());
            }
        }
    };
    add(mine);
    add(base);
    return children;
}

bool IsGroup(const ConfigPtr &node)
{
    return node && !node->IsList();
}

void Walk(const QString &path, const Value &base, const Value &mine, Config &fresh, const Config &mineRoot,
          const QList<Unit> &units)
{
    const QStringList parts = path.isEmpty() ? QStringList() : path.split(u',');
    if (!parts.isEmpty() && InUnit(parts, units))
        return;
    const ConfigPtr b = base.Node();
    const ConfigPtr m = mine.Node();
    const bool groups = (IsGroup(b) || base.IsNothing()) && (IsGroup(m) || mine.IsNothing()) && (b || m);
    // A list whose length the user left alone goes element by element; one the user lengthened or
    // shortened is one unit, unless keys that go together lie in it.
    const bool lists = b && m && b->kind() == LibConfig::Kind::List && m->kind() == LibConfig::Kind::List &&
                       (b->listCount() == m->listCount() || AboveUnit(parts, units));
    if (parts.isEmpty() || groups || lists || (AboveUnit(parts, units) && (b || m))) {
        if (Same(base, mine))
            return;
        for (const QString &child : Children(b, m)) {
            const Value childBase = b ? b->GetValue(child, true) : Value();
            const Value childMine = m ? m->GetValue(child, true) : Value();
            Walk(Join(path, child), childBase, childMine, fresh, mineRoot, units);
        }
        return;
    }
    if (!Same(base, mine))
        Take(fresh, path, mineRoot);
}

// The keys of a unit, each once by its folded text, in the order the unit names them: a key new to
// the file goes after the others in that order.
struct Paths {
    QStringList order;
    QMap<QString, QString> byFolded;

    void Add(const QString &path)
    {
        const QString folded = path.toLower();
        if (byFolded.contains(folded))
            return;
        byFolded.insert(folded, path);
        order.append(path);
    }
};

// Every key of tree that pattern names, from the node at prefix on, into paths.
void Expand(const Config &tree, const Pattern &pattern, qsizetype at, const QString &prefix, Paths &paths)
{
    if (at == pattern.size()) {
        if (!At(tree, prefix).IsNothing())
            paths.Add(prefix);
        return;
    }
    if (pattern[at] != QLatin1String("*")) {
        Expand(tree, pattern, at + 1, Join(prefix, pattern[at]), paths);
        return;
    }
    const ConfigPtr node = prefix.isEmpty() ? nullptr : tree.GetConfigValue(prefix);
    for (const QString &child : Children(node, nullptr))
        Expand(tree, pattern, at + 1, Join(prefix, child), paths);
}

void LayUnits(Config &fresh, const Config &base, const Config &mine, const QList<Unit> &units)
{
    for (const Unit &unit : units) {
        Paths paths;
        for (const Pattern &pattern : unit)
            for (const Config *tree : {&base, &mine, static_cast<const Config *>(&fresh)})
                Expand(*tree, pattern, 0, QString(), paths);
        bool changed = false;
        for (const QString &path : paths.order)
            changed = changed || !Same(At(base, path), At(mine, path));
        if (!changed)
            continue;
        for (const QString &path : paths.order)
            Take(fresh, path, mine);
    }
}

// The variables of a list, by their names folded as the page compares them.
struct Variables {
    std::vector<QString> keys;
    std::vector<Value> entries;

    explicit Variables(const ConfigPtr &list)
    {
        if (!list || !list->IsList())
            return;
        for (int64_t i = 0; i < list->listCount(); ++i) {
            const Value entry = list->GetValue(QString::number(i), true);
            const ConfigPtr node = entry.Node();
            keys.push_back(node ? node->GetStringValue(QStringLiteral("name"), QString()).toLower() : QString());
            entries.push_back(entry);
        }
    }
    qsizetype Find(const QString &key) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return qsizetype(i);
        return -1;
    }
    Value Of(const QString &key) const
    {
        const qsizetype at = Find(key);
        return at < 0 ? Value() : entries[size_t(at)];
    }
};

// Letter case aside, as the page tells a change.
bool SameVariable(const Value &a, const Value &b)
{
    if (a.IsNothing() || b.IsNothing())
        return a.IsNothing() && b.IsNothing();
    const auto text = [](const Value &v) {
        const ConfigPtr node = v.Node();
        return QString::fromUtf8(node ? node->StringValue(0) : v.Text());
    };
    return text(a).compare(text(b), Qt::CaseInsensitive) == 0;
}

void LayVariables(Config &fresh, const Config &base, const Config &mine)
{
    const QString listKey = QStringLiteral("variables");
    Variables laid(fresh.GetConfigValue(listKey));
    const Variables was(base.GetConfigValue(listKey));
    const Variables now(mine.GetConfigValue(listKey));
    QStringList keys;
    for (const Variables *side : {&now, &was})
        for (const QString &key : side->keys)
            if (!keys.contains(key))
                keys.append(key);
    for (const QString &key : keys) {
        const Value before = was.Of(key);
        const Value after = now.Of(key);
        if (SameVariable(before, after))
            continue;
        const qsizetype at = laid.Find(key);
        if (after.IsNothing()) {
            if (at >= 0) {
                laid.keys.erase(laid.keys.begin() + at);
                laid.entries.erase(laid.entries.begin() + at);
            }
        } else if (at >= 0) {
            laid.entries[size_t(at)] = Copy(after);
        } else {
            laid.keys.push_back(key);
            laid.entries.push_back(Copy(after));
        }
    }
    // The file holds the variables alone, as the page writes it; none at all, an empty file.
    fresh = Config();
    if (laid.entries.empty())
        return;
    auto list = std::make_shared<Config>(LibConfig::Kind::List);
    for (size_t i = 0; i < laid.entries.size(); ++i)
        LibConfig::SetCertain(list->SetValue(QString::number(i), laid.entries[i]), listKey);
    LibConfig::SetCertain(fresh.SetValue(listKey, Value(list)), listKey);
}

} // namespace

void LayOver(Config &fresh, const Config &base, const Config &mine, const QString &file)
{
    if (Bare(file).compare(QLatin1String("variables.cfg"), Qt::CaseInsensitive) == 0) {
        LayVariables(fresh, base, mine);
        return;
    }
    const QList<Unit> units = UnitsOf(file);
    LayUnits(fresh, base, mine, units);
    const ConfigPtr b = base.Clone();
    const ConfigPtr m = mine.Clone();
    Walk(QString(), Value(b), Value(m), fresh, mine, units);
}

} // namespace ConfigEdits
