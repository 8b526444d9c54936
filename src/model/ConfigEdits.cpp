#include "model/ConfigEdits.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/Logging.h"
#include "model/LibConfig.h"
#include "model/SettingsUnits.h"

namespace ConfigEdits {

namespace {

using LibConfig::Config;
using LibConfig::ConfigPtr;
using LibConfig::SameValue;
using LibConfig::Value;
using SettingsUnits::Unit;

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

// The elements of a list value; -1 for no list.
int64_t Length(const Value &value)
{
    const ConfigPtr node = value.Node();
    return node && node->kind() == LibConfig::Kind::List ? node->listCount() : -1;
}

// The keys the units have decided, by their names folded: the walk leaves them, and goes into
// whatever leads to one. Names of the syntax are ASCII.
class Claims {
public:
    static constexpr int kRoot = 0;

    void Claim(const QString &key)
    {
        int at = kRoot;
        for (const QString &name : key.split(u',')) {
            const QByteArray folded = name.toLatin1().toLower();
            int next = mNodes[size_t(at)].children.value(folded, -1);
            if (next < 0) {
                next = int(mNodes.size());
                mNodes[size_t(at)].children.insert(folded, next);
                mNodes.emplace_back();
            }
            at = next;
        }
        mNodes[size_t(at)].claimed = true;
    }
    bool Claimed(const QString &key) const
    {
        int at = kRoot;
        for (const QString &name : key.split(u',')) {
            at = Child(at, name.toLatin1());
            if (at < 0)
                return false;
            if (mNodes[size_t(at)].claimed)
                return true;
        }
        return false;
    }
    // -1 where no claimed key lies at or below name.
    int Child(int at, const QByteArray &name) const
    {
        if (at < 0 || mNodes[size_t(at)].children.isEmpty())
            return -1;
        return mNodes[size_t(at)].children.value(name.toLower(), -1);
    }
    bool IsClaimed(int at) const { return at >= 0 && mNodes[size_t(at)].claimed; }
    bool Leads(int at) const { return at >= 0 && !mNodes[size_t(at)].children.isEmpty(); }

private:
    struct Node {
        QHash<QByteArray, int> children;
        bool claimed = false;
    };
    std::vector<Node> mNodes{1};
};

class Merge {
public:
    Merge(Config &fresh, const Config &base, const Config &mine, const Config &asRead)
        : mFresh(fresh), mBase(base), mMine(mine), mAsRead(asRead)
    {
    }

    void Units(const SettingsUnits::FileTable &table)
    {
        mCounts = &table.counts;
        for (const Unit &unit : table.units) {
            QStringList keys;
            for (const QString &key : unit.keys)
                if (!mClaims.Claimed(key))
                    keys.append(key);
            switch (unit.kind) {
            case Unit::Kind::Together: Decide(keys); break;
            case Unit::Kind::Counted: {
                const QString &list = unit.keys.value(1);
                const int64_t length = Length(At(mBase, list));
                const bool byElement = Length(At(mMine, list)) == length && Length(At(mFresh, list)) == length &&
                                       SameValue(At(mFresh, unit.keys[0]), At(mBase, unit.keys[0]));
                if (!byElement)
                    Decide(keys);
                break;
            }
            case Unit::Kind::Chosen: {
                bool chosen = false;
                for (qsizetype i = 0; i < unit.chosenBy && !chosen; ++i)
                    chosen = SettingsUnits::Changed(mBase, mMine, unit.keys[i]);
                if (chosen)
                    Decide(keys);
                break;
            }
            case Unit::Kind::AloneWhileSame: {
                bool same = true;
                for (const QString &key : unit.with)
                    same = same && SameValue(At(mFresh, key), At(mBase, key));
                if (!same) {
                    for (const QString &key : unit.with)
                        if (!mClaims.Claimed(key))
                            keys.append(key);
                    Decide(keys);
                }
                break;
            }
            }
        }
    }

    // No tree shares a node with another, so fresh changes under the walk of the other two.
    void Walk() { Members(&mBase, &mMine, &mFresh, Claims::kRoot); }

private:
    // The keys of a unit go as mine has them where the user changed any; each is claimed either way.
    void Decide(const QStringList &keys)
    {
        bool changed = false;
        for (const QString &key : keys) {
            mClaims.Claim(key);
            changed = changed || SettingsUnits::Changed(mBase, mMine, key);
        }
        if (!changed)
            return;
        for (const QString &key : keys) {
            const Value mine = At(mMine, key);
            if (!mine.IsNothing())
                Take(key, mine, false);
            // Neither the file as read nor the page holds it: the card's stays, unless its count or
            // list goes with the user's.
            else if (!At(mBase, key).IsNothing() || !At(mAsRead, key).IsNothing() || Paired(key, keys))
                mFresh.RemoveValue(key);
        }
    }

