/*
 * Stores the texts that describe a slider; an empty name means there is none.
 */
#include "TAttributeSliderConfiguration.h"

TAttributeSliderConfiguration::TAttributeSliderConfiguration(const QString &name, const QString &toolTip,
                                                             const QString &iconName)
    : m_Name(name)
    , m_ToolTip(toolTip)
    , m_IconName(iconName)
{
}
