#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "PpdTestFile.h"
#include "RecordedDrive.h"

#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TBoundaryController.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TColorSettingsProxy.h"
#include "TCoverageFile.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TPathLayer.h"
#include "TRenderSurface.h"
#include "TScene.h"
#include "TSceneCoordinator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TView.h"
#include "TViewManager.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <thread>
#include <vector>

namespace gps_road_test {

namespace {

// The drive is fed twice as fast as the receiver sent it: 50 ms an epoch, well inside
// the GPS coordinator's 150 ms loss timer, so the whole drive takes about 92 s.
constexpr int FeedFactor = 2;
constexpr int EpochIntervalMs = 100 / FeedFactor;

QString Text(const PbfBoomStatus &status)
{
    QString text;
    for (const PbfSectionMask &mask : status.section_mask()) {
        for (int section = 0; section < ConsoleDrive::Sections; ++section)
            text += (mask.section_range_mask() >> section) & 1u ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

// The coverage layer fades its colours to three quarters and lays them over what the
// frame held below.
QColor Composited(const QColor &colour, const QColor &below)
{
    const double alpha = colour.alphaF() * 0.75;
    auto blend = [alpha](int top, int bottom) { return int(std::lround(top * alpha + bottom * (1.0 - alpha))); };
    return QColor(blend(colour.red(), below.red()), blend(colour.green(), below.green()),
                  blend(colour.blue(), below.blue()));
}

bool IsNear(const QColor &a, const QColor &b)
{
    constexpr int Tolerance = 4;
    return std::abs(a.red() - b.red()) <= Tolerance && std::abs(a.green() - b.green()) <= Tolerance
        && std::abs(a.blue() - b.blue()) <= Tolerance;
}

// The pixels of world points in the map's present view, read in the map's own thread
// between two frames.
std::vector<QPoint> PixelsOf(TSceneCoordinator *map, const std::vector<TWorldPoint> &points)
{
    std::vector<QPoint> pixels;
    auto map_points = [&] {
        const std::shared_ptr<TScene> scene = map->GetScene();
        for (const TWorldPoint &point : points)
            pixels.push_back(scene->GetView()->MapToScreen(point));
    };
    if (map->thread() == QThread::currentThread())
        map_points();
    else
        QMetaObject::invokeMethod(map, map_points, Qt::BlockingQueuedConnection);
    return pixels;
}

} // namespace

// The console's core as the program builds it at start-up, on an internal drive whose
// INI files hold the receiver, the sprayer and the field with its job; the receiver is
// a pseudo-terminal that the test writes the recorded drive into.
class GPSRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Core.Prepare());
        m_Core.Start();
    }

    QStringList LogMessages(const QString &source) const { return m_Core.LogMessages(source); }

    ConsoleCore m_Core;
    const RecordedDrive &m_Track = m_Core.Track();
};

