#include "TInlineEdit.h"

TInlineEdit::TInlineEdit(QWidget *parent, bool tabBar)
    : QWidget(parent)
    , m_TabBar(tabBar)
{
}

double TInlineEdit::OnFinishedEditing()
{
    // A page without rows has no edited value.
    return 0.0;
}
