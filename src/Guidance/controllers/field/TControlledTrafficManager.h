#ifndef TCONTROLLEDTRAFFICMANAGER_H
#define TCONTROLLEDTRAFFICMANAGER_H

#include "SLineRef.h"
#include "TCurvePattern.h"
#include "TSegment.h"
#include "TThreadedObject.h"
#include "TWorldPoint.h"
#include "TWriterReentrantLock.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QReadWriteLock>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <vector>

class TShapeFile;

// Map coordinates and distances of the rendering engine (metres per pixel of a touch).
using TCOORD = double;

// How optimal lines are followed: as curves or as AB lines (configuration parameter
// 12733).
enum EOptimalLinesMode : int
{
    OPTIMAL_LINES_CURVES = 0,
    OPTIMAL_LINES_AB_LINES = 1,
};
Q_DECLARE_METATYPE(EOptimalLinesMode)

// The optimal-lines mode as the configuration holds it.
int GetOptimalLinesSetting();

// Keeps the controlled-traffic lines of the field, in its own thread: the active set of
// optimal lines (guidance mode 4) or project lines (guidance mode 5), each a polyline
// shapefile with an INI file beside it, and for project lines one of their two offset
// variants. Every line becomes a guidance curve of its own. The operator or guidance
// selects a line; a locked line is what guidance and the steering controller follow.
// The long line-generation jobs run here too, one at a time.
class TControlledTrafficManager : public TThreadedObject
{
    Q_OBJECT

public:
    // Where a selection point came from and how it is to be read.
    struct SSelectionRecord
    {
        TWorldPoint point;
        // Heading of a guidance point; (0, 0) for a touch.
        TWorldPoint vector;
        // Metres per screen pixel of a touch; 1 for guidance.
        float resolution = 1.0f;
        // Taken even when it repeats the last one.
        bool forced = false;

        bool operator==(const SSelectionRecord &other) const
        {
            return point == other.point && vector == other.vector && resolution == other.resolution
                && forced == other.forced;
        }
        bool operator!=(const SSelectionRecord &other) const { return !(*this == other); }
    };

    TControlledTrafficManager();
    ~TControlledTrafficManager() override;

    // --- Accessors, from any thread ------------------------------------------------
    bool AreLinesLoaded() const;
    // 0 when nothing is loaded or the set is not; the record count of the set.
    int GetLineCount(int set) const;
    // Over the loaded sets. The caller holds the lines lock.
    int GetTotalLineCount() const;
    // line must be below the set's line count.
    int GetLinePointCount(int line, int set) const;
    // Null where GetLinePointCount is 0. The points are the loaded set's own: they stay
    // valid until the sets are restored, toggled or closed again.
    const TWorldPoint *GetLinePoints(int line, int set) const;
    // The same, for code that holds the lines lock already.
    int GetLineCountUnlocked(int set) const;
    int GetLinePointCountUnlocked(int line, int set) const;
    const TWorldPoint *GetLinePointsUnlocked(int line, int set) const;

    int GetSelectedLineIndex() const;
    SLineRef GetSelectedLine() const;
    SLineRef GetLockedLine() const;
    int GetLockedLineIndex() const;
    // Guidance mode 4: whether line index has a point count other than 2; 0 for an index
    // outside the lines.
    int IsOptimalLineCurve(int index) const;
    SSelectionRecord GetSelectionRecord() const;
    bool IsSelectionPointPending() const;
    // Appends every line's points and its colour (main lines blue, offset lines purple);
    // nothing at all while no set is loaded.
    void GetRenderableLines(std::vector<std::vector<TWorldPoint>> &lines, std::vector<QColor> &colors) const;
    // From the guidance coordinator's thread.
    void SetLineCurveSwathWidth(float width);
    // A generation job or an offset toggle runs.
    bool IsBusy() const { return m_Busy; }
    // Whether controlled-traffic lines are in use: a loaded line set. Any thread.
    bool IsEnabled() const;

    // --- The lines --------------------------------------------------------------
    // Closes both sets, empties the selection and unlocks; the map is told.
    void CloseLines();
    // Saves the loaded set (and its offset variants) as a new set of that name, which
    // becomes the active one. Nothing unless lines are loaded or the name is no plain
    // folder name.
    void SaveLinesAs(const QString &newName);

    // Points every 9 m on gaps longer than 10 m, within the steering controller's
    // point budget; a point 3000 m or more from the last kept one is dropped.
    static void DensifyLine(const TWorldPoint *points, int count, std::vector<TWorldPoint> &out, bool enable);

    // --- Selection and locking, from any thread ---------------------------------------
    void SelectLine(int globalIndex);
    // No signal.
    void ClearSelection();
    void LockToSelectedLine();
    void UnlockLine();
    bool CanLockToSelectedLine() const;
    bool CanToggleOffsetLines() const;
    SLineRef ResolveLineIndex(int globalIndex) const;

    // --- New optimal lines -----------------------------------------------------------
    void RecordLinePoint();
    void CancelLineRecording();
    // Appends one line to the active set's shapefile; false when nothing was written.
    bool AppendLineToActiveSet(const std::vector<TWorldPoint> &points);
    bool AppendSegment(const TSegment &segment);
    // Saved curves (curves true) or AB lines of the folder, by name, into the active set;
    // results receives the outcome per name. Then the guidance shapefile is restored.
    bool ImportGuidelines(bool curves, const QString &folder, const QStringList &names, QList<bool> &results);

