#ifndef TDATALOADER_H
#define TDATALOADER_H

#include "TCoordinator.h"

class TFieldValueMap;
struct SPerPointDataRead;
struct TGeographicPoint;

// The coordinator thread "DataLoader". When a job's coverage has been loaded it
// rebuilds the job-based maps (the crop-sensor field value map of the world model) from
// the job's per-point data, which takes long, away from the GUI and the GPS road. The
// central controller hears before and after, so that screens can show that the data
// is not ready yet.
class TDataLoader : public TCoordinator
{
    Q_OBJECT

public:
    static const QString QueueName;
    static constexpr QThread::Priority ThreadPriority = QThread::LowPriority;

    TDataLoader();

    QString GetQueueName() const override;
    // Takes (3, 11) itself and leaves the rest to the base.
    void HandleMessage(const quint16 *message, int length) override;

    void LoadJobBasedMaps();

    // The per-point reader's callback: one record into the map, in the local plane
    // around origin. Up to five invalid readings in a row repeat the last value, later
    // ones give 0; that state belongs to the reading pass that fills the map.
    static void AddPerPointDataToJobBasedMaps(const SPerPointDataRead *record, TFieldValueMap *map,
                                              const TGeographicPoint &origin);
    // Fills the map from a per-point data file in the caller's thread and marks it
    // valid, also when the file is missing.
    static void LoadPerPointDataIntoMap(const QString &path, TFieldValueMap *map, const TGeographicPoint &reference);
};

#endif
