#include "TPanelDockManager.h"

#include "TPanelWindow.h"
#include "TPushButton.h"

void TPanelDockManager::PrepareForPanelManagement(QWidget *host)
{
    m_Host = host;
}

int TPanelDockManager::AddPanelWindow(EMapPanelFlags flags, TPanelWindow *panel, TPushButton *button)
{
    if (!m_Host || !panel)
        return -1;
    panel->setParent(m_Host);
    m_Panels.append({flags, panel});
    if (button) {
        QObject::connect(button, &QPushButton::clicked, panel, [this, panel] {
            panel->setVisible(!panel->isVisible());
            UpdatePanels();
        });
    }
    UpdateVerticalPanels(false);
    UpdatePanels();
    return m_Panels.size() - 1;
}

TPanelWindow *TPanelDockManager::GetPanelWindowByID(int id) const
{
    return id >= 0 && id < m_Panels.size() ? m_Panels[id].panel.data() : nullptr;
}

void TPanelDockManager::UpdatePanels()
{
    if (!m_Host)
        return;
    int left = 0;
    int right = m_Host->width();
    for (const SPanel &docked : qAsConst(m_Panels)) {
        TPanelWindow *panel = docked.panel;
        if (!panel || panel->isHidden())
            continue;
        if (docked.flags & MapPanelDockRight) {
            right -= panel->width();
            panel->move(right, 0);
        } else {
            panel->move(left, 0);
            left += panel->width();
        }
    }
}

void TPanelDockManager::UpdateVerticalPanels(bool)
{
    if (!m_Host)
        return;
    for (const SPanel &docked : qAsConst(m_Panels)) {
        if (docked.panel)
            docked.panel->resize(docked.panel->width(), m_Host->height());
    }
}
