#ifndef EAREACOUNTERSSETTING_H
#define EAREACOUNTERSSETTING_H

#include <QMetaType>

// Which of a job's area counters a reset of the job's data clears; the values are
// those the job screens and the plug-ins agree on.
enum EAreaCountersSetting : int
{
};

Q_DECLARE_METATYPE(EAreaCountersSetting)

#endif
