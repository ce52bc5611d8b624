#ifndef KNOWN_NAMES_H
#define KNOWN_NAMES_H

#include "JIN_name.h"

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

    // The maker's seeder ECUs, as patterns: manufacturer code 231, industry group 2,
    // device class 4 (planters and seeders), self-configurable, instances open. A
    // master (function 132) has identity number 0 counting, index selects a generation
    // as above; the slave modules (function 133) and the input/output modules
    // (function 134) leave the identity number open.
    static JIN_name::NAME get_kovrim_master(int index);
    static JIN_name::NAME get_kovrim_slave();
    static JIN_name::NAME get_kovrim_io();
};

#endif
