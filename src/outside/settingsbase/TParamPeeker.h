#ifndef TPARAMPEEKER_H
#define TPARAMPEEKER_H

#include "TBaseParamGetter.h"
#include "TConfigManager.h"

#include <QString>
#include <QVariant>

// Reads single parameters out of one profile file without loading the profile. A file
// that cannot be read, or a parameter it does not hold, reads as an invalid value.
class TParamPeeker : public TBaseParamGetter
{
public:
    explicit TParamPeeker(const QString &path);

    QVariant GetParam(EParamID id) const override;

    // Whether the file holds the parameter.
    bool HasParam(EParamID id) const override;
    // Writes the value into the file through the configuration store, which also serves
    // it when the file is a bound profile; without a store nothing is written.
    void SetParam(EParamID id, const QVariant &value) override;
    // Element (i, j) of a two-index parameter, as the file's "Indexed" group keeps it.
    QVariant GetParamIndexed2(EParamID id, int i, int j) const override;

private:
    QString m_Path;
};

#endif
