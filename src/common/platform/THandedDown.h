#ifndef THANDEDDOWN_H
#define THANDEDDOWN_H

// The implementation of a lower folder's interface T that a higher folder hands down at
// start (Register; null takes it back). Until then Get answers T's own base, whose
// operations answer nothing, as in a program that runs the lower folders alone. Handed
// down before the threads that call it start.
template<typename T>
class THandedDown
{
public:
    static void Register(T *implementation) { s_Implementation = implementation; }

    // The implementation handed down; null while there is none.
    static T *Registered() { return s_Implementation; }

    static T &Get()
    {
        static T none;
        return s_Implementation ? *s_Implementation : none;
    }

private:
    static inline T *s_Implementation = nullptr;
};

#endif