TEST_F(GPSRoadTest, ARecordedDriveBecomesAReferenceJobDataAMapAndThenALoss)
{
    TVerdaController &controller = m_Core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
    ASSERT_NE(controller.m_gpsCoordinator, nullptr);
    // The field screens re-apply the active field: its job comes back and waits for the
    // reference point to load its coverage. The operator switches the master on.
    controller.ReloadField();
    controller.GetFeatureManager()->GetDeviceLogic()->SetMasterSwitchOn(true);

    // The main map's widget is shown at its configured size.
    TSceneCoordinator *map = controller.GetSceneCoordinator(0);
    ASSERT_NE(map, nullptr);
    map->SetVisible(true);
    controller.SetMapViewSize(0, 800, 480);
    std::atomic<int> frames {0};
    QObject::connect(map, &TSceneCoordinator::SceneReady, map, [&frames] { ++frames; }, Qt::DirectConnection);
    // Every loss the console raised, with the cause it gave the operator; and when the
    // one after the drive came, the console having read and taken every epoch by then.
    std::atomic<qint64> lostAt {-1};
    QMutex lossesLock;
    QStringList lossCauses;
    QObject::connect(controller.m_gpsCoordinator, &TGPSCoordinator::GPSLost, controller.m_gpsCoordinator,
                     [&] {
                         const bool afterDrive = m_Core.FedWhole() && m_Core.ReadAllFed();
                         {
                             QMutexLocker locker(&lossesLock);
                             lossCauses.append(TGPSInfoProxy().GetLossCause());
                         }
                         if (afterDrive && lostAt < 0)
                             lostAt = m_Core.Elapsed();
                     },
                     Qt::DirectConnection);
    // Where the vehicle stood at each epoch with a fix, as the GPS thread published it.
    QMutex publishedLock;
    QVector<std::pair<double, double>> published;
    QObject::connect(controller.m_gpsCoordinator, &TGPSCoordinator::OnGPSData, controller.m_gpsCoordinator,
                     [&] {
                         const TGPSInfoProxy gps;
                         std::pair<double, double> position;
                         if (gps.GetFixQuality() == 0
                             || !gps.WorldPointToLatLon(TGlobalVehImplementState().GetVehicleReferencePoint(),
                                                        position.first, position.second))
                             return;
                         QMutexLocker locker(&publishedLock);
                         published.append(position);
                     },
                     Qt::DirectConnection);

    // The console judges the fix of what it read at once: an epoch without a fix read in
    // one go with the next one, as after a stall of a busy machine's feed, is no loss. A
    // receiver sends its epochs at a steady pace, so the one after each epoch without a fix
    // waits until the console has read it.
    std::set<int> noFixEpochs;
    for (int i = 0; i < m_Track.Epochs().size(); ++i) {
        const QList<QByteArray> fields = m_Track.Epochs()[i].bytes.split('\n').value(0).split(',');
        if (fields.value(0).endsWith("GGA") && fields.value(6) == "0")
            noFixEpochs.insert(i);
    }
    ASSERT_EQ(noFixEpochs.size(), 1u);
    m_Core.StartFeed(m_Track.Epochs().size(), [&](int epoch) {
        QElapsedTimer waited;
        waited.start();
        while (noFixEpochs.count(epoch - 1) != 0 && !m_Core.ReadAllFed() && waited.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return EpochIntervalMs;
    });
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Core.FedWhole(); }, 200000));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return lostAt >= 0; }, 60000));
    // The console's own record of its losses, each entered once it was raised.
    const auto raised = [&] {
        QMutexLocker locker(&lossesLock);
        return lossCauses;
    };
    QStringList losses;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            losses = LogMessages(QStringLiteral("TGPSCoordinator::HandleLostGPS"));
            return losses.size() >= raised().size();
        },
        60000));
    const QStringList causes = raised();
    const int lossesDuringDrive = causes.size() - 1;
    // The loss timer is a coarse Qt timer: each of its three ticks may come up to 5 % early,
    // and the clock reads whole milliseconds.
    constexpr int ShortestLoss = 3 * TGPSCoordinator::LostGPSInterval * 95 / 100 - 5;
    const int feedPauses = m_Core.FeedPauses(ShortestLoss);

    {
        SCOPED_TRACE("the reference point");
        const QStringList references = LogMessages(QStringLiteral("TGPSCoordinator::OnReferenceData"));
        ASSERT_EQ(references.size(), 1);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^1st GPS Position: Eastings:\\S+ Northings:\\S+ Zone:\\d+ "
                                              "Latitude:(\\S+) Longitude:(\\S+)$"))
                .match(references[0]);
        ASSERT_TRUE(match.hasMatch()) << references[0].toStdString();
        const int eleventh = m_Track.CompleteEpochIndex(11);
        ASSERT_GE(eleventh, 0);
        EXPECT_NEAR(match.captured(1).toDouble(), m_Track.Epochs()[eleventh].latitude, 1e-8);
        EXPECT_NEAR(match.captured(2).toDouble(), m_Track.Epochs()[eleventh].longitude, 1e-8);
    }
    {
        SCOPED_TRACE("the loss of the GPS");
        // The epoch without a fix at 150 s was one loss already. Any other loss during the
        // drive must come from a stall of the feed itself (the test's thread got no
        // processor): one while the epochs came steadily is the console's fault.
        // Only a stall of the feed just before it can have left the GPS lost already when
        // the epoch without a fix came.
        EXPECT_GE(lossesDuringDrive, 1);
        if (feedPauses == 0)
            EXPECT_TRUE(causes.contains(QStringLiteral("The receiver reports no fix.")))
                << causes.join('|').toStdString();
        EXPECT_LE(lossesDuringDrive, 1 + feedPauses)
            << "the feed stalled " << feedPauses << " times for " << ShortestLoss << " ms or more";
        ASSERT_EQ(losses.size(), causes.size());
        EXPECT_EQ(losses.last(), QStringLiteral("Lost GPS. Timeout!!!!!!"));
        EXPECT_EQ(causes.last(),
                  QStringLiteral("No GPS position came for %1 ms.").arg(3 * TGPSCoordinator::LostGPSInterval));
        // Never before three periods of silence; how much later depends on the machine.
        EXPECT_GE(lostAt - m_Core.LastWriteAt(), ShortestLoss);
    }

    {
        SCOPED_TRACE("the map");
        EXPECT_GT(frames.load(), 100);
        // Without epochs the map still draws every 21 ticks.
        const int seen = frames;
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return frames > seen + 1; }, 20000));
        const std::shared_ptr<TScene> scene = map->GetScene();
        TRenderSurface *surface = scene->GetSurface();
        EXPECT_EQ(surface->LockFrontImage()->size(), QSize(800, 480));
        surface->UnlockFrontImage();
        EXPECT_EQ(static_cast<TPathLayer *>(map->GetLayer(TLayer::CoverageLayer))->IsVisible(), true);

        // Ground covered once shows in the colour of the view's coverage scale for one
        // pass; the view keeps the vehicle in its centre, so both passes are in the frame.
        TViewManager *views = controller.GetViewManager();
        const TColorMapper scale = controller.GetColorManager()->GetColorMapping(
            views->MapViewIndex(0), views->GetViewSettings(0).GetLayerSelection(), CoverageDisplay);
        const QColor once = scale.GetColorBanded(10.0);
        ASSERT_TRUE(once.isValid());
        const QImage image = surface->LockFrontImage()->copy();
        surface->UnlockFrontImage();
        // The middle of each pass while its sections were on, away from the headlands
        // and from the vehicle at the end of the return pass; and points 40 m beside the
        // passes, on the side away from the other one.
        std::vector<TWorldPoint> onPasses;
        std::vector<TWorldPoint> besidePasses;
        for (const RecordedDrive::SEpoch &epoch : m_Track.Epochs()) {
            const RecordedDrive::SLocal local = m_Track.Local(epoch.latitude, epoch.longitude);
            const bool firstPass = local.east < 1.0 && local.north > 100.0 && local.north < 350.0;
            const bool returnPass = local.east > 19.0 && local.north > 250.0 && local.north < 370.0;
            TWorldPoint world;
            if (!epoch.complete || !(firstPass || returnPass)
                || !TGPSInfoProxy().LatLonToWorldPoint(world, epoch.latitude, epoch.longitude))
                continue;
            // Beside the passes lies bare ground, except where the 100 m grid crosses it.
            const TWorldPoint beside = world + TWorldPoint(firstPass ? -40.0 : 40.0, 0.0);
            const auto nearGridLine = [](double v) { return std::fabs(v - 100.0 * std::round(v / 100.0)) < 2.0; };
            if (nearGridLine(beside.x) || nearGridLine(beside.y))
                continue;
            onPasses.push_back(world);
            besidePasses.push_back(beside);
        }
        ASSERT_GT(onPasses.size(), 1000u);
        const std::vector<QPoint> onPixels = PixelsOf(map, onPasses);
        const std::vector<QPoint> besidePixels = PixelsOf(map, besidePasses);
        const QColor ground = image.pixelColor(besidePixels.front());
        const QColor expected = Composited(once, ground);
        const QColor expectedOverGrid = Composited(once, TColorSettingsProxy::GetGridColor());
        // Not the ground nor black: the strip stands out.
        ASSERT_FALSE(IsNear(expected, ground));
        ASSERT_FALSE(IsNear(expected, Qt::black));
        int covered = 0;
        int outside = 0;
        QStringList strayColours;
        for (size_t i = 0; i < onPixels.size(); ++i) {
            ASSERT_TRUE(image.rect().contains(onPixels[i]) && image.rect().contains(besidePixels[i]))
                << onPixels[i].x() << "," << onPixels[i].y();
            // The first pass runs along a grid line: there the strip lies over the line.
            const QColor on = image.pixelColor(onPixels[i]);
            covered += IsNear(on, expected) || IsNear(on, expectedOverGrid) ? 1 : 0;
            const QColor beside = image.pixelColor(besidePixels[i]);
            outside += IsNear(beside, expected) ? 1 : 0;
            if (beside != ground && strayColours.size() < 5)
                strayColours << beside.name();
        }
        EXPECT_GT(covered, int(onPixels.size()) * 98 / 100)
            << "expected " << expected.name().toStdString() << " as " << once.name().toStdString()
            << " over " << ground.name().toStdString();
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(strayColours.isEmpty()) << strayColours.join(QStringLiteral(" ")).toStdString();
    }

    controller.ShutDown(false);

    {
        SCOPED_TRACE("the per-point data");
        const PpdTestFile::SFile file =
            PpdTestFile::Decode(TSystemSettingsProxy().GetActivePerPointDataJobPath());
        ASSERT_TRUE(file.valid);
        ASSERT_FALSE(file.elements.isEmpty());
        EXPECT_TRUE(file.elements[0].has_initial_setup());
        const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
        ASSERT_GT(points.size(), 1000);
        QVector<std::pair<double, double>> positions;
        QList<int> recorded;
        std::map<int, QString> sections;
        int sectionsOnFirstPass = 0;
        int oneSectionOffOnReturn = 0;
        const QVector<PpdTestFile::SSteerPoint> steerPoints = PpdTestFile::SteerPoints(points);
        for (int record = 0; record < points.size(); ++record) {
            const PbfJobPpd &point = points[record];
            const double latitude = steerPoints[record].latitude;
            const double longitude = steerPoints[record].longitude;
            positions.append({latitude, longitude});
            recorded.append(m_Track.NearestEpoch(latitude, longitude));
            const RecordedDrive::SLocal local = m_Track.Local(latitude, longitude);
            for (const PbfBoomStatus &status : point.boom_status()) {
                sections[int(status.boom_id())] = Text(status);
            }
            const bool allOn = sections.size() == ConsoleDrive::Booms
                && std::all_of(sections.begin(), sections.end(),
                               [](const auto &boom) { return boom.second == QStringLiteral("11111111"); });
            if (local.east < 1.0 && local.north > 50.0 && local.north < 380.0)
                sectionsOnFirstPass += allOn ? 1 : 0;
            if (local.east > 19.0 && local.north < 350.0 && local.north > 260.0) {
                oneSectionOffOnReturn += std::all_of(sections.begin(), sections.end(), [](const auto &boom) {
                    return boom.second.count(QLatin1Char('0')) == 1;
                }) ? 1 : 0;
            }
        }
        // Every complete epoch from the reference point on was published once, and none
        // of the spoilt ones.
        const int reference = m_Track.CompleteEpochIndex(11);
        int complete = 0;
        for (int i = reference; i < m_Track.Epochs().size(); ++i)
            complete += m_Track.Epochs()[i].complete ? 1 : 0;
        QMutexLocker locker(&publishedLock);
        EXPECT_EQ(published.size(), complete);
        // The records follow the published epochs from soon after the reference point to
        // the last one: each exactly once, in order, at the position it was published
        // with (the receiver's filtered position, so not quite the track's own).
        const auto same = [](const std::pair<double, double> &a, const std::pair<double, double> &b) {
            return std::fabs(a.first - b.first) < 1e-9 && std::fabs(a.second - b.second) < 1e-9;
        };
        int first = 0;
        while (first < published.size() && !same(published[first], positions.first()))
            ++first;
        EXPECT_LE(first, 10);
        EXPECT_EQ(positions.size(), published.size() - first);
        QStringList differences;
        for (int i = 0; i < positions.size() && differences.size() < 20; ++i) {
            if (first + i >= published.size() || !same(positions[i], published[first + i]))
                differences << QStringLiteral("record %1 (near epoch %2)").arg(i).arg(recorded[i]);
        }
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QStringLiteral(", ")).toStdString();
        EXPECT_GT(sectionsOnFirstPass, 300);
        EXPECT_GT(oneSectionOffOnReturn, 100);
    }
}

} // namespace gps_road_test
