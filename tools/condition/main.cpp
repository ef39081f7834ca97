// velmora-condition: evaluates the JavaScript conditions of the terminal's "if" command in a
// process of its own, so that a condition that eats memory or never ends takes down only this
// helper. The terminal starts it, sends one script per request frame on stdin, reads one answer
// frame per request on stdout, and kills it when an answer does not come within the time limit.
#include "conditionengine.h"
#include "core/conditionprotocol/conditionprotocol.h"

#include <QCoreApplication>
#include <QJSEngine>

#include <cerrno>
#include <csignal>
#include <memory>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace velmora;

namespace {

// Address space for the whole helper: the engine and libraries need well under 100 MB, and a
// condition that wants more is ended by a failed allocation instead of growing the machine's use.
constexpr rlim_t kAddressSpaceLimit = rlim_t(256) << 20;

void limitResources()
{
    if (kHelperLimitsMemory) {
        const rlimit addressSpace{kAddressSpaceLimit, kAddressSpaceLimit};
        setrlimit(RLIMIT_AS, &addressSpace);
    }
    const rlimit noCore{0, 0}; // a condition that ran out of memory leaves no core file behind
    setrlimit(RLIMIT_CORE, &noCore);
    // The helper must not outlive the terminal, even while it runs a condition that never ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        _exit(0);
}

// Repeats step (a read or write of at most the bytes left from an offset) until all size bytes
// are through; false when the pipe closed or failed first.
template <typename Step> bool transferAll(size_t size, Step step)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool readExactly(char *data, size_t size)
{
    return transferAll(
        size, [data](size_t at, size_t left) { return read(STDIN_FILENO, data + at, left); });
}

bool writeAll(const QByteArray &bytes)
{
    return transferAll(size_t(bytes.size()), [&bytes](size_t at, size_t left) {
        return write(STDOUT_FILENO, bytes.constData() + at, left);
    });
}

// The next request's script; nullopt when the terminal closed the pipe or sent no frame.
std::optional<QString> readRequest()
{
    char header[4];
    if (!readExactly(header, sizeof header))
        return std::nullopt;
    const std::optional<quint32> length = frameLength(header);
    if (!length)
        return std::nullopt;
    QByteArray payload(qsizetype(*length), Qt::Uninitialized);
    if (!readExactly(payload.data(), *length))
        return std::nullopt;
    return QString::fromUtf8(payload);
}

} // namespace

int main(int argc, char *argv[])
{
    limitResources();
    QCoreApplication app(argc, argv);
    for (;;) {
        // A fresh engine for every condition, so no condition sees what an earlier one left
        // behind. It is made while the helper waits, which keeps its cost off the answer.
        auto engine = std::make_unique<QJSEngine>();
        const std::optional<QString> script = readRequest();
        if (!script)
            return 0;
        const ConditionAnswer answer = evaluateConditionScript(*engine, *script);
        if (!writeAll(encodeFrame(encodeAnswer(answer))))
            return 0;
    }
}
