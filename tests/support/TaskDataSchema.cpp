/*
 * Checks exported ISOXML files by running the external xmllint on each. The schema is chosen from
 * the file name alone, then xmllint's verdict becomes text: empty for a clean exit, else what it
 * printed. The folder check calls the single-file check once per XML file, one process after
 * another.
 */
#include "TaskDataSchema.h"

#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace TestSupport {

namespace {

QString SchemaFor(const QString &fileName)
{
    // Upper case first, so tlg00001.xml and TLG00001.XML get the same schema; a name with none of
    // the three prefixes falls through to the external-file schema.
    const QString name = fileName.toUpper();
    if (name.startsWith(QLatin1String("TASKDATA")))
        return QStringLiteral("ISO11783_TaskFile_V4-3.xsd");
    if (name.startsWith(QLatin1String("TLG")))
        return QStringLiteral("ISO11783_TimeLog_V4-3.xsd");
    if (name.startsWith(QLatin1String("LINKLIST")))
        return QStringLiteral("ISO11783_LinkListFile_V4-3.xsd");
    return QStringLiteral("ISO11783_ExternalFile_V4-3.xsd");
}

} // namespace

QString TaskDataSchemaErrors(const QString &path)
{
    const QString schema = TestDataFile(QStringLiteral("isoxml-xsd/") + SchemaFor(QFileInfo(path).fileName()));
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, path});
    if (!xmllint.waitForStarted(60000))
        return QStringLiteral("xmllint cannot be started (scripts/install-deps installs libxml2-utils)");
    xmllint.waitForFinished(120000);
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return QString();
    // xmllint reports its findings on standard error, so that comes first.
    return QString::fromUtf8(xmllint.readAllStandardError() + xmllint.readAllStandardOutput()).trimmed();
}

QStringList TaskDataFolderSchemaErrors(const QString &folder)
{
    QStringList errors;
    // Sorted by name, so the texts keep the same order from run to run. A folder without XML files
    // gives an empty list too.
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.XML")},
                                                            QDir::Files, QDir::Name)) {
        const QString found = TaskDataSchemaErrors(file.absoluteFilePath());
        if (!found.isEmpty())
            errors << found;
    }
    return errors;
}

} // namespace TestSupport
