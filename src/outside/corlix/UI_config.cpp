#include "UI_config.h"

namespace TC::Task_data::UI {

Config::Config(QObject *parent)
    : QObject(parent)
{
}

void Config::set_visible_attributes(const QString &code, const QStringList &attributes)
{
    m_VisibleAttributes.insert(code, attributes);
}

QStringList Config::get_visible_attributes(const QString &code) const
{
    return m_VisibleAttributes.value(code);
}

bool Config::is_element_shown(const QString &fullId) const
{
    return element_full_ids.isEmpty() || element_full_ids.contains(fullId);
}

bool Config::is_attribute_shown(const QString &code, const QString &attribute) const
{
    const auto found = m_VisibleAttributes.constFind(code);
    return found == m_VisibleAttributes.constEnd() || found->contains(attribute);
}

} // namespace TC::Task_data::UI
