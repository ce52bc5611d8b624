#ifndef EFEATURE_H
#define EFEATURE_H

// A feature of the console. Features are known by number only.
enum EFeature : int
{
};

#endif
