/*
 * Holds the correction source names and maps a source to its fix quality. Two tables of literals
 * feed BuildNames, which fills the three exported arrays during static initialisation. The source
 * number is the index throughout, so the tables and the switch in CorrectedFixQuality must change
 * together.
 */
#include "CorrectionSourceNames.h"

#include <QObject>

namespace {

using TNames = std::array<QString, CorrectionSourceCount>;

// The macro only marks the texts for translation; its context "QObject" must match the QObject::tr
// call in Translated, or the lookup finds nothing.
const char *const SourceNames[CorrectionSourceCount] = {
    QT_TRANSLATE_NOOP("QObject", "NONE"),
    QT_TRANSLATE_NOOP("QObject", "AUTO"),
    QT_TRANSLATE_NOOP("QObject", "ANY"),
    QT_TRANSLATE_NOOP("QObject", "WAAS"),
    QT_TRANSLATE_NOOP("QObject", "EGNOS"),
    QT_TRANSLATE_NOOP("QObject", "EGNOS (Test Mode)"),
    QT_TRANSLATE_NOOP("QObject", "MSAS"),
    QT_TRANSLATE_NOOP("QObject", "OmniSTAR VBS"),
    QT_TRANSLATE_NOOP("QObject", "OmniSTAR XP"),
    QT_TRANSLATE_NOOP("QObject", "OmniSTAR HP"),
    QT_TRANSLATE_NOOP("QObject", "CDGPS"),
    QT_TRANSLATE_NOOP("QObject", "SBAS"),
    QT_TRANSLATE_NOOP("QObject", "SBAS (EGNOS Type 0)"),
    QT_TRANSLATE_NOOP("QObject", "DGPS"),
    QT_TRANSLATE_NOOP("QObject", "RTK"),
    QT_TRANSLATE_NOOP("QObject", "RTK (External Modem)"),
    QT_TRANSLATE_NOOP("QObject", "RTK (NTRIP)"),
    QT_TRANSLATE_NOOP("QObject", "OmniSTAR HP (Fallback)"),
    QT_TRANSLATE_NOOP("QObject", "OmniSTAR G2"),
    QT_TRANSLATE_NOOP("QObject", "OmniSTAR G2 (Fallback)"),
    QT_TRANSLATE_NOOP("QObject", "DGPS (External Modem)"),
    QT_TRANSLATE_NOOP("QObject", "DGPS (NTRIP)"),
    QT_TRANSLATE_NOOP("QObject", "TerraSTAR D"),
};

// Runs parallel to SourceNames, with repeats: sources 14, 15 and 16 are all "RTK".
const char *const ShortSourceNames[CorrectionSourceCount] = {
    "NONE",     "AUTO",     "ANY",      "WAAS",     "EGNOS", "EGNOS", "MSAS",     "OmniSTAR",
    "OmniSTAR", "OmniSTAR", "CDGPS",    "SBAS",     "SBAS",  "DGPS",  "RTK",      "RTK",
    "RTK",      "OmniSTAR", "OmniSTAR", "OmniSTAR", "DGPS",  "DGPS",  "TerraSTAR",
};

// Taking the table by reference to an array fixes its size at compile time, so the loop cannot run
// past it.
template<typename TConvert>
TNames BuildNames(const char *const (&texts)[CorrectionSourceCount], TConvert convert)
{
    TNames names;
    for (int source = 0; source < CorrectionSourceCount; ++source)
        names[source] = convert(texts[source]);
    return names;
}

QString Untranslated(const char *text)
{
    return QString::fromLatin1(text);
}

QString Translated(const char *text)
{
    return QObject::tr(text);
}

} // namespace

// Static objects in other source files must not read these arrays while being constructed, since
// the order across files is not defined.
const TNames CorrectionSourceStrArray = BuildNames(SourceNames, Untranslated);
const TNames CorrectionSourceShortStrArray = BuildNames(ShortSourceNames, Untranslated);
const TNames CorrectionSourceTranslatedStrArray = BuildNames(SourceNames, Translated);

int CorrectedFixQuality(int source)
{
    // Source 17 gives 5, while OmniSTAR VBS, source 7, falls to the default 2, as do "NONE" and
    // numbers outside the table.
    switch (source) {
    case 14:
    case 15:
    case 16:
        return 4;
    case 8:
    case 9:
    case 17:
    case 18:
    case 19:
    case 22:
        return 5;
    default:
        return 2;
    }
}
