#ifndef TPANELDOCKMANAGER_H
#define TPANELDOCKMANAGER_H

#include "EMapPanelFlags.h"

#include <QPointer>
#include <QVector>

class QWidget;
class TPanelWindow;
class TPushButton;

// Base of a widget that panels dock on: each added panel becomes the host's child and
// sits at the host's left or right edge, the panels of one edge side by side in the
// order they were added, within the limits the host answers. A panel's button belongs
// to the host, which decides what it does; the dock only shows or hides it.
class TPanelDockManager
{
public:
    virtual ~TPanelDockManager() = default;

    // The widget the panels dock on; called once before the first panel is added.
    void PrepareForPanelManagement(QWidget *host);
    // Answers the panel's id; -1 without a host or panel. The panel starts hidden.
    virtual int AddPanelWindow(EMapPanelFlags flags, TPanelWindow *panel, TPushButton *button);
    // Null for an id never handed out.
    TPanelWindow *GetPanelWindowByID(int id) const;

    // Lays the shown panels out along their edges.
    void UpdatePanels();
    // Gives every panel the height between the top and bottom limits; animate is the
    // caller's wish for a gradual change, which this dock shows at once.
    void UpdateVerticalPanels(bool animate);

    // Unknown ids are ignored.
    void SetPanelWindowVisible(int id, bool visible);
    bool IsPanelWindowVisible(int id) const;
    void SetPanelWindowButtonVisible(int id, bool visible);
    bool IsPanelWindowButtonVisible(int id) const;

    // A panel dragged to a new position; done at the end of the drag.
    void OnPanelMoveX(int id, int x, bool done);
    void OnPanelMoveY(int id, int y, bool done);
    // A panel changed its size.
    void OnPanelShapeChanged(int id);
    void OnPanelAnimationTimerTimeout();

protected:
    // Where panels may go, in the host's coordinates; by default the host's edges.
    virtual int GetPanelTopLimit();
    virtual int GetPanelBottomLimit();
    // y < 0: over the host's full height.
    virtual int GetPanelLeftLimit(int y);
    virtual int GetPanelRightLimit(int y);
    virtual int GetPanelLeftLimitBetween(int y1, int y2);
    virtual int GetPanelRightLimitBetween(int y1, int y2);

private:
    struct SPanel
    {
        EMapPanelFlags flags;
        QPointer<TPanelWindow> panel;
        QPointer<TPushButton> button;
        // The top the operator dragged the panel to; -1 until then.
        int top = -1;
    };

    const SPanel *Find(int id) const;

    QPointer<QWidget> m_Host;
    QVector<SPanel> m_Panels;
};

#endif
