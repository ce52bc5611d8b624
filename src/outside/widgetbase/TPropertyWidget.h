#ifndef TPROPERTYWIDGET_H
#define TPROPERTYWIDGET_H

#include "SharedPixmapId.h"
#include "TEditItem.h"

#include <QPointer>
#include <QPoint>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class TEditWidget;
class TTextEditWidget;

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
    // The row's range, step and options. An item with a folder path lists its extra
    // entries and then the folder's sub-folders, sorted, as its options.
    void SetProperties(const TEditItem &item);
    const TEditItem &GetProperties() const { return m_Item; }
    // A copy of the row's item, to change and give back with SetProperties.
    TEditItem GetItemProperty() const { return m_Item; }
    // A multiple-choice list: whether the option is chosen; and the list editor's
    // highlight taken off, the choices staying as they are.
    bool IsTextItemSelected(int index) const;
    void UnSelectAllListItems();
    // A multiple-choice list: every option on offer chosen, and one option chosen or not.
    void SelectAllListItems();
    void SelectTextItem(int index, bool selected);
    int GetHighlightedItem() const { return m_Highlighted; }
    // The value's text; a list row with an option of that text also takes its index.
    void SetPropertyValue(const QString &text);
    QString GetPropertyValue() const;
    // What the value button shows while the value is empty ("<Select Client>").
    void SetDisplayValue(const QString &text);
    QString GetDisplayValue() const { return m_DisplayValue; }
    // The text the value button shows now: the value, or the display value without one.
    QString GetShownValue() const;
    // The highest value the row takes: a list's last option index (-1 without options),
    // a number row's maximum, 0 for a text.
    double GetMaximumValue() const;
    // Where the row's icon sits on it, in pixels from its top left corner.
    void SetIconPosition(int x, int y) { m_IconPosition = QPoint(x, y); }
    QPoint GetIconPosition() const { return m_IconPosition; }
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

    // Characters a text row's editor accepts. NoRestriction takes every key;
    // FileNameRestriction refuses the characters no file or folder name may hold.
    enum ETextRestriction
    {
        NoRestriction = 0,
        FileNameRestriction = 1,
    };
    void SetTextRestriction(int restriction) { m_Restriction = restriction; }
    int GetTextRestriction() const { return m_Restriction; }
    // Whether the editor takes the character under the row's restriction.
    bool AcceptsCharacter(QChar character) const;

    // Asked before the editor opens: while it answers false the editor stays shut and the
    // failure notice runs instead. Null for no guard.
    void SetIsEditGuardConditionSatisfiedPtr(bool (*condition)()) { m_EditGuard = condition; }
    void SetDoOnEditGuardConditionFailedPtr(void (*notice)()) { m_EditGuardFailed = notice; }

    // What the editor does with the operator's entry: the option of that index (on a
    // multiple-choice list, chosen or given up in turn), a number
    // kept inside the row's range, or a text typed key by key, of which the editor drops
    // the characters its restriction refuses.
    void ChooseOption(int index);
    void EnterNumber(double value);
    void EnterText(const QString &text);
    // The operator leaves the editor without an entry; a text row says so with
    // TextEditCancel.
    void CancelEditing();
    bool IsEditorOpen() const { return m_EditorOpen; }

    // A row of several selections: the texts of the chosen options in option order, and
    // the choice of exactly the options of those texts (others are ignored).
    QStringList GetMultiSelectPropertyValues() const;
    void SelectMultipleListItems(const QStringList &texts);
    QPushButton *GetValueButton() const { return m_Button; }

    // A text row whose value is a secret: it shows masked, also while it is edited.
    void setAllowHideText(bool hide);
    bool GetAllowHideText() const { return m_HideText; }
    void setMaxLength(int length) { m_Item.MaxLength = length; }
    // Refused, an empty entry leaves the row's text as it was, as if the editor was left.
    void setAllowEmptyStrings(bool allow) { m_AllowEmptyStrings = allow; }
    bool GetAllowEmptyStrings() const { return m_AllowEmptyStrings; }

signals:
    void ValueChanged();
    // The operator finished an entry in the row's editor; sent after ValueChanged.
    void NewValue();
    void Clicked();
    // The operator left a text row's editor without an entry.
    void TextEditCancel();
    // The operator left a multiple-choice list's editor without confirming.
    void MultiSelectionCancelled();

public slots:
    // Opens the row's editor.
    void OnEditProperty();
    void CloseEditor() { m_EditorOpen = false; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnButtonClicked();
    void ShowValue();
    void ArrangeNameAndValue();

    QLabel *m_Name;
    QPushButton *m_Button;
    TEditItem m_Item;
    int m_Kind = TextProperty;
    double m_Value = 0.0;
    QString m_IconName;
    QString m_ButtonIcon;
    bool m_EditOnClick = true;
    bool m_EditorOpen = false;
    QString m_Text;
    QList<int> m_Selected;
    // The item's selection marks and the row's text follow m_Selected.
    void KeepSelection();
    QString m_DisplayValue;
    QPoint m_IconPosition;
    int m_Restriction = NoRestriction;
    int m_Highlighted = -1;
    bool (*m_EditGuard)() = nullptr;
    void (*m_EditGuardFailed)() = nullptr;
    bool m_HideText = false;
    bool m_AllowEmptyStrings = true;

public:
    // The row's pictures from the shared set: its background, and the one while it is
    // chosen; kept for the row's owner, the plain row draws no pictures of its own.
    void SetBackground(SharedPixmapId id) { m_Background = id; }
    void SetBackgroundSelected(SharedPixmapId id) { m_SelectedBackground = id; }
    SharedPixmapId GetBackground() const { return m_Background; }
    SharedPixmapId GetBackgroundSelected() const { return m_SelectedBackground; }

private:
    SharedPixmapId m_Background = SharedPixmapId(0);
    SharedPixmapId m_SelectedBackground = SharedPixmapId(1);

public:
    // The editor the row opened on a touch, while it is open: the option list of a list
    // row, the keypad of a number row; null otherwise.
    TEditWidget *GetOpenEditor() const;

private:
    // Opens the row's editor over its window.
    void OpenEditor();
    QPointer<TEditWidget> m_Editor;
    // A text row's field and keys, over the row's window.
    QPointer<TTextEditWidget> m_TextEditor;
    void OpenTextEditor();
};

#endif
