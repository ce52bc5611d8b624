#ifndef TDELEGATE_H
#define TDELEGATE_H

// A callback that receives one value by reference, typically a strip of points that it
// projects into the strip's own screen points and draws, and answers how much it did.
// A caller may invoke it with a lock of its own held (the pivot proxy's render
// operations hold TPivotPatternProxy::Mutex): Invoke must then not use what that lock
// guards, or its thread blocks for good.
template <typename T>
class TDelegate
{
public:
    virtual int Invoke(T &value) = 0;
    virtual ~TDelegate() = default;
};

// Binds a member function of a receiver to the callback. Lives on the stack of the
// function that hands it on; the receiver must outlive it.
template <typename C, typename T>
class TTypedDelegate : public TDelegate<T>
{
public:
    typedef int (C::*TMember)(T &);

    TTypedDelegate(C *receiver, TMember member) : m_Receiver(receiver), m_Member(member) {}

    int Invoke(T &value) override { return (m_Receiver->*m_Member)(value); }

private:
    C *m_Receiver;
    TMember m_Member;
};

#endif
