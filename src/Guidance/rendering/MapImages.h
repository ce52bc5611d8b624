#ifndef MAPIMAGES_H
#define MAPIMAGES_H

class QImage;
class QString;

// An image of the map's own resources (drawn by scripts/make-map-images); a null image
// when the path names none.
QImage LoadMapImage(const QString &path);

#endif
