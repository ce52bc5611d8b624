#ifndef PATTERNFILES_H
#define PATTERNFILES_H

class QSettings;
class QString;

// Helpers of the guidance patterns' settings files.

// Creates the folder the file lies in, with any missing parents: the part of the path
// before its last "/".
void MakeFileFolder(const QString &file);

// Writes the settings to their file; false when that failed (a missing folder, a
// read-only drive), so that a caller never reports a line as stored that is not.
bool FlushSettings(QSettings &settings);

#endif
