#ifndef UICOLORS_H
#define UICOLORS_H

#include <QColor>

// Colours the UI base library's widgets share: the transparent fill of drawn pictures
// and the colour of ordinary text.
extern const QColor clearColor;
extern const QColor regularTextColor;

// The ends of the plain scales of the applied-rate map (low rates pale, high rates
// deep) and of the GPS-quality map (small errors green, large ones red).
extern const QColor LowerBoundAsAppliedMapColor;
extern const QColor UpperBoundAsAppliedMapColor;
extern const QColor LowerBoundGPSQualityColor;
extern const QColor UpperBoundGPSQualityColor;

// Labels beside values, and the three shades of the dashboard's sunken frames.
extern const QColor regularLabelTextColor;
extern const QColor DashboardLowlightFrameColor;
extern const QColor DashboardHighlightFrameColor;
extern const QColor DashboardFrameColor;

// The text of editable values.
extern const QColor editTextColor;
// Values written on buttons, the veil laid over the screen behind a modal window, and
// the background of status windows.
extern const QColor regularButtonTextColor;
extern const QColor modalFadeoutColor;
extern const QColor statusWindowColor;
// A diagnostic value's grade: good, degraded, caution, bad and not known.
extern const QColor statusGoodColor;
extern const QColor statusDegradedColor;
extern const QColor statusCautionColor;
extern const QColor statusBadColor;
extern const QColor statusUnknownColor;
// The face and frame of pop-up lists, the face of their parts and of a chosen part.
extern const QColor popupListFaceColor;
extern const QColor popupListFrameColor;
extern const QColor popupListPartColor;
extern const QColor popupListChosenColor;
// Hints beside a page's rows.
extern const QColor hintTextColor;
// The veil behind a panel that edits values over the screen.
extern const QColor modalEditColor;

// The three shades of a sunken frame drawn around an area: its fill, the light edge
// and the dark edge.
extern const QColor sunkenFrameFillColor;
extern const QColor sunkenFrameHighlightColor;
extern const QColor sunkenFrameShadowColor;
// The bands behind every second row of a long list of values.
extern const QColor alternatingRowColor;

#endif
