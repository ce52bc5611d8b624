#ifndef TCURVEPATTERN_H
#define TCURVEPATTERN_H

#include "TGPSReferenceData.h"
#include "TGeographicPoint.h"
#include "TGuidanceCurve.h"
#include "TPointHistory.h"
#include "TSegment.h"
#include "TWorldPoint.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

class QSettings;

// The curved guidance pattern. While recording, positions become pieces, a new piece
// starting whenever the vehicle turns back against the current one; every recorded
// point also goes to the curve's data file. While guiding, the pattern picks the piece
// nearest the vehicle and best aligned with its heading, works out the pass the vehicle
// is on and builds the guidance line: that piece, joined with touching neighbours,
// moved sideways by whole line spacings. No lock: callers serialise access.
class TCurvePattern
{
public:
    static const QString CorrectionSourceKey;
    static const QString BasePositionKey;
    // Separates pieces in the data file and ends it.
    static const TWorldPoint InvalidPoint;

    TCurvePattern();
    virtual ~TCurvePattern();

    TCurvePattern(const TCurvePattern &) = delete;
    TCurvePattern &operator=(const TCurvePattern &) = delete;

    virtual void Clear();
    // Removes the data file, clears and starts a new file.
    virtual void Reset();
    virtual void SetRecording(bool recording);
    virtual void Update(const TWorldPoint &position, const TWorldPoint &unused, const TWorldPoint &heading);
    virtual bool HasCurrentPiece() const { return m_CurrentPiece != -1; }
    virtual void AddPoint(const TWorldPoint &point, bool raw, bool checkDirection);
    virtual void SelectCurrentPiece(const TWorldPoint &position, const TWorldPoint &heading, int swath);
    virtual void UpdateGuidance(const TWorldPoint &position, const TWorldPoint &heading);
    virtual void AppendToFile(const TWorldPoint &point);
    // The index of the piece's edge the vehicle is on when it is on pass requiredSwath,
    // else −1. With requiredSwath 0 only the search radius is tested and nothing but
    // the index is written.
    virtual int ComputeCrossTrack(const TGuidanceCurve &piece, const TWorldPoint &position, int &swath,
                                  float &crossTrack, TSegment &segment, int &direction, int requiredSwath,
                                  bool fixedSegment);

    void SetSwathWidth(float width);
    const TGuidanceCurve &GetLastPiece() const { return m_Pieces.back(); }
    const TGuidanceCurve &GetCurrentPiece() const;
    // The closed piece delta places from the current one, or an empty piece.
    const TGuidanceCurve &GetPiece(int delta) const;
    const std::vector<TWorldPoint> &GetPiecePoints(int i) const;
    const std::vector<TWorldPoint> &GetFirstPiecePoints() const { return GetPiecePoints(0); }
    const std::vector<TWorldPoint> &GetLastPiecePoints() const { return m_Pieces.back().GetPoints(); }
    int GetPieceCount() const { return int(m_Pieces.size()); }
    int GetCurrentPieceIndex() const { return m_CurrentPiece; }
    float GetLineOffset() const { return m_LineOffset; }
    float GetCrossTrack() const { return m_CrossTrack; }
    float GetSignedDistance() const { return m_SignedDistance; }

