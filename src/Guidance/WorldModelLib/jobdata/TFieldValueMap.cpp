#include "TFieldValueMap.h"

#include "TColorMapper.h"

#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>

namespace {

// Every constructed scale of the console starts from this value.
constexpr double ColorMapperValue = 10.0;

} // namespace

TFieldValueMap::TFieldValueMap()
{
    Clear();
}

TFieldValueMap::~TFieldValueMap() = default;

void TFieldValueMap::Clear()
{
    QMutexLocker mutexLocker(&m_Mutex);
    QWriteLocker locker(&m_Lock);
    m_Valid = false;
    m_Minimum = EmptyMinimum;
    m_Maximum = EmptyMaximum;
}

void TFieldValueMap::SetValid()
{
    QWriteLocker locker(&m_Lock);
    m_Valid = true;
}

bool TFieldValueMap::IsValid() const
{
    QReadLocker locker(&m_Lock);
    return m_Valid;
}

bool TFieldValueMap::HasData() const
{
    QReadLocker locker(&m_Lock);
    return m_Valid && m_Minimum <= m_Maximum;
}

float TFieldValueMap::GetMinimumValue() const
{
    QReadLocker locker(&m_Lock);
    return m_Minimum;
}

float TFieldValueMap::GetMaximumValue() const
{
    QReadLocker locker(&m_Lock);
    return m_Maximum;
}

void TFieldValueMap::SetColorMapper(const TColorMapper &mapper)
{
    QWriteLocker locker(&m_Lock);
    if (!m_ColorMapper)
        m_ColorMapper = std::make_unique<TColorMapper>(ColorMapperValue);
    *m_ColorMapper = mapper;
}

void TFieldValueMap::UpdateImage()
{
    // No cells are kept yet, so there is nothing to repaint.
    QWriteLocker locker(&m_Lock);
}

bool TFieldValueMap::AddValue(const TGeographicPoint &, const TWorldPoint &, const TWorldPoint &, float value)
{
    QWriteLocker locker(&m_Lock);
    m_Minimum = std::min(m_Minimum, value);
    m_Maximum = std::max(m_Maximum, value);
    return true;
}

void TFieldValueMap::SetDataType(float dataType)
{
    QWriteLocker locker(&m_Lock);
    m_DataType = dataType;
}
