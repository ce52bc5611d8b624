#ifndef RECORDEDDRIVE_H
#define RECORDEDDRIVE_H

#include <QByteArray>
#include <QList>
#include <QString>

// A recorded receiver stream cut into epochs: each epoch is the bytes from one GGA line
// (or what was left of it) to the next, as the receiver sent them. The test knows from
// the sentences themselves which epochs a console must complete.
class RecordedDrive
{
public:
    struct SEpoch
    {
        QByteArray bytes;
        // The GGA is intact (checksum right, with a fix) and a VTG with a right checksum
        // came with it: the console completes this epoch.
        bool complete = false;
        double latitude = 0.0;  // degrees, of the GGA
        double longitude = 0.0; // degrees
        double seconds = 0.0;   // UTC seconds of the day of the GGA
    };

    explicit RecordedDrive(const QString &path);

    bool IsValid() const { return !m_Epochs.isEmpty(); }
    const QList<SEpoch> &Epochs() const { return m_Epochs; }
    // The index of the nth complete epoch, counted from 1; -1 when there is none.
    int CompleteEpochIndex(int n) const;
    // The index of the epoch whose GGA position is nearest the given one.
    int NearestEpoch(double latitude, double longitude) const;

    // Metres east and north of the drive's first position, on a sphere: close enough
    // over the few hundred metres of a drive.
    struct SLocal
    {
        double east = 0.0;
        double north = 0.0;
    };
    SLocal Local(double latitude, double longitude) const;

    // Whether a sentence (without its line end) carries a right checksum.
    static bool HasValidChecksum(const QByteArray &sentence);

private:
    QList<SEpoch> m_Epochs;
};

#endif
