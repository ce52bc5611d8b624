#ifndef TWORKTOZEROCONTROLLER_H
#define TWORKTOZEROCONTROLLER_H

#include <QRecursiveMutex>
#include <QObject>

#include <array>

class QTimer;

// Work to zero: once a second the requested rate of each product channel is set so
// that the product above the reserve is spent exactly over the area still to be worked.
// The controller remembers the rate in force when the operator switched it on and
// warns when the regulated rate strays too far from it.
//
// Lives in the central controller's main worker thread; the GUI reads its state through
// the locked getters and switches it through queued slot calls.
class TWorkToZeroController : public QObject
{
    Q_OBJECT

public:
    // Channel states as the screens show them.
    enum EStatus
    {
        Inactive = 0,
        Active = 1,
        Warning = 2,
    };

    static constexpr unsigned ChannelCount = 9;

    // The one controller of the process, made on first use; the central controller
    // moves it into its main worker thread.
    static TWorkToZeroController *Instance();

    // Whether the configured implement can work to zero: a sprayer with one tank whose
    // rate the console controls. It needs the central controller and its feature
    // manager; without them it cannot.
    static bool IsAvailable();
    // No job, or a job without an active boundary: nothing to work to zero over.
    static bool ShouldDeactivate();

    // Active exactly while the one-second update runs.
    bool IsActive() const;
    // The channel's EStatus; 0 for a channel above 8.
    int GetChannelValue(unsigned channel) const;
    // The requested rate in force at activation; 0 above 8.
    float GetOriginalRate(unsigned channel) const;
    // The rate last calculated to spend the product over the remaining area; 0 above 8.
    float GetIdealRate(unsigned channel) const;

    ~TWorkToZeroController() override;

public slots:
    void OnUpdate();
    void OnSetActive(bool isActive);
    void OnToggleActive();

private:
    TWorkToZeroController();

    // Guards the timer pointer and every array below; recursive because an activation
    // runs the first update under the lock, and the toggle switches under it.
    mutable QRecursiveMutex m_mutex;
    QTimer *m_timer = nullptr;
    std::array<bool, ChannelCount> m_regulating {};
    std::array<bool, ChannelCount> m_regulationAllowed {};
    std::array<float, ChannelCount> m_reserve {};
    std::array<float, ChannelCount> m_originalRate {};
    std::array<float, ChannelCount> m_idealRate {};
    std::array<int, ChannelCount> m_status {};
};

#endif
