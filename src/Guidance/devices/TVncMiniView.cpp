#include "TVncMiniView.h"

TVncMiniView::TVncMiniView(QWidget *parent)
    : TWindow(parent)
{
}

// The view shows no remote picture yet, so it carries no title and no tool tips.
void TVncMiniView::OnRemoteViewTitleChange(int, const QString &)
{
}

void TVncMiniView::OnNewTooltip(int, int, int, int, int, int, const QString &)
{
}

void TVncMiniView::OnNewTooltip(int, int, int, int, int, int, const QString &, const QImage &)
{
}

void TVncMiniView::OnClearAllToolTips(int)
{
}
