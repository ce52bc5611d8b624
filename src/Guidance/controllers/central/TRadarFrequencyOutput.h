#ifndef TRADARFREQUENCYOUTPUT_H
#define TRADARFREQUENCYOUTPUT_H

#include <QDBusPendingReply>

#include <atomic>

class Radar_output_interface_client;
class TAppFeatures;

// Turns the GPS ground speed into the pulse frequency of the console's radar speed
// output, as implement controllers that expect a radar sensor read it, and sends it to
// the console's frequency output on the system bus whenever the rounded value changes.
// At most one call is on its way: while the last one has no reply, GPS records are
// skipped.
//
// Connect and the destructor run in the GUI thread, OnGPSSpeed in the GPS coordinator's;
// the two never overlap (connected before the threads start, destroyed after they stop).
class TRadarFrequencyOutput
{
public:
    explicit TRadarFrequencyOutput(TAppFeatures *features);
    // Sets the output to zero and lets the service go.
    virtual ~TRadarFrequencyOutput();
    TRadarFrequencyOutput(const TRadarFrequencyOutput &) = delete;
    TRadarFrequencyOutput &operator=(const TRadarFrequencyOutput &) = delete;

    // Ties the output to the console's frequency output and starts it at zero. Called
    // once, while the central controller initialises.
    void Connect();

    // speed in metres per second; valid tells whether the vehicle moves with a valid
    // heading. Called for every published GPS record.
    void OnGPSSpeed(float speed, bool valid);
    // Rounds to whole pulses per second and sends a changed value; nothing before
    // Connect.
    void SetFrequency(float frequency);

    // The last frequency sent, -1 before the first.
    int GetLastFrequency() const;

private:
    std::atomic<int> m_lastFrequency {-1};
    Radar_output_interface_client *m_client = nullptr;
    QDBusPendingReply<> m_pendingReply;
    TAppFeatures *m_features;
};

#endif
