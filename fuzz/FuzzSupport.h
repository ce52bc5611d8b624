#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// What the fuzzers of the console's file readers share: the application object and a
// private folder, inputs that hold several files, seeds written by the console's own
// writers, and sinks that make every value read count.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TNMEAParser;
struct TGeographicPoint;
class TSegment;
class TWorldPoint;

namespace FuzzSupport {

// Ends each file of an input but the last.
extern const QByteArray FileSeparator;

// Once, from LLVMFuzzerInitialize: a private folder that AGTERM_SYSROOT and the internal
// drive point into, so that no reader reaches the machine's own files, and the offscreen
// application object that the console runs under (settings values may hold images,
// which need one).
void Start();

// The private folder.
QString PrivateFolder();

// One input's folder, emptied before and after. QSettings trusts the contents it cached
// for a file of the same name, size and modification time, and inputs come faster than
// the clock ticks: every file written here gets a modification time of its own. (A new
// folder name per input would do as well, but each would stay in QSettings' cache, and
// the leak checks that a growing heap sets off would slow the fuzzing down.)
class TRunFolder
{
public:
    TRunFolder();
    ~TRunFolder();
    TRunFolder(const TRunFolder &) = delete;
    TRunFolder &operator=(const TRunFolder &) = delete;

    QString Path() const { return m_Path; }
    QString FilePath(const QString &name) const { return m_Path + QLatin1Char('/') + name; }
    // Writes the file below the folder, creating the folders it lies in.
    QString Write(const QString &name, const QByteArray &bytes) const;

private:
    QString m_Path;
};

// The files of one input, split at FileSeparator; at least one, possibly empty.
std::vector<QByteArray> SplitFiles(const uint8_t *data, size_t size);
QByteArray JoinFiles(const std::vector<QByteArray> &files);

bool WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

// When the first corpus folder named on the command line is empty, fills it with the
// inputs that makeSeeds builds in a scratch folder of its own (the folder it is given).
// Nothing happens when an input file is run on its own.
void WriteSeeds(int argc, char **argv, const std::function<std::vector<QByteArray>(const QString &)> &makeSeeds);

// Feeds receiver bytes to the NMEA parser in pieces of that size, as reads from a serial
// line arrive, calling afterEach after each step of the parser; a step that goes backwards
// or beyond its piece ends the fuzzer as a finding.
void ParseInPieces(TNMEAParser &parser, const char *bytes, int size, int piece, const std::function<void()> &afterEach);

// The GPS reference point, as the receiver side sets it once the first fix came.
void SetGPSReference(const TGeographicPoint &reference);

// Installs, as ConfigManager, the configuration of a console that guides with an
// implement set up: its boom 2 in use, 12 m wide, 0.8 m to the side, a correction source
// and a look-ahead. Without a working width the patterns would have no swaths.
void SetUpConfiguration();

// Whether a receiver could put the vehicle there: a finite place of the field plane no
// farther from the reference point than the earth is wide.
bool IsDrivable(const TWorldPoint &point);

// Deletes what deleteLater left: the fuzzers run no event loop.
void DeletePendingObjects();

// Drops Qt's debug messages and warnings, for code that warns of every refused input:
// only critical and fatal messages are printed.
void QuietWarnings();

// The reader took the input whole: a file loaded, every message of it decoded. Said once
// a run on the standard error ("taken whole"): the test command runs each fuzzer over its
// seeds first and fails it when none of them gets this far, so that a fuzzer cut off from
// its reader (a loader never handed down, a seed its reader refuses) cannot pass.
void Taken();

// A read-back check failed: says which, and ends the fuzzer as a finding.
[[noreturn]] void ReadBackFailed(const char *what);

// Sinks: every value read is taken in, so that none is left unread.
void Touch(double value);
void Touch(const QString &text);
void Touch(const QByteArray &bytes);
void Touch(const QVariant &value);
void Touch(const TWorldPoint &point);
void Touch(const TSegment &segment);
void Touch(const TGeographicPoint &point);
void Touch(const std::vector<TWorldPoint> &points);

// Values of a settings file as they stand in its text, damaged the ways that once aborted
// the console inside Qt's reader (whose code the fuzzers do not see): a list and a map
// claiming two billion elements, a string longer than its value, a date-time of a zone
// no one knows. Seeds put them where a reader looks.
const std::vector<QByteArray> &DamagedSettingsValues();

} // namespace FuzzSupport

#endif
