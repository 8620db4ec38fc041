// What a login and a program's start-up link cost: the login check with a
// built-in user set (its salted digest is computed at every attempt) and a
// client's connect, link and request of "SystemDDE".

#include "core/link/shelllink.h"
#include "core/link/systemitem.h"
#include "core/login/accesscheck.h"
#include "core/login/builtinuser.h"
#include "core/records/stafffile.h"
#include "core/settings/workplacesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Builds a settings store whose Directories section points at a new Normy folder, saves a staff
// file there and sets a built-in user; only verifyAccess runs in the timed loop.
void staffLogin(benchmark::State &state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"settings.ini"_s));
    // The folder is created first so saveStaff below has somewhere to write.
    QDir(dir.path()).mkpath(u"Normy"_s);
    NameValueList directories;
    directories.append(DirectoryRole::Normy, dir.filePath(u"Normy/"_s));
    store.writeSettingsSection(u"Directories"_s, directories);
    StaffList staff;
    // A to Z inclusive gives 26 workers, each using its own letter as its code and "heslo" as its
    // password.
    for (char16_t code = u'A'; code <= u'Z'; ++code)
        staff.put({u"Zaměstnanec "_s + QChar(code), u"0000000000"_s, QChar(code), u"heslo"_s, 12});
    saveStaff(staff, dir.filePath(u"Normy/personal.nrm"_s));
    setBuiltInUser(store, u"SPRAVA"_s, u"tajne heslo"_s);

    for (auto _ : state) {
        // Q is one of the saved codes and "heslo" is its saved password, so every round checks a
        // worker who is present.
        const AccessResult result = verifyAccess(u"Q"_s, u"heslo"_s, 0, store);
        benchmark::DoNotOptimize(result.granted);
    }
}
BENCHMARK(staffLogin)->Unit(benchmark::kMillisecond);

// The server runs on its own thread, so requests cross threads. Each round builds a new client, so
// connecting is timed together with the advise and the request.
void clientStartUpLink(benchmark::State &state)
{
    QTemporaryDir dir;
    QThread serverThread;
    // The server has no parent so it can be moved to serverThread, and the move happens before the
    // thread starts.
    auto *server = new LinkServer(ShellLink::Service, ShellLink::Topic);
    server->moveToThread(&serverThread);
    serverThread.start();
    // BlockingQueuedConnection runs the lambda on the server thread and waits for it. The item is
    // therefore set and the server listening before the first client connects, and capturing by
    // reference stays valid.
    QMetaObject::invokeMethod(
        server,
        [&] {
            server->setItem(ShellLink::SystemItem, systemItemData(22, 1024, 727, u"Jana"_s, 12));
            server->listen(dir.path());
        },
        Qt::BlockingQueuedConnection);

    for (auto _ : state) {
        LinkClient client;
        client.connectTo(ShellLink::Service, ShellLink::Topic, dir.path());
        client.advise(ShellLink::SystemItem);
        const std::optional<QByteArray> item = client.request(ShellLink::SystemItem);
        benchmark::DoNotOptimize(item);
    }

    // The server is deleted on its own thread, and the call blocks until that is done, so the
    // thread is not stopped before the object is gone.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}
BENCHMARK(clientStartUpLink)->Unit(benchmark::kMicrosecond);

} // namespace

// main is written out instead of BENCHMARK_MAIN so that a QCoreApplication exists for the whole
// run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