    // key is a count whose list is among keys, or a list whose count is.
    bool Paired(const QString &key, const QStringList &keys) const
    {
        for (const SettingsUnits::Count &count : *mCounts)
            if ((count.count.compare(key, Qt::CaseInsensitive) == 0 && keys.contains(count.list, Qt::CaseInsensitive)) ||
                (count.list.compare(key, Qt::CaseInsensitive) == 0 && keys.contains(count.count, Qt::CaseInsensitive)))
                return true;
        return false;
    }

    QString Path() const
    {
        QByteArray path;
        for (const QByteArray &name : mPath)
            path += (path.isEmpty() ? QByteArray() : QByteArray(",")) + name;
        return QString::fromLatin1(path);
    }

    // fresh takes mine's value at the path, or loses its own where mine has none. An element keeps
    // its place: it is emptied, not removed.
    void Take(const QString &path, const Value &mine, bool element)
    {
        if (mine.IsNothing() && !element) {
            mFresh.RemoveValue(path);
            return;
        }
        if (mFresh.SetValue(path, Copy(mine)))
            return;
        // fresh holds a setting where mine has a group on the way: the nearest enclosing value of mine
        // takes its place whole.
        QStringList parts = path.split(u',');
        for (parts.removeLast(); !parts.isEmpty(); parts.removeLast()) {
            const QString outer = parts.join(u',');
            if (mFresh.SetValue(outer, Copy(At(mMine, outer)))) {
                qCInfo(lcModel).noquote() << "the file as the card holds it has another kind of setting at" << outer
                                          << "than the edit: the edit's takes its place";
                return;
            }
        }
        qCWarning(lcModel).noquote() << "the edit at" << path << "could not be laid over the file as the card holds it";
    }

    static bool IsGroup(const ConfigPtr &node) { return node && !node->IsList(); }

    // One value of either side at the current path; fresh is the card's node there, if it has one.
    void Pair(const Value &base, const Value &mine, const Config *fresh, int claim, bool element)
    {
        if (mClaims.IsClaimed(claim))
            return;
        const ConfigPtr b = base.Node();
        const ConfigPtr m = mine.Node();
        const bool groups = (IsGroup(b) || base.IsNothing()) && (IsGroup(m) || mine.IsNothing()) && (b || m);
        if (groups || (mClaims.Leads(claim) && (b || m))) {
            Members(b.get(), m.get(), fresh, claim);
            return;
        }
        // A list goes element by element only where it has one length as read, on the page and on the
        // card; otherwise it is one value, the user's where the user changed it, else the card's.
        const bool lists = b && m && b->kind() == LibConfig::Kind::List && m->kind() == LibConfig::Kind::List &&
                           fresh && fresh->kind() == LibConfig::Kind::List &&
                           b->listCount() == m->listCount() && m->listCount() == fresh->listCount();
        if (lists) {
            Members(b.get(), m.get(), fresh, claim);
            return;
        }
        if (!SameValue(base, mine))
            Take(Path(), mine, element);
    }

