#ifndef PATTERNFILES_H
#define PATTERNFILES_H

#include "WorldPointHelpers.h"

class QSettings;
class QString;

// Helpers of the guidance patterns' settings files.

// Creates the folder the file lies in, with any missing parents: the part of the path
// before its last "/".
void MakeFileFolder(const QString &file);

// Writes the settings to their file; false when that failed (a missing folder, a
// read-only drive), so that a caller never reports a line as stored that is not; a
// failure is logged and raises the storage alarm.
bool FlushSettings(QSettings &settings);

// Reads the number stored under key; false when the key is missing or holds no finite
// number, so that a damaged file is told from one that stores 0.
bool ReadStoredNumber(const QSettings &settings, const QString &key, double &value);

// The one user-log entry for a stored pattern file found damaged (refused, or read with
// some of its points left out), so that the operator can tell it from a missing one.
void LogDamagedFile(const QString &file, const QString &reason);

#endif
