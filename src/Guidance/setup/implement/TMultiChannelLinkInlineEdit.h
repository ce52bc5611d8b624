#ifndef TMULTICHANNELLINKINLINEEDIT_H
#define TMULTICHANNELLINKINLINEEDIT_H

#include "TEditProperty.h"
#include "TImplementInlineEdit.h"

#include <QPointer>
#include <QSet>

#include <vector>

class TBaseChannelInlineProperty;
class TMessageDialog;

// An implement settings page for a setting that exists once per channel (tank); what
// the setting is comes from the page's property group. With two or more tanks of the
// page's product a leading link tab lets each tank keep its own settings or use those
// of another tank, or all tanks use those of one.
class TMultiChannelLinkInlineEdit : public TImplementInlineEdit
{
    Q_OBJECT

public:
    explicit TMultiChannelLinkInlineEdit(QWidget *parent);
    ~TMultiChannelLinkInlineEdit() override;

    using TImplementInlineEdit::setProperties;
    void setProperties() override;
    void RestoreSettings() override;
    void StoreSettings() override;
    bool validate() override;
    bool SafeToCloseWindow() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;
    bool HasActivePropertyPageParameter() override;
    EParamID GetActivePropertyPageParameter() override;
    bool UsesChannelTabFilter() override;
    bool IsChannelTabAllowed(int channel) override;

    // The page owns its group from here on; a group given before is deleted.
    void SetGroup(TBaseChannelInlineProperty *group);
    TBaseChannelInlineProperty *GetGroup() const { return m_group; }

    bool HasLinkRows() const { return m_hasLinkRows; }
    int GetFirstLinkRow() const { return m_firstLinkRow; }
    TMessageDialog *GetMessageDialog() const;

    // Also when the group asks for its rows to be shown again.
    void RefreshProperties() override;

public slots:
    double OnFinishedEditing() override;

protected:
    // Links a group no longer allows are removed each time the page is shown.
    void showEvent(QShowEvent *event) override;

private:
    void BuildLinkRows();
    void ValidateLinks();
    int ChannelCount() const;
    bool Matches(int channel) const;
    TEditProperty &LinkRow(int tank) { return m_rows[std::size_t(m_firstLinkRow + tank)]; }

    TBaseChannelInlineProperty *m_group = nullptr;
    // On the main screen, which may go first at exit.
    QPointer<TMessageDialog> m_messageDialog;
    EParamID m_linkParamBase = EParamID(0);
    bool m_hasLinkRows = false;
    int m_firstLinkRow = 0;
    std::vector<bool> m_channelMatches;
    // Channels 0 to 8, then at 9 the link of all channels; empty until first read.
    std::vector<int> m_linkValues;

    std::vector<TEditProperty> m_rows;
    // The rows the operator changed since the channel was read.
    QSet<int> m_changedRows;
};

#endif
