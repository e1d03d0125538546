// What the program costs on screen, measured inside one process of the real program's pieces on the
// real platform: idle CPU of each editor screen and of the menu panel with the paint rate of the views
// that redraw, CPU and resident memory per switch, and the longest main-thread stall while the library
// scrolls. Run it under a display (bench/run-all.sh starts one); it prints one "key value" line per figure.
//
//   ui_costs idle home|modes|default|tweaks|settings|panel
//   ui_costs switches <count>
//   ui_costs scroll            (the Mac should hold many applications with large icons: make-apps)
//   ui_costs make-apps <count> <side>

#include "app/AppServices.h"
#include "app/EditorRoot.h"
#include "app/QuorvaneApp.h"
#include "app/QuorvaneUpdater.h"
#include "editor/AppLibrary.h"
#include "editor/AppLibraryGrid.h"
#include "editor/ModeEditor.h"
#include "engine/AppCatalog.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "menubar/MenuPanel.h"
#include "platform/AnimationDriver.h"
#include "platform/LinuxShell.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"
#include "screens/FloatingAppIcon.h"
#include "screens/HomeAurora.h"
#include "sim/AppIcon.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Done> bool waitUntil(Done done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        wait(10);
    }
    return true;
}

// Paint events per widget class, and how much of each widget they covered.
class PaintCounter : public QObject {
public:
    struct Count {
        int paints = 0;
        int full = 0; // covering at least nine tenths of the widget
    };
    std::map<QString, Count> counts;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QRect painted = static_cast<QPaintEvent*>(event)->region().boundingRect();
        Count& count = counts[QString::fromLatin1(widget->metaObject()->className())];
        ++count.paints;
        const qint64 area = qint64(widget->width()) * widget->height();
        if (area > 0 && qint64(painted.width()) * painted.height() * 10 >= area * 9) ++count.full;
        return false;
    }
};

// Times every event the main thread handles at the top level (not those nested inside another).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (profilePaints && event->type() == QEvent::Paint) {
            // Each widget's own drawing: its children get paint events of their own afterwards.
            const QString name = QString::fromLatin1(receiver->metaObject()->className());
            QElapsedTimer timer;
            timer.start();
            ++m_depth;
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            paintNanoseconds[name] += timer.nsecsElapsed();
            return handled;
        }
        if (m_depth++ > 0 || !m_timing) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        // Both may be gone once handled.
        const char* receiverClass = receiver->metaObject()->className();
        const int type = int(event->type());
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 ns = timer.nsecsElapsed();
        --m_depth;
        if (ns > longest) {
            longest = ns;
            longestWhat = QStringLiteral("%1 to %2").arg(type).arg(QLatin1String(receiverClass));
        }
        return handled;
    }
    void setTiming(bool timing) {
        if (timing && !m_timing) longest = 0;
        m_timing = timing;
    }
    qint64 longest = 0;
    QString longestWhat;
    bool profilePaints = false;
    std::map<QString, qint64> paintNanoseconds;

private:
    int m_depth = 0;
    bool m_timing = false;
};

void print(const char* key, double value) {
    std::printf("%s %.2f\n", key, value);
    std::fflush(stdout);
}

QWidget* findWidget(const char* className) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->inherits(className)) return w;
    return nullptr;
}

void prepareStore(AppServices& services) {
    ModeStore& store = services.store();
    if (store.modes().isEmpty()) {
        // A fresh Mac has no Default yet: without it the mode would be an empty Dock, cheaper to write
        // than any the user would make.
        if (store.defaultItems().isEmpty()) store.captureDefault();
        QList<DockItem> items = store.defaultItems();
        std::reverse(items.begin(), items.end());
        store.createMode(QStringLiteral("Banco"), items);
    }
}

