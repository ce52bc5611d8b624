/*
 * Gives rows deep copies although they own their fields through base pointers.
 */
#include "EsriDbfRecord.h"

EsriDbfRecord::EsriDbfRecord(const EsriDbfRecord &other)
{
    m_Fields.reserve(other.m_Fields.size());
    // Clone keeps the derived type of each field.
    for (const std::unique_ptr<EsriDbfField> &field : other.m_Fields)
        m_Fields.push_back(field->Clone());
}

EsriDbfRecord &EsriDbfRecord::operator=(const EsriDbfRecord &other)
{
    // The copy is complete before the move replaces the old fields, so a failed allocation leaves
    // this row unchanged.
    if (this != &other)
        *this = EsriDbfRecord(other);
    return *this;
}

const EsriDbfField *EsriDbfRecord::GetField(int index) const
{
    if (index < 0 || index >= GetNumberOfFields())
        return nullptr;
    return m_Fields[index].get();
}
