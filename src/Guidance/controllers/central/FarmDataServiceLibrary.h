#ifndef FARMDATASERVICELIBRARY_H
#define FARMDATASERVICELIBRARY_H

class QWidget;
class TAppFeatures;
class TAppUserLevels;

// The farm-data service library, loaded by file name. Loading does nothing while it is
// loaded; without the library or its entry points it stays out without a word, and
// without its interface entry it stays loaded. Unloading first takes its interface from
// the central controller. GUI thread only.
void LoadFarmDataServiceLibrary(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features);
void UnloadFarmDataServiceLibrary();
bool IsFarmDataServiceLibraryLoaded();

#endif
