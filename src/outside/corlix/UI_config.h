#ifndef UI_CONFIG_H
#define UI_CONFIG_H

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace TC::Task_data {

namespace Elements::Client {
class Element;
}

// Which child element lists and attributes of each element (by its XML code, the root
// as "ISO11783_TaskData") an editor shows. Per element and per kind (lists, attributes)
// the filter is a whitelist (only the names added) or a blacklist (all but the names
// added); an element whose mode is not set shows everything of that kind.
class Element_component_filter
{
public:
    virtual ~Element_component_filter() = default;

    void config_filt_element_lists_as_whitelist(const QString &element, bool whitelist);
    void config_filt_attributes_as_whitelist(const QString &element, bool whitelist);
    void add_filt_element_list(const QString &element, const QString &list);
    void add_filt_attribute(const QString &element, const QString &attribute);

    bool attribute_enabled(const QString &element, const QString &attribute) const;
    bool element_list_enabled(const QString &element, const QString &list) const;
    bool attribute_enabled(const Elements::Client::Element &element, const QString &attribute) const;
    bool element_list_enabled(const Elements::Client::Element &element, const QString &list) const;

private:
    struct SRule
    {
        bool set = false;
        bool whitelist = true;
        QStringList names;
    };
    static bool Enabled(const QHash<QString, SRule> &rules, const QString &element, const QString &name);

    QHash<QString, SRule> m_Lists;
    QHash<QString, SRule> m_Attributes;
};

namespace UI {

// What a task-data editor offers: which elements (by full id, "TSK3") and, per element
// code, which attributes. An empty set or a code without list offers everything; the
// filter decides besides.
class Config : public QObject, public Element_component_filter
{
    Q_OBJECT

public:
    // The options an editor applies to one attribute; editable is the makers' first
    // option, an attribute the editor offers to change.
    struct Attribute
    {
        Attribute() = default;
        explicit Attribute(bool editable) : editable(editable) {}
        bool editable = false;
    };

    explicit Config(QObject *parent = nullptr);

    QSet<QString> element_full_ids;

    void set_visible_attributes(const QString &code, const QStringList &attributes);
    QStringList get_visible_attributes(const QString &code) const;
    bool is_element_shown(const QString &fullId) const;
    bool is_attribute_shown(const QString &code, const QString &attribute) const;

    void set_attribute_options(const QString &element, const QString &attribute, const Attribute &options);
    // The options set for the attribute; default options while none are.
    virtual Attribute get_attribute_options(const QString &element, const QString &attribute) const;
    bool has_attribute_options(const QString &element, const QString &attribute) const;

    // Called by the editor with a task it is about to offer as a new one (a copy of an
    // existing task): the configuration may prepare it. context is the makers' editor
    // handle; nothing happens in the base.
    virtual void prepare_task(QObject *context, const Elements::Client::Element &task);

private:
    QHash<QString, QStringList> m_VisibleAttributes;
    QHash<QString, Attribute> m_AttributeOptions;
};

} // namespace UI

} // namespace TC::Task_data

#endif
