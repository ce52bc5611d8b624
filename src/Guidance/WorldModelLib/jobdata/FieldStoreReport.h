#ifndef FIELDSTOREREPORT_H
#define FIELDSTOREREPORT_H

#include <QString>

// What the stores of a field's own files (flag points, boundaries, guidance patterns)
// share when a store fails: the operator made something that is then not on the drive,
// so the failure is told at once, by a line in the user log and the storage alarm that
// the job recorders raise, never dropped. A store keeps one failing state of its own:
// a run of failures is logged once, and the store's next success lets the alarm go.
// Safe from every thread.
namespace FieldStoreReport {

// Notes the result of one store of the file at path, whose failing state is failing.
// what names the store in the log line ("Flag points"); source is the line's source.
// True exactly when the failure was told now.
bool Note(bool stored, bool &failing, const QString &what, const QString &path, const QString &source);

// A store that goes while failing stops counting.
void Forget(bool &failing);

// The log line of a failed store.
QString FailureLine(const QString &what, const QString &path);

} // namespace FieldStoreReport

#endif
