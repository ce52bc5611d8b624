#ifndef TRADARFREQUENCYOUTPUT_H
#define TRADARFREQUENCYOUTPUT_H

#include <atomic>

class TAppFeatures;

// Turns the GPS ground speed into the pulse frequency of the console's radar speed
// output, as implement controllers that expect a radar sensor read it.
class TRadarFrequencyOutput
{
public:
    explicit TRadarFrequencyOutput(TAppFeatures *features);
    virtual ~TRadarFrequencyOutput() = default;

    // Ties the output to the console's frequency output and starts it at zero. Called
    // once, while the central controller initialises.
    void Connect();

    // speed in metres per second; valid tells whether the vehicle moves with a valid
    // heading. Called for every published GPS record.
    void OnGPSSpeed(float speed, bool valid);
    // Rounds to whole pulses per second and keeps the value.
    void SetFrequency(float frequency);

    // The last frequency set, -1 before the first.
    int GetLastFrequency() const;

private:
    std::atomic<int> m_lastFrequency {-1};
    TAppFeatures *m_features;
};

#endif
