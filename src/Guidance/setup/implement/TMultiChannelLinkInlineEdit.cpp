#include "TMultiChannelLinkInlineEdit.h"

#include "TBaseChannelInlineProperty.h"

TMultiChannelLinkInlineEdit::TMultiChannelLinkInlineEdit(QWidget *parent)
    : TWindow(parent)
{
}

// The group has no parent: each re-creation of the screens would leave one behind.
TMultiChannelLinkInlineEdit::~TMultiChannelLinkInlineEdit()
{
    delete m_group;
}

void TMultiChannelLinkInlineEdit::SetGroup(TBaseChannelInlineProperty *group)
{
    if (group != m_group)
        delete m_group;
    m_group = group;
}