    // The members of a group, or the elements of a list, of either side, in mine's order then base's:
    // each once by its folded name.
    void Members(const Config *base, const Config *mine, const Config *fresh, int claim)
    {
        const bool list = (base && base->IsList()) || (mine && mine->IsList());
        if (list) {
            const auto elements = [](const Config *node) {
                static const std::vector<Value> none;
                return node && node->IsList() ? &node->elements() : &none;
            };
            const std::vector<Value> &b = *elements(base);
            const std::vector<Value> &m = *elements(mine);
            const std::vector<Value> &f = *elements(fresh);
            for (size_t i = 0; i < std::max(b.size(), m.size()); ++i) {
                const QByteArray index = QByteArray::number(qulonglong(i));
                mPath.push_back(index);
                Pair(i < b.size() ? b[i] : Value(), i < m.size() ? m[i] : Value(),
                     i < f.size() ? f[i].Node().get() : nullptr, mClaims.Child(claim, index), true);
                mPath.pop_back();
            }
            return;
        }
        const auto member = [](const Config *node, const QByteArray &name) {
            return node ? node->Member(name) : Value();
        };
        const auto walk = [&](const Config *side, const Config *other, bool second) {
            if (!side || side->IsList())
                return;
            const std::vector<QByteArray> &names = side->names();
            const std::vector<Value> &values = side->values();
            for (size_t i = 0; i < names.size(); ++i) {
                const QByteArray &name = names[i];
                // A second member of one name is never found by it: the first stands for both.
                if (side->IndexOfMember(name) != qsizetype(i))
                    continue;
                const Value &found = values[i];
                // Base's members that mine has were walked with mine's.
                if (second && !member(other, name).IsNothing())
                    continue;
                mPath.push_back(name);
                const Value theirs = member(other, name);
                Pair(second ? found : theirs, second ? theirs : found, member(fresh, name).Node().get(),
                     mClaims.Child(claim, name), false);
                mPath.pop_back();
            }
        };
        walk(mine, base, false);
        walk(base, mine, true);
    }

    Config &mFresh;
    const Config &mBase;
    const Config &mMine;
    const Config &mAsRead;
    Claims mClaims;
    // The names and indexes from the top of the file to the setting walked.
    std::vector<QByteArray> mPath;
    const std::vector<SettingsUnits::Count> *mCounts = nullptr;
};

// The variables of a list, by their names folded as the page compares them.
struct Variables {
    std::vector<QString> keys;
    std::vector<std::optional<Value>> entries;
    QHash<QString, qsizetype> at;

    explicit Variables(const ConfigPtr &list)
    {
        if (!list || !list->IsList())
            return;
        for (int64_t i = 0; i < list->listCount(); ++i) {
            const Value entry = list->GetValue(QString::number(i), true);
            const ConfigPtr node = entry.Node();
            Add(node ? node->GetStringValue(QStringLiteral("name"), QString()).toCaseFolded() : QString(), entry);
        }
    }
    void Add(const QString &key, const Value &entry)
    {
        // A second variable of a name stays where it is; the first is the one found.
        if (!at.contains(key))
            at.insert(key, qsizetype(keys.size()));
        keys.push_back(key);
        entries.emplace_back(entry);
    }
    Value Of(const QString &key) const
    {
        const qsizetype i = at.value(key, -1);
        return i < 0 || !entries[size_t(i)] ? Value() : *entries[size_t(i)];
    }
};

void LayVariables(Config &fresh, const Config &base, const Config &mine)
{
    const QString listKey = QStringLiteral("variables");
    Variables laid(fresh.GetConfigValue(listKey));
    const Variables was(base.GetConfigValue(listKey));
    const Variables now(mine.GetConfigValue(listKey));
    QSet<QString> seen;
    for (const Variables *side : {&now, &was})
        for (const QString &key : side->keys) {
            if (seen.contains(key))
                continue;
            seen.insert(key);
            // Both sides are the page's writing: any other text, letter case too, is the user's change.
            const Value after = now.Of(key);
            if (SameValue(was.Of(key), after))
                continue;
            const qsizetype at = laid.at.value(key, -1);
            if (after.IsNothing()) {
                if (at >= 0)
                    laid.entries[size_t(at)].reset();
            } else if (at >= 0 && laid.entries[size_t(at)]) {
                laid.entries[size_t(at)] = Copy(after);
            } else {
                laid.at.remove(key);
                laid.Add(key, Copy(after));
            }
        }
    // The file holds the variables alone, as the page writes it; none at all, an empty file.
    fresh = Config();
    auto list = std::make_shared<Config>(LibConfig::Kind::List);
    int64_t stored = 0;
    for (const std::optional<Value> &entry : laid.entries)
        if (entry)
            LibConfig::SetCertain(list->SetValue(QString::number(stored++), *entry), listKey);
    if (stored > 0)
        LibConfig::SetCertain(fresh.SetValue(listKey, Value(list)), listKey);
}

} // namespace

void LayOver(Config &fresh, const Config &base, const Config &mine, const QString &file, const Config *asRead)
{
    const SettingsUnits::FileTable &table = SettingsUnits::Of(file);
    if (table.records) {
        LayVariables(fresh, base, mine);
        return;
    }
    Merge merge(fresh, base, mine, asRead ? *asRead : base);
    merge.Units(table);
    merge.Walk();
}

} // namespace ConfigEdits
