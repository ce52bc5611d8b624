#ifndef TCOVERAGEFILE_H
#define TCOVERAGEFILE_H

#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

class QIODevice;
class TCoverageSegment;

// The stored coverage samples of one boom of one job: a main file and up to three side
// files written and read in step, record by record. Which side files exist follows the
// format version the job holds (the files do not record it):
//   GPS quality      boom 0 only, version 3 on
//   further channels version 9 on, an entry only while further channels are recorded
//   edge offsets     version 11 on
// All numbers are little-endian. Every public operation takes the object's own mutex.
class TCoverageFile
{
public:
    // The main file's header: reference latitude, longitude, height, then zeros.
    static constexpr qint64 HeaderSize = 64;
    static const QString EdgeOffsetExtension;
    // Boom b's files are the job's coverage file's name with this and b before the
    // extension ("Wheat_boom2.cov", "Wheat_boom2.gpq").
    static const QString BoomInfix;

    // Names the files; opens nothing. Version 1 files hold one value per record.
    TCoverageFile(const QString &fileName, int version, int boom, int valueCount, const QList<int> &furtherChannels);
    ~TCoverageFile();
    TCoverageFile(const TCoverageFile &) = delete;
    TCoverageFile &operator=(const TCoverageFile &) = delete;

    // The boom's section widths, its working depth and the boom's position relative to
    // the recorded line (x across, y along), with which records of version 10 and older
    // are rebuilt.
    void SetSectionOffsets(const std::vector<float> &widths, float depth, const TWorldPoint &offsetPoint);

    // Stores the samples, given in the plane of pathReference, after the records already
    // there; a new main file gets a header with pathReference. A batch is stored whole,
    // on the medium, or not at all: when any write or the final flush fails, every file is cut back to its
    // length before the batch (a new main file is removed again) and the answer is false,
    // so the caller keeps the samples for its next attempt.
    // Without sync the batch is handed to the system whole and the files stay open; Sync
    // then puts it on the medium, so that several booms' batches can all be written
    // before any of them waits for the medium.
    bool Append(const std::vector<TCoverageSegment> &segments, const TGeographicPoint &pathReference,
                bool closeAfter, bool sync = true);
    // Puts what Append wrote without sync on the medium; false when that failed.
    bool Sync();

    // Appends every stored sample to out, moved into the plane of target when reproject
    // is set. A degenerate record after good ones adds one switch-off copy of the last
    // good record. Reading ends at the last record that the main file and every side file
    // it finds hold whole (a power loss can cut any of them short), and the next Append
    // cuts every file back to that record before it writes.
    void ReadAll(bool reproject, const TGeographicPoint &target, std::vector<TCoverageSegment> &out);

    void DeleteFiles();
    TGeographicPoint GetReference() const;

    // For jobs whose booms shared one main file and a mask file: creates this boom's own
    // main file (boom > 0 only, when it does not exist yet) with the shared records.
    void SplitLegacyFile(const QString &fileName, int boomCount);

    // The main file of boom b of the job coverage file fileName.
    static QString BoomFileName(const QString &fileName, int boom);
    // name with its last extension.length() characters removed.
    static QString WithoutExtension(const QString &name, const QString &extension);
    // Whether the main file holds anything beyond its header.
    static bool HoldsRecords(const QString &mainFileName);

    // One boom's part of a flush: its main file's length where the batch begins and
    // where it ends.
    struct SBoomBatch
    {
        int boom = 0;
        qint64 begins = 0;
        qint64 ends = 0;
    };
    // Where the main file's next batch of records begins (0 for a file it starts afresh)
    // and where it ends, header included.
    SBoomBatch NextBatch(std::size_t records) const;

    // The booms of one job written in one flush: the flush is whole across them or, after a
    // cut, undone for all of them. While it lives, the job's flush mark holds where each
    // writing boom's batch begins and ends in its main file, on the medium before any boom
    // writes. A cut before every boom's batch is on the medium leaves a main file short of
    // its end, and ResolveJointFlush then cuts each of those booms back to where its batch
    // began: the booms agree again on the point all of them had reached, rather than one
    // ending a second short of the others for good (the next pass would treat its missing
    // strip as unworked). A flush whose batches all reached the medium is kept, whether or
    // not the mark's closing did. A boom flushing alone gets no mark.
    class TJointFlush
    {
    public:
        TJointFlush(const QString &fileName, const QVector<SBoomBatch> &booms);
        ~TJointFlush();
        TJointFlush(const TJointFlush &) = delete;
        TJointFlush &operator=(const TJointFlush &) = delete;

    private:
        QString m_MarkName;
        bool m_Marked = false;
    };
    // Undoes the flush an open mark of the job tells of, then removes the mark; false when
    // a boom's file could not be cut back (the mark then stays for the next opening). A
    // mark that does not fit the job's files (a boom the job of boomCount booms does not
    // have, a file shorter than where its batch began or longer than where it ended, a
    // damaged mark) is set aside with a log line and changes nothing.
    static bool ResolveJointFlush(const QString &fileName, int boomCount);
    // The job's flush mark: the coverage file name with its extension replaced.
    static QString JointFlushMarkName(const QString &fileName);

    // One main record of valueCount values, field by field; false at the first short
    // 4-byte transfer.
    static bool ReadRecord(QIODevice &device, TCoverageSegment &segment, int valueCount);
    static bool WriteRecord(QIODevice &device, const TCoverageSegment &segment, int valueCount);

private:
    bool WriteSegment(const TCoverageSegment &segment, int recordIndex);
    bool ReadSegment(TCoverageSegment &segment, int recordIndex);
    std::uint32_t ReversedMask(std::uint32_t mask) const;
    void RememberWholeRecordLengths();
    void CloseFiles();

    TGeographicPoint m_Reference;
    int m_Boom;
    int m_RecordCounter = 0;
    int m_Version;
    QFile m_MainFile;
    QFile m_GPSQualityFile;
    QFile m_DownForceFile;
    QFile m_EdgeFile;
    // The files in use: main, GPS quality, further channels, edge offsets.
    std::vector<QFile *> m_Files;
    // Per file of m_Files, where the last record that every file held whole ended when
    // the files were last read (-1: not read, left as it is).
    std::vector<qint64> m_WholeRecordLengths;
    // The main file's header names no place on earth: its records cannot be placed, and
    // records appended in that plane would be lost, so the next batch starts every file
    // afresh in the path's plane.
    bool m_HeaderDamaged = false;
    int m_ValueCount;
    QList<int> m_FurtherChannels;
    int m_SectionCount = 0;
    float m_Depth = 0.0f;
    std::vector<float> m_SectionEdges;
    TWorldPoint m_OffsetPoint;
    mutable QMutex m_Mutex;
};

#endif
