#ifndef SRATESECTIONCAPABILITIES_H
#define SRATESECTIONCAPABILITIES_H

#include <QtGlobal>

// What the console can control: which kinds of implement profile it takes and how
// many tanks, bins, section-control ECUs and sections they may have.
struct SRateSectionCapabilities
{
    bool seederSupported = true;
    bool spreaderSupported = true;
    bool sprayerSupported = true;
    // The makers' own Tarkel section and rate ECU may be set up.
    bool tarkelECUSupported = true;
    quint8 maxSpreaderBins = 8;
    quint8 maxSprayerTanks = 9;
    quint8 maxSeederTanks = 9;
    // The most Tarkel ECUs that may share the section control of a boom.
    quint8 maxSectionControlECUs = 6;
    // The most sections of one boom.
    qint32 maxSections = 64;
};

#endif
