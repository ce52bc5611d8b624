#ifndef RECORDINGSTORAGE_H
#define RECORDINGSTORAGE_H

#include <QString>
#include <QtGlobal>

#include <functional>

// What the job recorders (per-point data, coverage) share about the drive they record on:
// a short reserve of free space that recording leaves, so that the log line and the alarm
// that tell of a recording no longer stored can still be written; and whether any
// recording is failing to be stored, which the periodic storage check raises its alarm
// for. Safe from every thread.
namespace RecordingStorage {

// The free space recording leaves on its drive.
constexpr qint64 DefaultReserveBytes = 4 * 1024 * 1024;
qint64 ReserveBytes();
void SetReserveBytes(qint64 bytes);

// The fill of the internal drive, in percent of it, above which recording is turned off.
constexpr int RecordingOffFillPercent = 95;

// The bytes that copies onto the drive at path may take: its free space down to what
// recording needs, the fill at which it is turned off and the reserve above that. 0 when
// the free space cannot be read: a copy of unknown room is refused.
qint64 RoomForCopies(const QString &path);

// Whether a recording may grow by bytes in the file at path: its drive keeps more than
// the reserve free afterwards. A drive whose free space cannot be read counts as roomy.
bool HasRoom(const QString &path, qint64 bytes);

// Notes the result of one write of a recorder whose own failing state is failing, and
// updates it. True exactly for the first failure after a success, for which logFailure
// writes the recorder's log line before the failure counts: the line is in the log
// before the alarm it brings.
bool NoteWriteResult(bool written, bool &failing, const std::function<void()> &logFailure = {});
// A recorder that ends while failing stops counting.
void Forget(bool &failing);
// Some recording is failing to be stored.
bool IsFailing();
// Called, on the recorder's thread, whenever a recorder starts failing: the alarm that
// tells of it is raised then, not at the next periodic check. One listener at a time; an
// owner takes away only its own.
void SetFailureListener(const void *owner, std::function<void()> listener);
void RemoveFailureListener(const void *owner);

} // namespace RecordingStorage

#endif
