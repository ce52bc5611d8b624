/*
 * Defines the interface's shared colours as constants, given as red, green, blue and, for
 * translucent ones, an alpha from 0 (invisible) to 255 (opaque, the default). A const at namespace
 * scope is private to its source file unless declared extern beforehand, so the include must stay
 * above the definitions.
 */
#include "UIColors.h"

const QColor clearColor(0, 0, 0, 0);
const QColor regularTextColor(255, 255, 255);

const QColor LowerBoundAsAppliedMapColor(255, 255, 160);
const QColor UpperBoundAsAppliedMapColor(0, 90, 0);
const QColor LowerBoundGPSQualityColor(0, 200, 0);
const QColor UpperBoundGPSQualityColor(220, 0, 0);

const QColor regularLabelTextColor(200, 200, 200);
const QColor DashboardLowlightFrameColor(20, 20, 20);
const QColor DashboardHighlightFrameColor(120, 120, 120);
const QColor DashboardFrameColor(60, 60, 60);
const QColor editTextColor(255, 255, 255);

const QColor regularButtonTextColor(255, 255, 255);
// Alpha 128 of 255 lets about half of what lies beneath show through.
const QColor modalFadeoutColor(0, 0, 0, 128);
const QColor statusWindowColor(40, 40, 40);
const QColor statusGoodColor(0, 170, 0);
const QColor statusDegradedColor(230, 200, 0);
const QColor statusCautionColor(255, 130, 0);
// Bright enough to read as text on the screens' dark ground (4 to 1).
const QColor statusBadColor(255, 70, 70);
const QColor statusUnknownColor(128, 128, 128);
const QColor popupListFaceColor(44, 50, 60, 245);
const QColor popupListFrameColor(140, 150, 164);
const QColor popupListPartColor(70, 78, 90);
const QColor popupListChosenColor(60, 150, 80);
const QColor sunkenFrameFillColor(30, 30, 30);
const QColor sunkenFrameHighlightColor(110, 110, 110);
const QColor sunkenFrameShadowColor(10, 10, 10);
const QColor hintTextColor(255, 204, 0);
const QColor alternatingRowColor(48, 48, 48);
// Fainter than modalFadeoutColor: 96 of 255 covers about 38 percent.
const QColor modalEditColor(0, 0, 0, 96);
