#ifndef TGUIDELOCK_H
#define TGUIDELOCK_H

#include "TCurvePattern.h"

#include <QMutex>

// Guidance locked onto the vehicle's own earlier passes: the coverage path feeds the
// driven centre line in as pieces, and guidance follows the recorded piece one pass
// away, handing out a window of it around the vehicle. Keeps no curve file and does not
// offset the line. The coverage path feeds points from its thread while guidance runs
// on another, so the locked operations take the guide-lock's own mutex; none of them
// calls another.
class TGuidelock : public TCurvePattern
{
public:
    TGuidelock();
    ~TGuidelock() override = default;

    void Clear() override;
    void Reset() override;
    void SetRecording(bool recording) override;
    void AddPoint(const TWorldPoint &point, bool raw, bool checkDirection) override;
    void AppendToFile(const TWorldPoint &) override {}
    // Pass computation without the implement offset, over every edge in reach; the
    // edge best aligned with the heading wins. The window of the base form plays no part.
    int ComputeCrossTrack(const TGuidanceCurve &piece, const TWorldPoint &position, int &swath, float &crossTrack,
                          TSegment &segment, int &direction, int requiredSwath, bool fixedSegment) override;

    virtual void UpdateLocked(const TWorldPoint &position, const TWorldPoint &heading, const TWorldPoint &unused,
                              bool restrict);
    virtual void SetFrozen(bool frozen);
    virtual void FinishPieceLocked();
    // Points only when the piece changed or the vehicle moved on by ten points or more
    // since the last window; empty otherwise.
    virtual std::vector<TWorldPoint> GetGuidanceWindow();
    virtual bool HasCurrentPieceLocked();
    virtual void ResetStateLocked();
    virtual bool IsOnJoinedPiece() const { return m_OnJoinedPiece; }
    virtual int GetSwathNumber() const { return m_SwathNumber; }
    virtual void UpdateGuidelock(const TWorldPoint &position, const TWorldPoint &heading, bool restrict);
    // With restrict only the current piece and the pieces joined to it are considered.
    virtual void SelectGuidelockPiece(const TWorldPoint &position, const TWorldPoint &heading, int swath,
                                      bool restrict);
    // The current piece joined with touching neighbours, not offset.
    virtual const std::vector<TWorldPoint> &BuildGuidanceLine();
    virtual void FinishPiece();
    virtual void ResetState();

    // Serialised with the locked operations.
    void SetSwathWidth(float width);

private:
    int m_SwathNumber = 0;
    bool m_OnJoinedPiece = false;
    int m_PreviousJoined = -1;
    int m_NextJoined = -1;
    int m_LastPreviousJoined = -1;
    int m_LastNextJoined = -1;
    std::vector<TWorldPoint> m_Window;
    int m_NearestIndex = -1;
    int m_WindowIndex = -1;
    bool m_Frozen = false;
    QMutex m_Mutex;
};

#endif
