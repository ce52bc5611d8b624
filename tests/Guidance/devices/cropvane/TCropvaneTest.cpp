/*
 * Tests the client of the online exchange against a loopback server that records requests and
 * plays back prepared answers. Each test queues an answer, starts a request through Exchange,
 * which waits until the client is idle, and then looks at the signals, the lists, the files on the
 * drive or the recorded request. Order matters: most requests need the session from LogIn, an
 * upload also needs the locations and a download the file list. A refused call returns false,
 * while a request that was started and went wrong is reported by a signal.
 */
#include "TCropvane.h"

#include "TLoopbackHttpServer.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using TAnswer = TLoopbackHttpServer::TAnswer;

const QStringList CommonItems = {"method", "controllerType", "linkID"};
// Built from CommonItems, which has to stay above it: globals of one source file are initialised
// in the order they are written.
const QStringList SessionItems = CommonItems + QStringList {"userGuid", "archiveType"};

// An internal drive of its own and the service on the loopback address.
class TCropvaneTest : public ::testing::Test
{
protected:
    TCropvaneTest()
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        // m_Client is a member and so already built when this runs. The address therefore has to
        // be read for each request, which the tests that change it later also depend on.
        TCropvane::BaseUrl = m_Server.Url();
    }
    ~TCropvaneTest() override { qunsetenv("AGTERM_INTERNAL_DRIVE"); }

    // Sends through request and waits until the client is idle again.
    bool Exchange(const std::function<bool()> &request)
    {
        // False here means the client refused and sent nothing, so there is nothing to wait for.
        if (!request())
            return false;
        return TestSupport::WaitUntil([this] { return m_Client.IsIdle(); });
    }

    void LogIn()
    {
        // The userguid makes the session: it goes out as userGuid with every later request.
        m_Server.AnswerXml("<reply><status>ok</status><userguid>G-7</userguid></reply>");
        ASSERT_TRUE(Exchange([this] { return m_Client.Login("farmer", "secret"); }));
        ASSERT_TRUE(m_Client.IsLoggedIn());
    }

    void ListLocations()
    {
        // The second id reads as "L 2&" once the XML is decoded, so an upload to that location
        // shows whether spaces and ampersands are escaped in the form.
        m_Server.AnswerXml("<locations><location id=\"L1\">North</location>"
                           "<location id=\"L 2&amp;\">South</location></locations>");
        ASSERT_TRUE(Exchange([this] { return m_Client.GetLocationList(); }));
    }

    void ListFiles(const QByteArray &files)
    {
        // The files element starts a new list, so an empty argument clears the client's list.
        m_Server.AnswerXml("<files>" + files + "</files>");
        ASSERT_TRUE(Exchange([this] { return m_Client.GetFileList(); }));
    }

    static TAnswer Archive(const QByteArray &bytes, const QByteArray &checksum)
    {
        TAnswer answer;
        answer.headers << qMakePair(QByteArray("X-Checksum"), checksum);
        answer.body = bytes;
        return answer;
    }

    static QByteArray Md5(const QByteArray &bytes)
    {
        // toHex writes lower-case digits, the form the client compares with.
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    }

    QString TempDownloads() const { return m_Drive.path() + "/Cropvane/TempDownloads"; }

    QTemporaryDir m_Drive;
    TLoopbackHttpServer m_Server;
    // Declared after the server, so it is destroyed first. The argument is what goes out as
    // linkID.
    TCropvane m_Client {"0011AABBCCDD"};
};

