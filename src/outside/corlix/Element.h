#ifndef ELEMENT_H
#define ELEMENT_H

#include <QString>

namespace TC::Task_data::Elements::Client {

// One element of the task data (a customer, farm, field, task or product), as the task
// controller's client side sees it. A default element is empty: it names nothing.
class Element
{
public:
    Element() = default;
    Element(const QString &kind, const QString &designator) : m_Kind(kind), m_Designator(designator) {}

    bool IsEmpty() const { return m_Kind.isEmpty(); }
    QString GetKind() const { return m_Kind; }
    QString GetDesignator() const { return m_Designator; }
    // Whether the element names anything: handles of the task data are tested this way.
    bool valid() const { return !IsEmpty(); }

private:
    QString m_Kind;
    QString m_Designator;
};

} // namespace TC::Task_data::Elements::Client

#endif
