#ifndef TPARTIALBOUNDARY_H
#define TPARTIALBOUNDARY_H

#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QString>

#include <memory>
#include <vector>

class QFile;

// The boundary being recorded, and its file "partialbdy" in the field's boundaries
// folder, which lets a recording survive a restart. The file is a sequence of 16-byte
// records, one per committed point: latitude and longitude in degrees as little-endian
// IEEE 754 doubles. Raw points collect in a tail; every 200 of them are simplified,
// appended to the file and become committed points. No lock of its own: the boundary
// controller calls it under its boundary lock.
class TPartialBoundary
{
public:
    static constexpr int RecordSize = 16;
    // A tail longer than this is committed.
    static constexpr int MaximumTailPoints = 200;
    // A new point closer than this to the point before the last one moves the last point.
    static constexpr float MinimumSpacing = 0.25f;
    // The tolerance of the simplification of a committed tail.
    static constexpr float SimplifyTolerance = 0.1f;

    TPartialBoundary();
    ~TPartialBoundary();

    // Switches to the file at path: the committed points are what it holds, in the plane
    // of reference, and the tail starts with the last of them. A missing or unreadable
    // file gives no points; a trailing piece shorter than a record is ignored.
    void Load(const QString &path, const TGeographicPoint &reference);
    // Adds a recorded point; true when that committed a block of points.
    bool AddPoint(const TWorldPoint &point);
    // Commits the tail: simplified, written to the file when it can be opened (else kept
    // in memory only until the next load or clear), appended to the committed points.
    void Flush();
    // Drops every point and deletes the file.
    void Clear();

    std::vector<TWorldPoint> GetPoints() const { return m_points; }
    std::vector<TWorldPoint> GetTail() const { return m_tail; }
    QString GetFilePath() const { return m_path; }

private:
    void CloseFile();

    TGeographicPoint m_reference;
    std::vector<TWorldPoint> m_points;
    std::vector<TWorldPoint> m_tail;
    QString m_path;
    std::unique_ptr<QFile> m_file;
    // The open for appending failed: commits stay in memory until the next load or clear.
    bool m_openFailed = false;
};

#endif
