#ifndef ISOECUCLASSIFICATION_H
#define ISOECUCLASSIFICATION_H

namespace Implement_control {
class ECU;
}

// What an implement found on the ISOBUS is, from its NAME's device class: 0 a sprayer,
// 1 a fertiliser spreader, 3 a planter or seeder, 2 anything else.
int GetImplementKindFromEcu(Implement_control::ECU *ecu);
// Which of section and rate control the implement's pool offers the task controller:
// 0 both, 1 sections only, 2 rate only, 3 neither.
int EcuHasSectionControl(Implement_control::ECU *ecu);

#endif
