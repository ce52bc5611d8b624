#ifndef TWORKTOZEROMANAGER_H
#define TWORKTOZEROMANAGER_H

// The GUI side of work to zero: its dashboard block and its windows.
class TWorkToZeroManager
{
public:
    // The process-wide manager, created on first use.
    static TWorkToZeroManager *Instance();

    // Whether the work-to-zero block belongs on the dashboard. Taken only while the main
    // screen has a dashboard to put it on.
    void SetBlockRegistered(bool registered);
    bool IsBlockRegistered() const { return m_BlockRegistered; }

private:
    TWorkToZeroManager() = default;

    bool m_BlockRegistered = false;
};

#endif
