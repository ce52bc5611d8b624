#ifndef TMULTILISTCONTROL_H
#define TMULTILISTCONTROL_H

#include "TEditItem.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class QPushButton;

// A pop-up list of check options with rows of channels below them: each row shows the
// selected entry of its channel list and, while its buttons are shown, steps through
// the list or opens an editor for it.
class TMultiListControl : public QWidget
{
    Q_OBJECT

public:
    TMultiListControl(QWidget *parent, const TEditItem &item);

    void SetEditItem(const TEditItem &item);
    const TEditItem &GetItem() const { return m_Item; }
    void SetTitle(const QString &title)
    {
        m_Title = title;
        setWindowTitle(title);
    }
    QString GetTitle() const { return m_Title; }

    // Options outside the item are ignored, and never checked.
    void SetOptionChecked(int option, bool checked);
    bool IsOptionChecked(int option) const;

    // The row's entries: an id with a long and a short name each. The selection is
    // cleared.
    void SetChannelList(int row, const QString &title, const QVector<int> &ids, const QVector<QString> &longNames,
                        const QVector<QString> &shortNames);
    QString GetChannelListTitle(int row) const;
    QVector<int> GetChannelIDs(int row) const;
    QVector<QString> GetChannelNames(int row) const;
    void ShowHideButtonControls(int row, bool shown);
    bool AreButtonControlsShown(int row) const;
    // Selects the entry with the id; an id the row lacks clears the selection.
    void setSelectedChannel(int row, int id);
    // The selected entry's id; -1 without a selection.
    int getSelectedChannel(int row) const;
    void setSelectedIndex(int row, int index);
    int getSelectedIndex(int row) const;
    int getMaxIndex(int row) const;
    // Where the row's edit button lies on the screen.
    QRect GetEditButtonGlobalRect(int row) const;
    int GetMultiListControlHeight() const;
    // Puts the list's top-left corner at the screen point; the sizes and the flag are
    // the makers' layout hints.
    void Place(const QPoint &topLeft, const QSize &size, const QSize &secondSize, bool flag);

    // The operator's actions.
    void ToggleOption(int option);
    void PressEditButton(int row);
    void StepChannel(int row, int index);
    void Confirm();
    void Cancel();

    static constexpr int RowCount = 3;

    // Where the operator taps, in the list's coordinates: an option's check row, a
    // channel row's step button (direction -1 or 1) and its edit button; empty for a
    // part not shown.
    QRect OptionRect(int option) const;
    QRect StepRect(int row, int direction) const;
    QRect EditRect(int row) const;

protected:
    // The list's face: its title, a check row per offered option, a row per channel list
    // (with step and edit buttons while they are shown) and OK and Cancel; a tap on a
    // part runs the operator's action of that part.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

signals:
    void NewValue(double value);
    void selectionChanged(int option);
    void middleButtonClicked(int row);
    void SelectedChannel(int row, int index);
    void NumberPadCancelled();

private:
    struct SRow
    {
        QString title;
        QVector<int> ids;
        QVector<QString> longNames;
        QVector<QString> shortNames;
        int selected = -1;
        bool buttonsShown = false;
    };

    bool IsRow(int row) const { return row >= 0 && row < RowCount; }
    // An option with a text is offered; one without is not shown.
    bool IsOffered(int option) const;
    // Whether the channel row has entries to show.
    bool IsRowShown(int row) const { return IsRow(row) && !m_Rows[row].ids.isEmpty(); }
    QRect ChannelRowRect(int row) const;
    QRect ConfirmRect() const;
    QRect CancelRect() const;
    void resizeEvent(QResizeEvent *event) override;

    TEditItem m_Item;
    QString m_Title;
    QVector<bool> m_Checked;
    SRow m_Rows[RowCount];
    QPushButton *m_ConfirmButton;
    QPushButton *m_CancelButton;
};

#endif
