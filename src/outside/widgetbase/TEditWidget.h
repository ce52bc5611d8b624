#ifndef TEDITWIDGET_H
#define TEDITWIDGET_H

#include "TEditItem.h"

#include <QWidget>

// A pop-up number editor over one edit item: the operator steps or types a value
// inside the item's range, and an accepted value is announced with NewValue.
class QLabel;

class TEditWidget : public QWidget
{
    Q_OBJECT

public:
    TEditWidget(QWidget *parent, const TEditItem &item);

    // The widget an editor opened from the widget lies over: the one of the widget's
    // ancestors that its window holds directly (the screen's canvas of the view it is in,
    // over the whole screen and in front as the view is), else the window itself.
    static QWidget *HostFor(QWidget *widget);
    // The item as the operator reads and types it: for an item of a units type without a
    // unit text of its own, in the console's units (its own type where they are metric,
    // else the non-metric unit among its unit increments), with the factor from the stored
    // value to the shown one and that unit's abbreviation.
    static TEditItem InShownUnit(const TEditItem &item);

    const TEditItem &GetItem() const { return m_Item; }
    void SetValue(double value) { m_Item.Value = value; }
    double GetValue() const { return m_Item.Value; }
    // Shows the editor with its top-left corner at the screen point and that size, kept
    // between the top and bottom screen rows.
    void ShowEditor(const QPoint &topLeft, const QSize &size, int top, int bottom);

    // Places the editor in its parent's coordinates with its top-left corner at anchor
    // and that size, kept between the top and bottom rows; with centred, anchor is its
    // centre instead. It is not shown: the caller makes it visible.
    void PlaceEditor(const QPoint &anchor, const QSize &size, int top, int bottom, bool centred);
    // The number of decimals the operator may type, which an accepted value is rounded
    // to; -1 (the default) takes the value as typed.
    void SetDecimals(int decimals)
    {
        m_Decimals = decimals;
        ShowItemOnKeypad();
    }
    int GetDecimals() const { return m_Decimals; }

    // The operator accepts value: rounded to the decimals of its shown unit (the value
    // times the item's factor), kept inside the item's range
    // and announced.
    void Accept(double value);

    // The next edit's item (a pad is reused for one edit after another): its range, value,
    // step and decimals.
    void SetEditItem(const TEditItem &item)
    {
        m_Item = item;
        ShowItemOnKeypad();
    }
    // The text of the item's option; empty outside the options.
    QString GetOptionText(int index) const { return m_Item.Options.value(index); }
    void SetTitle(const QString &title) { m_Title = title; }
    QString GetTitle() const { return m_Title; }
    // Puts the editor's top-left corner at the screen point with that size; the second
    // size and the flag are the makers' layout hints, which this editor draws no
    // differently.
    void Place(const QPoint &topLeft, const QSize &size, const QSize &secondSize, bool flag);
    int GetEditWidgetHeight() const { return height(); }
    // The width the editor's value field and its buttons take.
    int getValueFieldButtonWidth() const { return ValueFieldButtonWidth; }
    // The operator picks the option at index: the value follows, and the choice is told.
    void Select(int index);
    // The operator leaves the editor without a value.
    void Cancel();

    // A number editor gets its keypad: a field that opens on the item's value (in the
    // shown unit, the stored value times the item's factor) with the unit and the limits
    // beside it, number and sign keys whose first press replaces the shown value, Clear,
    // OK and Cancel. OK takes the typed number back to the stored unit and accepts it.
    // Made once; a choice list has none.
    void UseKeypad();
    bool HasKeypad() const { return m_Typed != nullptr; }
    // What the keypad's field shows; empty without a keypad.
    QString GetTypedText() const;
    // The keypad's key of that text (a digit, ".", "-", "Clear", "OK", "Cancel") is pressed.
    void PressKey(const QString &key);

    // A multiple selection list (the item's MultipleSelection): a touch on an option ticks
    // it or clears its tick, OK accepts the ticks (GetItem().OptionsSelected) with
    // SelectionAccepted, Cancel leaves them as they were.
    bool IsMultipleSelection() const { return IsChoiceList() && m_Item.MultipleSelection; }
    // A choice list's parts as a reader of the screen sees them, one entry each:
    // "text<TAB>state<TAB>x,y,width,height<TAB>enabled", the state "chosen" or empty.
    Q_INVOKABLE QStringList ShownRows() const;
    void ToggleOption(int index);

signals:
    void NewValue(double value);
    void SelectionAccepted();
    void selectionChanged(int index);
    void NumberPadCancelled();

protected:
    // A choice list's face: its title, a row per option with the chosen one marked,
    // and Cancel; tapping an option picks and accepts it and closes the list.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A keypad opens on the value it edits.
    void showEvent(QShowEvent *event) override;

private:
    bool IsChoiceList() const { return m_Item.Kind == TEditItem::ChoiceKind; }
    QRect OptionRect(int index) const;
    // Where the options' view ends, above Cancel (and OK); whether the option lies wholly
    // in it; how far the options pan at most, 0 where they fit.
    int OptionsBottom() const;
    bool OptionInView(int index) const;
    int ListOffsetLimit() const;
    // The option under the point is chosen and accepted, and the list closes.
    void ChooseAt(const QPoint &point);
    QRect CancelRect() const;
    // A multiple selection's OK, between its options and Cancel.
    QRect AcceptRect() const;
    int ChoiceListHeight() const;
    // The parts of a choice list below its options: Cancel, and OK before it for a
    // multiple selection.
    int ClosingParts() const { return IsMultipleSelection() ? 2 : 1; }
    QString ShownNumber(double stored) const;
    // A date (a day number) or a time of day (in hours) is typed digit by digit into its
    // fields, the separators put in between them.
    bool IsDateItem() const { return m_Item.DateEntry || m_Item.ValueFormat == TEditItem::DateFormat; }
    bool IsTimeItem() const { return m_Item.TimeEntry || m_Item.ValueFormat == TEditItem::TimeFormat; }
    // The value the typed text stands for; false when it stands for none.
    bool TypedValue(double &value) const;
    void ShowItemOnKeypad();

    QLabel *m_Typed = nullptr;
    QLabel *m_Unit = nullptr;
    QLabel *m_Limits = nullptr;
    // The next key replaces the shown value instead of adding to it.
    bool m_FreshEntry = true;

    static constexpr int ValueFieldButtonWidth = 200;

    TEditItem m_Item;
    QString m_Title;
    // How far the options are panned up, and where a finger went down on them (y < 0
    // while none is down), at which offset, and whether it has panned them since.
    int m_ListOffset = 0;
    QPoint m_PressedAt {-1, -1};
    int m_PressOffset = 0;
    bool m_Panned = false;
    int m_Decimals = -1;

    // --- The pad's lettering ----------------------------------------------------------
public:
    // The smallest and largest pixel sizes the pad's texts may take as it is sized.
    void SetFontSizes(int smallest, int largest)
    {
        m_SmallestFontSize = smallest;
        m_LargestFontSize = largest;
    }
    int GetSmallestFontSize() const { return m_SmallestFontSize; }
    int GetLargestFontSize() const { return m_LargestFontSize; }

private:
    int m_SmallestFontSize = 12;
    int m_LargestFontSize = 16;
};

#endif
