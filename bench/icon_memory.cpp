// The resident memory of a program whose catalogue holds 300 bundles, once every icon has been drawn at
// the library's tile size, with 1024-px icons (what real applications ship) against the same catalogue
// with 64-px icons. Icons are kept at the size they are drawn at, so the two should stay within 1.3×.
// Each catalogue runs in a process of its own, so that neither inherits the other's heap.
#include "editor/AppLibraryLayout.h"
#include "engine/AppCatalog.h"
#include "look/AppIconView.h"
#include "platform/MacRootWorkspace.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int bundleCount = 300;

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// An ICNS file with one PNG image `pixels` wide, shaded so that it does not compress to nothing.
QByteArray icns(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            image.setPixel(x, y, qRgba(x * 255 / pixels, y * 255 / pixels, (x ^ y) & 0xff, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    const QByteArray type = pixels >= 1024  ? "ic10"
                            : pixels >= 512 ? "ic09"
                            : pixels >= 256 ? "ic08"
                            : pixels >= 128 ? "ic07"
                                            : "icp6";
    const QByteArray entry = type + bigEndian(quint32(8 + png.size())) + png;
    return "icns" + bigEndian(quint32(8 + entry.size())) + entry;
}

void buildMac(const platform::MacPaths& paths, int pixels) {
    const QByteArray icon = icns(pixels);
    for (int i = 0; i < bundleCount; ++i) {
        const QString bundle = paths.resolve(QString("/Applications/Aplicación %1.app").arg(i));
        const QVariantMap info{
            {"CFBundleIdentifier", QString("com.example.app%1").arg(i)},
            {"CFBundleName", QString("Aplicación %1").arg(i)},
            {"CFBundleIconFile", "AppIcon"},
            {"CFBundlePackageType", "APPL"},
        };
        writeFile(bundle + "/Contents/Info.plist", platform::PropertyList::encodeXml(info).value());
        writeFile(bundle + "/Contents/Resources/AppIcon.icns", icon);
    }
}

qint64 residentBytes() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

qint64 g_resident = 0;

// One pass over the catalogue from an empty cache, each icon drawn as a library tile asks for it.
void DrawEveryIcon(benchmark::State& state) {
    for (auto _ : state) {
        const QList<InstalledApp> apps = AppCatalog::scan(platform::current().paths.applicationFolders());
        QImage tile(QSize(int(Metrics::appLibrary::iconSize), int(Metrics::appLibrary::iconSize)),
                    QImage::Format_ARGB32_Premultiplied);
        for (const InstalledApp& app : apps) {
            tile.fill(Qt::transparent);
            QPainter painter(&tile);
            AppIconView::paintIcon(painter, QRectF(QPointF(0, 0), QSizeF(tile.size())),
                                   *platform::current().workspace, app.path, app.id, Qt::black);
        }
        benchmark::DoNotOptimize(tile.constBits());
        state.counters["apps"] = double(apps.size());
    }
    g_resident = residentBytes();
    state.counters["resident_MiB"] = double(g_resident) / (1 << 20);
    state.counters["cache_MiB"] = double(AppCatalog::iconCache().totalCost()) / (1 << 20);
}

// The catalogue with icons `pixels` wide, measured in this process; returns its resident bytes.
qint64 measure(int pixels, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    platform::Platform platform(platform::MacPaths(dir.path(), "bench"));
    platform.workspace = std::make_unique<platform::MacRootWorkspace>(platform.paths);
    platform::install(&platform);
    buildMac(platform.paths, pixels);

    benchmark::RegisterBenchmark(QString("DrawEveryIcon/%1px").arg(pixels).toUtf8().constData(),
                                 DrawEveryIcon)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    AppCatalog::iconCache().clear();
    return g_resident;
}

// Runs measure() in a child process and reads its figure back through a pipe.
qint64 measureApart(int pixels, int argc, char** argv) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const qint64 resident = measure(pixels, argc, argv);
        std::fflush(stdout);
        const bool written = write(fds[1], &resident, sizeof resident) == sizeof resident;
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    qint64 resident = -1;
    if (read(fds[0], &resident, sizeof resident) != sizeof resident) resident = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return resident;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const qint64 small = measureApart(64, argc, argv);
    const qint64 large = measureApart(1024, argc, argv);
    if (small <= 0 || large <= 0) {
        std::fprintf(stderr, "a measurement failed\n");
        return 1;
    }
    std::printf("resident with %d bundles drawn: 64-px icons %.1f MiB, 1024-px icons %.1f MiB: %.2f× "
                "(aim: under 1.3×)\n",
                bundleCount, double(small) / (1 << 20), double(large) / (1 << 20), double(large) / small);
    benchmark::Shutdown();
    return 0;
}
