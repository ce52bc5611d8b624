#ifndef CORRECTIONREGIONTABLE_H
#define CORRECTIONREGIONTABLE_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

// The regions of the satellite-delivered (L-band) correction services, indexed by the
// region the correction settings carry. A null code means the service has no beam
// there; no region has an empty one. Inline, so every source file sees one table that
// is complete before any of its own statics are built.
constexpr int CorrectionRegionCount = 15;

inline const std::array<QString, CorrectionRegionCount> RegionVBSCodeStrArray = {
    QStringLiteral("ausat"), QStringLiteral("esat"), QStringLiteral("pasat"), QStringLiteral("asat"),
    QStringLiteral("msve"),  QStringLiteral("msvc"), QStringLiteral("msvw"),  QString(),
    QString(),               QString(),              QString(),               QString(),
    QString(),               QString(),              QString(),
};

inline const std::array<QByteArray, CorrectionRegionCount> RegionHPCodeArray = {
    QByteArray("ausat"), QByteArray("esat"),  QByteArray(),      QByteArray("asat"), QByteArray("msven"),
    QByteArray("msvcn"), QByteArray("msvwn"), QByteArray("ior"), QByteArray("por"),  QByteArray("aorw"),
    QByteArray("aore"),  QByteArray(),        QByteArray(),      QByteArray(),       QByteArray("user"),
};

inline const std::array<QByteArray, CorrectionRegionCount> RegionTerraSTARCodeArray = {
    QByteArray(),       QByteArray(),     QByteArray(),       QByteArray(),      QByteArray(),
    QByteArray(),       QByteArray(),     QByteArray("ior"),  QByteArray("por"), QByteArray("aorw"),
    QByteArray("aore"), QByteArray("25e"), QByteArray("143.5e"), QByteArray("98w"), QByteArray("user"),
};

inline const std::array<QString, CorrectionRegionCount> RegionNameStrArray = {
    QStringLiteral("Australia and New Zealand"),
    QStringLiteral("Europe and Africa"),
    QStringLiteral("Asia"),
    QStringLiteral("Central and South America"),
    QStringLiteral("USA - East"),
    QStringLiteral("USA - Central"),
    QStringLiteral("USA - West"),
    QStringLiteral("Indian Ocean Region"),
    QStringLiteral("Pacific Ocean Region"),
    QStringLiteral("Atlantic Ocean Region West"),
    QStringLiteral("Atlantic Ocean Region East"),
    QStringLiteral("Inmarsat 25E (Europe/Middle-East/Africa)"),
    QStringLiteral("Inmarsat 143.5E (Asia Pacific)"),
    QStringLiteral("Inmarsat 98W (Americas)"),
    QStringLiteral("Custom"),
};

// The L-band service provider choice.
inline const std::array<QString, 3> CorrectionServiceStrArray = {
    QStringLiteral("None"), QStringLiteral("OmniSTAR"), QStringLiteral("TerraSTAR"),
};

// The service behind each code column: HP/XP/G2, TerraSTAR, VBS.
inline const std::array<QString, 3> CorrectionServiceTypeStrArray = {
    QStringLiteral("OmniSTAR HP/XP/G2"), QStringLiteral("TerraSTAR"), QStringLiteral("OmniSTAR VBS"),
};

// The regions to offer for a correction source, in index order: those with a beam in
// the VBS column, or, for a receiver that uses the HP region codes, in the TerraSTAR
// column for TerraSTAR (source 22) and the HP/XP/G2 column for every other source.
QVector<int> OfferedCorrectionRegions(bool usesHPRegionCodes, int correctionSource);

#endif
