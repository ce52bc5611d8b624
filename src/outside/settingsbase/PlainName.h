#ifndef PLAINNAME_H
#define PLAINNAME_H

#include <QString>

// A name that stays one component of a path: the settings never let a stored or typed
// name climb out of the folder it is joined to.
inline bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/'));
}

#endif
