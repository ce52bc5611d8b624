#ifndef REPORTTESTSUPPORT_H
#define REPORTTESTSUPPORT_H

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TJobExportRecord.h"
#include "TProfile.h"
#include "FeatureNumbers.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace ReportTest {

constexpr char Implement[] = "Seeder";
constexpr char Vehicle[] = "Tractor";

// A PDF printer set up as the report export sets it up (screen resolution, Letter,
// portrait, 150 dpi), with one painter begun on it.
class TReportPdf
{
public:
    explicit TReportPdf(const QString &path) : m_Path(path), m_Printer(QPrinter::ScreenResolution)
    {
        m_Printer.setFullPage(false);
        m_Printer.setPageSize(QPageSize(QPageSize::Letter));
        m_Printer.setPageOrientation(QPageLayout::Portrait);
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setResolution(150);
        m_Printer.setOutputFileName(path);
        m_Painter.begin(&m_Printer);
    }

    QPrinter *printer() { return &m_Printer; }
    QPainter *painter() { return &m_Painter; }
    int width() const { return m_Printer.width(); }
    int height() const { return m_Printer.height(); }

    // Ends the document and gives its pages' texts, in reading order; empty when the
    // text tool is missing.
    QStringList Finish()
    {
        m_Painter.end();
        return PageTexts(m_Path);
    }

    static QStringList PageTexts(const QString &path)
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return QStringList();
        QString text = QString::fromUtf8(tool.readAllStandardOutput());
        // The PDF's fonts write some letter pairs as one ligature glyph.
        text.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
        QStringList pages = text.split(QLatin1Char('\f'));
        // The tool ends every page with a form feed.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

private:
    QString m_Path;
    QPrinter m_Printer;
    QPainter m_Painter;
};

inline bool HasTextTool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Whether the texts appear in the page in this order.
inline bool InOrder(const QString &page, const QStringList &texts)
{
    int at = 0;
    for (const QString &text : texts) {
        at = page.indexOf(text, at);
        if (at < 0)
            return false;
        at += text.size();
    }
    return true;
}

// A folder of the test's own as the internal drive, a configuration store of its own, a
// feature set and a job export record naming the implement profile in that drive.
class TReportEnvironment
{
public:
    TReportEnvironment() : m_SavedDrive(qgetenv("AGTERM_INTERNAL_DRIVE"))
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        ConfigManager = &config;
        record.client = QStringLiteral("Miller Farms");
        record.farm = QStringLiteral("North Farm");
        record.field = QStringLiteral("Long Acre");
        record.jobName = QStringLiteral("Spring Drilling");
        record.implementName = QString::fromLatin1(Implement);
        record.vehicleName = QString::fromLatin1(Vehicle);
        record.jobFilePath = m_Drive.filePath(QStringLiteral("job.ini"));
        record.areaCountersFilePath = m_Drive.filePath(QStringLiteral("areacounters.ini"));
    }
    ~TReportEnvironment()
    {
        ConfigManager = nullptr;
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
    }

    TReportEnvironment(const TReportEnvironment &) = delete;
    TReportEnvironment &operator=(const TReportEnvironment &) = delete;

    void SetProfileParam(int id, const QVariant &value)
    {
        std::unique_ptr<TBaseParamGetter> profile(TProfile::GetProfile(TProfile::ImplementProfile, Implement, Vehicle));
        profile->SetParam(EParamID(id), value);
    }
    void SetParam(int id, const QVariant &value) { config.SetParam(EParamID(id), value, false); }
    QString FilePath(const QString &name) const { return m_Drive.filePath(name); }

    TConfigManager config;
    ScopedFixedFeatures features {{ClientFarmFeature}, {ClientFarmFeature}};
    TJobExportRecord record;

private:
    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
};

} // namespace ReportTest

#endif
