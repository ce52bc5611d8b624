#ifndef TIMPLEMENTSOUNDEVENTMANAGER_H
#define TIMPLEMENTSOUNDEVENTMANAGER_H

// Sounds the implement's state changes (master switch, sections, booms) to the operator.
class TImplementSoundEventManager
{
public:
    TImplementSoundEventManager() = default;

    // Compares the implement's states with the last ones and sounds what changed.
    void CheckSoundEvents();
    // Takes the implement's current states as the last ones, without a sound.
    void Refresh();
};

#endif