TEST_F(TCropvaneTest, EveryMethodSendsItsItemsInOrder)
{
    LogIn();
    ListLocations();
    ListFiles("<file guid=\"F-1\" name=\"one.tgz\"/>");
    TestSupport::WriteFile(m_Drive.path() + "/up/job.zip", "archive");
    // Answers are used up in the order they are queued, so these five must match the five calls
    // below.
    m_Server.AnswerXml("<files/>");
    m_Server.Answer(Archive("x", Md5("x")));
    m_Server.AnswerXml("<status>ok</status>");
    m_Server.AnswerXml("<status>ok</status>");
    m_Server.AnswerXml("<status>ok</status>");
    ASSERT_TRUE(Exchange([this] { return m_Client.GetUploadedFilesList(); }));
    ASSERT_TRUE(Exchange([this] { return m_Client.DownloadFile(0); }));
    ASSERT_TRUE(Exchange([this] { return m_Client.UpdateFileStatus(0, true); }));
    ASSERT_TRUE(Exchange([this] { return m_Client.UpdateFileStatus(0, false); }));
    // Index 1 is the second location, whose id the form must carry as "L 2&".
    ASSERT_TRUE(Exchange([this] { return m_Client.UploadFile(m_Drive.path() + "/up/", "job.zip", 1); }));

    const struct
    {
        const char *method;
        const char *http;
        QStringList items;
        QList<QPair<QString, QString>> values;
    } expected[] = {
        {"validateLogin", "GET", CommonItems + QStringList {"username", "password"},
         {{"username", "farmer"}, {"password", "secret"}}},
        {"getUserLocations", "GET", SessionItems, {{"userGuid", "G-7"}, {"archiveType", "tgz"}}},
        {"getDownloadList", "GET", SessionItems, {}},
        {"uploadFileList", "GET", SessionItems, {}},
        {"downloadFile", "GET", SessionItems + QStringList {"fileGuid"}, {{"fileGuid", "F-1"}}},
        {"updateFileStatus", "GET", SessionItems + QStringList {"fileGuid", "status"}, {{"status", "true"}}},
        {"updateFileStatus", "GET", SessionItems + QStringList {"fileGuid", "status"}, {{"status", "false"}}},
        {"uploadFile", "POST", SessionItems + QStringList {"location", "checksum", "fileName", "fileData"},
         {{"location", "L 2&"}, {"checksum", Md5("archive")}, {"fileName", "job.zip"}, {"fileData", "archive"}}},
    };
    const QList<TLoopbackHttpServer::TRequest> requests = m_Server.Requests();
    // Three requests from the helpers and five from the calls above.
    ASSERT_EQ(requests.size(), int(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].method);
        const TLoopbackHttpServer::TRequest &request = requests.at(int(i));
        EXPECT_EQ(request.method, expected[i].http);
        // Compares the whole list, so a missing, extra or misplaced item fails.
        EXPECT_EQ(request.ItemNames(), expected[i].items);
        EXPECT_EQ(request.Item("method"), expected[i].method);
        EXPECT_EQ(request.Item("controllerType"), "BelvorVanta");
        EXPECT_EQ(request.Item("linkID"), "0011AABBCCDD");
        for (const auto &value : expected[i].values)
            EXPECT_EQ(request.Item(value.first), value.second) << value.first.toStdString();
        // A POST carries its items in the body and leaves the address bare; a GET has them in the
        // query, with method first.
        if (request.method == "POST")
            EXPECT_EQ(request.target, "/cgi-bin/sync/link.cgi");
        else
            EXPECT_TRUE(request.target.startsWith("/cgi-bin/sync/link.cgi?method=")) << request.target.data();
    }
}

TEST_F(TCropvaneTest, APasswordWithQuerySyntaxArrivesExactly)
{
    // Sent raw, '&' would start a new item, '+' could be read as a space and '%' as the start of
    // an escape. The last two bytes are one letter in UTF-8.
    const QString password = QString::fromUtf8("a+b&c=d %\xC3\xA9");
    m_Server.AnswerXml("<userguid>G</userguid>");
    ASSERT_TRUE(Exchange([&] { return m_Client.Login("user name", password); }));
    const TLoopbackHttpServer::TRequest request = m_Server.Requests().value(0);
    EXPECT_EQ(request.Item("password"), password);
    EXPECT_EQ(request.Item("username"), "user name");
    EXPECT_FALSE(request.target.contains('+'));
    EXPECT_FALSE(request.target.contains(' '));
}

