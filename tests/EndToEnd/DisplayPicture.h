#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

// What an X display shows in an area, read by the walk's own connection to the display: a
// picture a process, encoded and decoded again, cost a walk up to half its processor time.
// A null image when the display cannot be reached or its pixels are of a kind not read here.
QImage GrabDisplay(const QString &display, const QRect &area);

// The areas of the windows the display shows, bottom first as they are stacked; empty when
// the display cannot be reached.
QVector<QRect> StackedWindows(const QString &display);
