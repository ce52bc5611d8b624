#include "TListControl.h"

#include <QListWidget>
#include <QVBoxLayout>

TListControl::TListControl(QWidget *parent, const QString &name)
    : QWidget(parent)
    , m_List(new QListWidget(this))
{
    setObjectName(name);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_List);
    // The list widget has already applied the press to its selection.
    connect(m_List, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) {
                // What the release does may clear the list and free the item.
                const int row = m_List->row(item);
                emit MouseReleased(row);
                emit Click(row);
            });
    connect(m_List, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit DoubleClick(m_List->row(item)); });
    connect(m_List, &QListWidget::itemSelectionChanged, this, [this] { emit SelectionChanged(m_List->currentRow()); });
}

void TListControl::SetItems(const QStringList &items)
{
    m_List->clear();
    m_List->addItems(items);
}

void TListControl::Clear()
{
    m_List->clear();
}

int TListControl::AddString(const QString &text)
{
    m_List->addItem(text);
    return m_List->count() - 1;
}

void TListControl::SetItemData(int row, int role, const QVariant &data)
{
    if (QListWidgetItem *item = m_List->item(row))
        item->setData(role, data);
}

QVariant TListControl::GetItemData(int row, int role) const
{
    const QListWidgetItem *item = m_List->item(row);
    return item ? item->data(role) : QVariant();
}

bool TListControl::IsItemSelected(int row) const
{
    const QListWidgetItem *item = m_List->item(row);
    return item && item->isSelected();
}

void TListControl::SelectRow(int row, bool select)
{
    QListWidgetItem *item = m_List->item(row);
    if (!item)
        return;
    if (select && m_Mode == SingleSelection)
        m_List->clearSelection();
    item->setSelected(select);
}

QList<int> TListControl::GetSelectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_List->count(); ++row) {
        if (m_List->item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

int TListControl::GetItemCount() const
{
    return m_List->count();
}

QString TListControl::GetItemText(int row) const
{
    const QListWidgetItem *item = m_List->item(row);
    return item ? item->text() : QString();
}

void TListControl::SelectItem(const QString &text, bool select)
{
    const QList<QListWidgetItem *> found = m_List->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    if (select && m_Mode == SingleSelection)
        m_List->clearSelection();
    found.first()->setSelected(select);
}

QString TListControl::GetSelectedItem() const
{
    const QStringList selected = GetSelectedItems();
    return selected.isEmpty() ? QString() : selected.first();
}

QStringList TListControl::GetSelectedItems() const
{
    QStringList selected;
    for (int row = 0; row < m_List->count(); ++row) {
        if (m_List->item(row)->isSelected())
            selected.append(m_List->item(row)->text());
    }
    return selected;
}

int TListControl::GetSelectedRow() const
{
    for (int row = 0; row < m_List->count(); ++row) {
        if (m_List->item(row)->isSelected())
            return row;
    }
    return -1;
}

bool TListControl::IsAnythingSelected() const
{
    return !m_List->selectedItems().isEmpty();
}

void TListControl::ClearSelection()
{
    m_List->clearSelection();
}

void TListControl::SelectAll()
{
    if (m_Mode == SingleSelection)
        SelectRow(0, true);
    else
        m_List->selectAll();
}

void TListControl::SelectItems(const QStringList &texts)
{
    for (const QString &text : texts)
        SelectItem(text, true);
}

int TListControl::GetIndexfromText(const QString &text) const
{
    for (int row = 0; row < m_List->count(); ++row) {
        if (m_List->item(row)->text() == text)
            return row;
    }
    return -1;
}

void TListControl::SetSelectionMode(int mode)
{
    m_Mode = mode == MultipleSelection ? MultipleSelection : SingleSelection;
    if (m_Mode == SingleSelection) {
        const QString first = GetSelectedItem();
        m_List->clearSelection();
        m_List->setSelectionMode(QAbstractItemView::SingleSelection);
        if (!first.isEmpty())
            SelectItem(first, true);
    } else {
        m_List->setSelectionMode(QAbstractItemView::MultiSelection);
    }
}

void TListControl::SetButtonsBackground(SharedPixmapId normal, SharedPixmapId selected)
{
    m_Background = normal;
    m_SelectedBackground = selected;
}

void TListControl::ReleaseOnRow(int row)
{
    QListWidgetItem *item = m_List->item(row);
    if (!item)
        return;
    if (m_Mode == MultipleSelection) {
        item->setSelected(!item->isSelected());
    } else {
        m_List->clearSelection();
        item->setSelected(true);
    }
    emit MouseReleased(row);
    emit Click(row);
}

int TListControl::AddString(const QString &text, int, const QString &)
{
    return AddString(text);
}

void TListControl::SetListGeometry(int x, int y, int width, int height, int margin, bool scrollBar)
{
    m_ListMargin = margin;
    m_ScrollBar = scrollBar;
    setGeometry(x, y, width, height);
}
