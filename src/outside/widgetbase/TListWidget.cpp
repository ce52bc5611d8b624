#include "TListWidget.h"

#include <QListWidgetItem>
#include <QSize>

TListWidget::TListWidget(QWidget *parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
}

void TListWidget::AddString(const QString &text, int height, int iconSize, const QIcon &icon)
{
    auto *item = new QListWidgetItem(icon, text);
    item->setSizeHint(QSize(0, height));
    if (iconSize > 0)
        setIconSize(QSize(iconSize, iconSize));
    addItem(item);
}
