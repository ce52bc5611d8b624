#ifndef SHAREDPIXMAPID_H
#define SHAREDPIXMAPID_H

// A picture of the UI library's shared set (button backgrounds and frames), known by
// number only.
enum SharedPixmapId : int
{
};

#endif
