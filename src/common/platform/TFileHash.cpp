#include "TFileHash.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const qint64 ReadBlockSize = 2048;

} // namespace

QByteArray TFileHash::CalculateFileMD5(QString path)
{
    QCryptographicHash digest(QCryptographicHash::Md5);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        char block[ReadBlockSize];
        qint64 length;
        while ((length = file.read(block, ReadBlockSize)) > 0)
            digest.addData(block, int(length));
        file.close();
    }
    return digest.result();
}
