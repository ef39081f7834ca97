#pragma once

// The example server that CTest's "phpserver" fixture runs under php -S on 127.0.0.1: the
// scripts of server/vmdb at /vmdb/ and the test scripts of tests/support/php at /testing/.

#include "support/fixtureport.h"
#include "support/testpaths.h"

#include <QString>

namespace velmora::test {

struct PhpServer {
    int port = 0;

    // Reads the port the fixture wrote; 0 when the fixture is not running.
    static PhpServer fromFixture()
    {
        return {fixturePort(binaryPath(QStringLiteral("phpserver/env")))};
    }

    QString folder(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2/").arg(port).arg(name);
    }
    QString scripts() const { return folder(QStringLiteral("vmdb")); }
    QString testScripts() const { return folder(QStringLiteral("testing")); }
};

} // namespace velmora::test
