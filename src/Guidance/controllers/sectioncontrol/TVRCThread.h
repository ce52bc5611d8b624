#ifndef TVRCTHREAD_H
#define TVRCTHREAD_H

#include "TChannelPrescriptions.h"
#include "TLookAheadPredictor.h"
#include "TThreadedObject.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QReadWriteLock>
#include <QRectF>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

class QTimer;
class TBaseECURateLogic;
class TDbfFileProxy;
class TShapeFileProxy;

namespace TC::Task_data::Elements::Enhanced {
class Treatment_helper;
}

// One shapefile with its attribute table in the prescription thread's file cache.
struct TVRCLoadedFile
{
    // The path of the pair without extension; unique within the cache.
    QString key;
    TDbfFileProxy *dbf = nullptr;
    TShapeFileProxy *shapefile = nullptr;
    // Assignment passes in a row in which no channel used the pair.
    int idlePasses = 0;
};

// The prescription-map (variable-rate) worker, in its thread "VRCThread". For each rate
// channel 0 to 8 it records where the prescribed rate comes from (a shapefile with its
// DBF table, a product of the selected ISO XML task, or a crop sensor), keeps the map
// files it loaded, and on every GPS epoch sends each channel the rate at the place where
// the implement will be once a rate change reaches the ground; while GPS is missing it
// sends the default rates. Map layers and legends read the channel table from their own
// threads through the getters.
class TVRCThread : public TThreadedObject, public TChannelPrescriptions
{
    Q_OBJECT

public:
    static constexpr int ChannelCount = 9;

    // Prescription source codes, as the job's prescription entries store them.
    enum ESourceType : int
    {
        NoSource = 0,
        ShapefileSource = 1,
        IsoXmlSource = 2,
        NitrovaSource = 3,
        YaraSource = 4
    };

    TVRCThread();
    ~TVRCThread() override;

    virtual bool IsAnyChannelLoaded() const;
    // Stored without the lock: a single flag read once per rate sent.
    virtual void SetPrescriptionRateMode(bool mode);
    virtual bool IsChannelLoaded(int channel) const;

    // The names other parts of the console know the loaded tests by.
    virtual bool IsAnyChannelReady() const;
    virtual bool IsChannelReady(int channel) const;

    // Getters for the map layers and legends; 0, null or (0, 0) beyond channel 8. A
    // caller in another thread holds the proxy's own lock while it uses a proxy.
    int GetChannelSourceType(int channel) const override;
    int GetChannelRateColumn(int channel) const override;
    TDbfFileProxy *GetChannelDbfProxy(int channel) const override;
    TShapeFileProxy *GetChannelShapeFile(int channel) const;
    // With the task-data feature the index is a product number, otherwise a channel.
    QPair<double, double> GetChannelIsoXmlRateRange(int index) const override;
    // The treatment map's bounds (x longitude, y latitude, in degrees); null without a
    // task prescription. The rectangle lives in this object.
    const QRectF *GetTreatmentBounds();

    // The cache record whose key is exactly key; null when there is none.
    TVRCLoadedFile *FindLoadedFile(const QString &key) const;
    // Gives the first record keyed oldKey the new key; false when there is none.
    bool RenameLoadedFile(const QString &oldKey, const QString &newKey);

    // Attaches a source to a channel; false when it cannot be used (the channel outside
    // 0 to 8, files that do not load, a product the task does not have).
    bool AssignShapefileChannel(int channel, const QString &key, const QString &shpPath, const QString &dbfPath,
                                const QString &units, int column);
    bool AssignIsoXmlChannel(int channel, int product);
    bool AssignNitrovaChannel(int channel);
    bool AssignYaraChannel(int channel);

