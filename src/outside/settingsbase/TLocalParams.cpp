#include "TLocalParams.h"

#include <QReadLocker>
#include <QWriteLocker>

TLocalParams::TLocalParams(const TLocalParams &other)
    : TBaseParamGetter(), m_values(other.Values())
{
}

TLocalParams &TLocalParams::operator=(const TLocalParams &other)
{
    if (this == &other)
        return *this;
    // The copy is taken first, so the two locks are never held together.
    const QHash<EParamID, QVariant> values = other.Values();
    QWriteLocker locker(&m_lock);
    m_values = values;
    return *this;
}

QVariant TLocalParams::GetParam(EParamID id) const
{
    QReadLocker locker(&m_lock);
    return m_values.value(id);
}

bool TLocalParams::HasParam(EParamID id) const
{
    QReadLocker locker(&m_lock);
    return m_values.contains(id);
}

void TLocalParams::SetParam(EParamID id, const QVariant &value)
{
    QWriteLocker locker(&m_lock);
    m_values.insert(id, value);
}

void TLocalParams::CopyTo(TBaseParamGetter &target) const
{
    const QHash<EParamID, QVariant> values = Values();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        target.SetParam(it.key(), it.value());
}

QHash<EParamID, QVariant> TLocalParams::Values() const
{
    QReadLocker locker(&m_lock);
    return m_values;
}
