#ifndef ESOUNDTYPE_H
#define ESOUNDTYPE_H

// The sounds the console can play, by number; what each sounds like belongs to the
// sound output.
enum ESoundType : int
{
};

#endif
