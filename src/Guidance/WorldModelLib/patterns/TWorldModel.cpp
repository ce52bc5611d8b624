#include "TWorldModel.h"

#include "TGPSInfoProxy.h"

#include <QWriteLocker>

TPath *PathPtr[TPath::BoomCount] = {};

std::atomic<bool> TWorldModel::m_PPDLoadCancelled {false};

// After PathPtr and the flag in this file, so both exist when the paths are published.
TWorldModel WorldModel;

TWorldModel::TWorldModel()
{
    for (int i = 0; i < TPath::BoomCount; ++i) {
        m_Paths[i] = new TPath(i);
        PathPtr[i] = m_Paths[i];
    }
}

TWorldModel::~TWorldModel()
{
    // PathPtr keeps its entries: nothing may use the paths once the world model is gone.
    for (TPath *&path : m_Paths) {
        delete path;
        path = nullptr;
    }
}

bool TWorldModel::IsPPDLoadCancelled()
{
    return m_PPDLoadCancelled.exchange(false);
}

void TWorldModel::CancelPPDLoad()
{
    QWriteLocker locker(&m_Lock);
    m_PPDLoadCancelled = true;
}

void TWorldModel::ResetPPDLoad()
{
    m_FieldValueMap.Clear();
    QWriteLocker locker(&m_Lock);
    m_PPDLoadCancelled = false;
}

void TWorldModel::ClearFieldValueMap()
{
    m_FieldValueMap.Clear();
}

void TWorldModel::GetFlagPoints()
{
    m_FieldValueMap.SetValid();
}

float TWorldModel::GetFieldValueMaximum() const
{
    return m_FieldValueMap.GetMaximumValue();
}

float TWorldModel::GetFieldValueMinimum() const
{
    return m_FieldValueMap.GetMinimumValue();
}

void TWorldModel::SetFieldValueColorMapper(const TColorMapper &mapper)
{
    m_FieldValueMap.SetColorMapper(mapper);
    m_FieldValueMap.UpdateImage();
}

void TWorldModel::SetFieldValueDataType(float value)
{
    m_FieldValueMap.SetDataType(value);
}

void TWorldModel::AddFieldValue(const TWorldPoint &from, const TWorldPoint &to, float value)
{
    m_FieldValueMap.AddValue(TGPSInfoProxy().GetReferencePosition(), from, to, value);
}
