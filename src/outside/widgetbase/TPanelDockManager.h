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
// order they were added, each shown and hidden by its button.
class TPanelDockManager
{
public:
    virtual ~TPanelDockManager() = default;

    // The widget the panels dock on; called once before the first panel is added.
    void PrepareForPanelManagement(QWidget *host);
    // Answers the panel's id; -1 without a host or panel.
    virtual int AddPanelWindow(EMapPanelFlags flags, TPanelWindow *panel, TPushButton *button);
    // Null for an id never handed out.
    TPanelWindow *GetPanelWindowByID(int id) const;

    // Lays the shown panels out along their edges.
    void UpdatePanels();
    // Gives every panel the host's height; animate is the caller's wish for a
    // gradual change, which this dock shows at once.
    void UpdateVerticalPanels(bool animate);

private:
    struct SPanel
    {
        EMapPanelFlags flags;
        QPointer<TPanelWindow> panel;
    };

    QPointer<QWidget> m_Host;
    QVector<SPanel> m_Panels;
};

#endif
