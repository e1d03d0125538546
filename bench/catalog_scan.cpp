// The catalogue's scan of a Mac with 2 000 application bundles, against a bare walk of the same tree
// that only lists the folders and parses each Info.plist. The scan's extra work (sorting entries,
// resolving links, the receipt check, duplicates, the final sort) should stay within 1.5× of the walk.
#include "engine/AppCatalog.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <string>

namespace {

constexpr int bundleCount = 2000;

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// A Mac the size of a well-used one: most bundles in /Applications, some in sub-folders, the system's
// own, the user's folder with a few duplicates, some App Store receipts.
void buildMac(const platform::MacPaths& paths) {
    const QString folders[] = {
        paths.resolve("/Applications"),
        paths.resolve("/Applications/Utilities"),
        paths.resolve("/Applications/Suite"),
        paths.resolve("/System/Applications"),
        paths.resolve("/System/Applications/Utilities"),
        paths.userApplications(),
    };
    for (int i = 0; i < bundleCount; ++i) {
        const QString& folder = folders[i % 10 < 5 ? 0 : i % 10 - 4];
        const bool apple = folder.contains("/System/");
        const QString id = apple
                               ? QString("com.apple.app%1").arg(i)
                               : QString("com.example.app%1").arg(i % 97 == 0 ? i - 1 : i); // some duplicates
        const QString bundle = QString("%1/Aplicación %2.app").arg(folder).arg(i);
        const QVariantMap info{
            {"CFBundleIdentifier", id},        {"CFBundleName", QString("Aplicación %1").arg(i)},
            {"CFBundleIconFile", "AppIcon"},   {"CFBundleShortVersionString", "1.0"},
            {"CFBundlePackageType", "APPL"},   {"LSMinimumSystemVersion", "13.0"},
            {"LSBackgroundOnly", i % 50 == 0},
        };
        writeFile(bundle + "/Contents/Info.plist", platform::PropertyList::encodeXml(info).value());
        if (i % 7 == 0) writeFile(bundle + "/Contents/_MASReceipt/receipt", "receipt");
    }
}

struct Mac {
    Mac() : platform(platform::MacPaths(dir.path(), "bench")) {
        buildMac(platform.paths);
        platform::install(&platform);
    }
    QTemporaryDir dir;
    platform::Platform platform;
};

Mac& mac() {
    static Mac instance;
    return instance;
}

QStringList names(const QString& folder) {
    QStringList out;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') out.append(QFile::decodeName(entry->d_name));
        ::closedir(dir);
    }
    return out;
}

// Lists the same seven folders with one level of sub-folders and parses every bundle's Info.plist.
int bareWalk(const QStringList& folders) {
    int parsed = 0;
    const auto parse = [&parsed](const QString& bundle) {
        QFile file(bundle + "/Contents/Info.plist");
        if (file.open(QIODevice::ReadOnly) && platform::PropertyList::decode(file.readAll())) ++parsed;
    };
    for (const QString& folder : folders) {
        for (const QString& name : names(folder)) {
            const QString path = folder + '/' + name;
            if (name.endsWith(".app")) {
                parse(path);
                continue;
            }
            for (const QString& inner : names(path))
                if (inner.endsWith(".app")) parse(path + '/' + inner);
        }
    }
    return parsed;
}

void CatalogueScan(benchmark::State& state) {
    mac();
    std::size_t apps = 0;
    for (auto _ : state) {
        const QList<InstalledApp> found = AppCatalog::scan(mac().platform.paths.applicationFolders());
        apps = static_cast<std::size_t>(found.size());
        benchmark::DoNotOptimize(found.constData());
    }
    state.counters["apps"] = static_cast<double>(apps);
}

void BareWalk(benchmark::State& state) {
    mac();
    const QStringList folders = mac().platform.paths.applicationFolders();
    int parsed = 0;
    for (auto _ : state) {
        parsed = bareWalk(folders);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["plists"] = parsed;
}

BENCHMARK(CatalogueScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWalk)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto scan = reporter.times.find("CatalogueScan");
    const auto walk = reporter.times.find("BareWalk");
    if (scan != reporter.times.end() && walk != reporter.times.end() && walk->second > 0)
        std::printf("catalogue scan %.2f ms, bare walk %.2f ms: %.2f× the walk (aim: within 1.5×)\n",
                    scan->second, walk->second, scan->second / walk->second);
    benchmark::Shutdown();
    return 0;
}
