/*
 * Provides the global field controller and, separately, the ground speed. The constructor
 * publishes the object, creates its reference point and sets up the far-away alarm; the destructor
 * withdraws the pointer and frees the point. The three checks consult no state and grant at once.
 * GetGroundSpeed reads the GPS record directly and works without a controller.
 */
#include "TFieldController.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

#include <QCoreApplication>

TFieldController *FieldControllerPtr = nullptr;

namespace {

constexpr float NoSpeed = -1.0f;
constexpr int FarAwayAlarmParam = 13066;
constexpr int KilometreAbbreviation = 2;
constexpr int MileAbbreviation = 6;

} // namespace

TFieldReferencePoint::TFieldReferencePoint()
    : m_point(360.0, 360.0, 0.0)
{
}

TFieldController::TFieldController()
{
    FieldControllerPtr = this;
    m_referencePoint = new TFieldReferencePoint;
    const QString text = tr("The active field is more than %1 %2 (%3 %4) away. Ensure the correct field is loaded or "
                            "create a new field.")
                             .arg(8, 0)
                             .arg(TUnitAbbreviations::UnitAbbreviations[KilometreAbbreviation])
                             .arg(5, 0)
                             .arg(TUnitAbbreviations::UnitAbbreviations[MileAbbreviation]);
    m_farAwayAlarm = new TAlarm(FarAwayAlarmParam, QCoreApplication::translate("TAlarm", "Active Field Far Away"), 2, 1,
                                -1, EDiagnosticComponent(0), -1, EDTCSeverity(2), QString(), -999, -1, QString(), text,
                                false, 0);
    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (alarms)
        alarms->AddAlarm(m_farAwayAlarm);
    else
        m_farAwayAlarm->setParent(this);
}

TFieldController::~TFieldController()
{
    if (FieldControllerPtr == this)
        FieldControllerPtr = nullptr;
    // Only the reference point is deleted here. The far-away alarm has an owner in either case, so
    // deleting it too would free it twice.
    delete m_referencePoint;
}

bool TFieldController::IsBoundaryRecordingAllowed(QString &) const
{
    return true;
}

bool TFieldController::IsActiveFieldAcceptable(QString &) const
{
    return true;
}

bool TFieldController::CheckActiveField()
{
    return true;
}

float GetGroundSpeed()
{
    const TGPSInfoProxy gps;
    // Testing the fix first keeps the Speed of a record without a fix from being returned. The
    // negative result stays distinct from 0, a vehicle standing still.
    if (gps.GetFixQuality() == 0)
        return NoSpeed;
    return gps.GetGPSDataEx().Speed;
}
