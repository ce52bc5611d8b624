#include "FuzzSupport.h"

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TNMEAParser.h"
#include "TGPSReferenceData.h"
#include "TGeographicPoint.h"
#include "TSegment.h"
#include "TWorldPoint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <signal.h>
#include <sys/types.h>

namespace FuzzSupport {

const QByteArray FileSeparator = QByteArrayLiteral("\n--next-file--\n");

namespace {

// Never destroyed: at exit it would go after objects of Qt's that it still refers to.
QApplication *Application = nullptr;
std::unique_ptr<QTemporaryDir> Private;
// Keeps the argument vector the application object was given alive.
int ApplicationArgc = 1;
char ApplicationName[] = "agterm-fuzzer";
char *ApplicationArgv[] = {ApplicationName, nullptr};

volatile double Sink = 0.0;

const QString PrivatePrefix = QStringLiteral("agterm-fuzz-");

// A fuzzer that found something ends at once and leaves its private folder behind; the
// next one removes the folders of fuzzers that are no longer running.
void RemoveFoldersOfEndedFuzzers(const QString &base)
{
    const QStringList folders = QDir(base).entryList({PrivatePrefix + QLatin1Char('*')}, QDir::Dirs);
    for (const QString &folder : folders) {
        bool isNumber = false;
        const qint64 pid = folder.mid(PrivatePrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        if (isNumber && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(base + QLatin1Char('/') + folder).removeRecursively();
    }
}

} // namespace

void Start()
{
    if (Application)
        return;
    // Every input creates and removes a few files: in memory where the machine has a
    // folder for it, not on a disk.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString base = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    RemoveFoldersOfEndedFuzzers(base);
    Private = std::make_unique<QTemporaryDir>(
        QStringLiteral("%1/%2%3-XXXXXX").arg(base, PrivatePrefix).arg(QCoreApplication::applicationPid()));
    if (!Private->isValid())
        qFatal("no private folder for the fuzzer");
    const QString root = Private->path() + QStringLiteral("/sysroot");
    QDir().mkpath(root);
    qputenv("AGTERM_SYSROOT", QFile::encodeName(root));
    qputenv("AGTERM_INTERNAL_DRIVE", QFile::encodeName(Private->path() + QStringLiteral("/internal-drive")));
    // Qt asks for a runtime folder of the user's own; a build job has none.
    const QString runtime = Private->path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application = new QApplication(ApplicationArgc, ApplicationArgv);
}

QString PrivateFolder()
{
    return Private->path();
}

TRunFolder::TRunFolder() : m_Path(PrivateFolder() + QStringLiteral("/run"))
{
    QDir(m_Path).removeRecursively();
    QDir().mkpath(m_Path);
}

TRunFolder::~TRunFolder()
{
    QDir(m_Path).removeRecursively();
}

QString TRunFolder::Write(const QString &name, const QByteArray &bytes) const
{
    // Milliseconds from a fixed day, one more for every file: never the time of a file
    // that QSettings read or wrote before.
    static qint64 next = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const QString path = FilePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(next++, Qt::UTC), QFileDevice::FileModificationTime);
    }
    return path;
}

std::vector<QByteArray> SplitFiles(const uint8_t *data, size_t size)
{
    std::vector<QByteArray> files;
    const char *bytes = reinterpret_cast<const char *>(data);
    const size_t separator = size_t(FileSeparator.size());
    size_t start = 0;
    while (true) {
        // memmem, so that the fuzzer's comparison hooks learn the separator.
        const void *found = size - start >= separator
            ? memmem(bytes + start, size - start, FileSeparator.constData(), separator)
            : nullptr;
        if (!found) {
            files.emplace_back(bytes + start, int(size - start));
            return files;
        }
        const size_t end = size_t(static_cast<const char *>(found) - bytes);
        files.emplace_back(bytes + start, int(end - start));
        start = end + separator;
    }
}

QByteArray JoinFiles(const std::vector<QByteArray> &files)
{
    QByteArray joined;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            joined += FileSeparator;
        joined += files[i];
    }
    return joined;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSeeds(int argc, char **argv, const std::function<std::vector<QByteArray>(const QString &)> &makeSeeds)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        const QDir corpus(QFile::decodeName(argv[i]));
        // The first input named decides: a file is run on its own, a filled folder
        // already has its corpus.
        if (!QFileInfo(corpus.path()).isDir() || !corpus.isEmpty())
            return;
        const QString scratch = PrivateFolder() + QStringLiteral("/seeds");
        QDir().mkpath(scratch);
        const std::vector<QByteArray> seeds = makeSeeds(scratch);
        QDir(scratch).removeRecursively();
        for (size_t k = 0; k < seeds.size(); ++k)
            WriteFile(corpus.filePath(QStringLiteral("seed-%1").arg(k)), seeds[k]);
        return;
    }
}

