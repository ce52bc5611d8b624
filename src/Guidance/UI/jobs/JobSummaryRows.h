#ifndef JOBSUMMARYROWS_H
#define JOBSUMMARYROWS_H

#include "TEditProperty.h"

#include <QString>

// The rows the job record pages are made of.
namespace JobSummaryRows {

// A text row whose text 0 is the text.
TEditProperty *TextRow(const QString &label, const QString &englishName, double minimum, double maximum,
                       const QString &text);
// A number row of the units type (0 names the unit by unitText).
TEditProperty *NumberRow(const QString &label, const QString &englishName, double minimum, double maximum,
                         double value, int unitsType, const QString &unitText);

} // namespace JobSummaryRows

#endif
