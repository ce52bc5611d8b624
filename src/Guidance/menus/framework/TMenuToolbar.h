#ifndef TMENUTOOLBAR_H
#define TMENUTOOLBAR_H

#include "TElementState.h"
#include "TMMICapableWidget.h"
#include "TScrollArea.h"

#include <QPointer>
#include <QRectF>
#include <QVector>

class QLabel;
class QVariantAnimation;
class TToolbarMenuElementButton;

// The joint between a flyout strip and the button of its parent that opened it.
class TMenuToolbarConnector : public QWidget
{
    Q_OBJECT

public:
    TMenuToolbarConnector(QWidget *parent, float scale);

    // Height = the task toolbar button height × scale, truncated.
    void SetScale(float scale);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One menu in the toolbar style: a vertical strip of buttons one button wide. The root
// strip stands at rest at the right edge; a sub-menu's strip slides out left of the
// element that opened it, joined to it by a connector, showing only its shortcut
// elements or all of them. The strip works through its own states towards the target
// state it is given, moved on by the elapsed time that Animate is handed.
class TMenuToolbar : public TScrollArea, public TMMICapableWidget
{
    Q_OBJECT

public:
    // The animation states.
    enum EState
    {
        StateHidden = 0,
        StateSlidingOut = 1,
        StateSlidingIn = 2,
        StateCollapsed = 3,
        StateExpandingToShortcuts = 4,
        StateShortcuts = 5,
        StateExpandingToFull = 6,
        StateCollapsing = 7,
        StateFull = 8,
        StateFullRelaidOut = 9,
        StateShortcutsRelaidOut = 10,
    };

    TMenuToolbar(QWidget *canvas, int menuID, const QString &name, const QVector<TElementState> &elements,
                 float buttonScale);
    ~TMenuToolbar() override;

    void SetElements(const QVector<TElementState> &elements);
    // False when the index has no button.
    bool UpdateElement(int index, const TElementState &element);
    void SetArea(const QRect &area);
    void SetButtonScale(float scale);
    void SetParentToolbar(TMenuToolbar *parent, int elementID);
    TMenuToolbar *GetParentToolbar() const { return m_ParentToolbar; }
    QPoint GetAnchor() const { return m_Anchor; }
    // The top-left of the element's button in the canvas; the strip's position when it
    // has no such element.
    QPoint GetElementPosition(int elementID) const;

    void SetTargetState(int state) { m_TargetState = state; }
    int GetTargetState() const { return m_TargetState; }
    int GetState() const { return m_State; }
    int GetMenuID() const { return m_MenuID; }
    QRect GetCurrentRect() const { return m_CurrentRect.toRect(); }
    float GetCurrentOffset() const { return m_CurrentOffset; }
    // Without animation the buttons jump to their places.
    void SetAnimated(bool animated) { m_JumpButtons = !animated; }
    // Full and still: the root strip.
    void ShowAtRest();
    // Moves the strip on by that much time; true when it moved or changed its state, false
    // when it stands at rest.
    bool Animate(int elapsedMs);

    TMenuToolbarConnector *GetConnector() const { return m_Connector; }
    QVector<TToolbarMenuElementButton *> GetButtons() const;
    QLabel *GetUpIndicator() const { return m_UpIndicator; }
    QLabel *GetDownIndicator() const { return m_DownIndicator; }

    void OnMMIBack() override;
    void OnMMIHighlightChild(bool highlighted) override;
    int GetMMIBehaviour() const override;

signals:
    void ElementPressed(int menuID, int elementID);
    void MenuTouched(int menuID);
    void BackRequested(int menuID);
    void PositionChanged();

public slots:
    void OnButtonClicked(int buttonID);
    void OnMenuScrolled();
    void RecenterOnParent();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TMenuToolbarTestAccess;

    struct SButtonRecord
    {
        TToolbarMenuElementButton *button;
        TElementState element;
        float targetY;
        float currentY;
    };

    void PostEvent(int event);
    void EnterState(int state);
    void UpdateGeometry();
    void UpdateScrollMarks();
    float ButtonPitch() const;
    // The buttons' height of a flyout closed up to its room, or the operator's button size;
    // true when it changed.
    bool FitToRoom();

    int m_MenuID;
    QWidget *m_Content;
    QVector<SButtonRecord> m_Records;
    QPointer<TMenuToolbar> m_ParentToolbar;
    QMetaObject::Connection m_ParentScrollConnection;
    QMetaObject::Connection m_ParentMovedConnection;
    QMetaObject::Connection m_ParentDestroyedConnection;
    int m_AnchorElementID = 0;
    QPoint m_Anchor;
    QRect m_Area {0, 0, -1, -1};
    float m_ButtonScale = 1.0f;
    // The height of the buttons of a flyout closed up to show whole in its room; 0 where
    // they keep the operator's size.
    int m_FittedPitch = 0;
    // A sibling in the canvas, which may go first when the canvas is destroyed.
    QPointer<TMenuToolbarConnector> m_Connector;
    QLabel *m_UpIndicator;
    QLabel *m_DownIndicator;
    int m_State = StateHidden;
    bool m_AtRest = false;
    bool m_JumpButtons = false;
    int m_TargetState = StateHidden;
    float m_TargetOffset = 0.0f;
    float m_CurrentOffset = 0.0f;
    QRectF m_TargetRect {0, 0, 0, 0};
    QRectF m_CurrentRect {0, 0, 0, 0};
    // A finger drawn along a menu taller than its room scrolls it: where it went down,
    // the scroll position then, and whether it has moved far enough to be a drag.
    int m_DragStartY = 0;
    int m_DragStartValue = 0;
    bool m_Dragging = false;
    // A finger let go while still moving fast throws the menu on, slowing to a stop: the
    // finger's last places and times (the events' own), and the glide that runs after it.
    struct SFingerPlace
    {
        int y;
        ulong time;
    };
    void NoteFingerPlace(int y, ulong time);
    void GlideAfterFlick(ulong releaseTime);
    QVector<SFingerPlace> m_FingerPlaces;
    QVariantAnimation *m_Glide = nullptr;
};

#endif
