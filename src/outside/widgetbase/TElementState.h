#ifndef TELEMENTSTATE_H
#define TELEMENTSTATE_H

#include "TActivationConfig.h"
#include "TMMIDef.h"

#include <QString>

// One element of a menu as the menu framework keeps it: what it runs, its name and
// icon, its id in the menu and whether it is shown, usable and offered as a shortcut.
// A value type.
class TElementState
{
public:
    TElementState(const TMMIDef &definition, const TActivationConfig &activation, const QString &name,
                  const QString &iconName, int id, bool visible, bool enabled, bool shortcut);

    int GetID() const { return m_ID; }
    // The access-level control the element is; the element's id.
    int GetControlID() const { return m_ID; }
    QString GetName() const { return m_Name; }
    QString GetIconName() const { return m_IconName; }
    TMMIDef GetMMIDef() const { return m_Definition; }
    TActivationConfig GetActivationConfig() const { return m_Activation; }
    bool IsVisible() const { return m_Visible; }
    bool IsEnabled() const { return m_Enabled; }
    bool IsShortcut() const { return m_Shortcut; }

    void SetVisible(bool visible) { m_Visible = visible; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    void SetShortcut(bool shortcut) { m_Shortcut = shortcut; }
    void SetName(const QString &name) { m_Name = name; }
    void SetIconName(const QString &iconName) { m_IconName = iconName; }
    void SetActivationConfig(const TActivationConfig &activation) { m_Activation = activation; }

    bool operator==(const TElementState &other) const;
    bool operator!=(const TElementState &other) const { return !(*this == other); }

private:
    TMMIDef m_Definition;
    TActivationConfig m_Activation;
    QString m_Name;
    QString m_IconName;
    int m_ID;
    bool m_Visible;
    bool m_Enabled;
    bool m_Shortcut;
};

#endif
