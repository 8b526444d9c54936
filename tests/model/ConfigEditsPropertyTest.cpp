// The merge over the card on generated show settings: the file as the page read it, what the page
// writes after the user's changes and what another client made of it, thousands of them from one
// seed. Whatever the changes, a key only the card changed keeps the card's value, every unit the user
// changed is the user's whole, and every count comes from the same side as its list.
#include "model/ConfigEdits.h"
#include "model/LibConfig.h"
#include "LibconfigOracle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using LibConfig::Config;
using LibConfig::SameValue;
using LibConfig::Value;

namespace {

constexpr int kCases = 3000;
constexpr unsigned kSeed = 20250601;

// Settings of no unit.
const char *const kLeaves[] = {"g0,k0", "g0,k1", "g1,k0", "g1,k1", "g1,k2", "dmx,channelCount", "description"};
// Lists of no unit, of groups of one name: each element a group with this member.
const std::pair<const char *, const char *> kLists[] = {{"outputs", "name"}};
// The units of the show's settings, written out here rather than taken from the table.
const std::vector<std::vector<const char *>> kTogether = {
    {"dmx,universes", "dmx,universeCount", "dmx,ports"},
    {"astro,latitude", "astro,longitude", "astro,offset"},
    {"station,user1", "station,user2", "station,user3", "station,user4", "station,onColor", "station,offColor",
     "station,mixedColor", "station,lockedColor"},
    {"smpte,skipEnable", "smpte,skipSeconds"},
};
// Each count with the list it counts.
const std::pair<const char *, const char *> kCounted[] = {{"dmx,playbackCount", "dmx,playbacks"},
                                                          {"dmx,universeCount", "dmx,universes"}};

class Maker {
public:
    explicit Maker(std::mt19937 &random) : mRandom(random) {}

    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(mRandom) < percent; }
    int Number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(mRandom); }

    void Set(Config &tree, const QString &key) { LibConfig::SetCertain(tree.SetIntValue(key, Number(0, 3)), key); }
    // A list of groups of one member each, of length elements.
    void SetList(Config &tree, const QString &key, const char *member, int length)
    {
        tree.RemoveValue(key);
        auto list = std::make_shared<Config>(LibConfig::Kind::List);
        for (int i = 0; i < length; ++i)
            LibConfig::SetCertain(list->SetIntValue(QStringLiteral("%1,%2").arg(i).arg(QLatin1String(member)),
                                                    Number(0, 3)),
                                  key);
        LibConfig::SetCertain(tree.SetValue(key, Value(list)), key);
    }
    // The ports: each a direction and a universe.
    void SetPorts(Config &tree, int length)
    {
        SetList(tree, QStringLiteral("dmx,ports"), "direction", length);
        for (int i = 0; i < length; ++i)
            Set(tree, QStringLiteral("dmx,ports,%1,universe").arg(i));
    }

    void Fill(Config &tree)
    {
        for (const char *leaf : kLeaves)
            if (Chance(80))
                Set(tree, QLatin1String(leaf));
        for (const auto &[list, member] : kLists)
            SetList(tree, QLatin1String(list), member, Number(0, 3));
        for (const auto &unit : kTogether)
            for (const char *key : unit)
                if (Chance(85))
                    Set(tree, QLatin1String(key));
        SetList(tree, QStringLiteral("dmx,universes"), "channels", Number(0, 3));
        SetPorts(tree, Number(0, 4));
        SetList(tree, QStringLiteral("dmx,playbacks"), "name", Number(0, 3));
        Set(tree, QStringLiteral("dmx,playbackCount"));
    }

    // A few changes of every kind a page or a client makes: a value, a key removed or added, a list
    // lengthened, shortened or changed in one element, a count moved.
    void Change(Config &tree)
    {
        const int changes = Number(0, 4);
        for (int n = 0; n < changes; ++n) {
            switch (Number(0, 6)) {
            case 0: Set(tree, QLatin1String(kLeaves[Number(0, std::size(kLeaves) - 1)])); break;
            case 1: tree.RemoveValue(QLatin1String(kLeaves[Number(0, std::size(kLeaves) - 1)])); break;
            case 2: {
                const auto &unit = kTogether[size_t(Number(1, int(kTogether.size()) - 1))];
                const QString key = QLatin1String(unit[size_t(Number(0, int(unit.size()) - 1))]);
                if (Chance(80))
                    Set(tree, key);
                else
                    tree.RemoveValue(key);
                break;
            }
            case 3: {
                const auto &[list, member] = kLists[0];
                ChangeList(tree, QLatin1String(list), member);
                break;
            }
            case 4: ChangeList(tree, QStringLiteral("dmx,playbacks"), "name"); break;
            case 5:
                Set(tree, QLatin1String(Chance(50) ? "dmx,playbackCount" : "dmx,universeCount"));
                break;
            case 6:
                if (Chance(50)) {
                    ChangeList(tree, QStringLiteral("dmx,universes"), "channels");
                } else {
                    const ConfigPtrLength ports = Length(tree, QStringLiteral("dmx,ports"));
                    if (ports > 0 && Chance(60))
                        Set(tree, QStringLiteral("dmx,ports,%1,universe").arg(Number(0, int(ports) - 1)));
                    else
                        SetPorts(tree, Number(0, 4));
                }
                break;
            }
        }
    }