    // --- Line generation ------------------------------------------------------------
    // 0 coverage empty, 1 job too long, 2 still recording, 3 usable.
    static int CheckAsDrivenJob(const QString &jobPath);
    bool GenerateAsDrivenLinesFromCoverage(const QString &coveragePath, const QString &target);
    // sides, with oneSide, holds one side per source line: 0 the +1 curve, 1 the -1 curve.
    bool GenerateOffsetCurves(const QString &source, const QString &target, float offset, bool oneSide,
                              const std::vector<int> &sides);
    // Fills sides with 0 or 1 per line, so that neighbouring lines running the same way
    // get the same side and lines running against each other opposite ones. False when
    // aborted (sides then unfilled).
    bool AssignOffsetSides(const TShapeFile &source, std::vector<int> &sides, int count, float maxDistance,
                           float angleTolerance);

signals:
    void GenerateAsDrivenLinesFinished(bool success);
    void AsDrivenLinesProgress(int percentComplete);
    void SplitLinesFinished(bool succeeded);
    void SplitLinesProgress(int percentProgress);
    void OffsetLinesFinished(bool succeeded);
    void OffsetLinesProgress(int percentProgress);
    void SetOffsetLinesModeStarted();
    void SetOffsetLinesModeFinished();
    void UpdateLineEndPoints(QVector<QPair<TWorldPoint, TWorldPoint>> endpoints);
    void NewSelectionPointReceived();
    void LineSelectionChanged();
    void OptimalLinesModeChanged();
    void RenderableLinesChanged();
    void PickHandled();

public slots:
    void OnRestoreGuidanceShapefile();
    void OnGenerateAsDrivenLines(QString targetCoveragePath, QString asDrivenLinesFolderPath, QString fileName);
    void OnRequestSplitLines(QString sourceShapefilePath, QString targetShapefileCFFPath, QString targetShapefileName,
                             float offset);
    void OnRequestOffsetLines(QString sourceShapefilePath, QString targetFileName, float rowSeparation);
    void OnAbortGenerateAsDrivenLines();
    void OnAbortSplitLines();
    void OnAbortOffsetLines();
    void OnToggleOffsetLinesMode();
    void OnSetOptimalLinesMode(EOptimalLinesMode mode);
    void OnNewTouchSelectionPoint(TWorldPoint selectionPoint, TCOORD pixelResolution);
    void OnNewGuidanceSelectionPoint(TWorldPoint gpsPoint, TWorldPoint headingVector);
    void OnGuidanceSelectionModeChangedSlot(bool isAuto);
    void OnNewSelectionPointReceived();
    void OnProjectLineTooFar();
    void OnLayerItemPicked(int itemID);

protected:
    void Initialise() override;
    void Finalise() override;

private:
    using TLinesLock = TWriterReentrantLock;
    // Holds the lines lock, for writing or for reading, for as long as it lives.
    template <bool ForWrite>
    class TLinesLocker
    {
    public:
        explicit TLinesLocker(const TLinesLock &lock) : m_Lock(lock)
        {
            if (ForWrite)
                m_Lock.LockForWrite();
            else
                m_Lock.LockForRead();
        }
        ~TLinesLocker() { m_Lock.Unlock(); }
        TLinesLocker(const TLinesLocker &) = delete;
        TLinesLocker &operator=(const TLinesLocker &) = delete;

    private:
        const TLinesLock &m_Lock;
    };
    using TLinesReadLocker = TLinesLocker<false>;
    using TLinesWriteLocker = TLinesLocker<true>;

    // The caller holds the lines lock for writing.
    void RebuildLineCurves();
    bool ValidateShapeType(TShapeFile *file, bool rebuild);
    TShapeFile *SetFile(int set) const;
    void StoreSelection(const SSelectionRecord &record);
    void ApplyLockedLineToABLine();
    void SendLockedLineToSteering();
    void StoreOptimalLinesMode(int mode);
    bool ImportCurveFile(const QString &path);
    bool ImportABLineFile(const QString &path);
    // The offset-lines variant file of the active project lines (variant 1 A, 2 B).
    static QString OffsetLinesPath(int variant);

    std::atomic<bool> m_AbortAsDriven {false};
    std::atomic<bool> m_AbortSplit {false};
    std::atomic<bool> m_AbortOffset {false};
    std::atomic<bool> m_OffsetRunActive {false};
    TLinesLock m_LinesLock;
    // Also read without the lock, by the scenes' rendering threads.
    std::atomic<bool> m_LinesLoaded {false};
    int m_LineSetCount = 0;
    TShapeFile *m_MainLines = nullptr;
    TShapeFile *m_OffsetLines = nullptr;
    TCurvePattern m_LineCurves;
    mutable QReadWriteLock m_SelectionLock;
    SSelectionRecord m_Selection;
    bool m_SelectionPending = false;
    SLineRef m_SelectedLine;
    SLineRef m_LockedLine;
    bool m_LinesAppended = false;
    std::vector<int> m_OptimalLineIsCurve;

public:
    // A generation job or an offset toggle of the project lines is running; stored items
    // of the project-lines folder count as in use meanwhile. Any thread.
    std::atomic<bool> m_Busy {false};

    // Whether switching the master on should bring the operator's line choice into
    // use: lines are loaded, steering is not engaged (engage states 0 and 2) and the
    // selected line is not the locked one.
    bool CanShowLines() const;
    // Brings the lines up to the current guidance state: the selected line becomes the
    // locked one; nothing while steering is engaged (engage states 1, 3 and 4).
    void UpdateForGuidanceState();
};

#endif
