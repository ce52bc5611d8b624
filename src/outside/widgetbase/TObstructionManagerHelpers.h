#ifndef TOBSTRUCTIONMANAGERHELPERS_H
#define TOBSTRUCTIONMANAGERHELPERS_H

class QWidget;

// Conversions between the screen coordinates of obstruction limits and a widget's own.
class TObstructionManagerHelpers
{
public:
    // The screen column x in the widget's coordinates, held within 0 and its width.
    static int MapXFromGlobalAndConstrain(int x, const QWidget *widget);
    // The widget's row y in screen coordinates.
    static int MapYToGlobal(int y, const QWidget *widget);
    // The widget's column x in screen coordinates.
    static int MapXToGlobal(int x, const QWidget *widget);
    // The screen row y in the widget's coordinates, held within 0 and its height.
    static int MapYFromGlobalAndConstrain(int y, const QWidget *widget);
};

#endif
