#ifndef ACTIVEIMPLEMENTOFFSET_H
#define ACTIVEIMPLEMENTOFFSET_H

// The lateral offset in metres of the active implement slot, as configured. Guidance
// patterns use it to compensate for an implement that is not centred behind the
// vehicle when driving the other way round.
double ActiveImplementOffset();

#endif
