#ifndef TCUSTOMIZEEDITWIDGET_H
#define TCUSTOMIZEEDITWIDGET_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;

// The list in which the operator chooses which elements of a dashboard block it shows:
// one check per element, under the element's label.
class TCustomizeEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TCustomizeEditWidget(QWidget *parent = nullptr);

    void AppendElement(const QString &label, bool state);
    void ClearElements();
    int GetElementCount() const { return m_Labels.size(); }
    // False and empty for an index outside the elements.
    bool GetElementState(int index) const;
    QString GetElementLabel(int index) const;
    // An index outside the elements, or the state it has already, changes nothing.
    void SetElementState(int index, bool state);
    void SetElementLabel(int index, const QString &label);

    // Shows the list to the operator over the screen that holds its block, titled, one
    // button per element and Done below them. With a maximum of zero or more, no more
    // elements than that may be ticked; a negative maximum sets no limit.
    void Open(const QString &title, int maximumSelection);
    bool IsOpen() const { return isVisible(); }
    // The button that ticks or clears the element while the list is open; null otherwise.
    QPushButton *GetElementButton(int index) const;
    QPushButton *GetDoneButton() const { return m_Done; }
    // A button beside Done that closes the list and asks for another; none while empty.
    void SetMoreButton(const QString &text) { m_MoreText = text; }

public slots:
    // Done: the list goes back to its block and the choice is final.
    void Close();

signals:
    void ElementStateChanged(int index, bool state);
    // The operator has closed the open list.
    void EditingFinished();
    void MoreRequested();

private:
    void Build(const QString &title);
    void OnElementToggled(int index, bool checked);

    QStringList m_Labels;
    QList<bool> m_States;
    int m_MaximumSelection = -1;
    // The block the list belongs to; it stands over the block's screen while open.
    QPointer<QWidget> m_Home;
    QList<QPushButton *> m_Buttons;
    QPushButton *m_Done = nullptr;
    QString m_MoreText;
};

#endif