int idle(TimedApplication& app, QuorvaneApp& quorvane, AppServices& services, const QString& screen) {
    prepareStore(services);
    if (screen == QLatin1String("panel")) {
        const QRect top = QGuiApplication::primaryScreen()->geometry();
        quorvane.panel()->popUp(QRect(top.right() - 40, top.top(), 24, 24));
    } else {
        const QUuid first = services.store().modes().first().id;
        const std::map<QString, EditorSection> sections{
            {QStringLiteral("home"), EditorSection::home()},
            {QStringLiteral("modes"), EditorSection::mode(first)},
            {QStringLiteral("default"), EditorSection::defaultDock()},
            {QStringLiteral("tweaks"), EditorSection::tweaks()},
            {QStringLiteral("settings"), EditorSection::settings()},
        };
        const auto section = sections.find(screen);
        if (section == sections.end()) return 2;
        services.windows().openEditor(section->second);
    }
    // Entrances and the first icons settle first.
    wait(2500);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    app.profilePaints = true;
    // The home screen's moving views count the pictures they draw anew; a paint event may only copy one.
    auto* aurora = static_cast<HomeAurora*>(findWidget("HomeAurora"));
    auto* icon = static_cast<FloatingAppIcon*>(findWidget("FloatingAppIcon"));
    const int auroraFrames = aurora ? aurora->framesComposed() : 0;
    const int iconFrames = icon ? icon->framesDrawn() : 0;
    const double start = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    wait(10000);
    const double cpu = cpuSeconds() - start;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    if (aurora)
        std::printf("frames_per_s HomeAurora %.1f\n", (aurora->framesComposed() - auroraFrames) / seconds);
    if (icon)
        std::printf("frames_per_s FloatingAppIcon %.1f\n", (icon->framesDrawn() - iconFrames) / seconds);
    qApp->removeEventFilter(&counter);
    app.profilePaints = false;
    print("cpu_percent", 100 * cpu / seconds);
    // Where the main thread's drawing goes, the costliest first: a share of one core.
    std::vector<std::pair<qint64, QString>> costs;
    for (const auto& [name, ns] : app.paintNanoseconds)
        costs.emplace_back(ns, name);
    std::sort(costs.rbegin(), costs.rend());
    for (std::size_t i = 0; i < costs.size() && i < 8; ++i)
        std::printf("paint_percent %s %.2f\n", qPrintable(costs[i].second),
                    100 * double(costs[i].first) / 1e9 / seconds);
    int all = 0;
    for (const auto& [name, count] : counter.counts)
        all += count.paints;
    std::printf("paints_per_s all %.1f full 0\n", all / seconds);
    for (const auto& [name, count] : counter.counts) {
        const double rate = count.paints / seconds;
        if (rate < 0.5) continue;
        std::printf("paints_per_s %s %.1f full %.1f\n", qPrintable(name), rate, count.full / seconds);
    }
    return 0;
}

int switches(AppServices& services, int count) {
    prepareStore(services);
    SwerlController& swerler = services.swerler();
    const QUuid mode = services.store().modes().first().id;
    print("mode_items", services.store().modes().first().items.size());
    wait(1000);
    print("rss_before_mb", residentMB());
    QList<double> cpu;
    for (int i = 0; i < count; ++i) {
        const std::optional<QUuid> target = i % 2 == 0 ? std::optional<QUuid>(mode) : std::nullopt;
        const double start = cpuSeconds();
        QTimer::singleShot(0, &swerler, [&swerler, target] { swerler.swerl(target); });
        waitUntil([&] { return swerler.isSwerling(); }, 2000);
        if (!waitUntil([&] { return !swerler.isSwerling(); }, 30000)) {
            std::fprintf(stderr, "switch %d did not end\n", i);
            return 1;
        }
        // The display stays a moment, then fades.
        wait(2500);
        cpu.append(1000 * (cpuSeconds() - start));
        if (i == 0 || i + 1 == count) std::printf("rss_after_%d_mb %.1f\n", i + 1, residentMB());
    }
    std::sort(cpu.begin(), cpu.end());
    print("switch_cpu_ms_median", cpu[cpu.size() / 2]);
    print("switch_cpu_ms_max", cpu.last());
    print("rss_after_mb", residentMB());
    return 0;
}

