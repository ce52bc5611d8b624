#ifndef POPUPLISTMETRICS_H
#define POPUPLISTMETRICS_H

// The rows of the pop-up lists that a choice field and a multi-list control open: a title
// line, then the options, inside one margin.
constexpr int PopupListTitleHeight = 28;
constexpr int PopupListOptionHeight = 34;
constexpr int PopupListMargin = 4;

#endif
