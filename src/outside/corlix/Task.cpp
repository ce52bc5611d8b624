#include "Task.h"

namespace TC::Task_data::Attributes::Client {

UInt8::UInt8() : m_Value(std::make_shared<Value>())
{
}

bool UInt8::valid() const
{
    return m_Value->valid;
}

quint8 UInt8::get() const
{
    return m_Value->valid ? m_Value->value : 0;
}

void UInt8::set(quint8 value, bool valid)
{
    m_Value->valid = valid;
    m_Value->value = valid ? value : 0;
}

} // namespace TC::Task_data::Attributes::Client

namespace TC::Task_data::Elements::Client {

// ISO 11783-10 element names.
const QString Partfield::Kind = QStringLiteral("PFD");
const QString Task::Kind = QStringLiteral("TSK");

Partfield::Partfield(const Element &element)
    : Element(element.GetKind() == Kind ? element : Element())
{
}

Task::Task(const QString &designator, const Partfield &partfield)
    : Element(Kind, designator), m_Data(std::make_shared<Data>())
{
    m_Data->status = std::make_shared<Attributes::Client::UInt8::Value>();
    m_Data->status->valid = true;
    m_Data->status->value = Planned;
    m_Data->partfield = partfield;
}

Attributes::Client::UInt8 Task::status() const
{
    if (!m_Data)
        return Attributes::Client::UInt8();
    return Attributes::Client::UInt8(m_Data->status);
}

Attributes::Client::Reference Task::partfield() const
{
    return Attributes::Client::Reference(m_Data ? Element(m_Data->partfield) : Element());
}

} // namespace TC::Task_data::Elements::Client
