#ifndef TCOLORMANAGER_H
#define TCOLORMANAGER_H

#include "ECoverageDisplayType.h"
#include "SColorMapperEntry.h"

#include <QMutex>
#include <QObject>
#include <QPair>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class TBaseParamGetter;
class TColorInterpolator;
class TLiveRangeLimits;

// Keeps the colour scale of every map layer and legend that colours a value: the
// coverage of each path, the GPS quality, the applied rate and prescription of each
// product channel and the crop-sensor N rate. The central controller owns the one
// instance; the map views' rendering threads read scales from it.
class TColorManager : public QObject
{
    Q_OBJECT

public:
    TColorManager();
    ~TColorManager() override;

    // A copy of the scale kept for the key. A key asked for the first time gets the
    // default scale of its display type, which is kept from then on.
    TColorMapper GetColorMapping(int configID, int channel, ECoverageDisplayType displayType);
    // The scheme a display type's default scale is coloured from: the coverage map's own
    // for display type 0; none for a value that is no display type.
    const TColorInterpolator *GetInterpolator(int displayType) const;

    // The scale a display type starts with, coloured from the central controller's
    // schemes (the same table when there is no central controller yet).
    static TColorMapper DefaultColorMapper(ECoverageDisplayType displayType);
    // The scale kept for the key in the list; the default scale, appended, when the list
    // holds none.
    static TColorMapper FindOrAddColorMapper(std::vector<SColorMapperEntry> &entries, int configID, int channel,
                                             ECoverageDisplayType displayType);
    // Puts the scale into the list for the key. A record already there is marked
    // customised when the scale differs from the default and keeps its configuration id
    // and channel. The record returned is the key with the scale, never customised.
    static SColorMapperEntry UpdateColorMapperInList(std::vector<SColorMapperEntry> &entries, int configID,
                                                     int channel, ECoverageDisplayType displayType,
                                                     const TColorMapper &mapper);
    // The scale of the key refilled, with as many ranges as before, over the range the
    // data spans, and put into the list; the scale as it was when the range is unknown.
    static TColorMapper FitColorMapperToRange(std::vector<SColorMapperEntry> &entries, int configID, int channel,
                                              ECoverageDisplayType displayType, const TLiveRangeLimits *limits);

    // --- The scales of the job in the configuration ------------------------------------
    // Writes the record into the job's parameters. Coverage scales are never stored; the
    // others only once a job (for display type 3, a field) is there to keep them.
    static bool StoreColorMapper(const SColorMapperEntry &entry);
    // The stored scales of the twelve kept keys, in slot order: rate channels 0 to 8,
    // then display types 1, 3 and 4. A slot never written reads as the default scale.
    static std::vector<SColorMapperEntry> ReadColorMappers(const TBaseParamGetter &getter);
    // Every scale of the list; false when any was refused. The job's parameters are written
    // together, each file once: a new job's dozen scales were a hundred synced rewrites of
    // the console's parameters, which held the screen for a second on a busy disk.
    bool StoreAll();

public slots:
    // A new job takes over the scales as they are, no longer customised; a stored job
    // brings its own.
    void OnJobLoaded(bool newJob);
    void RefreshMappings();
    // Rate scales the operator has not changed are fitted to the prescriptions' rates.
    void OnVRCFilesAssignedToJob();

signals:
    void ColorMapperUpdated(int configID, int channel, ECoverageDisplayType displayType);
    void AllColorMappersUpdated();

private:
    // StoreColorMapper with the plain values of the record added to values, for the
    // caller to set together; the ranges are set at once.
    static bool CollectColorMapper(const SColorMapperEntry &entry, QVector<QPair<int, QVariant>> &values);

    // Where the class operations take their schemes from: the central controller's
    // manager, or while there is none one of their own, built from the same table.
    static const TColorManager &SchemeSource();
    // The manager of the class operations follows no job.
    explicit TColorManager(bool followsJobs);

    std::vector<SColorMapperEntry> m_Entries;
    // Index i holds the scheme of list index i.
    std::vector<std::unique_ptr<TColorInterpolator>> m_Schemes;
    // Display type -> scheme index; display type 0 has the coverage interpolator instead.
    std::map<int, int> m_DefaultSchemes;
    std::unique_ptr<TColorInterpolator> m_CoverageInterpolator;
    // Guards the entry list, which the rendering threads read.
    QMutex m_Mutex;

    // --- Editing from the map legends -------------------------------------------------
public:
    // Replaces the scale kept for the key, announces the change and stores the scale
    // for the job.
    void SetColorMapper(int configID, int channel, ECoverageDisplayType displayType, const TColorMapper &mapper);
    // The colour schemes the scales are coloured from; they stay the manager's.
    QVector<TColorInterpolator *> GetColorSchemes() const;
    // The scheme a display type starts with; 0 for a type without its own.
    int GetDefaultSchemeIndex(int displayType) const;
    // The map view whose legend edits its scale; -1 while none does. Only one view
    // edits at a time: starting is announced so that the other view stops.
    void SetEditingView(int viewID);
    void StopEditing(int viewID);
    int GetEditingView() const { return m_EditingView; }

signals:
    void StartedEditing(int viewID);

private:
    std::atomic<int> m_EditingView {-1};
    // --- The scales of a stored job -----------------------------------------------------
public:
    // A manager of its own holding the scales stored in a job's settings, for exports of
    // that job: it follows no job and stores nothing.
    static std::shared_ptr<TColorManager> CreateForStoredJob(const TBaseParamGetter &jobSettings);
    // The scale of the key fitted to the range the limits give, kept from then on; as it
    // was when the range is unknown.
    TColorMapper GetFittedColorMapping(int configID, int channel, ECoverageDisplayType displayType,
                                       const TLiveRangeLimits *limits);

};

#endif
