#ifndef TMULTICHANNELLINKINLINEEDIT_H
#define TMULTICHANNELLINKINLINEEDIT_H

#include "TWindow.h"

class TBaseChannelInlineProperty;

// An implement settings page for a setting that exists once per channel (tank); what
// the setting is comes from the page's property group.
class TMultiChannelLinkInlineEdit : public TWindow
{
    Q_OBJECT

public:
    explicit TMultiChannelLinkInlineEdit(QWidget *parent);
    ~TMultiChannelLinkInlineEdit() override;

    // The page owns its group from here on; a group given before is deleted.
    void SetGroup(TBaseChannelInlineProperty *group);
    TBaseChannelInlineProperty *GetGroup() const { return m_group; }

private:
    TBaseChannelInlineProperty *m_group = nullptr;
};

#endif
