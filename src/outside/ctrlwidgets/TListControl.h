#ifndef TLISTCONTROL_H
#define TLISTCONTROL_H

#include "SharedPixmapId.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

// A touch list of texts in which the operator selects one item, or several in the
// multiple selection mode. Each release of a finger on a row is announced with the row.
class TListControl : public QWidget
{
    Q_OBJECT

public:
    enum ESelectionMode
    {
        SingleSelection = 0,
        MultipleSelection = 1,
    };

    // name: the list's object name.
    TListControl(QWidget *parent, const QString &name);

    void SetItems(const QStringList &items);
    void Clear();
    // Appends an item; answers its row.
    int AddString(const QString &text);
    // The same with the makers' item flags and icon, which this list does not draw.
    int AddString(const QString &text, int flags, const QString &iconName);
    // Nothing to prepare in this list; kept for the callers that set it up.
    void Setup() {}
    // Places the list in its parent; the row margin and the scroll-bar choice are the
    // makers' drawing, kept for whoever asks.
    void SetListGeometry(int x, int y, int width, int height, int margin, bool scrollBar);
    int GetListMargin() const { return m_ListMargin; }
    bool HasListScrollBar() const { return m_ScrollBar; }
    // Data kept with the item of a row under a role (Qt::UserRole and above); an
    // invalid value for a row outside the list.
    void SetItemData(int row, int role, const QVariant &data);
    QVariant GetItemData(int row, int role) const;
    int GetItemCount() const;
    // Empty for a row outside the list.
    QString GetItemText(int row) const;

    // Selects or deselects the item of that text; in the single mode a selection
    // replaces the one before. A text not in the list changes nothing.
    void SelectItem(const QString &text, bool select);
    // The first selected item, empty when none is.
    QString GetSelectedItem() const;
    // The selected items in list order.
    QStringList GetSelectedItems() const;
    // The row of the first selected item, -1 when none is.
    int GetSelectedRow() const;
    bool IsAnythingSelected() const;
    bool IsItemSelected(int row) const;
    // Selects or deselects the item of a row, as SelectItem does by text.
    void SelectRow(int row, bool select);
    // The rows of the selected items in list order.
    QList<int> GetSelectedRows() const;
    void ClearSelection();
    // Every item selected; in the single mode only the first.
    void SelectAll();
    // Selects the items of those texts in addition to what is selected.
    void SelectItems(const QStringList &texts);
    // The row of the first item of that text, -1 when none has it.
    int GetIndexfromText(const QString &text) const;

    // Switching to the single mode keeps only the first selected item.
    void SetSelectionMode(int mode);
    int GetSelectionMode() const { return m_Mode; }
    // The makers' row backgrounds, normal and selected.
    void SetButtonsBackground(SharedPixmapId normal, SharedPixmapId selected);
    SharedPixmapId GetButtonsBackground() const { return m_Background; }

    // The operator releases a finger on the row: it is selected (toggled in the
    // multiple mode) and announced.
    void ReleaseOnRow(int row);

signals:
    void MouseReleased(int row);
    // A row was clicked (the operator released on it), announced after MouseReleased.
    void Click(int row);
    void DoubleClick(int row);
    // The selection changed; row is the current row (-1 in an empty list).
    void SelectionChanged(int row);

protected:
    QListWidget *GetList() const { return m_List; }

private:
    QListWidget *m_List;
    int m_Mode = SingleSelection;
    int m_ListMargin = 0;
    bool m_ScrollBar = false;
    SharedPixmapId m_Background = SharedPixmapId(0);
    SharedPixmapId m_SelectedBackground = SharedPixmapId(1);
};

#endif
