#include "UI_config.h"

#include "Element.h"

namespace TC::Task_data {

void Element_component_filter::config_filt_element_lists_as_whitelist(const QString &element, bool whitelist)
{
    SRule &rule = m_Lists[element];
    rule.set = true;
    rule.whitelist = whitelist;
}

void Element_component_filter::config_filt_attributes_as_whitelist(const QString &element, bool whitelist)
{
    SRule &rule = m_Attributes[element];
    rule.set = true;
    rule.whitelist = whitelist;
}

void Element_component_filter::add_filt_element_list(const QString &element, const QString &list)
{
    SRule &rule = m_Lists[element];
    if (!rule.names.contains(list))
        rule.names << list;
}

void Element_component_filter::add_filt_attribute(const QString &element, const QString &attribute)
{
    SRule &rule = m_Attributes[element];
    if (!rule.names.contains(attribute))
        rule.names << attribute;
}

bool Element_component_filter::Enabled(const QHash<QString, SRule> &rules, const QString &element,
                                       const QString &name)
{
    const auto found = rules.constFind(element);
    if (found == rules.constEnd() || !found->set)
        return true;
    return found->names.contains(name) == found->whitelist;
}

bool Element_component_filter::attribute_enabled(const QString &element, const QString &attribute) const
{
    return Enabled(m_Attributes, element, attribute);
}

bool Element_component_filter::element_list_enabled(const QString &element, const QString &list) const
{
    return Enabled(m_Lists, element, list);
}

bool Element_component_filter::attribute_enabled(const Elements::Client::Element &element,
                                                 const QString &attribute) const
{
    return attribute_enabled(element.GetKind(), attribute);
}

bool Element_component_filter::element_list_enabled(const Elements::Client::Element &element,
                                                    const QString &list) const
{
    return element_list_enabled(element.GetKind(), list);
}

namespace UI {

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
    return (found == m_VisibleAttributes.constEnd() || found->contains(attribute)) && attribute_enabled(code, attribute);
}

namespace {

QString OptionKey(const QString &element, const QString &attribute)
{
    return element + QLatin1Char('/') + attribute;
}

} // namespace

void Config::set_attribute_options(const QString &element, const QString &attribute, const Attribute &options)
{
    m_AttributeOptions.insert(OptionKey(element, attribute), options);
}

Config::Attribute Config::get_attribute_options(const QString &element, const QString &attribute) const
{
    return m_AttributeOptions.value(OptionKey(element, attribute));
}

bool Config::has_attribute_options(const QString &element, const QString &attribute) const
{
    return m_AttributeOptions.contains(OptionKey(element, attribute));
}

void Config::prepare_task(QObject *, const Elements::Client::Element &)
{
}

} // namespace UI

} // namespace TC::Task_data