void ParseInPieces(TNMEAParser &parser, const char *bytes, int size, int piece, const std::function<void()> &afterEach)
{
    for (int start = 0; start < size; start += piece) {
        const int stop = start + piece < size ? start + piece : size;
        for (int index = start; index < stop;) {
            const int next = parser.Parse(bytes, index, stop);
            if (next <= index || next > stop)
                ReadBackFailed("the parser stepped outside its piece");
            index = next;
            afterEach();
        }
    }
}

void SetGPSReference(const TGeographicPoint &reference)
{
    TGPSReferenceData data;
    data.Latitude = reference.latitude;
    data.Longitude = reference.longitude;
    data.Height = reference.height;
    TGeographicPoint(reference.latitude, reference.longitude, reference.height)
        .ToUTM(data.Easting, data.Northing, data.Zone);
    TGPSInfoProxy().SetReferenceData(data);
}

void SetUpConfiguration()
{
    static TConfigManager config;
    ConfigManager = &config;
    const std::pair<int, QVariant> params[] = {
        {72, 2},         // active boom
        {14, 12.0},      // width of boom 2
        {44, 0.8},       // lateral offset of boom 2
        {12571, 3},      // correction source
        {12689, 4.0},    // look-ahead
        {12918, 28},     // wheelbase, decimetres
    };
    for (const auto &param : params)
        config.SetParam(EParamID(param.first), param.second, false);
}

bool IsDrivable(const TWorldPoint &point)
{
    constexpr float EarthWidth = 1.3e7f;
    return std::isfinite(point.x) && std::isfinite(point.y) && std::fabs(point.x) < EarthWidth
        && std::fabs(point.y) < EarthWidth;
}

void DeletePendingObjects()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Touch(double value)
{
    Sink = Sink + value;
}

void Touch(const QString &text)
{
    Touch(double(text.size()));
    if (!text.isEmpty())
        Touch(double(text.at(text.size() - 1).unicode()));
}

void Touch(const QByteArray &bytes)
{
    Touch(double(bytes.size()));
    if (!bytes.isEmpty())
        Touch(double(bytes.at(bytes.size() - 1)));
}

void Touch(const QVariant &value)
{
    Touch(double(value.userType()));
    Touch(value.toString());
    Touch(value.toByteArray());
    Touch(double(value.toStringList().size()));
    Touch(double(value.toList().size()));
    Touch(value.toDouble());
    Touch(double(value.toInt()));
    Touch(double(value.toBool()));
}

void Touch(const TWorldPoint &point)
{
    Touch(double(point.x));
    Touch(double(point.y));
}

void Touch(const TSegment &segment)
{
    Touch(segment.Start());
    Touch(segment.End());
}

void Touch(const TGeographicPoint &point)
{
    Touch(point.latitude);
    Touch(point.longitude);
    Touch(point.height);
}

void Touch(const std::vector<TWorldPoint> &points)
{
    Touch(double(points.size()));
    for (const TWorldPoint &point : points)
        Touch(point);
}

void QuietWarnings()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

void Taken()
{
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr, "taken whole: the reader took an input whole\n");
}

void ReadBackFailed(const char *what)
{
    std::fprintf(stderr, "read-back failed: %s\n", what);
    std::abort();
}

const std::vector<QByteArray> &DamagedSettingsValues()
{
    static const std::vector<QByteArray> values {
        QByteArrayLiteral("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"),
        QByteArrayLiteral("@Variant(\\0\\0\\0\\b\\x7f\\xff\\xff\\xff)"),
        QByteArrayLiteral("@Variant(\\0\\0\\0\\n\\0\\0\\0\\x10\\0\\x61)"),
        QByteArrayLiteral("@DateTime(\\0\\0\\0\\x10\\0\\0%\\x8b\\x13\\0\\0\\0\\0\\x3\\0\\0\\0\\x4zone)"),
    };
    return values;
}

} // namespace FuzzSupport

// A reader that draws (map quads, a terminal's masks) sets up Qt's font database once,
// and fontconfig keeps a few blocks of that set-up out of reach until the process ends:
// not a leak of the console's, in any fuzzer.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so";
}
