#ifndef TPROPERTYWIDGET_H
#define TPROPERTYWIDGET_H

#include "TEditItem.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One property row: its name with an icon on the left and its value on a button on the
// right. A click on the button opens the row's editor (a list of options, a number or
// a text); a value the operator enters there is announced with ValueChanged.
class TPropertyWidget : public QWidget
{
    Q_OBJECT

public:
    // Property kinds.
    enum EKind
    {
        TextProperty = 0,
        ListProperty = 1,
        NumberProperty = 2,
    };

    // id is the makers' row number, -1 for none.
    TPropertyWidget(QWidget *parent, int id);

    // The kind; the second argument is the makers' custom editor, null for the kind's own.
    void SetPropertyType(int kind, QWidget *editor);
    int GetPropertyType() const { return m_Kind; }
    void SetPropertyName(const QString &name);
    QString GetPropertyName() const;
    void SetPropertyIcon(const QString &name) { m_IconName = name; }
    QString GetPropertyIcon() const { return m_IconName; }
    // The row's range, step and options.
    void SetProperties(const TEditItem &item);
    const TEditItem &GetProperties() const { return m_Item; }
    // The text shown on the value button.
    void SetPropertyValue(const QString &text);
    QString GetPropertyValue() const;
    // The value: the chosen option's index for a list, the number for a number row. A
    // list shows the option's text.
    void SetNumericalValue(double value);
    double GetNumericalValue() const { return m_Value; }
    // A text of its own on the value button, in a font of size pixels, and its icon.
    void SetButtonText(const QString &text, int size);
    void SetButtonIcon(const QString &name) { m_ButtonIcon = name; }
    QString GetButtonIcon() const { return m_ButtonIcon; }
    // When false a click only announces Clicked and the owner opens the editor itself.
    void SetEditOnClick(bool edit) { m_EditOnClick = edit; }

    // What the editor does with the operator's entry: the option of that index, a number
    // kept inside the row's range, or a text.
    void ChooseOption(int index);
    void EnterNumber(double value);
    void EnterText(const QString &text);
    bool IsEditorOpen() const { return m_EditorOpen; }
    QPushButton *GetValueButton() const { return m_Button; }

signals:
    void ValueChanged();
    // The operator finished an entry in the row's editor; sent after ValueChanged.
    void NewValue();
    void Clicked();

public slots:
    // Opens the row's editor.
    void OnEditProperty();
    void CloseEditor() { m_EditorOpen = false; }

private:
    void OnButtonClicked();

    QLabel *m_Name;
    QPushButton *m_Button;
    TEditItem m_Item;
    int m_Kind = TextProperty;
    double m_Value = 0.0;
    QString m_IconName;
    QString m_ButtonIcon;
    bool m_EditOnClick = true;
    bool m_EditorOpen = false;
};

#endif
