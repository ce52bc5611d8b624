#ifndef TUNITABBREVIATIONS_H
#define TUNITABBREVIATIONS_H

#include <QString>

// The abbreviations of the console's units, indexed by unit type. The texts are empty
// until Initialize fills them in the console's language.
class TUnitAbbreviations
{
public:
    static constexpr int UnitCount = 143;

    static QString UnitAbbreviations[UnitCount];

    // Fills UnitAbbreviations with the translated texts; called again after the
    // language changes.
    static void Initialize();

    // The unit type whose abbreviation is the text, in the console's language or
    // untranslated; 0 for a text that names no unit.
    static int GetUnitTypeFromString(const QString &text);

    // The months' abbreviations, January first, filled by Initialize as well.
    static QString Months[12];

private:
    static void InitializeMonths();
};

// The unit types offered for a product rate, per kind of product, in the order the
// unit choices show them.
extern const int LIQUID_UNITS[26];
extern const int GRANULAR_UNITS[4];
extern const int NH3_UNITS[4];
extern const int SEED_UNITS[2];
// The units of an agent in a planned spray mix: two liquid units, then two masses.
extern const int ZENFA_SPRAYER_UNITS[4];

#endif
