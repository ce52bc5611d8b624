#ifndef TASCCOORDINATOR_H
#define TASCCOORDINATOR_H

#include "TThreadedObject.h"
#include "TVehImplementState.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>

#include <vector>

// Automatic section control: once per GPS epoch it looks ahead along the vehicle's
// path, decides for every boom which sections must be on and hands the delayed
// decisions to the implement's section logic; it also watches the headland and owns the
// rules of the section-control limit mode. Every slot runs in its own thread,
// "ASCCoordinator".
class TASCCoordinator : public TThreadedObject
{
    Q_OBJECT

public:
    // Section-control limit modes.
    enum ELimitMode
    {
        UnlimitedMode = 0,
        FieldBoundaryMode = 1,
        SafetyZoneMode = 2,
        HeadlandMode = 3,
    };

    TASCCoordinator();
    ~TASCCoordinator() override;

    // The vehicle state at which the boom's last decision was taken; a default state for
    // an index beyond the booms. Any thread.
    TVehImplementState GetLookAheadState(unsigned boom) const;

    // The limit modes the implement of the given controller variant (parameter 6564)
    // supports; the first one is the fallback.
    static void GetSupportedLimitModes(int variant, QList<int> &modes);
    // Whether the requested mode may be used now; result receives the mode to use (the
    // fallback when it may not) and message, when given, the reason.
    static bool ValidateLimitMode(int mode, int *result, QString *message);

signals:
    // The look-ahead point left the work area.
    void EnterHeadland();
    // The look-ahead point entered the work area.
    void LeaveHeadland();
    // The operator's section states limit the automatic decision (true) or no longer do.
    void ManualStateLimited(bool limited);

public slots:
    void OnGPSData();

protected:
    void Initialise() override;
    void Finalise() override;

private:
    mutable QReadWriteLock m_LookAheadLock;
    std::vector<TVehImplementState> m_LookAheadStates;
};

#endif
