#ifndef KNOWN_NAMES_H
#define KNOWN_NAMES_H

#include <QByteArray>

// The stack's table of the ISO 11783-5 NAMEs of ECUs it knows by maker and kind, as the
// eight NAME bytes in transmission order (identity number bits 0-7 first). A pattern's
// open fields (identity number, instances) are 0.
class Known_names
{
public:
    // The maker's crop nitrogen sensor ECU: manufacturer code 231, industry group 2,
    // device class 0, function 130, self-configurable. index selects a generation; there
    // is one, and any other index answers it too.
    static QByteArray get_nitrova_ecu(int index);
};

#endif
