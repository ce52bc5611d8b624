#ifndef TFILEHASH_H
#define TFILEHASH_H

#include "PlatformExport.h"

#include <QByteArray>
#include <QString>

// Digests of whole files, e.g. to check firmware before it is loaded.
class PLATSHIM_EXPORT TFileHash
{
public:
    TFileHash() = delete;

    // The 16 raw bytes of the MD5 digest of the file at path. A file that cannot be
    // opened digests as empty input; a read error ends the digest where it happened.
    static QByteArray CalculateFileMD5(QString path);
};

#endif
