#include "UIColors.h"

const QColor clearColor(0, 0, 0, 0);
const QColor regularTextColor(255, 255, 255);
