/*
 * Looks up a shape by index; the record keeps ownership of it.
 */
#include "EsriRecord.h"

EsriShape *EsriRecord::GetShape(int index) const
{
    if (index < 0 || index >= GetNumberOfShapes())
        return nullptr;
    return m_Shapes[index].get();
}
