#ifndef TEDITBUTTON_H
#define TEDITBUTTON_H

#include "TEditItem.h"
#include "TPushButton.h"
#include "TUnitsSelectorProps.h"

#include <QList>
#include <QPointer>

class TEditWidget;
class TMessageDialog;

// Where a value button stands beside the point it names.
enum tagEEditButtonStyle
{
    EditButtonCentred = 0,
    EditButtonRightOfPoint = 1,
    EditButtonLeftOfPoint = 2,
};

// A button that shows one value of its edit item with its unit. Pressing it opens the
// number pad over the item's range; an accepted value is announced with NewValue. A
// button marked not editable tells the operator why instead, and a button whose item's
// editable check refuses runs the item's refusal notice.
class TEditButton : public TPushButton
{
    Q_OBJECT

public:
    TEditButton(QWidget *parent, const QString &identifier, int style);
    ~TEditButton() override;

    // The item's range, unit, decimals and gates; the value shown stays.
    void SetProperties(const TEditItem &item);
    const TEditItem &GetProperties() const { return m_Item; }
    void SetCurrentValue(double value);
    double GetCurrentValue() const { return m_Item.Value; }
    void SetEditable(bool editable, const QString &reason);
    bool IsEditable() const { return m_Editable; }
    QString GetNotEditableReason() const { return m_Reason; }
    void SetButtonStyle(int style);
    int GetButtonStyle() const { return m_Style; }
    // The units the operator may switch the shown value to; the first is the item's own.
    void SetUnitsSelector(const QList<TUnitsSelectorProps> &units) { m_Units = units; }
    QList<TUnitsSelectorProps> GetUnitsSelector() const { return m_Units; }

    // The number pad while it is open for this button, else null.
    TEditWidget *GetNumberPad() const;
    // The dialog that tells why the value cannot be edited here.
    TMessageDialog *GetNotEditableDialog() const { return m_NotEditableDialog; }

signals:
    void NewValue(double value);
    void NumberPadCancelled();
    void NotEditableMessageDialogAccepted();

private slots:
    void OnPressed();

private:
    void UpdateText();
    void OpenNumberPad();

    TEditItem m_Item;
    QList<TUnitsSelectorProps> m_Units;
    QString m_Reason;
    QPointer<TEditWidget> m_NumberPad;
    TMessageDialog *m_NotEditableDialog = nullptr;
    int m_Style;
    bool m_Editable = true;
};

#endif
