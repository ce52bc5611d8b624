#include "TVncFullView.h"

TVncFullView::TVncFullView(QWidget *parent)
    : TWindow(parent)
{
}

void TVncFullView::OnMaximizeFullView(int)
{
    // No window manager maximises remote views yet.
}

// The view shows no remote picture yet, so it carries no tool tips.
void TVncFullView::OnNewTooltip(int, int, int, int, int, int, const QString &)
{
}

void TVncFullView::OnNewTooltip(int, int, int, int, int, int, const QString &, const QImage &)
{
}

void TVncFullView::OnClearAllToolTips(int)
{
}
