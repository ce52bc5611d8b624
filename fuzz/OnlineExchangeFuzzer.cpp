// The online data-exchange service's replies as the console's exchange thread reads them:
// a loopback server in this thread answers its login, its list of locations, its list of
// downloads and each download (the archive with its checksum header), and the thread
// checks and unpacks what it downloaded into the internal drive.
//
// Read-back: every run ends (the thread says it is idle again); whatever a download left
// in the downloads folder is a plain file or folder inside it, and nothing of it lies
// elsewhere in the internal drive's exchange folder. (A download that failed may leave its
// archive in the temporary folder, for the next download of that name to replace.)
//
// Input: files split at FileSeparator: the login reply, the locations reply, the list of
// downloads, then one archive per download (each answered with its right checksum and
// followed by the service's "ok").

#include "FuzzSupport.h"
#include "TConfigManager.h"
#include "TCropvane.h"
#include "TCropvaneThread.h"
#include "TLoopbackHttpServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QProcess>

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace FuzzSupport;
using TAnswer = TLoopbackHttpServer::TAnswer;

TConfigManager *Config = nullptr;
TCropvaneThread *Exchange = nullptr;
int IdleCount = 0;

QByteArray Archive(const QString &folder, const QStringList &arguments)
{
    QProcess tar;
    tar.start(QStringLiteral("tar"), QStringList {QStringLiteral("-czf"), QStringLiteral("-"), QStringLiteral("-C"), folder} + arguments);
    tar.waitForFinished(30000);
    return tar.readAllStandardOutput();
}

// A login, two locations, two downloads: a job folder, and one whose owner's name has
// blanks and whose member climbs out of its folder.
std::vector<QByteArray> Seeds(const QString &scratch)
{
    const QString source = scratch + QStringLiteral("/source");
    WriteFile(source + QStringLiteral("/job1/a.txt"), "first job");
    WriteFile(source + QStringLiteral("/b.txt"), "plain");
    const QByteArray login = "<reply><status>ok</status><userguid>G-1</userguid></reply>";
    const QByteArray locations = "<locations><location id=\"L1\">North</location>"
                                 "<location id=\"L2\">South</location></locations>";
    const QByteArray files = "<files><file guid=\"g1\" name=\"one.tgz\"/><file guid=\"g2\" name=\"two.tgz\"/></files>";
    const QByteArray job = Archive(source, {QStringLiteral("job1")});
    const QByteArray hidden = Archive(source, {QStringLiteral("--owner=a b c d e f:0"), QStringLiteral("-P"),
                                               QStringLiteral("--transform"), QStringLiteral("s,^b,../b,"),
                                               QStringLiteral("b.txt")});
    return {JoinFiles({login, locations, files, job, hidden}),
            JoinFiles({"<reply><status>error</status><error>Bad password</error></reply>"}),
            JoinFiles({login, locations, "<files><file guid=\"g\" name=\"../x/evil.tgz\"/>", job})};
}

// Runs the event loop until the thread has said it is idle once more.
void WaitForIdle()
{
    const int before = IdleCount;
    while (IdleCount == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Invoke(const char *slot)
{
    QMetaObject::invokeMethod(Exchange, slot, Qt::QueuedConnection);
    WaitForIdle();
}

// What the downloads left: plain files and folders only, inside the exchange folder.
void CheckDownloads(const QString &exchange)
{
    QDirIterator it(exchange, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            ReadBackFailed("an entry that vanished while it was looked at");
        if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))
            ReadBackFailed("a link or device unpacked from a download");
        const QString relative = QDir(exchange).relativeFilePath(path);
        if (!relative.startsWith(QLatin1String("Downloads")) && !relative.startsWith(QLatin1String("TempDownloads")))
            ReadBackFailed("something unpacked beside the downloads");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    Config = new TConfigManager;
    ConfigManager = Config;
    Config->SetParam(EParamID(14379), QStringLiteral("farmer"), false);
    Config->SetParam(EParamID(14380), QStringLiteral("secret"), false);
    Exchange = new TCropvaneThread;
    // Counted in this thread, whose event loop the waits run.
    QObject::connect(Exchange, &TCropvaneThread::CropvaneThreadIsIdle, QCoreApplication::instance(), [] { ++IdleCount; });
    Exchange->start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    // A server of its own for each input, so that no answer of one input is left for the next.
    TLoopbackHttpServer server;
    TCropvane::BaseUrl = server.Url();
    server.AnswerXml(files.at(0));
    server.AnswerXml(files.size() > 1 ? files.at(1) : QByteArray());
    Invoke("OnLoginAndGetLocationList");
    if (Exchange->IsLoggedIn()) {
        Taken();
        server.AnswerXml(files.size() > 2 ? files.at(2) : QByteArray());
        for (size_t i = 3; i < files.size(); ++i) {
            TAnswer download;
            download.headers << qMakePair(QByteArray("X-Checksum"),
                                          QCryptographicHash::hash(files[i], QCryptographicHash::Md5).toHex());
            download.body = files[i];
            server.Answer(download);
            server.AnswerXml("<status>ok</status>");
        }
        Invoke("OnTimeout");
    }
    Invoke("OnLogout");
    const QString exchange = QDir::cleanPath(TCropvaneThread::GetDownloadsFolder() + QStringLiteral("/.."));
    CheckDownloads(exchange);
    QDir(exchange).removeRecursively();
    DeletePendingObjects();
    return 0;
}
