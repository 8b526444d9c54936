#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

// Controls that repeat (the rows of a form, a row of buttons): members told apart by an index and
// made from a template member. The maker gives each new member the template's look and binds it to
// the template's handlers, which learn from the index which member raised an event. A missing index
// reads as nullptr. A member closes later (deleteLater), so a row may close itself from its own
// handler; it leaves the set at once.
namespace platform {

template <typename Control> class ControlSet {
public:
    // Makes member index from the template (which may be nullptr when the set has none).
    using Maker = std::function<Control *(int index, Control *templateControl)>;

    ControlSet() = default;
    // templateControl becomes member 0 (when given).
    ControlSet(Control *templateControl, Maker maker) : mMaker(std::move(maker))
    {
        if (templateControl)
            Add(0, templateControl);
    }
    ControlSet(const ControlSet &) = delete;
    ControlSet &operator=(const ControlSet &) = delete;

    void SetMaker(Maker maker) { mMaker = std::move(maker); }

    // Member index, or nullptr when there is none (closed, destroyed or never made).
    Control *At(int index) const
    {
        const auto found = mMembers.find(index);
        return found == mMembers.end() ? nullptr : found->second.data();
    }
    Control *operator()(int index) const { return At(index); }

    // Makes member index from the template; an existing member is closed first. nullptr without a maker.
    Control *Make(int index)
    {
        if (!mMaker)
            return nullptr;
        Close(index);
        Control *member = mMaker(index, At(0));
        if (member)
            Add(index, member);
        return member;
    }
    // Takes control as member index (replacing a member of that index, which is closed).
    void Add(int index, Control *control)
    {
        if (At(index) && At(index) != control)
            Close(index);
        control->setProperty(kIndexProperty, index);
        mMembers[index] = control;
    }
    // Hides member index and deletes it once control returns to the event loop; nothing when missing.
    void Close(int index)
    {
        const auto found = mMembers.find(index);
        if (found == mMembers.end())
            return;
        QPointer<Control> member = found->second;
        mMembers.erase(found);
        if (member) {
            member->hide();
            member->deleteLater();
        }
    }
    // Closes every member whose index is first or more.
    void CloseFrom(int first)
    {
        for (int index : Indexes())
            if (index >= first)
                Close(index);
    }

    // The index of a member of this set; -1 for anything else.
    int IndexOf(const QObject *control) const
    {
        for (const auto &[index, member] : mMembers)
            if (member && member.data() == control)
                return index;
        return -1;
    }
    // The indexes of the living members, in ascending order.
    QList<int> Indexes() const
    {
        QList<int> indexes;
        for (const auto &[index, member] : mMembers)
            if (member)
                indexes.append(index);
        return indexes;
    }
    // The highest index among the living members; -1 when there is none.
    int UBound() const
    {
        const QList<int> indexes = Indexes();
        return indexes.isEmpty() ? -1 : indexes.last();
    }
    int Count() const { return int(Indexes().size()); }

    // The property that carries a member's index, for handlers that have only the sender.
    static constexpr const char *kIndexProperty = "controlSetIndex";

private:
    Maker mMaker;
    std::map<int, QPointer<Control>> mMembers;
};

} // namespace platform
