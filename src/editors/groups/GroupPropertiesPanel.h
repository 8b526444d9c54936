#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class GroupResource;
class QLabel;
class Resource;
class SuperTextField;

// The number, name and channels of one group. Number and name go straight into the group handed in
// (the page's own object); the channel text is held aside while it is typed and turned into the
// channel mask only when the page commits it, so a half-typed range never becomes channels.
class GroupPropertiesPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit GroupPropertiesPanel(QWidget *parent = nullptr);
    ~GroupPropertiesPanel() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // Commits the channel text typed since the group was handed in into the group on show.
    void CopyFromFields(const QVariant &data) override;
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    void PopulateUIWithData(const std::shared_ptr<GroupResource> &group);

    std::shared_ptr<GroupResource> mGroup;
    // The channel text typed and not yet committed; "*" when there is none.
    QString mEditedGroup = QStringLiteral("*");

    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    SuperTextField *NumberField = nullptr;
    QLabel *Label1 = nullptr;
    SuperTextField *NameField = nullptr;
    QLabel *Label4 = nullptr;
    SuperTextField *ChannelField = nullptr;

signals:
    void DataChanged(const std::shared_ptr<Resource> &resource);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void NameField_TextChange();
    void NumberField_TextChange();
    void ChannelField_TextChange();
};
