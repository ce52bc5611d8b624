#ifndef ESRIRECORD_H
#define ESRIRECORD_H

#include "EsriShape.h"

#include <memory>
#include <vector>

// One record of a shapefile: its number and the shapes it owns. The files hold one
// shape per record; a record without shapes is written as a null shape.
class EsriRecord
{
public:
    void SetRecordNumber(int number) { m_Number = number; }
    int GetRecordNumber() const { return m_Number; }

    // Takes ownership of shape.
    void AddShape(EsriShape *shape) { m_Shapes.emplace_back(shape); }
    int GetNumberOfShapes() const { return static_cast<int>(m_Shapes.size()); }
    // Null when index lies outside the record's shapes.
    EsriShape *GetShape(int index) const;

private:
    int m_Number = 0;
    std::vector<std::unique_ptr<EsriShape>> m_Shapes;
};

#endif
