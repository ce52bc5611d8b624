#ifndef TATTRIBUTESLIDERCONFIGURATION_H
#define TATTRIBUTESLIDERCONFIGURATION_H

#include <QString>

// The slider a colour-mapping editor offers for the mapping's colour attribute: its
// label, tool tip and icon. The default one offers no slider.
class TAttributeSliderConfiguration
{
public:
    TAttributeSliderConfiguration() = default;
    TAttributeSliderConfiguration(const QString &name, const QString &toolTip, const QString &iconName);

    bool IsEnabled() const { return !m_Name.isEmpty(); }
    QString GetName() const { return m_Name; }
    QString GetToolTip() const { return m_ToolTip; }
    QString GetIconName() const { return m_IconName; }

private:
    QString m_Name;
    QString m_ToolTip;
    QString m_IconName;
};

#endif
