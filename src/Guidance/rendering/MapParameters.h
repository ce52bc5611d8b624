#ifndef MAPPARAMETERS_H
#define MAPPARAMETERS_H

// Configuration reads of the map layers and the rendering thread, taken at the moment
// of drawing so that a changed setting shows with the next frame. Without a
// configuration store every value reads as 0 or false.
namespace MapParameters {

double GetDouble(int id);
float GetFloat(int id);
int GetInt(int id);
bool GetBool(int id);

} // namespace MapParameters

#endif
