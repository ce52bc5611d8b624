#ifndef TBASECHANNELINLINEPROPERTY_H
#define TBASECHANNELINLINEPROPERTY_H

#include "TConfigManager.h"
#include "TEditProperty.h"

#include <QObject>
#include <QString>

#include <vector>

// The content of a multi-channel implement page: one kind of setting that exists once
// per channel (tank, 0 to 8). A group builds the setting's rows, reads a channel into
// its working values, applies edits, writes a channel back or copies another channel's
// settings onto it. Channel -1 is the page's link tab: nothing is read for it and
// every row is hidden there. A group has no Qt parent: the page that shows it keeps it.
class TBaseChannelInlineProperty : public QObject
{
    Q_OBJECT

public:
    ~TBaseChannelInlineProperty() override = default;

    // Product kinds: 1 liquid, 2 granular, 3 NH3.
    virtual int GetProductKind() = 0;
    // The rows in display order; GetChannelProperties answers as many in the same order.
    virtual std::vector<TEditProperty> GetProperties() = 0;
    virtual void RestoreChannel(int channel) = 0;
    // The rows with the working values and their visibility and enabling.
    virtual std::vector<TEditProperty> GetChannelProperties(int channel) = 0;
    // One finished edit of the row; the group then emits SignalRefreshProperty.
    virtual void SetPropertyValue(int channel, int row, float value) = 0;
    // The working values (copy false) or the stored settings of channel source (copy
    // true) into the channel's parameters; nothing for a channel or source above 8.
    virtual void StoreChannel(int channel, bool copy, int source) = 0;
    // On refusal the group tells the operator why.
    virtual bool ValidateChannel(int channel);
    virtual bool IsSafeToClose();
    virtual bool SupportsChannelLinks();
    // Parameter base + c holds the link of channel c, base + 9 that of all channels:
    // 0 own settings, k (1 to 9) the settings of channel k.
    virtual EParamID GetLinkParameterBase();
    virtual bool ValidateLinksOnShow();
    virtual bool CanLinkChannels(int a, int b);
    virtual QString GetScreenTitle(int page, int flags, const QString &text);
    virtual QString GetIndexedButtonTooltip(int index, int flags, const QString &text);
    virtual bool UsesChannelTabFilter();
    virtual bool IsChannelTabAllowed(int channel);
    virtual bool HasActivePropertyPageParameter();
    virtual EParamID GetActivePropertyPageParameter();

signals:
    // The page shows the group's rows again.
    void SignalRefreshProperty();

protected:
    TBaseChannelInlineProperty() = default;

    std::vector<TEditProperty> m_properties;
    QString m_name;
};

#endif