int scroll(TimedApplication& app, AppServices& services) {
    prepareStore(services);
    services.windows().openEditor(EditorSection::mode(services.store().modes().first().id));
    if (!waitUntil([&] { return !services.catalog().isLoading() && findWidget("AppLibraryGrid"); }, 20000))
        return 1;
    wait(1500);
    auto* library = static_cast<AppLibrary*>(findWidget("AppLibrary"));
    QScrollBar* bar = library->scrollArea().verticalScrollBar();
    print("apps", double(library->shownApps().size()));
    app.setTiming(true);
    const double start = cpuSeconds();
    // A steady scroll from top to bottom, one step a frame, as a trackpad's would be.
    for (int value = 0; value <= bar->maximum(); value += 24) {
        bar->setValue(value);
        wait(16);
    }
    wait(500);
    app.setTiming(false);
    print("scroll_cpu_s", cpuSeconds() - start);
    print("scroll_longest_stall_ms", double(app.longest) / 1e6);
    std::printf("scroll_longest_event %s\n", qPrintable(app.longestWhat));
    return 0;
}

// Applications with `side`-pixel PNG icons under /Applications/Banco of the Mac root.
int makeApps(const platform::MacPaths& paths, int count, int side) {
    const QString folder = paths.resolve(QStringLiteral("/Applications/Banco"));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Banco %1").arg(i, 3, 10, QLatin1Char('0'));
        const QString id = QStringLiteral("com.banco.app%1").arg(i);
        const QString bundle = folder + "/" + name + ".app";
        if (QFile::exists(bundle + "/Contents/Resources/AppIcon.png")) continue;
        QDir().mkpath(bundle + "/Contents/Resources");
        QDir().mkpath(bundle + "/Contents/MacOS");
        const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), id},
                               {QStringLiteral("CFBundleName"), name},
                               {QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon.png")}};
        QFile plist(bundle + "/Contents/Info.plist");
        if (!plist.open(QIODevice::WriteOnly)) return 1;
        plist.write(platform::PropertyList::encodeXml(info).value_or(QByteArray()));
        if (!drawAppIcon(name, id, side).save(bundle + "/Contents/Resources/AppIcon.png")) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("ui_costs idle <screen> | switches <count> | scroll | make-apps <count> <side>\n", stderr);
        return 2;
    }
    const platform::MacPaths paths = platform::MacPaths::fromEnvironment();
    if (args[1] == QLatin1String("make-apps"))
        return makeApps(paths, args.value(2, QStringLiteral("300")).toInt(),
                        args.value(3, QStringLiteral("1024")).toInt());

    const std::unique_ptr<platform::Platform> system = platform::Platform::makeLinux(paths);
    platform::installLinuxShellPieces(*system);
    platform::install(system.get());
    // As the program does: the animations' frames and the reduce-motion setting come from the platform.
    platform::AnimationDriver::instance().use(*system->clock, [workspace = system->workspace.get()] {
        return workspace && workspace->reduceMotion();
    });
    int status = 0;
    {
        AppServices& services = AppServices::shared();
        // Past the walkthrough, with a mode to show and to switch to.
        services.store().setOnboardingDone(true);
        QuorvaneApp quorvane({&AppServices::shared, nullptr, nullptr, nullptr, nullptr});
        quorvane.installMenuBar(services);
        quorvane.launch({});
        waitUntil([&] { return !services.catalog().isLoading() && !services.catalog().apps().isEmpty(); },
                  20000);
        if (args[1] == QLatin1String("idle"))
            status = idle(app, quorvane, services, args.value(2));
        else if (args[1] == QLatin1String("switches"))
            status = switches(services, args.value(2, QStringLiteral("20")).toInt());
        else if (args[1] == QLatin1String("scroll"))
            status = scroll(app, services);
        else
            status = 2;
        QThreadPool::globalInstance()->waitForDone();
    }
    std::fflush(stdout);
    // The services are never released; the process ends here without tearing the windows down.
    _exit(status);
}