TEST_F(TCropvaneTest, TheUploadBodyCarriesTheArchiveByteForByte)
{
    LogIn();
    ListLocations();
    // The first eight characters may stand as they are in a form, the other five must be escaped.
    // All 256 byte values follow, including zero, which would cut short anything handled as a C
    // string.
    QByteArray archive("Az09-._~ &+=%");
    for (int byte = 0; byte < 256; ++byte)
        archive += char(byte);
    TestSupport::WriteFile(m_Drive.path() + "/up/a b.zip", archive);
    m_Server.AnswerXml("<status>ok</status>");
    QSignalSpy completed(&m_Client, &TCropvane::UploadFileCompleted);
    ASSERT_TRUE(Exchange([this] { return m_Client.UploadFile(m_Drive.path() + "/up/", "a b.zip", 0); }));
    EXPECT_EQ(completed.count(), 1);

    const TLoopbackHttpServer::TRequest request = m_Server.Requests().last();
    const int data = request.body.indexOf("&fileData=");
    ASSERT_GE(data, 0);
    // "&fileData=" is ten characters long and its item is the last one, so the rest of the body is
    // the encoded archive.
    const QByteArray encoded = request.body.mid(data + 10);
    EXPECT_TRUE(encoded.startsWith("Az09-._~%20%26%2B%3D%25")) << encoded.left(30).data();
    EXPECT_EQ(QByteArray::fromPercentEncoding(encoded), archive);
    // A percent sign in the archive is itself sent as %25, so every '%' found here starts an
    // escape.
    for (int at = encoded.indexOf('%'); at >= 0; at = encoded.indexOf('%', at + 1))
        EXPECT_EQ(encoded.mid(at + 1, 2), encoded.mid(at + 1, 2).toUpper()) << "hex digits are upper case";
    EXPECT_EQ(request.Item("fileName"), "a b.zip");
    // Nothing of the client's own beyond what Qt sends with a form.
    EXPECT_TRUE(request.Header("X-Checksum").isEmpty());
}

TEST_F(TCropvaneTest, XmlRepliesAreReadByElementWherever)
{
    const struct
    {
        const char *name;
        QByteArray xml;
        const char *failure; // null: success
    } cases[] = {
        {"the last message after an error wins", "<r><status>error</status><message>one</message>"
                                                  "<message>two</message></r>",
         "two"},
        {"a message before the status is not used", "<r><message>early</message><status>error</status></r>", ""},
        {"elements after the error are skipped", "<r><status>error</status><userguid>G</userguid></r>", ""},
        {"any other status is no failure", "<r><status>fine</status><message>ignored</message></r>", nullptr},
        {"no root is needed", "<userguid>G</userguid>", nullptr},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // New spies for each case, so the counts start from zero.
        QSignalSpy failed(&m_Client, &TCropvane::RequestFailed);
        QSignalSpy completed(&m_Client, &TCropvane::LoginCompleted);
        m_Server.AnswerXml(test.xml);
        ASSERT_TRUE(Exchange([this] { return m_Client.Login("u", "p"); }));
        // An empty text is still a failure, one without a message; only a null pointer stands for
        // success.
        if (test.failure) {
            ASSERT_EQ(failed.count(), 1);
            EXPECT_EQ(failed.at(0).at(0).toString(), test.failure);
            EXPECT_EQ(completed.count(), 0);
            EXPECT_FALSE(m_Client.IsLoggedIn());
        } else {
            EXPECT_EQ(failed.count(), 0);
            EXPECT_EQ(completed.count(), 1);
        }
    }

    // A second element at the top ends the document: what follows it is not read.
    QSignalSpy completed(&m_Client, &TCropvane::LoginCompleted);
    m_Server.AnswerXml("<status>ok</status><userguid>G</userguid>");
    ASSERT_TRUE(Exchange([this] { return m_Client.Login("u", "p"); }));
    EXPECT_EQ(completed.count(), 1);
    // The userguid came after the end of the document and was not read. The session from the last
    // case above is gone too, so a new login does not fall back on the old one.
    EXPECT_FALSE(m_Client.IsLoggedIn());
}

