#ifndef TWORKTOZEROCONTROLLER_H
#define TWORKTOZEROCONTROLLER_H

// Work to zero: the implement runs its product down to an empty tank at the end of a job.
class TWorkToZeroController
{
public:
    // Whether the configured implement can work to zero: a sprayer with one tank whose
    // rate the console controls. It needs the central controller and its feature
    // manager; without them it cannot.
    static bool IsAvailable();
};

#endif
