#include "TBrandSpecifics.h"

QString TBrandSpecifics::GetSoftwareVersionBeautified() const
{
    return QStringLiteral(AGTERM_SOFTWARE_VERSION);
}