TEST_F(TCropvaneTest, ListsFollowTheirMarkersAndSurviveAMalformedTail)
{
    LogIn();
    ListLocations();
    ASSERT_EQ(m_Client.GetLocationCount(), 2);

    // No marker: the entries extend the previous list.
    m_Server.AnswerXml("<r><location id=\"L3\">East</location></r>");
    // Two locations were there and one is added, so "East" gets index 2.
    ASSERT_TRUE(Exchange([this] { return m_Client.GetLocationList(); }));
    ASSERT_EQ(m_Client.GetLocationCount(), 3);
    EXPECT_EQ(m_Client.GetLocationName(2), "East");

    // A damaged document keeps what was read before the damage, without a failure.
    QSignalSpy failed(&m_Client, &TCropvane::RequestFailed);
    // The locations element clears the list, "West" is complete and is kept, and "Hill" breaks off
    // before its end tag and is not.
    m_Server.AnswerXml("<locations><location id=\"A\">West</location><location id=\"B\">Hill</loc");
    ASSERT_TRUE(Exchange([this] { return m_Client.GetLocationList(); }));
    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(m_Client.GetLocationCount(), 1);
    EXPECT_EQ(m_Client.GetLocationName(0), "West");
    // An index past the end gives an empty name.
    EXPECT_EQ(m_Client.GetLocationName(1), "");

    ListFiles("<file guid=\"1\" name=\"a.tgz\"/><file guid=\"2\" name=\"b.tgz\"/>");
    ASSERT_EQ(m_Client.GetFileCount(), 2);
    EXPECT_EQ(m_Client.GetFileName(1), "b.tgz");
    QSignalSpy listed(&m_Client, &TCropvane::GetFileListCompleted);
    ListFiles("");
    // An empty list is a normal answer and is still reported as completed.
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(m_Client.GetFileCount(), 0);
}

TEST_F(TCropvaneTest, AnHttpFailureOfAnXmlReplyIsReportedAsSuch)
{
    LogIn();
    TAnswer answer;
    answer.status = 500;
    // Well-formed, and it would give "service text" if it were read; the HTTP status decides
    // first, so the client's own text is reported.
    answer.body = "<status>error</status><message>service text</message>";
    m_Server.Answer(answer);
    QSignalSpy failed(&m_Client, &TCropvane::RequestFailed);
    ASSERT_TRUE(Exchange([this] { return m_Client.GetFileList(); }));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "Error processing request");
}