private:
    using ConfigPtrLength = int64_t;
    static ConfigPtrLength Length(const Config &tree, const QString &key)
    {
        const LibConfig::ConfigPtr node = tree.GetConfigValue(key);
        return node ? node->listCount() : 0;
    }
    void ChangeList(Config &tree, const QString &key, const char *member)
    {
        const int64_t length = Length(tree, key);
        if (length > 0 && Chance(60))
            Set(tree, QStringLiteral("%1,%2,%3").arg(key).arg(Number(0, int(length) - 1)).arg(QLatin1String(member)));
        else
            SetList(tree, key, member, Number(0, 3));
    }

    std::mt19937 &mRandom;
};

Value At(const Config &tree, const char *key)
{
    return tree.GetValue(QLatin1String(key), true);
}

int64_t LengthAt(const Config &tree, const char *key)
{
    const LibConfig::ConfigPtr node = tree.GetConfigValue(QLatin1String(key));
    return node && node->IsList() ? node->listCount() : -1;
}

std::string Show(const char *what, const Config &tree)
{
    return std::string(what) + ":\n" + tree.StringValue(0).toStdString();
}

// key is a count or a list whose partner lies in unit too.
bool CountedIn(const std::vector<const char *> &unit, const char *key)
{
    const auto in = [&](const char *k) {
        return std::any_of(unit.begin(), unit.end(), [&](const char *u) { return qstrcmp(u, k) == 0; });
    };
    return std::any_of(std::begin(kCounted), std::end(kCounted), [&](const auto &c) {
        return (qstrcmp(c.first, key) == 0 && in(c.second)) || (qstrcmp(c.second, key) == 0 && in(c.first));
    });
}

// The first of the three properties the laid file breaks, in words; empty for none.
std::string Broken(const Config &base, const Config &mine, const Config &card, const Config &laid)
{
    const auto changed = [&](const char *key) { return !SameValue(At(base, key), At(mine, key)); };
    const auto same = [&](const char *key, const Config &side) { return SameValue(At(laid, key), At(side, key)); };
    // A setting of no unit, and a list of none, the user left alone is the card's; a list changed over
    // one of another length is the user's.
    for (const char *leaf : kLeaves)
        if (!changed(leaf) && !same(leaf, card))
            return std::string(leaf) + " only the card changed is not the card's";
    for (const auto &list : kLists) {
        if (!changed(list.first) && !same(list.first, card))
            return std::string(list.first) + " only the card changed is not the card's";
        const bool lengths =
            LengthAt(card, list.first) == LengthAt(base, list.first) && LengthAt(mine, list.first) == LengthAt(base, list.first);
        if (changed(list.first) && !lengths && !same(list.first, mine))
            return std::string(list.first) + " the user changed over another length is not the user's";
    }
    // A unit the user left alone is the card's; one the user changed is the user's whole, but for a
    // key neither the file as read nor the page holds, unless it is a count or its list.
    for (const auto &unit : kTogether) {
        const bool any = std::any_of(unit.begin(), unit.end(), changed);
        for (const char *key : unit) {
            const bool held = CountedIn(unit, key) || !At(base, key).IsNothing() || !At(mine, key).IsNothing();
            if (!same(key, any && held ? mine : card))
                return std::string(key) + (any ? " of a unit the user changed is not the user's" : " is not the card's");
        }
    }
    // A count and its list come from one side; left alone, both are the card's.
    for (const auto &counted : kCounted) {
        const char *count = counted.first;
        const char *list = counted.second;
        const auto pair = [](const Config &tree, const char *c, const char *l) {
            return std::make_pair(At(tree, c).Text(), LengthAt(tree, l));
        };
        const auto stored = pair(laid, count, list);
        if (stored != pair(mine, count, list) && stored != pair(card, count, list))
            return std::string(count) + " and " + list + " come from two sides";
        const bool ownUnit = std::none_of(kTogether.begin(), kTogether.end(),
                                          [&](const auto &unit) { return CountedIn(unit, count); });
        if (ownUnit && !changed(count) && !changed(list) && !(same(count, card) && same(list, card)))
            return std::string(count) + " and " + list + " only the card changed are not the card's";
        // Changed by the user where the lengths or the card's count differ from those read: the user's
        // count and list whole; otherwise the count alone is the user's, or the card's.
        const bool byElement = LengthAt(mine, list) == LengthAt(base, list) &&
                               LengthAt(card, list) == LengthAt(base, list) && SameValue(At(card, count), At(base, count));
        if (ownUnit && (changed(count) || changed(list)) && !byElement && !(same(count, mine) && same(list, mine)))
            return std::string(count) + " and " + list + " the user changed are not the user's whole";
        if (ownUnit && byElement && !same(count, changed(count) ? mine : card))
            return std::string(count) + " of a list of one length is not from the side that changed it";
    }
    // The libconfig the device runs reads it.
    QByteArray error;
    LibconfigOracle::ReadWithLibconfig(laid.StringValue(0), &error);
    if (!error.isEmpty())
        return "libconfig refuses it: " + error.toStdString();
    return {};
}

TEST(ConfigEditsPropertyTest, OnlyTheUsersChangesGoAndEachUnitAndCountComesFromOneSide)
{
    std::mt19937 random(kSeed);
    Maker make(random);
    for (int n = 0; n < kCases; ++n) {
        Config base;
        make.Fill(base);
        Config mine = *base.Clone();
        make.Change(mine);
        Config card = *base.Clone();
        make.Change(card);
        Config laid = *card.Clone();
        ConfigEdits::LayOver(laid, base, mine, QStringLiteral("/show.cfg"));
        const std::string broken = Broken(base, mine, card, laid);
        if (!broken.empty()) {
            ADD_FAILURE() << "case " << n << ": " << broken << "\n"
                          << Show("as read", base) << Show("the page's", mine) << Show("the card's", card)
                          << Show("laid", laid);
            return;
        }
    }
}

} // namespace
