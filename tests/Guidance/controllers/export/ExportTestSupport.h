/*
 * Builds a console's storage tree in a temporary folder, so that export code can be run against a
 * job read from disk. SetUp points the internal drive at that folder and makes the fixture's
 * configuration manager the global one; TearDown takes both back. Between them a test writes just
 * the parts it needs: job and implement settings, coverage for a boom, field boundaries. Leaving a
 * part out, or cutting a coverage file short, gives the incomplete jobs that the failing cases
 * need.
 */
#ifndef EXPORTTESTSUPPORT_H
#define EXPORTTESTSUPPORT_H

#include "BoundaryHelpers.h"
#include "TConfigManager.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TFieldBoundarySet.h"
#include "TGeographicPoint.h"
#include "TSystemSettingsProxy.h"
#include "TCheckedSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// An internal drive of the test's own holding one stored job, written by the console's
// own writers: the job and implement settings, coverage per boom, field boundaries.
class TStoredJobEnvironment : public ::testing::Test
{
protected:
    // FieldFolder and JobFolder spell these names out again in their literals, so a changed name
    // has to be changed there too.
    static constexpr const char *Client = "Acme";
    static constexpr const char *Farm = "Home";
    static constexpr const char *Field = "North";
    static constexpr const char *Job = "Spring";
    static constexpr const char *Implement = "Sprayer";

    static TGeographicPoint Origin() { return TGeographicPoint(52.0, 5.0, 40.0); }

    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        // The global points at a member of this fixture, so TearDown must clear it before the
        // fixture is destroyed.
        ConfigManager = &m_Config;
        ASSERT_TRUE(QDir().mkpath(JobFolder()));
    }

    void TearDown() override
    {
        ConfigManager = nullptr;
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
    }

    QString FieldFolder() const { return m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North")); }
    QString JobFolder() const { return FieldFolder() + QStringLiteral("/Jobs/Spring"); }
    QString JobFile() const { return m_Settings.GetJobFilePath(Client, Farm, Field, Job); }
    QString CoverageFile() const { return m_Settings.GetCoverageFilePath(Client, Farm, Field, Job); }
    QString ImplementFile(const QString &name = Implement) const
    {
        return m_Drive.filePath(QStringLiteral("Implements/%1/%1.ini").arg(name));
    }

    void SetJobParam(int id, const QVariant &value) { m_Config.SetParamInFile(EParamID(id), value, JobFile()); }

    // The job names its implement; the implement has booms of one 3 m section each.
    void WriteJobAndImplement(int booms, const QString &implement = Implement, const QString &second = QString())
    {
        SetJobParam(14330, implement);
        // Empty by default; a loaded record then takes the first name for its vehicle as well.
        SetJobParam(14333, second);
        const QString file = ImplementFile(implement);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        m_Config.SetParamInFile(EParamID(6572), booms, file);
        for (int boom = 0; boom < booms; ++boom)
            m_Config.SetParamInFile(EParamID(48 + boom), 1, file);
        TCheckedSettings settings(file);
        // The key holds the parameter, the boom and the section index: two booms give 1633_0_0 and
        // 1633_1_0.
        for (int boom = 0; boom < booms; ++boom)
            settings.setValue(QStringLiteral("Indexed/1633_%1_0").arg(boom), 3.0);
    }

    // The boom's coverage with records samples driven east from x0, stored against
    // reference; cutTo shortens the file to that many bytes.
    void WriteCoverage(int boom, int records, const TGeographicPoint &reference, float x0 = 0.0f, qint64 cutTo = -1)
    {
        {
            // The inner scope destroys the writer before the file it wrote is cut to length below.
            TCoverageFile writer(CoverageFile(), 11, boom, 0, {});
            writer.SetSectionOffsets({3.0f}, 0.0f, TWorldPoint());
            std::vector<TCoverageSegment> samples(static_cast<size_t>(records));
            for (int i = 0; i < records; ++i) {
                // Ten records from x0 = 100 lie at 100, 102 and so on to 118. With no records the
                // append still leaves a header, which the record tests rely on.
                samples[size_t(i)].Set(TWorldPoint(x0 + 2.0f * i, 1.5f), TWorldPoint(x0 + 2.0f * i, -1.5f));
                samples[size_t(i)].edgeOffsets = {0.0f, 3.0f};
                samples[size_t(i)].sectionMask = 1;
            }
            ASSERT_TRUE(writer.Append(samples, reference, true));
        }
        if (cutTo >= 0) {
            ASSERT_TRUE(QFile::resize(TCoverageFile::BoomFileName(CoverageFile(), boom), cutTo));
        }
    }

    // A square work boundary of side metres with its north-west corner at the origin.
    void WriteBoundary(float side)
    {
        TFieldBoundarySet set;
        set.SetReferencePoint(Origin());
        TFieldBoundaryAttributes attributes;
        // A job picks its work region by this category, so parameter 12726 must list the same
        // word.
        attributes.m_Category = QStringLiteral("Field");
        set.AddBoundaryFromRing({{0.0f, 0.0f}, {side, 0.0f}, {side, side}, {0.0f, side}}, attributes);
        ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, FieldFolder() + QStringLiteral("/Boundaries/field.shp")));
    }

    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
    TConfigManager m_Config;
    TSystemSettingsProxy m_Settings;
};

#endif