// A request the service never saw says why, on the panel and in the user log: a service
// whose certificate the console does not trust (here one that answers the handshake with
// no TLS at all), and one that cannot be reached. The log line names the host, never the
// login.
TEST_F(TCropvaneTest, ARequestTheServiceNeverSawSaysWhyAndIsLogged)
{
    TUserLogAccessor log;
    // The global points to a local, so it is set back to null before the test ends.
    UserLogAccessorPtr = &log;
    QTcpServer untrusted;
    ASSERT_TRUE(untrusted.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&untrusted, &QTcpServer::newConnection, [&untrusted] {
        // One newConnection can stand for several waiting sockets, so the loop takes them all.
        while (QTcpSocket *socket = untrusted.nextPendingConnection()) {
            // Plain text where the client expects its TLS handshake, which therefore cannot
            // succeed.
            socket->write("HTTP/1.0 400 Bad Request\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // Listening on port 0 lets the system pick a free one. The port is read before close, because
    // a closed server reports 0, and afterwards nothing answers there.
    const QString closedUrl = QStringLiteral("https://127.0.0.1:%1/cgi-bin/sync/link.cgi").arg(closed.serverPort());
    closed.close();
    const struct
    {
        QString url;
        const char *words;
    } cases[] = {
        {QStringLiteral("https://127.0.0.1:%1/cgi-bin/sync/link.cgi").arg(untrusted.serverPort()),
         "The service's certificate is not trusted"},
        {closedUrl, "The service cannot be reached"},
    };
    // The log keeps the lines of earlier cases, so each case must add exactly one.
    int lines = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words);
        TCropvane::BaseUrl = c.url;
        QSignalSpy failed(&m_Client, &TCropvane::RequestFailed);
        ASSERT_TRUE(Exchange([this] { return m_Client.Login("farmer", "secret-7"); }));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromLatin1(c.words));
        const QStringList lines_ = TestSupport::LogMessages(log, QStringLiteral("Online exchange"));
        ASSERT_EQ(lines_.size(), ++lines);
        EXPECT_TRUE(lines_.last().contains("127.0.0.1")) << lines_.last().toStdString();
        EXPECT_FALSE(lines_.last().contains("secret-7")) << lines_.last().toStdString();
        EXPECT_FALSE(lines_.last().contains("farmer")) << lines_.last().toStdString();
    }
    UserLogAccessorPtr = nullptr;
}

TEST_F(TCropvaneTest, DownloadsAreStoredOnlyWhenTheirChecksumMatches)
{
    LogIn();
    const QByteArray bytes = "archive bytes";
    const struct
    {
        const char *name;
        TAnswer answer;
        bool stored;
        const char *failure;
    } cases[] = {
        {"matching checksum", Archive(bytes, Md5(bytes)), true, nullptr},
        {"upper-case checksum", Archive(bytes, Md5(bytes).toUpper()), true, "a/b/c.tgz : MD5 checksum mismatch"},
        {"no checksum", [&] { TAnswer a; a.body = bytes; return a; }(), true, "a/b/c.tgz : MD5 checksum mismatch"},
        {"broken transfer", [&] { TAnswer a = Archive(bytes, Md5(bytes)); a.mode = TAnswer::CloseMidBody; return a; }(),
         true, "a/b/c.tgz : MD5 checksum mismatch"},
        {"service error",
         [&] { TAnswer a = Archive(bytes, Md5(bytes)); a.headers << qMakePair(QByteArray("X-Error"), QByteArray("gone")); return a; }(),
         false, "gone"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // Clears the folder between the cases, so the file count below belongs to this one alone.
        QDir(TempDownloads()).removeRecursively();
        // The second entry, index 1, is the one downloaded. Its name has directories, but only the
        // last part, c.tgz, names the file on the drive.
        ListFiles("<file guid=\"1\" name=\"first.tgz\"/><file guid=\"2\" name=\"a/b/c.tgz\"/>");
        QSignalSpy completed(&m_Client, &TCropvane::DownloadFileCompleted);
        QSignalSpy failed(&m_Client, &TCropvane::DownloadFileFailed);
        m_Server.Answer(test.answer);
        ASSERT_TRUE(Exchange([this] { return m_Client.DownloadFile(1); }));
        const QString stored = TempDownloads() + "/c.tgz";
        EXPECT_EQ(QFile::exists(stored), test.stored);
        // Hidden files are counted too, so a leftover under a dotted temporary name would show.
        EXPECT_EQ(QDir(TempDownloads()).entryList(QDir::Files | QDir::Hidden).size(), test.stored ? 1 : 0);
        if (test.failure) {
            ASSERT_EQ(failed.count(), 1);
            // Both signals carry the index in the file list first, and a failure adds its text
            // after it.
            EXPECT_EQ(failed.at(0).at(0).toInt(), 1);
            EXPECT_EQ(failed.at(0).at(1).toString(), test.failure);
            EXPECT_EQ(completed.count(), 0);
        } else {
            ASSERT_EQ(completed.count(), 1);
            EXPECT_EQ(completed.at(0).at(0).toInt(), 1);
            EXPECT_EQ(TestSupport::ReadFile(stored), bytes);
        }
    }
}

TEST_F(TCropvaneTest, AnEntryNameWithoutFileNameFailsTheDownload)
{
    LogIn();
    // None of these leaves a file name once the directories are taken off.
    for (const char *name : {"", "..", "dir/.."}) {
        SCOPED_TRACE(name);
        ListFiles(QByteArray("<file guid=\"1\" name=\"") + name + "\"/>");
        QSignalSpy failed(&m_Client, &TCropvane::DownloadFileFailed);
        m_Server.Answer(Archive("x", Md5("x")));
        // The request is accepted and does go out; the bad name shows only as a failed download.
        ASSERT_TRUE(Exchange([this] { return m_Client.DownloadFile(0); }));
        ASSERT_EQ(failed.count(), 1);
        // Looks in the folder above the temporary downloads, which is where ".." would lead.
        EXPECT_EQ(QDir(m_Drive.path() + "/Cropvane").entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
}

TEST_F(TCropvaneTest, RefusedRequestsSendNothing)
{
    LogIn();
    ListLocations();
    ListFiles("<file guid=\"1\" name=\"a.tgz\"/>");
    const int sent = m_Server.RequestCount();

    // The list holds one file, so 0 is the only valid index.
    EXPECT_FALSE(m_Client.DownloadFile(-1));
    EXPECT_FALSE(m_Client.DownloadFile(1));
    EXPECT_FALSE(m_Client.UpdateFileStatus(1, true));
    EXPECT_FALSE(m_Client.UploadFile(m_Drive.path() + "/", "", 0));
    EXPECT_FALSE(m_Client.UploadFile(m_Drive.path() + "/", "missing.zip", 0));
    TestSupport::WriteFile(m_Drive.path() + "/there.zip", "x");
    // There are two locations, 0 and 1, so the file exists but its destination does not.
    EXPECT_FALSE(m_Client.UploadFile(m_Drive.path() + "/", "there.zip", 2));
    EXPECT_TRUE(m_Client.IsIdle());

    // While a request is in flight nothing else goes out, and a login attempt keeps the
    // session as it was.
    TAnswer held;
    // The server takes the request and keeps its answer back until ReleaseHeld, which keeps the
    // client busy for as long as the checks need.
    held.mode = TAnswer::Hold;
    held.body = "<files/>";
    m_Server.Answer(held);
    ASSERT_TRUE(m_Client.GetFileList());
    // Waits until the service has the request, so the final count can tell it from any that should
    // not have gone out.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Server.RequestCount() == sent + 1; }));
    EXPECT_FALSE(m_Client.Login("u", "p"));
    EXPECT_TRUE(m_Client.IsLoggedIn());
    EXPECT_FALSE(m_Client.GetLocationList());
    EXPECT_FALSE(m_Client.DownloadFile(0));
    m_Server.ReleaseHeld();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Client.IsIdle(); }));

    m_Client.ClearLogin();
    EXPECT_FALSE(m_Client.GetFileList());
    EXPECT_FALSE(m_Client.GetLocationList());
    EXPECT_FALSE(m_Client.GetUploadedFilesList());
    EXPECT_EQ(m_Client.GetLocationCount(), 2) << "a logout keeps the lists";
    // Of all the calls above only the held one was sent.
    EXPECT_EQ(m_Server.RequestCount(), sent + 1);
}

TEST_F(TCropvaneTest, PlainHttpGoesOnlyToThisMachine)
{
    for (const char *url : {"http://192.0.2.1/cgi-bin/sync/link.cgi", "", "ftp://127.0.0.1/cgi-bin/sync/link.cgi"}) {
        SCOPED_TRACE(url);
        TCropvane::BaseUrl = url;
        QSignalSpy failed(&m_Client, &TCropvane::RequestFailed);
        // Login accepts the call and reports the unusable address by signal, so Exchange succeeds
        // although nothing reaches the server.
        ASSERT_TRUE(Exchange([this] { return m_Client.Login("u", "p"); }));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), "Error processing request");
    }
    EXPECT_EQ(m_Server.RequestCount(), 0);
}

TEST_F(TCropvaneTest, TheChecksumIsThatOfMd5sum)
{
    const QByteArray bytes = "checked bytes\n";
    // For a name with a backslash md5sum puts an extra backslash in front of its line, so such a
    // file shows whether the checksum comes back as the 32 digits alone.
    for (const QString &name : {QString("plain.tgz"), QString("back\\slash.tgz")}) {
        const QString path = m_Drive.path() + "/" + name;
        ASSERT_TRUE(TestSupport::WriteFile(path, bytes));
        EXPECT_EQ(TCropvane::GetFileChecksum(path), QString::fromLatin1(Md5(bytes))) << name.toStdString();
    }
}

} // namespace
