#ifndef TABLINEPATTERN_H
#define TABLINEPATTERN_H

#include "TSegment.h"
#include "TWorldPoint.h"

#include <QByteArray>
#include <QString>

// The straight guidance line through two recorded points A and B, with its parallel
// swath lines one swath width apart on both sides. A and B are held as geodetic
// coordinates and as points of the field plane; the plane line follows the current GPS
// reference point. Callers serialise access (the pattern proxy's mutex); the pattern
// takes no lock itself.
class TABLinePattern
{
public:
    // Keys of the line file.
    static const QString APointLatitudeKey;
    static const QString APointLongitudeKey;
    static const QString BPointLatitudeKey;
    static const QString BPointLongitudeKey;
    static const QString CorrectionSourceKey;
    static const QString BasePositionKey;
    static const QString StateKey;

    enum EState
    {
        StateNone = 0,
        StateARecorded = 1,
        StateDefined = 2,
        StateNotInUse = 3,
    };

    // The swath index reported outside the defined state.
    static constexpr int NoSwath = 999;
    // A line must be longer than this to be defined.
    static constexpr float MinimumLength = 10.0f;

    TABLinePattern() = default;
    virtual ~TABLinePattern() = default;

    int GetState() const { return m_State; }
    float GetSwathWidth() const { return m_SwathWidth; }
    int GetCurrentSwathIndex() const { return m_State == StateDefined ? m_CurrentSwathIndex : NoSwath; }
    float GetShiftStep() const { return m_State == StateDefined ? m_ShiftStep : 0.0f; }
    float GetShift() const { return m_Shift; }
    int GetShiftDirection() const { return m_ShiftDirection; }
    void SetShiftDirection(int direction) { m_ShiftDirection = direction; }
    void SetShiftStep(float step) { m_ShiftStep = step; }
    void SetCurrentSwathIndex(int index) { m_CurrentSwathIndex = index; }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }
    int GetCorrectionSource() const { return m_CorrectionSource; }
    void SetCorrectionSource(int source) { m_CorrectionSource = source; }
    void SetBasePosition(const QByteArray &position) { m_BasePosition = position; }
    // True when a base position is known.
    bool GetBasePosition(QByteArray &out) const;
    // False while no point is recorded.
    bool GetPointA(double &latitude, double &longitude) const;
    // True only while the line is defined.
    bool GetPointB(double &latitude, double &longitude) const;
    TSegment GetBaseSegment() const { return m_BaseSegment; }

    // Records A, then B. B equal to A, or one that makes the line no longer than
    // MinimumLength, is refused and B may be given again. A defined line accepts and
    // ignores further points; a line not in use refuses them.
    bool SetNextPoint(const double &latitude, const double &longitude);
    // Defines the line from a plane segment.
    void SetBaseSegment(const TSegment &segment, float width);
    // A defined line returns to its reference line with the new width.
    void SetSwathWidth(float width);
    void Reset(bool notInUse);
    // Moves a defined line so that it lies shift metres to the right of the reference
    // on the ground.
    void SetShift(float shift);
    // Skip to line: moves the line sideways by the reported shift step so that the
    // nearest swath line runs through the vehicle.
    void ApplyShiftStep();
    // The guidance line of swath index; driving against the line, the implement's
    // lateral offset in whole metres counts twice.
    TSegment GetSwathSegment(int index) const;
    // Swath index, shift step and direction from the vehicle's position and heading.
    void UpdateSwathFromPosition(const TWorldPoint &position, const TWorldPoint &heading);
    // How far the current line lies off the swath grid of the reference line.
    float GetSwathOffset() const;

    // Both do nothing until the GPS reference point is known.
    void UpdateWorldPoints();
    void UpdateGeodeticPoints();
    void UpdateBasePosition();

    // Writes the line when it changed since it was loaded or saved, creating the folder;
    // a line that is not defined is written as none. False when nothing was written.
    bool Save(const QString &file);
    // Saves the shifted line as the line itself.
    bool SaveWithShift(const QString &file);
    bool Load(const QString &file);
    // Reads a stored line's points (and its correction source and base position)
    // without loading it.
    bool ReadFile(const QString &file, double &aLatitude, double &aLongitude, double &bLatitude,
                  double &bLongitude);
    // Stores a line given by its points, leaving the pattern as it is. The folder must
    // exist.
    bool WriteFile(const QString &file, const double &aLatitude, const double &aLongitude, const double &bLatitude,
                   const double &bLongitude) const;

private:
    TSegment m_BaseSegment;
    TSegment m_ReferenceSegment;
    TWorldPoint m_Normal {0.0f, 1.0f};
    float m_SwathWidth = 10.0f;
    int m_CurrentSwathIndex = 0;
    float m_ShiftStep = 0.0f;
    int m_State = StateNotInUse;
    bool m_Modified = false;
    int m_ShiftDirection = 1;
    float m_Shift = 0.0f;
    double m_ALatitude = 0.0;
    double m_ALongitude = 0.0;
    double m_BLatitude = 0.0;
    double m_BLongitude = 0.0;
    int m_CorrectionSource = 0;
    QByteArray m_BasePosition;
};

#endif
