#ifndef TGEN2DYNAMICLIBRARY_H
#define TGEN2DYNAMICLIBRARY_H

#include "TGen2Component.h"

// Base of a GUI plug-in's main object: the plug-in's screens are children of the parent
// it is given, and its settings are the program's.
class TGen2DynamicLibrary : public TGen2Component
{
public:
    explicit TGen2DynamicLibrary(QWidget *parent);

    void InitialiseSettings() override;
};

#endif
