#ifndef TBRANDSPECIFICS_H
#define TBRANDSPECIFICS_H

#include <QString>

// What the console's brand decides: here the software version as the brand shows it.
class TBrandSpecifics
{
public:
    virtual ~TBrandSpecifics() = default;

    // The console software version text, such as "0.1".
    virtual QString GetSoftwareVersionBeautified() const;
};

#endif
