#ifndef ESRIDBFRECORD_H
#define ESRIDBFRECORD_H

#include "EsriDbfField.h"

#include <memory>
#include <vector>

// One row of an attribute table: its fields in the order of the table's descriptors.
// Copies are deep.
class EsriDbfRecord
{
public:
    EsriDbfRecord() = default;
    EsriDbfRecord(const EsriDbfRecord &other);
    EsriDbfRecord &operator=(const EsriDbfRecord &other);
    EsriDbfRecord(EsriDbfRecord &&) = default;
    EsriDbfRecord &operator=(EsriDbfRecord &&) = default;

    int GetNumberOfFields() const { return static_cast<int>(m_Fields.size()); }
    // Null when index lies outside the record.
    const EsriDbfField *GetField(int index) const;
    // Appends a copy of field.
    void AddField(const EsriDbfField &field) { m_Fields.push_back(field.Clone()); }

private:
    std::vector<std::unique_ptr<EsriDbfField>> m_Fields;
};

#endif
