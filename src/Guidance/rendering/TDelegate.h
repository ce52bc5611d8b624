#ifndef TDELEGATE_H
#define TDELEGATE_H

// A callback that receives one value, typically a strip of points to draw, and answers
// how much it did with it.
template <typename T>
class TDelegate
{
public:
    virtual int Invoke(const T &value) = 0;
    virtual ~TDelegate() = default;
};

// Binds a member function of a receiver to the callback. Lives on the stack of the
// function that hands it on; the receiver must outlive it.
template <typename C, typename T>
class TTypedDelegate : public TDelegate<T>
{
public:
    typedef int (C::*TMember)(const T &);

    TTypedDelegate(C *receiver, TMember member) : m_Receiver(receiver), m_Member(member) {}

    int Invoke(const T &value) override { return (m_Receiver->*m_Member)(value); }

private:
    C *m_Receiver;
    TMember m_Member;
};

#endif
