#include "TMultiListControl.h"

namespace {

constexpr int RowHeight = 50;

} // namespace

TMultiListControl::TMultiListControl(QWidget *parent, const TEditItem &item)
    : QWidget(parent)
{
    SetEditItem(item);
    hide();
}

void TMultiListControl::SetEditItem(const TEditItem &item)
{
    m_Item = item;
    m_Checked.resize(item.Options.size());
}

void TMultiListControl::SetOptionChecked(int option, bool checked)
{
    if (option >= 0 && option < m_Checked.size())
        m_Checked[option] = checked;
}

bool TMultiListControl::IsOptionChecked(int option) const
{
    return option >= 0 && option < m_Checked.size() && m_Checked[option];
}

void TMultiListControl::SetChannelList(int row, const QString &title, const QVector<int> &ids,
                                       const QVector<QString> &longNames, const QVector<QString> &shortNames)
{
    if (!IsRow(row))
        return;
    SRow &entry = m_Rows[row];
    entry.title = title;
    entry.ids = ids;
    entry.longNames = longNames;
    entry.shortNames = shortNames;
    entry.selected = -1;
}

QString TMultiListControl::GetChannelListTitle(int row) const
{
    return IsRow(row) ? m_Rows[row].title : QString();
}

QVector<int> TMultiListControl::GetChannelIDs(int row) const
{
    return IsRow(row) ? m_Rows[row].ids : QVector<int>();
}

QVector<QString> TMultiListControl::GetChannelNames(int row) const
{
    return IsRow(row) ? m_Rows[row].longNames : QVector<QString>();
}

void TMultiListControl::ShowHideButtonControls(int row, bool shown)
{
    if (IsRow(row))
        m_Rows[row].buttonsShown = shown;
}

bool TMultiListControl::AreButtonControlsShown(int row) const
{
    return IsRow(row) && m_Rows[row].buttonsShown;
}

void TMultiListControl::setSelectedChannel(int row, int id)
{
    if (IsRow(row))
        m_Rows[row].selected = m_Rows[row].ids.indexOf(id);
}

int TMultiListControl::getSelectedChannel(int row) const
{
    if (!IsRow(row))
        return -1;
    const SRow &entry = m_Rows[row];
    return entry.selected >= 0 && entry.selected < entry.ids.size() ? entry.ids[entry.selected] : -1;
}

void TMultiListControl::setSelectedIndex(int row, int index)
{
    if (IsRow(row))
        m_Rows[row].selected = index >= 0 && index < m_Rows[row].ids.size() ? index : -1;
}

int TMultiListControl::getSelectedIndex(int row) const
{
    return IsRow(row) ? m_Rows[row].selected : -1;
}

int TMultiListControl::getMaxIndex(int row) const
{
    return IsRow(row) ? m_Rows[row].ids.size() - 1 : -1;
}

QRect TMultiListControl::GetEditButtonGlobalRect(int row) const
{
    const QRect button(width() - RowHeight, GetMultiListControlHeight() - (RowCount - row) * RowHeight, RowHeight,
                       RowHeight);
    return button.translated(mapToGlobal(QPoint(0, 0)));
}

int TMultiListControl::GetMultiListControlHeight() const
{
    return (m_Item.Options.size() + RowCount) * RowHeight;
}

void TMultiListControl::Place(const QPoint &topLeft, const QSize &size, const QSize &, bool)
{
    const QPoint place = parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft;
    setGeometry(QRect(place, QSize(size.width(), GetMultiListControlHeight())));
}

void TMultiListControl::ToggleOption(int option)
{
    if (option < 0 || option >= m_Checked.size())
        return;
    m_Checked[option] = !m_Checked[option];
    emit selectionChanged(option);
}

void TMultiListControl::PressEditButton(int row)
{
    if (AreButtonControlsShown(row))
        emit middleButtonClicked(row);
}

void TMultiListControl::StepChannel(int row, int index)
{
    if (AreButtonControlsShown(row))
        emit SelectedChannel(row, index);
}

void TMultiListControl::Confirm()
{
    hide();
    emit NewValue(m_Item.Value);
}

void TMultiListControl::Cancel()
{
    hide();
    emit NumberPadCancelled();
}
