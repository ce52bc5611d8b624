#ifndef WINDOWCONTROLBUTTONS_H
#define WINDOWCONTROLBUTTONS_H

// The square buttons a full or setup window stacks along its edge, and the gap between two.
constexpr int ControlButtonSize = 56;
constexpr int ControlButtonGap = 6;

#endif
