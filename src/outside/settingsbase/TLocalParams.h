#ifndef TLOCALPARAMS_H
#define TLOCALPARAMS_H

#include "TBaseParamGetter.h"

#include <QHash>
#include <QReadWriteLock>

// Parameter values held in memory until they are applied to a profile. Each set
// guards its values with its own lock, so copies are independent.
class TLocalParams : public TBaseParamGetter
{
public:
    TLocalParams() = default;
    TLocalParams(const TLocalParams &other);
    TLocalParams &operator=(const TLocalParams &other);
    ~TLocalParams() override = default;

    QVariant GetParam(EParamID id) const override;
    bool HasParam(EParamID id) const override;
    void SetParam(EParamID id, const QVariant &value) override;

    // Writes every value of the set into target.
    void CopyTo(TBaseParamGetter &target) const;

private:
    QHash<EParamID, QVariant> Values() const;

    mutable QReadWriteLock m_lock;
    QHash<EParamID, QVariant> m_values;
};

#endif
