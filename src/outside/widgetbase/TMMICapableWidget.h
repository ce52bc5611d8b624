#ifndef TMMICAPABLEWIDGET_H
#define TMMICAPABLEWIDGET_H

class QWidget;

// Second base of every widget that the hard keys can work: the knob turns left and
// right, Escape goes back, the knob press enters, and the widget is highlighted while
// the keys are on it. The base versions do nothing and answer the stored settings.
class TMMICapableWidget
{
public:
    virtual ~TMMICapableWidget() = default;

    virtual void OnMMIWheelLeft();
    virtual void OnMMIWheelRight();
    virtual void OnMMIBack();
    virtual void OnMMIHighlightChild(bool highlighted);
    virtual void OnMMIHighlight();
    virtual void OnMMIUnHighlight();
    virtual bool UseDefaultMMIHighlight() const;
    virtual void OnMMIEnter();
    // How the keys move on from this widget; 0 treats it like any other child.
    virtual int GetMMIBehaviour() const;
    virtual int GetMMISortPrecedence() const;
    virtual bool GetMMIColumnFirst() const;
    // The widget the keys go to when they enter this one; null for none.
    virtual QWidget *GetMMIEntryWidget() const;
    virtual bool GetMMICarryOverSelection() const;
    // Milliseconds the keys wait before a highlighted entry is selected.
    virtual int GetMMISelectionDelay() const;

    void SetMMISortPrecedence(int precedence) { m_SortPrecedence = precedence; }
    void SetUseDefaultMMIHighlight(bool use) { m_UseDefaultHighlight = use; }
    void SetMMICarryOverSelection(bool carryOver) { m_CarryOverSelection = carryOver; }
    void SetMMIEntryWidget(QWidget *widget) { m_EntryWidget = widget; }
    void SetMMIBehaviour(int behaviour) { m_Behaviour = behaviour; }
    // Whether the keys walk the widget's children column by column.
    void SetMMIColumnFirst(bool columnFirst) { m_ColumnFirst = columnFirst; }

private:
    int m_SortPrecedence = 0;
    bool m_UseDefaultHighlight = true;
    bool m_CarryOverSelection = false;
    QWidget *m_EntryWidget = nullptr;
    int m_Behaviour = 0;
    bool m_ColumnFirst = false;
};

#endif
