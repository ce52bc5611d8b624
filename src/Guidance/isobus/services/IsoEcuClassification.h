#ifndef ISOECUCLASSIFICATION_H
#define ISOECUCLASSIFICATION_H

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace Implement_control {
class ECU;
}

// What an implement found on the ISOBUS is, from its NAME's device class: 0 a sprayer,
// 1 a fertiliser spreader, 3 a planter or seeder, 2 anything else.
int GetImplementKindFromEcu(Implement_control::ECU *ecu);
// Which of section and rate control the implement's pool offers the task controller:
// 0 both, 1 sections only, 2 rate only, 3 neither.
int EcuHasSectionControl(Implement_control::ECU *ecu);

// What the operator is asked about and the new-implement wizard fills its profile from, of
// an implement ECU found on the ISOBUS. The task controller deletes an ECU in its own thread
// whenever its working set closes, so the summary is taken there, while the ECU is alive,
// and only the summary goes to the GUI thread.
struct SIsoEcuSummary
{
    // The NAME as the bus carries it, read big-endian.
    quint64 name = 0;
    // Of its first task-controller object's device; empty for none.
    QString designator;
    // As GetImplementKindFromEcu and EcuHasSectionControl answer.
    int kind = 2;
    int capability = 3;
};
// An empty summary (NAME 0) for no ECU.
SIsoEcuSummary SummariseEcu(Implement_control::ECU *ecu);

Q_DECLARE_METATYPE(SIsoEcuSummary)

#endif
