#ifndef ISOLOCALE_H
#define ISOLOCALE_H

#include "Iso_locale.h"

// The console's ISO 11783 locale as the ISOBUS stack takes it.
using SIsoLocale = Iso::Locale;

// The locale of the console's region and unit settings, read anew on each call but for
// the decimal symbol (parameter 12824), which the first call reads for the whole run.
Iso::Locale GetIsoLocale();
// The seven bytes of the ISO 11783 localisation label of the locale, as the language
// command lays them out; byte 6 is the reserved 0xFF.
void IsoLocaleToLabel(const Iso::Locale &locale, unsigned char label[7]);

#endif
