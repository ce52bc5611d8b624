#ifndef CONDENSEDDESCRIPTION_H
#define CONDENSEDDESCRIPTION_H

#include "SChannelSectionRun.h"

#include <QList>
#include <QString>

// The runs of a boom's condensed description, "N,channel,count,channel,count,...":
// at most three runs are read. Corrupt text never fails: a run with a bad channel or
// count is dropped with a warning, too few fields give no runs at all.
QList<SChannelSectionRun> FromCondensed(const QString &text);

#endif
