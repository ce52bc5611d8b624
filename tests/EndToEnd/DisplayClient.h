#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// What a walk does on its console's X display through a connection of its own: reads what it
// shows and moves and presses the pointer as a finger on the panel would. A picture a process
// (encoded and decoded again) cost a walk half its processor time, and a tap a process a
// tenth: each forked the test program, whose checked memory takes long to copy.

// A null image when the display cannot be reached or its pixels are of a kind not read here.
QImage GrabDisplay(const QString &display, const QRect &area);

// The pointer's steps, done in order: each point a move, with the button pressed at the first
// step marked so and released at the one marked so. False when the display cannot be reached
// or has no test extension.
struct SPointerStep {
    QPoint at;
    bool move = true;
    bool press = false;
    bool release = false;
};
bool DrivePointer(const QString &display, const QVector<SPointerStep> &steps);