    // Attaches every prescription entry of the current job and raises or clears the
    // central controller's prescription-load alarm.
    void LoadFromJob();
    // Ages the cached pairs that no channel holds and deletes them in their fifth idle
    // pass in a row.
    void PurgeUnusedFiles();
    void SendPrescribedRate(TBaseECURateLogic *logic, double rate) const;

signals:
    void VRCThreadConnected();
    void LoadFileListElementResult(QString fileName, bool result);
    // Before the result of a file of a drive refused for its size: why, naming it and its size.
    void LoadFileListElementRefused(QString reason);
    void PercentProgress(int percent);
    void VRCLoadStarted(int files);
    void ImageLoaded(QImage newImage);
    void TreatmentHelperUpdated();

public slots:
    void OnAssignFilesToVRC();
    // The rate look-up of one GPS epoch.
    void OnGPSDataAvailable();
    // Default rates while no epoch with a fix arrives.
    void OnGPSTimeout();
    // With a root (a drive's own folder) the files are read through the walk from it: a
    // link on the drive is not followed, and no file is read that the console could not
    // take a copy of. Without one they are the console's own.
    void OnLoadFileListElement(QString fileKey, QString root, QString shpFilePath, QString dbfFilePath);
    void OnUnLoadVRCChannel(int channel);
    void OnUnLoadAllVRCChannels();
    void HandleProgress(int progress, int maxProgress);
    // Per rate channel, the seconds from a rate command to its effect on the ground.
    QList<QPair<float, int>> TankPredictionTimes();
    // Replaces the task prescription by one built from the selected task.
    void UpdateTreatmentHelper();
    void OnLoadImage(uint channel, QColor colour, int xMaxPixels = 128, int yMaxPixels = 128, double expwr = 1.0);

protected:
    void Initialise() override;
    void Finalise() override;

private:
    using TTreatmentHelper = TC::Task_data::Elements::Enhanced::Treatment_helper;

    static bool IsChannel(int channel) { return channel >= 0 && channel < ChannelCount; }
    // The loaded test for a caller that holds the lock.
    bool IsChannelLoadedLocked(int channel) const;
    TVRCLoadedFile *FindLoadedFileLocked(const QString &key) const;
    bool AssignSensorChannel(int channel, int source);
    // A helper built from the selected task; null without one.
    static std::unique_ptr<TTreatmentHelper> BuildTreatmentHelper();
    // Under the write lock.
    void ClearIsoXmlLocked();
    void SendChannelRate(int channel, TBaseECURateLogic *logic, const TWorldPoint &sectionPoint);
    void SendShapefileRate(int channel, TBaseECURateLogic *logic, const TWorldPoint &sectionPoint);
    void SendIsoXmlRate(int channel, TBaseECURateLogic *logic, const TWorldPoint &sectionPoint);
    void SendSensorRate(int source, TBaseECURateLogic *logic) const;
    // Adds a failed entry to the failure list, the user log and the trouble codes.
    static void ReportFailedEntry(QString &failures, const QString &source, const QString &logMessage,
                                  const QString &troubleText);

    std::array<int, ChannelCount> m_SourceType {};
    std::array<TShapeFileProxy *, ChannelCount> m_ShapeFile {};
    std::array<TDbfFileProxy *, ChannelCount> m_Dbf {};
    QList<TVRCLoadedFile *> m_Files;
    std::array<double, ChannelCount> m_Factor {};
    std::array<int, ChannelCount> m_Column {};
    int m_LastPolygon = 0;
    std::unique_ptr<QTimer> m_GPSTimer;
    TLookAheadPredictor m_Predictor;
    mutable QReadWriteLock m_Lock;

    std::unique_ptr<TTreatmentHelper> m_TreatmentHelper;
    std::array<QImage, ChannelCount> m_Images;
    std::array<bool, ChannelCount> m_ImageCached {};
    QColor m_LastColour {0, 0, 0, 0};
    int m_LastXPixels = 0;
    int m_LastYPixels = 0;
    double m_LastExponent = 0.0;
    QRectF m_Bounds;
    // Read without the lock by the map's threads.
    std::atomic<bool> m_BoundsValid {false};

    std::atomic<bool> m_RateMode {false};
    std::array<bool, ChannelCount> m_IsoProduct {};
};

#endif
