#ifndef TPARAMPEEKER_H
#define TPARAMPEEKER_H

#include "TConfigManager.h"

#include <QString>
#include <QVariant>

// Reads single parameters out of one profile file without loading the profile. A file
// that cannot be read, or a parameter it does not hold, reads as an invalid value.
class TParamPeeker
{
public:
    explicit TParamPeeker(const QString &path);

    QVariant GetParam(EParamID id) const;
    // Element (i, j) of a two-index parameter, as the file's "Indexed" group keeps it.
    QVariant GetParamIndexed2(EParamID id, int i, int j) const;

private:
    QString m_Path;
};

#endif
