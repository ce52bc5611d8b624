// The steering-controller library as a console without a steering controller sees it:
// the link reads what arrives on its connection, finds no controller in it and reports
// nothing connected.

#include "TConnection.h"
#include "TStevraLink.h"

#include <memory>

namespace {

class TUnconnectedStevraLink : public TStevraLink
{
public:
    explicit TUnconnectedStevraLink(TConnection *connection) : m_connection(connection) {}

    void ProcessReceivedBytes(int n) override
    {
        char buffer[256];
        while (m_connection && n > 0) {
            const int read = m_connection->Read(buffer, n < int(sizeof buffer) ? n : int(sizeof buffer));
            if (read <= 0)
                break;
            n -= read;
        }
    }
    bool IsConnected() const override { return false; }
    bool IsReceiverReady() const override { return false; }

    // Without a controller there is nothing to send a wayline or recording to, and no
    // guidance of its own.
    void SetPatternKind(int, bool, bool, bool) override {}
    void SetReferenceOrigin(double, double, double) override {}
    void SetWayline(int, const double *, const double *) override {}
    void ClearWayline() override {}
    void SetPathOffset(double) override {}
    void SetSmoothingRadius(float) override {}
    void SetSwathShift(int) override {}
    void SetImplementGeometry(bool, bool, float, float, float, float) override {}
    void SetRecordRelative(bool) override {}
    void StartRecording() override {}
    void SetRecordingPaused(bool) override {}
    void SetRecordingOption(bool) override {}
    void FinishRecording() override {}
    bool GetGuidance(int &, double &, double &) const override { return false; }

private:
    TConnection *const m_connection;
};

std::unique_ptr<TStevraLink> Link;

} // namespace

extern "C" {

__attribute__((visibility("default"))) int Initialise(TUserLogAccessor *)
{
    return 0;
}

__attribute__((visibility("default"))) TStevraLink *GetStevraLink(TConnection *connection, int)
{
    Link = std::make_unique<TUnconnectedStevraLink>(connection);
    return Link.get();
}

__attribute__((visibility("default"))) void Finalise()
{
}

__attribute__((visibility("default"))) int WaitUntilEmpty()
{
    return 0;
}

__attribute__((visibility("default"))) void Destroy()
{
    Link.reset();
}
}
