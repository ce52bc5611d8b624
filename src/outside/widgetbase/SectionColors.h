#ifndef SECTIONCOLORS_H
#define SECTIONCOLORS_H

#include <QColor>

// The colours of the boom sections on the map, by operating state.
extern const QColor SectionOffColor;
extern const QColor SectionInhibitedColor;
extern const QColor SectionNoFlowColor;
extern const QColor SectionFlowingColor;
extern const QColor SectionASCFlowDifferColor;

#endif