    int GetCorrectionSource() const { return m_CorrectionSource; }
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction) { m_Direction = direction; }
    // Stored for the callers; the pattern does not move its lines by it.
    float GetTotalNudge() const { return m_TotalNudge; }
    void SetTotalNudge(float nudge) { m_TotalNudge = nudge; }
    bool IsUnsaved() const { return m_Unsaved; }
    void SetUnsaved(bool unsaved) { m_Unsaved = unsaved; }
    bool GetBasePosition(QByteArray &out) const;

    static bool IsValidPoint(const TWorldPoint &p) { return p.x > -9999999.0f && p.y > -9999999.0f; }
    // The first index from start in step whose point lies more than x from the start
    // point, or the polyline's end; −1 with fewer than 2 points.
    static int IndexAtDistance(const std::vector<TWorldPoint> &polyline, int start, int step, float x);
    // IndexAtDistance, with start moved back against step until the window spans x.
    static int WidenWindow(const std::vector<TWorldPoint> &polyline, int &start, int step, float x);

    const std::vector<TWorldPoint> &BuildGuidanceLine();
    // The closed piece nearest to point, within maxDistance unless that is negative.
    int FindNearestPiece(const TWorldPoint &point, float maxDistance) const;
    void SelectProjectLine(const TWorldPoint &position, const TWorldPoint &heading, int swath);
    int FindProjectLine(const TWorldPoint &position, const TWorldPoint &heading);
    // From the vertex nearest the position to the first one beyond the look-ahead in the
    // stored direction; a zero segment for fewer than two points.
    TSegment GetLookAheadSegment(const std::vector<TWorldPoint> &polyline) const;
    void AppendEmptyPiece() { m_Pieces.emplace_back(); }

    // The curve's data file and its INI sibling.
    bool Load(const QString &path, const TGeographicPoint &worldFrame, bool raw);
    bool StoreCurve(bool close);
    bool CreateNewFile();
    static bool ReadFileReference(const QString &path, double &latitude, double &longitude);
    static QString IniPath(const QString &dataPath);
    static bool ReadPoint(QIODevice &file, TWorldPoint &point);
    static bool WritePoint(QIODevice &file, const TWorldPoint &point);
    // The 64-byte record a data file starts with: the reference the points are taken against.
    static QByteArray EncodeReferenceRecord(const TGPSReferenceData &reference);

protected:
    // Look-ahead distance of guidance, from the configuration.
    static float LookAhead();
    static float LineAngle(const TWorldPoint &heading, const TSegment &segment);
    static bool ContinuesBeyond(const TSegment &lookSegment, const TGuidanceCurve &piece, int start, int direction);
    // Of two pieces in reach, whether candidate lies nearer one swath width from position
    // than the piece best does; a candidate whose distance cannot be told never wins.
    bool IsNearerOneSwathAway(const TGuidanceCurve &candidate, int best, const TWorldPoint &position) const;

    // How piece i lies for the vehicle at position: its pass, cross-track, direction,
    // angle to the heading and whether it goes on beyond the look-ahead.
    struct SPieceFit
    {
        int swath = 0;
        float crossTrack = 0.0f;
        int direction = 0;
        float angle = 0.0f;
        bool continues = false;
    };
    // False when piece i is out of radius, gives no cross-track, or ends before the
    // look-ahead without being the current piece: such a piece cannot be chosen.
    bool FitPiece(int i, const TWorldPoint &position, const TWorldPoint &heading, const TSegment &lookSegment,
                  float radius, int swath, SPieceFit &fit);
    // Index i ≥ 1 of the edge (i − 1, i) nearest to p; 0 and a zero segment for fewer
    // than 2 points.
    static int NearestPolylineSegment(const std::vector<TWorldPoint> &polyline, const TWorldPoint &p,
                                      TSegment &out);

    float m_SwathWidth = 10.0f;
    float m_LineSpacing = 10.0f;
    float m_LineOffset = 0.0f;
    float m_BuiltOffset = 0.0f;
    float m_CrossTrack = 0.0f;
    float m_SignedDistance = 0.0f;
    std::vector<TGuidanceCurve> m_Pieces;
    int m_CurrentPiece = -1;
    int m_BuiltPiece = -1;
    TGuidanceCurve m_EmptyPiece;
    bool m_Recording = false;
    bool m_Unsaved = false;
    TPointHistory m_PointBuffer;
    QFile m_CurveFile;
    QSettings *m_Settings = nullptr;
    TGuidanceCurve m_WorkCurve;
    std::vector<TWorldPoint> m_GuidanceLine;
    TWorldPoint m_Heading {0.0f, 1.0f};
    TWorldPoint m_Position;
    int m_Direction = 0;
    int m_CorrectionSource = 0;
    QByteArray m_BasePosition;
    TGPSReferenceData m_FileReference;
    TGeographicPoint m_WorldFrame;
    float m_TotalNudge = 0.0f;

private:
    // False when the file has no usable header or no point records; endsWithBreak tells
    // whether its last whole record is a piece break.
    bool LoadPieces(bool raw, bool &endsWithBreak);
    bool ReopenForAppending(bool endsWithBreak);
    bool WriteHeader(const TGPSReferenceData &reference);
};

#endif
