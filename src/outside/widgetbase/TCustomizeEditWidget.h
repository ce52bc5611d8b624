#ifndef TCUSTOMIZEEDITWIDGET_H
#define TCUSTOMIZEEDITWIDGET_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// The list in which the operator chooses which elements of a dashboard block it shows:
// one check per element, under the element's label.
class TCustomizeEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TCustomizeEditWidget(QWidget *parent = nullptr);

    void AppendElement(const QString &label, bool state);
    int GetElementCount() const { return m_Labels.size(); }
    // False and empty for an index outside the elements.
    bool GetElementState(int index) const;
    QString GetElementLabel(int index) const;
    // An index outside the elements, or the state it has already, changes nothing.
    void SetElementState(int index, bool state);
    void SetElementLabel(int index, const QString &label);

signals:
    void ElementStateChanged(int index, bool state);

private:
    QStringList m_Labels;
    QList<bool> m_States;
};

#endif
