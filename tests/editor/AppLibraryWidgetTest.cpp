/*
 * Drives the application library as a user would, by mouse, keyboard, scrolling and drags, on a
 * fake platform whose bundles the tests write to disk. Bundles are read by the catalogue, the
 * library lists what the catalogue holds, and its grid builds tiles from that list after filter
 * and search. The library's requests end in two lists of the fixture, and one drag state is shared
 * by the library, its tiles and, in the scenarios, a simulated Dock. Tiles can be looked up only
 * once the bundles are installed and loaded and a library is made, and geometry is at its final
 * place only after settling.
 */
#include "dockview/DragState.h"
#include "dockview/SimulatedDock.h"
#include "editor/AppLibrary.h"
#include "editor/AppLibraryFilter.h"
#include "editor/AppLibraryGrid.h"
#include "editor/FilterChips.h"
#include "editor/LibraryTile.h"
#include "engine/AppCatalog.h"
#include "look/BrandBackdrop.h"
#include "look/FocusRing.h"
#include "look/Theme.h"
#include "platform/PropertyList.h"
#include "support/EventLoop.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace widget_testing;
using Source = InstalledApp::Source;

namespace {

// Keeps the order of the list, so comparing names also checks the sorting, and a failed comparison
// prints names instead of whole records.
QStringList names(const QList<InstalledApp>& apps) {
    QStringList out;
    for (const InstalledApp& app : apps)
        out.append(app.name);
    return out;
}

// The same for tiles the grid has really built, which can be fewer than the applications that pass
// the filter and the search.
QStringList names(const QList<LibraryTile*>& tiles) {
    QStringList out;
    for (const LibraryTile* tile : tiles)
        out.append(tile->app().name);
    return out;
}

// A rounded square in one of a few colours with the name's initial, standing in for an application icon.
QImage drawnIcon(const QString& name, int index) {
    // The darkest colour here has 107 as its greatest channel. Darkened by 115 at the foot of the
    // gradient it still has about 93, above the 80 by which a test tells a drawn icon from the
    // placeholder.
    static const QColor colors[] = {QColor(0x4c, 0x8d, 0xf6), QColor(0xf2, 0x6b, 0x5b),
                                    QColor(0x3c, 0xc4, 0x8a), QColor(0xf5, 0xb7, 0x3b),
                                    QColor(0x9b, 0x7b, 0xff), QColor(0x5a, 0x5f, 0x6b)};
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = colors[index % 6];
    QLinearGradient fill(0, 0, 0, 128);
    fill.setColorAt(0, color.lighter(125));
    fill.setColorAt(1, color.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    p.setPen(Qt::white);
    p.setFont(Theme::systemFont(64, QFont::Bold));
    p.drawText(QRectF(8, 8, 112, 112), Qt::AlignCenter, name.left(1));
    return image;
}

// The pointer entering the tile itself, at its centre.
void enterTile(LibraryTile& tile) {
    // A tile's widget is larger than the rounded rectangle it draws, so the position is taken from
    // tileRect and not from the widget's own rectangle. The event is sent, not posted: the tile
    // has handled it when this returns.
    const QPointF at = tile.tileRect().center();
    QEnterEvent event(at, at, tile.mapToGlobal(at));
    QApplication::sendEvent(&tile, &event);
}

// A fake Mac whose catalogue the test fills with bundles, and a library on it.
class AppLibraryWidget : public ::testing::Test {
protected:
    // The icon cache belongs to the class and not to this fixture's catalogue, so it outlives a
    // test. It is emptied before and after, or icons decoded by one test would spare the next one
    // its decodes and change what that test counts.
    AppLibraryWidget() { AppCatalog::iconCache().clear(); }
    ~AppLibraryWidget() override {
        // The library goes first, while the catalogue and the drag state it was given still exist.
        // Objects it handed to deleteLater are then deleted here, since no event loop runs after
        // the test to do it.
        library.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppCatalog::iconCache().clear();
    }

    // An application bundle the catalogue reads: its folder gives the name, the identifier the source
    // (with a receipt for the App Store).
    QString install(const QString& name, const QString& bundleID, bool appStore = false,
                    bool withIcon = false) {
        // The prefix alone picks the folder, whatever appStore says: com.apple.dt.Xcode with a
        // receipt still lands under /System/Applications.
        const QString folder = bundleID.startsWith("com.apple.") ? "/System/Applications/" : "/Applications/";
        const QString path = testing_support::installApplication(fake, folder + name + ".app", bundleID);
        // Opening write-only truncates the file, so the property list ends up with the identifier
        // and nothing else, which leaves the folder as the source of the name. The file is flushed
        // and closed when this function returns, so a scan may start right after it.
        QFile info(path + "/Contents/Info.plist");
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(platform::PropertyList::encodeXml(QVariantMap{{"CFBundleIdentifier", bundleID}}).value());
        if (appStore) {
            // The receipt stays empty. That it exists is enough for the tests that expect the App
            // Store as the source.
            QDir().mkpath(path + "/Contents/_MASReceipt");
            QFile receipt(path + "/Contents/_MASReceipt/receipt");
            EXPECT_TRUE(receipt.open(QIODevice::WriteOnly));
        }
        // canonicalFilePath gives nothing for a path that does not exist, so the icon can be
        // registered only after the bundle is on disk. The counter moves on only for applications
        // with icons, so consecutive icons differ in colour.
        if (withIcon)
            fake.workspace().icons.insert(QFileInfo(path).canonicalFilePath(), drawnIcon(name, iconCount++));
        return path;
    }

    // A few dozen applications of every source, with icons.
    void installShowcase() {
        const struct {
            const char* name;
            const char* id;
            bool appStore;
        } apps[] = {
            {"Safari", "com.apple.Safari", false},
            {"Mail", "com.apple.mail", false},
            {"Música", "com.apple.Music", false},
            {"Fotos", "com.apple.Photos", false},
            {"Calendario", "com.apple.iCal", false},
            {"Notas", "com.apple.Notes", false},
            {"Mapas", "com.apple.Maps", false},
            {"Mensajes", "com.apple.MobileSMS", false},
            {"FaceTime", "com.apple.FaceTime", false},
            {"Recordatorios", "com.apple.reminders", false},
            {"Terminal", "com.apple.Terminal", false},
            {"Vista Previa", "com.apple.Preview", false},
            {"Calculadora", "com.apple.calculator", false},
            {"Xcode", "com.apple.dt.Xcode", true},
            {"Pixelmator Pro", "com.pixelmatorteam.pixelmator.x", true},
            {"Things", "com.culturedcode.ThingsMac", true},
            {"Slack", "com.tinyspeck.slackmacgap", true},
            {"Keynote", "com.apple.iWork.Keynote", true},
            {"Pages", "com.apple.iWork.Pages", true},
            {"Numbers", "com.apple.iWork.Numbers", true},
            {"Bear", "net.shinyfrog.bear", true},
            {"Pastebot", "com.tapbots.Pastebot2Mac", true},
            {"Magnet", "com.crowdcafe.windowmagnet", true},
            {"Firefox", "org.mozilla.firefox", false},
            {"Visual Studio Code", "com.microsoft.VSCode", false},
            {"Spotify", "com.spotify.client", false},
            {"Zoom", "us.zoom.xos", false},
            {"Discord", "com.hnc.Discord", false},
            {"Obsidian", "md.obsidian", false},
            {"Figma", "com.figma.Desktop", false},
            {"Raycast", "com.raycast.macos", false},
            {"iTerm", "com.googlecode.iterm2", false},
            {"Docker", "com.docker.docker", false},
            {"Blender", "org.blenderfoundation.blender", false},
        };
        // The names are UTF-8 bytes, as "Música" needs, and are decoded as such. With 34
        // applications and six colours the colours repeat, from the seventh icon on.
        for (const auto& app : apps)
            install(QString::fromUtf8(app.name), app.id, app.appStore, true);
    }

    // Starts a scan and runs events until it is over. ASSERT_TRUE leaves only this helper: after a
    // scan that takes too long the calling test goes on, with whatever the catalogue holds by
    // then.
    void loadCatalog() {
        auto task = catalog.load();
        ASSERT_TRUE(testing_support::runEventsUntil([&] { return task.isReady(); }, 20000));
    }

    // Replaces the fixture's library, so a reference or tile from an earlier call is dead
    // afterwards. The new library is built before the old one is destroyed, and for that moment
    // both share the catalogue and the drag state. The two callbacks only record what was asked;
    // nothing is added to or removed from a mode here.
    AppLibrary& makeLibrary(QSet<QString> inMode = {}, QSize size = QSize(820, 420)) {
        library = std::make_unique<AppLibrary>(
            catalog, drag, std::move(inMode), QList<QColor>{QColor(255, 140, 60), QColor(230, 60, 90)},
            [this](const InstalledApp& app) { added.append(app); },
            [this](const QUuid& id) { removed.append(id); }, fake.platform().desktop.get());
        library->setPalette(Theme::darkPalette());
        library->resize(size);
        // Showing the library gives it a native window, which the tests that press the mouse
        // through windowHandle() depend on, and the events that follow let it lay itself out.
        library->show();
        QCoreApplication::processEvents();
        return *library;
    }

    // Looks among the built tiles only, so an application that is filtered out or scrolled out of
    // view gives null. Tests call this again after a change of filter instead of keeping the
    // pointer.
    LibraryTile* tile(const QString& name) const {
        for (LibraryTile* t : library->grid().tiles())
            if (t->app().name == name) return t;
        return nullptr;
    }

    // Three steps in this order: deliver posted work, which may start animations; bring the
    // library's animations to rest; deliver what was posted meanwhile. Tests that look at a
    // movement half-way must not call this before they have looked.
    void settleAll() {
        QCoreApplication::processEvents();
        settle(*library);
        QCoreApplication::processEvents();
    }

    // ADD_FAILURE is used because the ASSERT macros need a function that returns void. An unknown
    // name fails the test yet still returns an empty record, so the caller runs on. If two
    // applications share a name the first is returned.
    InstalledApp appNamed(const QString& name) const {
        for (const InstalledApp& app : catalog.apps())
            if (app.name == name) return app;
        ADD_FAILURE() << "no application " << name.toStdString();
        return {};
    }

    // The library drawn at `dpr` over black.
    QImage drawAt(qreal dpr) const {
        // At `dpr` 2 a library of 820 by 420 points becomes 1640 by 840 pixels, and the point (x,
        // y) is found at pixel (2x, 2y). Only children are drawn, without the window's background,
        // so black shows wherever they paint nothing.
        QImage image(library->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        QPainter p(&image);
        library->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // The library on the brand backdrop, as the editor shows it.
    void shoot(const QString& name) {
        // Ends running animations first, so that a picture does not depend on the moment it was
        // taken.
        settleAll();
        QImage image(library->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Theme::backdropBase);
        {
            // The inner scope ends this painter before another one opens on the same image, as an
            // image takes one painter at a time.
            BrandBackdrop backdrop;
            backdrop.resize(library->size());
            QPainter p(&image);
            backdrop.render(&p);
        }
        // The icons are decoded off the main thread: a first drawing asks for them, the shot waits.
        drawAt(2);
        // An expectation, not an assertion: if some icons never arrive the test fails, but the
        // picture is still drawn and saved to look at.
        EXPECT_TRUE(testing_support::runEventsUntil([&] { return library->grid().icons().pending() == 0; }));
        {
            // Draws over the backdrop already in the image, this time with the icons in the cache.
            QPainter p(&image);
            library->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        const QString path = shotsFolder() + "/" + name + ".png";
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }

    // A drag over the middle of the library, started by one of the window's own widgets unless another
    // `source` is given (none: another program).
    Qt::DropAction sendDrag(QEvent::Type type, const QString& text,
                            std::optional<const QObject*> source = {}) {
        // `content` lives on this stack frame and the drop information only points to it, so it is
        // good for this one call and a later event gets its own copy of the text.
        QMimeData content;
        content.setText(text);
        // The optional keeps two kinds of nothing apart. With no argument value_or gives
        // ownWidget, a drag from this window; an explicit nullptr is a value and goes through as
        // null, a drag from another program.
        const DropInfo drop{QPointF(library->width() / 2.0, library->height() / 2.0), &content,
                            source.value_or(&ownWidget), Qt::CopyAction | Qt::MoveAction};
        // Leaving has no answer to pass on, so IgnoreAction is only a filler and the text plays no
        // part. Types other than leave and drop are treated as an enter.
        if (type == QEvent::DragLeave) {
            library->dragLeft();
            return Qt::IgnoreAction;
        }
        if (type == QEvent::Drop) return library->dropped(drop);
        return library->dragEntered(drop);
    }

    // Never shown. Its address is what matters, as a drag source that is not null and belongs to
    // this program.
    QWidget ownWidget;
    // The order of these members counts. The catalogue is constructed from the fake's workspace
    // and paths, so the fake comes before it, and the library, which uses the catalogue and the
    // drag state, comes after both and would be destroyed before them.
    testing_support::FakePlatform fake;
    AppCatalog catalog{fake.workspace(), fake.paths()};
    DragState drag;
    // What the library asked to have added, in the order of asking and with repeats kept.
    QList<InstalledApp> added;
    QList<QUuid> removed;
    std::unique_ptr<AppLibrary> library;
    int iconCount = 0;
};

} // namespace

TEST_F(AppLibraryWidget, WaitsWhileTheFirstScanRunsWithNothingListedThenShowsTheGrid) {
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    makeLibrary();
    EXPECT_FALSE(library->isWaiting()); // not loading and empty: an empty grid, no message
    EXPECT_TRUE(library->grid().tiles().isEmpty());

    // No events run between this call and the checks below, so the waiting state has to be there
    // as soon as load() returns, not after a posted update.
    auto task = catalog.load();
    EXPECT_TRUE(library->isWaiting());
    EXPECT_TRUE(library->grid().isHidden());
    EXPECT_EQ(library->countText(), "0");

    ASSERT_TRUE(testing_support::runEventsUntil([&] { return task.isReady(); }, 20000));
    settleAll();
    EXPECT_FALSE(library->isWaiting());
    EXPECT_TRUE(library->grid().isVisible());
    EXPECT_EQ(library->countText(), "2");
    EXPECT_EQ(names(library->grid().tiles()), (QStringList{"Safari", "Slack"}));
}

TEST_F(AppLibraryWidget, TheCountIsOfEveryApplicationWhateverTheFilterAndTheSearch) {
    for (int i = 0; i < 240; ++i) {
        // The remainder by three spreads the sources evenly: 0 has an Apple identifier, 1 a
        // receipt, 2 neither, which makes 80 applications of each.
        const bool appStore = i % 3 == 1;
        const QString id =
            i % 3 == 0 ? QStringLiteral("com.apple.app%1").arg(i) : QStringLiteral("com.maker.app%1").arg(i);
        QString name = QStringLiteral("App %1").arg(i, 3, 10, QLatin1Char('0'));
        // Of the five names that match the search, 1, 100 and 199 leave remainder 1 and come from
        // the App Store. 3 is Apple's and 5 is of the other source, so they show that the filter
        // and the search narrow the list together.
        if (i == 1 || i == 100 || i == 199 || i == 3 || i == 5) name = QStringLiteral("Pixel %1").arg(i);
        install(name, id, appStore);
    }
    loadCatalog();
    makeLibrary();
    ASSERT_EQ(catalog.apps().size(), 240);
    EXPECT_EQ(library->countText(), "240");

    library->chooseFilter(Source::appStore);
    // The accent and the small letter are deliberate: the search has to find "Pixel" in spite of
    // both.
    library->setQuery(QString::fromUtf8("píxel"));
    settleAll();
    EXPECT_EQ(names(library->shownApps()), (QStringList{"Pixel 1", "Pixel 100", "Pixel 199"}));
    // shownApps is the full result and tiles() only what was built for the view. They agree here
    // because three entries fit in view.
    EXPECT_EQ(names(library->grid().tiles()), (QStringList{"Pixel 1", "Pixel 100", "Pixel 199"}));
    EXPECT_EQ(library->countText(), "240");
}

TEST_F(AppLibraryWidget, TheGridBuildsTilesOnlyForTheRowsInView) {
    // The numbers are padded to three digits so that sorting by name is also sorting by number.
    // Without it "App 10" would come before "App 9", and the first and last tiles could not be
    // named below.
    for (int i = 0; i < 240; ++i)
        install(QStringLiteral("App %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("com.maker.app%1").arg(i));
    loadCatalog();
    makeLibrary();
    settleAll();
    const QList<LibraryTile*> first = library->grid().tiles();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LT(first.size(), 60);
    EXPECT_EQ(first.front()->app().name, "App 000");

    // A tile the user clicked scrolls away with the rest; the list stays where it was scrolled to.
    library->show();
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it relies on hasFocus().
    library->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library.get()));
    first.front()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(first.front()->hasFocus());
    QScrollBar* bar = library->scrollArea().verticalScrollBar();
    bar->setValue(bar->maximum());
    settleAll();
    // The focus was given to a tile in the first rows. If the view tried to keep that tile
    // visible, the bar would have moved back from its end by now.
    EXPECT_EQ(bar->value(), bar->maximum());
    const QList<LibraryTile*> last = library->grid().tiles();
    EXPECT_LT(last.size(), 60);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last.back()->app().name, "App 239");
    // Every tile built lies where the layout puts its entry.
    const AppLibraryGridLayout layout = library->grid().layout();
    for (LibraryTile* t : last) {
        // The place is looked up in the grid's whole list, because the tiles built at the end of
        // the scroll start far from entry 0 and their position in `last` says nothing about their
        // row.
        const int index = int(library->grid().apps().indexOf(t->app()));
        EXPECT_EQ(t->geometry(), LibraryTile::widgetGeometry(layout.tileRect(index)))
            << t->app().name.toStdString();
    }
}

TEST_F(AppLibraryWidget, TilesShowAPlaceholderWhileTheirIconsAreDecodedOffTheMainThread) {
    installShowcase();
    loadCatalog();
    // Every decode waits at the gate until the test opens it, and notes the thread it runs on.
    QSemaphore gate;
    // The hook runs on decoding threads while the test reads the set on its own thread, so both
    // sides take this lock.
    QMutex seen;
    QSet<Qt::HANDLE> decodingThreads;
    fake.workspace().beforeIcon = [&] {
        {
            const QMutexLocker locked(&seen);
            decodingThreads.insert(QThread::currentThreadId());
        }
        // The lock is already released here. A thread that waited at the gate while holding it
        // would block the test where it looks at the set, before it could ever open the gate.
        gate.acquire();
    };
    // However the test ends, no decode is left waiting at the gate or calling back into it.
    const auto opened = qScopeGuard([&] {
        // Opens the gate before waiting, as the pending count cannot reach zero while decodes are
        // held. A thousand permits are far more than the 34 icons ask for. The library may not
        // exist yet if the test stopped early. The hook is removed last, when nothing is inside
        // it.
        gate.release(1000);
        if (library) testing_support::runEventsUntil([&] { return library->grid().icons().pending() == 0; });
        fake.workspace().beforeIcon = nullptr;
    });
    makeLibrary();
    settleAll();
    ASSERT_FALSE(library->grid().tiles().isEmpty());
    LibraryTile* first = library->grid().tiles().first();
    // Mapped to the library's coordinates because the whole library is drawn, not the tile alone.
    // At a ratio of 1 the point is also the pixel to read.
    const QPoint centre = first->mapTo(library.get(), first->iconRect().center().toPoint());
    auto colourAt = [&](const QImage& image) { return image.pixelColor(centre); };

    // Drawn while every decode is held: the tiles show their placeholder and nothing waits.
    const QColor held = colourAt(drawAt(1));
    // Drawing is what asks for an icon, so the count is checked after drawAt and not after the
    // tiles were built.
    EXPECT_GT(library->grid().icons().pending(), 0);
    EXPECT_LT(std::max({held.red(), held.green(), held.blue()}), 40) << "a faint square over black";
    // A decode may not have started when the drawing returns. Without this wait the set could
    // still be empty, and the check that it lacks the main thread would pass without proving
    // anything.
    ASSERT_TRUE(testing_support::runEventsUntil([&] {
        const QMutexLocker locked(&seen);
        return !decodingThreads.isEmpty();
    }));
    {
        const QMutexLocker locked(&seen);
        EXPECT_FALSE(decodingThreads.contains(QThread::currentThreadId()));
    }

    gate.release(1000);
    ASSERT_TRUE(testing_support::runEventsUntil([&] { return library->grid().icons().pending() == 0; }));
    const QColor drawn = colourAt(drawAt(1));
    EXPECT_GT(std::max({drawn.red(), drawn.green(), drawn.blue()}), 80) << "the application's own icon";
    // Decoded at the size drawn: 52 pixels, in the cache's steps of 32.
    ASSERT_FALSE(fake.workspace().iconRequests.isEmpty());
    // 52 is not a multiple of 32, and the next step up is 64.
    for (const auto& [path, side] : fake.workspace().iconRequests)
        EXPECT_EQ(side, 64) << path.toStdString();

    // Drawn again, every icon comes from the cache without another decode.
    const qsizetype decodes = fake.workspace().iconRequests.size();
    drawAt(1);
    EXPECT_EQ(library->grid().icons().pending(), 0);
    EXPECT_EQ(fake.workspace().iconRequests.size(), decodes);

    // A denser drawing decodes each icon again, larger; meanwhile the smaller one draws, not the
    // placeholder.
    QSemaphore larger;
    fake.workspace().beforeIcon = [&] { larger.acquire(); };
    const auto released = qScopeGuard([&] { larger.release(1000); });
    // At a ratio of 2 the icon covers 104 pixels, more than the cached 64, so larger ones are
    // requested and held by the new hook. The point is doubled to find the same spot in the denser
    // image.
    const QColor meanwhile = drawAt(2).pixelColor(centre * 2);
    EXPECT_GT(library->grid().icons().pending(), 0);
    EXPECT_GT(std::max({meanwhile.red(), meanwhile.green(), meanwhile.blue()}), 80) << "the smaller icon";
}

TEST_F(AppLibraryWidget, TheScrollIndicatorFloatsOverTheGridWithoutNarrowingIt) {
    for (int i = 0; i < 240; ++i)
        install(QStringLiteral("App %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("com.maker.app%1").arg(i));
    loadCatalog();
    makeLibrary();
    settleAll();
    QScrollArea& area = library->scrollArea();
    QScrollBar& indicator = library->scrollIndicator();
    // The rest of the test means something only if the grid is taller than the area.
    ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
    // The grid has the area's whole width; the indicator lies on its trailing edge, over the padding.
    EXPECT_EQ(area.viewport()->width(), area.width());
    // A scroll bar that took space for itself would make the grid narrower than the area and could
    // cost it a column.
    EXPECT_EQ(library->grid().width(), area.width());
    EXPECT_TRUE(indicator.isVisible());
    EXPECT_EQ(indicator.geometry().right(), area.viewport()->geometry().right());
    EXPECT_EQ(indicator.height(), area.viewport()->height());
    // No wider than the inset, so it cannot cover part of a tile.
    EXPECT_LE(indicator.width(), Metrics::appLibrary::gridInsetHorizontal);

    // Scrolling the area moves the indicator, and dragging the indicator scrolls the area.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
    // No events run between setting one bar and reading the other, so the two have to follow each
    // other directly, in both directions.
    EXPECT_EQ(indicator.value(), area.verticalScrollBar()->value());
    EXPECT_EQ(indicator.maximum(), area.verticalScrollBar()->maximum());
    indicator.setValue(indicator.maximum());
    EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());

    // Nothing to scroll: no indicator.
    library->setQuery("App 001");
    settleAll();
    EXPECT_FALSE(indicator.isVisible());
}

TEST_F(AppLibraryWidget, ChipsSelectASourceAndEveryPressGivesFeedback) {
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    install("Firefox", "org.mozilla.firefox");
    loadCatalog();
    makeLibrary();
    FilterChips& chips = library->chips();
    // Measured once, in the order in which the steps number the chips: no source, Apple, App
    // Store, other.
    const auto rects = chips.chipRects();
    // A real click in the middle of the chip. Settling afterwards lets the capsule arrive, as its
    // rectangle is compared with the chip's exactly.
    const auto click = [&](int chip) {
        QTest::mouseClick(&chips, Qt::LeftButton, {}, rects[size_t(chip)].center().toPoint());
        settleAll();
    };
    const struct {
        int chip;
        std::optional<Source> filter;
        QStringList shown;
    } steps[] = {
        {1, Source::apple, {"Safari"}},
        {1, Source::apple, {"Safari"}}, // the selected chip again: the same filter, feedback again
        {2, Source::appStore, {"Slack"}},
        {3, Source::other, {"Firefox"}},
        {0, std::nullopt, {"Firefox", "Safari", "Slack"}},
    };
    int step = 0;
    for (const auto& s : steps) {
        click(s.chip);
        EXPECT_EQ(library->filter(), s.filter) << "step " << step;
        EXPECT_EQ(chips.filter(), s.filter) << "step " << step;
        EXPECT_EQ(names(library->grid().tiles()), s.shown) << "step " << step;
        EXPECT_EQ(chips.selectionRect(), rects[size_t(s.chip)]) << "step " << step;
        // The fake keeps the patterns of the whole test, so the count has to grow by one at each
        // press. After the second press of chip 1 it must be two, although the filter did not
        // change.
        EXPECT_EQ(fake.haptics().patterns.size(), step + 1) << "step " << step;
        ++step;
    }
    for (auto pattern : fake.haptics().patterns)
        EXPECT_EQ(pattern, platform::HapticPattern::alignment);
}

TEST_F(AppLibraryWidget, TheSelectionCapsuleSlidesBetweenChips) {
    loadCatalog();
    makeLibrary();
    FilterChips& chips = library->chips();
    const auto rects = chips.chipRects();
    // The capsule first has to rest on chip 1, so that going back to chip 0 gives a movement with
    // a known start and end.
    library->chooseFilter(Source::apple);
    settleAll();
    library->chooseFilter(std::nullopt);
    // Mid-way through the spring the capsule lies between "Apple" and "Todas".
    SpringAnimation* slide = chips.findChild<SpringAnimation*>();
    ASSERT_NE(slide, nullptr);
    // Puts the animation at a fixed time instead of waiting for it, which makes the half-way
    // position independent of how fast the test runs.
    slide->seek(60ms);
    const QRectF between = chips.selectionRect();
    EXPECT_LT(between.left(), rects[1].left());
    EXPECT_GT(between.left(), rects[0].left());
    settleAll();
    EXPECT_EQ(chips.selectionRect(), rects[0]);
}

TEST_F(AppLibraryWidget, ANewFilterMovesTheTilesThatStayFromTheirOldPlaces) {
    install("Firefox", "org.mozilla.firefox");
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    install("Spotify", "com.spotify.client");
    loadCatalog();
    makeLibrary();
    settleAll();
    const AppLibraryGridLayout layout = library->grid().layout();
    // With four columns or more the four tiles share one row, so a move from place 3 to place 1
    // changes only x.
    ASSERT_GE(layout.columns, 4);
    ASSERT_EQ(tile("Spotify")->geometry(), LibraryTile::widgetGeometry(layout.tileRect(3)));

    library->chooseFilter(Source::other); // Firefox and Spotify: Spotify moves two columns to the left
    QCoreApplication::processEvents();
    // The list changes at once and only the movement is animated: Slack and Safari have left,
    // while Spotify still stands at place 3.
    EXPECT_EQ(names(library->grid().tiles()), (QStringList{"Firefox", "Spotify"}));
    EXPECT_EQ(tile("Spotify")->geometry(), LibraryTile::widgetGeometry(layout.tileRect(3)));
    // Direct children only: animations that belong to the tiles or to anything deeper must not be
    // mistaken for the one that arranges the grid.
    SpringAnimation* arrange =
        library->grid().findChild<SpringAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(arrange, nullptr);
    EXPECT_EQ(arrange->spring().response, Theme::smoothSpring.response);
    arrange->seek(100ms);
    const QRect between = tile("Spotify")->geometry();
    // Strictly between the old place and the new one on both sides, so neither a jump to the end
    // nor a tile that has not started passes.
    EXPECT_LT(between.x(), LibraryTile::widgetGeometry(layout.tileRect(3)).x());
    EXPECT_GT(between.x(), LibraryTile::widgetGeometry(layout.tileRect(1)).x());
    settleAll();
    EXPECT_EQ(tile("Spotify")->geometry(), LibraryTile::widgetGeometry(layout.tileRect(1)));
}

TEST_F(AppLibraryWidget, TypingSearchesAndTheClearButtonEmptiesTheQuery) {
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    install("Música", "com.apple.Music");
    loadCatalog();
    makeLibrary();
    QAbstractButton* clear = nullptr;
    // Found by its accessible name, the one a screen reader gives, so the test needs no accessor
    // and checks the name on the way.
    for (QAbstractButton* button : library->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QString::fromUtf8("Borrar búsqueda")) clear = button;
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible());

    QTest::keyClicks(&library->searchField(), "MUSICA");
    settleAll();
    // The query stays exactly as typed. Capitals and the missing accent are overlooked only in the
    // comparison that finds "Música".
    EXPECT_EQ(library->query(), "MUSICA");
    EXPECT_EQ(names(library->grid().tiles()), QStringList{QString::fromUtf8("Música")});
    EXPECT_TRUE(clear->isVisible());

    // keyClicks types after the text already there, so without clearing the field the query would
    // be "MUSICAtinyspeck".
    library->searchField().clear();
    QTest::keyClicks(&library->searchField(), "tinyspeck"); // part of the identifier only
    settleAll();
    EXPECT_EQ(names(library->grid().tiles()), QStringList{"Slack"});

    QTest::mouseClick(clear, Qt::LeftButton);
    settleAll();
    EXPECT_EQ(library->query(), "");
    EXPECT_EQ(library->searchField().text(), "");
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(library->grid().tiles().size(), 3);
}

TEST_F(AppLibraryWidget, TilesOfTheModeCarryTheBadgeAndADoubleClickAsksToAdd) {
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    loadCatalog();
    // The mode is given as a set of bundle identifiers, and the badge follows the identifier, not
    // the name.
    makeLibrary({"com.apple.Safari"});
    settleAll();
    ASSERT_NE(tile("Safari"), nullptr);
    EXPECT_TRUE(tile("Safari")->added());
    EXPECT_FALSE(tile("Slack")->added());
    EXPECT_EQ(tile("Slack")->toolTip(),
              QString::fromUtf8("Slack · App Store\nArrástrala al Dock o dale doble clic"));

    // Already in the mode: the library still asks; the editor ignores the duplicate.
    QTest::mouseDClick(tile("Safari"), Qt::LeftButton);
    QTest::mouseDClick(tile("Slack"), Qt::LeftButton);
    EXPECT_EQ(names(added), (QStringList{"Safari", "Slack"}));
    EXPECT_FALSE(tile("Slack")->added()); // only the editor's new set adds the badge

    library->setInMode({"com.apple.Safari", "com.tinyspeck.slackmacgap"});
    EXPECT_TRUE(tile("Slack")->added());
    // Each call replaces the whole set and does not add to the last one, so an empty set takes the
    // badge off Safari too. No events run before the check: the tiles change within the call.
    library->setInMode({});
    EXPECT_FALSE(tile("Safari")->added());
}

TEST_F(AppLibraryWidget, ADragFromATileOffersTheApplication) {
    install("Slack", "com.tinyspeck.slackmacgap", true);
    loadCatalog();
    makeLibrary();
    settleAll();
    LibraryTile* slack = tile("Slack");
    ASSERT_NE(slack, nullptr);
    // An arbitrary index set beforehand, to see that starting a drag sets the payload and leaves
    // the insertion index alone.
    drag.setInsertionIndex(3);
    // No QDrag is there to take the data over, so the test owns it and frees it.
    std::unique_ptr<QMimeData> content(slack->beginDrag());
    EXPECT_EQ(content->text(), "com.tinyspeck.slackmacgap");
    EXPECT_EQ(drag.payload(), DragState::Payload::library(appNamed("Slack")));
    EXPECT_EQ(drag.insertionIndex(), 3);
    // The argument is the pixel ratio: 56 points at 2 pixels each make 112 pixels.
    const QPixmap image = slack->dragImage(2);
    EXPECT_EQ(image.size(), QSize(112, 112));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(56, 56));
}

TEST_F(AppLibraryWidget, EnteringATileClearsALeftOverDragOnlyWhenNoButtonIsHeld) {
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    loadCatalog();
    makeLibrary();
    settleAll();
    // The payload of a Dock item's drag that nobody cleared, as when the drag ended outside the
    // window.
    const auto payload = DragState::Payload::dockItem(QUuid::createUuid());

    // A button held (a drag in progress): entering changes only the tile's hover.
    drag.setPayload(payload);
    drag.setInsertionIndex(1);
    QWindow* window = library->windowHandle();
    ASSERT_NE(window, nullptr);
    // Pressed on the window and not on a widget, so that it passes through Qt's input handling and
    // QGuiApplication::mouseButtons() reports it. The assertion that follows makes sure that it
    // did.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    enterTile(*tile("Safari"));
    EXPECT_TRUE(tile("Safari")->hover());
    EXPECT_EQ(drag.payload(), payload);
    EXPECT_EQ(drag.insertionIndex(), 1);
    // The hover ends with the pointer's leaving even while the button is held, and the drag state
    // is untouched by that.
    leave(*tile("Safari"));
    EXPECT_FALSE(tile("Safari")->hover());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);

    // Above the tile's rounded rectangle (room for a raised badge) is not the tile yet.
    enter(*tile("Slack"));
    EXPECT_FALSE(tile("Slack")->hover());
    EXPECT_EQ(drag.payload(), payload);

    // No button: the drag ended elsewhere, and its state goes.
    enterTile(*tile("Slack"));
    EXPECT_TRUE(tile("Slack")->hover());
    EXPECT_EQ(drag.payload(), std::nullopt);
    EXPECT_EQ(drag.insertionIndex(), std::nullopt);
}

TEST_F(AppLibraryWidget, ADockItemDraggedOverTheLibraryLightsTheRemoveZoneAndIsRemovedOnDrop) {
    install("Safari", "com.apple.Safari");
    loadCatalog();
    makeLibrary();
    const QUuid id = QUuid::createUuid();
    drag.setPayload(DragState::Payload::dockItem(id));

    // The text has to be the identifier without braces, which is how the library knows that this
    // drag is the one the payload was set for.
    sendDrag(QEvent::DragEnter, id.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(library->removeTargeted());
    settleAll();
    EXPECT_DOUBLE_EQ(library->removeZoneOpacity(), 1);

    // Leaving keeps the payload, because the drag may come back: the enter after this lights the
    // zone again without anyone setting it anew.
    sendDrag(QEvent::DragLeave, {});
    EXPECT_FALSE(library->removeTargeted());
    settleAll();
    EXPECT_DOUBLE_EQ(library->removeZoneOpacity(), 0);

    sendDrag(QEvent::DragEnter, id.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(library->removeTargeted());
    sendDrag(QEvent::Drop, id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(removed, QList<QUuid>{id});
    EXPECT_FALSE(library->removeTargeted());
    // Read with no settling in between, unlike after the leave, so a fade that had only begun
    // would fail here.
    EXPECT_DOUBLE_EQ(library->removeZoneOpacity(), 0); // off at once
    EXPECT_EQ(drag.payload(), std::nullopt);
    // A single tick although the drag entered twice, so it belongs to the drop and not to the
    // hover.
    EXPECT_EQ(fake.haptics().patterns, QList<platform::HapticPattern>{platform::HapticPattern::alignment});
}

TEST_F(AppLibraryWidget, ALibraryApplicationOrAnOutsideDragIsRefusedByTheRemoveZone) {
    install("Safari", "com.apple.Safari");
    loadCatalog();
    makeLibrary();
    const auto fromLibrary = DragState::Payload::library(appNamed("Safari"));
    const auto stale = DragState::Payload::dockItem(QUuid::createUuid());
    const struct {
        const char* name;
        std::optional<DragState::Payload> payload;
        const QObject* source;
        // A refusal does not always leave the state alone. The library tile's text matches its
        // payload, so that drag is still running and keeps it; a payload that does not belong to
        // the drag at hand is dropped.
        std::optional<DragState::Payload> after; // the drag state once refused
    } rows[] = {
        {"library tile", fromLibrary, &ownWidget, fromLibrary},
        {"from outside", std::nullopt, nullptr, std::nullopt},
        // A Dock item's drag that ended elsewhere, then text from another program.
        {"outside over a stale Dock item", stale, nullptr, std::nullopt},
        // One of the window's own widgets, but not the drag the payload was set for.
        {"own text over a stale Dock item", stale, &ownWidget, std::nullopt},
    };
    for (const auto& row : rows) {
        // Set again in each row, since one library and one drag state serve them all and a row may
        // have cleared it.
        drag.setPayload(row.payload);
        EXPECT_EQ(sendDrag(QEvent::DragEnter, "com.apple.Safari", row.source), Qt::IgnoreAction) << row.name;
        EXPECT_FALSE(library->removeTargeted()) << row.name;
        // A drop is sent in spite of the refused enter, to see that even then nothing is removed
        // and no tick is given.
        EXPECT_EQ(sendDrag(QEvent::Drop, "com.apple.Safari", row.source), Qt::IgnoreAction) << row.name;
        EXPECT_TRUE(removed.isEmpty()) << row.name;
        EXPECT_EQ(drag.payload(), row.after) << row.name;
        EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << row.name;
    }
}

TEST_F(AppLibraryWidget, ShotsOfTheLibrary) {
    // Taken before anything is installed or scanned, so it shows an empty grid and not the waiting
    // state.
    makeLibrary({}, QSize(820, 300));
    shoot("app-library-empty");

    installShowcase();
    auto task = catalog.load();
    ASSERT_TRUE(library->isWaiting());
    shoot("app-library-loading");
    ASSERT_TRUE(testing_support::runEventsUntil([&] { return task.isReady(); }, 20000));

    library->resize(820, 460);
    // Gives three of the applications the badge for the next picture, in which the pointer also
    // rests on one of them.
    library->setInMode({"com.apple.Safari", "com.apple.mail", "com.apple.iWork.Keynote"});
    settleAll();
    enterTile(*tile("Mail"));
    shoot("app-library-all");

    library->chooseFilter(Source::appStore);
    library->setQuery("p");
    settleAll();
    shoot("app-library-appstore-p");

    library->setQuery("");
    library->chooseFilter(Source::other);
    settleAll();
    shoot("app-library-other");

    library->chooseFilter(std::nullopt);
    drag.setPayload(DragState::Payload::dockItem(QUuid::createUuid()));
    // The text is the payload's own. Another text would be refused as a foreign drag, and the
    // remove zone would stay dark in the picture.
    sendDrag(QEvent::DragEnter, drag.payload()->text());
    shoot("app-library-remove-zone");
    sendDrag(QEvent::DragLeave, {});
}

TEST_F(AppLibraryWidget, PressingAndMovingATileStartsTheDragOfItsApplication) {
    install("Slack", "com.tinyspeck.slackmacgap", true);
    loadCatalog();
    makeLibrary();
    settleAll();
    LibraryTile* slack = tile("Slack");
    ASSERT_NE(slack, nullptr);
    QWindow* window = library->windowHandle();
    // In the library's coordinates, which are also the window's because the library is the
    // top-level widget here.
    const QPoint start = slack->mapTo(library.get(), slack->tileRect().center().toPoint());
    QList<std::optional<DragState::Payload>> payloads;
    // Every change is recorded because the end state proves little: the payload is empty at the
    // end whether or not a drag ever began. The list has to show it set once and cleared once.
    QObject::connect(&drag, &DragState::payloadChanged, [&] { payloads.append(drag.payload()); });
    // The test platform's drag ends at once without a drop, as a drag let go outside every target.
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Moves 30 points with the button down, well past the distance Qt asks for before a press
    // becomes a drag.
    QTest::mouseMove(window, start + QPoint(30, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(30, 0));
    // However it ended, the drag is over: nothing of it is left for a later drag to be taken for.
    EXPECT_FALSE(library->removeTargeted());
    EXPECT_TRUE(removed.isEmpty());
    const QList<std::optional<DragState::Payload>> expected{DragState::Payload::library(appNamed("Slack")),
                                                            std::nullopt};
    EXPECT_EQ(payloads, expected);
    EXPECT_EQ(drag.insertionIndex(), std::nullopt);
}

// The editor's pair: a simulated Dock and the library sharing one drag state, with drags from the window's
// own widgets or from another program, with payloads fresh or left over from a drag that ended elsewhere.
TEST_F(AppLibraryWidget, DragScenarios) {
    install("Calculadora", "com.apple.calculator");
    // Installed before the scan, so this bundle is in the catalogue, and its identifier is also
    // that of an item already in the Dock.
    const QUrl safariBundle = QUrl::fromLocalFile(install("Safari", "com.apple.Safari"));
    loadCatalog();
    // Bundles only another program offers; not in the catalogue.
    const auto bundle = [&](const QString& name) {
        return QUrl::fromLocalFile(install(name, "com.x." + name.toLower()));
    };
    const QUrl developer = bundle("Developer");
    const QUrl xcode = bundle("Xcode");
    const QUrl chat = bundle("ChatGPT");
    const QUrl claude = bundle("Claude");
    const QString textFile = fake.paths().root() + "/nota.txt";
    // An empty file is enough: it has to exist and not be an application bundle.
    QFile(textFile).open(QIODevice::WriteOnly);
    const InstalledApp calculator = appNamed("Calculadora");

    enum class Origin { ours, outside };
    enum class Target { dock, library };
    // Left over or fresh is not marked here; it follows from the row. A payload with Origin::ours
    // and its own text is a running drag, and with Origin::outside it is a remainder.
    enum class Left { none, calculator, safari }; // the payload set before the drag
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    const struct {
        const char* name;
        Left payload;
        Origin origin;
        QString text; // sent as the payload's own text when "="
        QList<QUrl> urls;
        // What the source allows. Bundles from outside are only ever copied, so a source that
        // offers a move alone is refused even over the Dock.
        Qt::DropActions offered;
        Target target;
        int slot; // the gap under the pointer, over the Dock
        // The names in the Dock afterwards, starting from Safari and Notas. Several bundles go in
        // together at the gap in the order given, and a file that is not a bundle is passed over.
        QStringList items;
        // Accepted drags of the window's own answer with a move, accepted bundles from outside
        // with a copy, and refused drags with IgnoreAction.
        Qt::DropAction answer;
        // Ticks in the row: none when refused, one for an insertion or a removal, two when an item
        // already in the Dock changes place.
        int haptics;
        bool payloadKept;
    } rows[] = {
        // clang-format off
        {"library drag", Left::calculator, Origin::ours, "=", {}, both, Target::dock, 1,
         {"Safari", "Calculadora", "Notas"}, Qt::MoveAction, 1, false},
        {"Dock item reordered", Left::safari, Origin::ours, "=", {}, both, Target::dock, 2,
         {"Notas", "Safari"}, Qt::MoveAction, 2, false},
        {"Dock item removed on the library", Left::safari, Origin::ours, "=", {}, both, Target::library, 0,
         {"Notas"}, Qt::MoveAction, 1, false},
        {"library drag over the library", Left::calculator, Origin::ours, "=", {}, both, Target::library, 0,
         {"Safari", "Notas"}, Qt::IgnoreAction, 0, true},
        {"bundle after an abandoned library drag", Left::calculator, Origin::outside, {}, {developer}, both,
         Target::dock, 1, {"Safari", "Developer", "Notas"}, Qt::CopyAction, 1, false},
        {"bundles after an abandoned Dock item drag", Left::safari, Origin::outside, {}, {xcode, chat, claude},
         both, Target::dock, 2, {"Safari", "Notas", "Xcode", "ChatGPT", "Claude"}, Qt::CopyAction, 1, false},
        {"text after an abandoned Dock item drag", Left::safari, Origin::outside, "com.apple.Safari", {}, both,
         Target::library, 0, {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        {"own text that is not the payload's", Left::calculator, Origin::ours, "Calc", {}, both, Target::dock,
         1, {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        {"bundle and a text file", Left::none, Origin::outside, {}, {QUrl::fromLocalFile(textFile), developer},
         Qt::CopyAction, Target::dock, 0, {"Developer", "Safari", "Notas"}, Qt::CopyAction, 1, false},
        {"text file", Left::none, Origin::outside, {}, {QUrl::fromLocalFile(textFile)}, both, Target::dock, 1,
         {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        {"plain text", Left::none, Origin::outside, "Developer", {}, both, Target::dock, 1,
         {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        {"bundle offered only to move", Left::none, Origin::outside, {}, {developer}, Qt::MoveAction,
         Target::dock, 1, {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        {"bundle offered only to move after an abandoned library drag", Left::calculator, Origin::outside, {},
         {developer}, Qt::MoveAction, Target::dock, 1, {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        // Moved instead of added twice: one tick for the move, one for the drop.
        {"bundle already in the mode", Left::none, Origin::outside, {}, {safariBundle}, both, Target::dock, 2,
         {"Notas", "Safari"}, Qt::CopyAction, 2, false},
        {"bundle over the library", Left::none, Origin::outside, {}, {developer}, both, Target::library, 0,
         {"Safari", "Notas"}, Qt::IgnoreAction, 0, false},
        // clang-format on
    };
    for (const auto& row : rows) {
        // The lists, the haptics and the drag state are the fixture's and would carry over, so
        // they are emptied for each row, and the library and the Dock are built anew.
        added.clear();
        removed.clear();
        fake.haptics().patterns.clear();
        makeLibrary();
        const DockItem safari = testing_support::appEntry("com.apple.Safari", "Safari");
        SimulatedDock dock(fake.workspace(), fake.platform().desktop.get(), fake.paths().finderBundle(),
                           {safari, testing_support::appEntry("com.apple.Notes", "Notas")}, drag, 54, true,
                           {Theme::lilac, Theme::deepViolet});
        dock.resize(700, 112);
        // The editor removes what is dropped on the library from the Dock's list.
        const auto removeDropped = [&] {
            // The library and the Dock know nothing of each other: the library only reports an
            // identifier, and this passes it on so that the row can be judged by the Dock's items.
            for (const QUuid& id : removed)
                dock.remove(id);
        };

        std::optional<DragState::Payload> payload;
        if (row.payload == Left::calculator) payload = DragState::Payload::library(calculator);
        // The identifier comes from the very item handed to the Dock in this row, so the Dock can
        // find it when the drag arrives.
        if (row.payload == Left::safari) payload = DragState::Payload::dockItem(safari.id);
        drag.setPayload(payload);
        QMimeData content;
        // "=" reads the payload, so a row may use it only together with one. An empty text sets
        // none at all, which keeps the drag free of a text format.
        if (!row.text.isEmpty()) content.setText(row.text == "=" ? payload->text() : row.text);
        if (!row.urls.isEmpty()) content.setUrls(row.urls);
        const QObject* source = row.origin == Origin::ours ? &ownWidget : nullptr;

        Qt::DropAction answer;
        // In the Dock row's coordinates the gaps 0, 1 and 2 put the pointer at x 56, 118 and 180,
        // each 20 short of the boundary at 76 + slot * 62.
        if (row.target == Target::dock) {
            // Just left of the gap's slot boundary, high over the row: the whole view takes the drop.
            const DropInfo drop{dock.fromRow(QPointF(76 + row.slot * 62 - 20, 4)), &content, source,
                                row.offered};
            // Moves follow only an accepted enter, as in a real drag, but the drop is sent
            // regardless, so a refused row also shows that a drop on its own changes nothing.
            if (dock.dragEntered(drop) != Qt::IgnoreAction) dock.dragMoved(drop);
            answer = dock.dropped(drop);
        } else {
            const DropInfo drop{QPointF(library->width() / 2.0, library->height() / 2.0), &content, source,
                                row.offered};
            library->dragEntered(drop);
            answer = library->dropped(drop);
            removeDropped();
        }
        QStringList items;
        // An item without a name appears as "?", so it still takes its place in the comparison
        // instead of vanishing from the list.
        for (const DockItem& item : dock.items())
            items.append(item.name.value_or("?"));
        EXPECT_EQ(items, row.items) << row.name;
        EXPECT_EQ(answer, row.answer) << row.name;
        EXPECT_EQ(fake.haptics().patterns.size(), row.haptics) << row.name;
        // Kept in one case only, the library's own drag over the library, which may still go on to
        // the Dock.
        EXPECT_EQ(drag.payload().has_value(), row.payloadKept) << row.name;
        EXPECT_FALSE(drag.insertionIndex()) << row.name;
        EXPECT_FALSE(library->removeTargeted()) << row.name;
        // A drop on the Dock changes the Dock's list directly. The library's request to add is for
        // double clicks, keys and accessible presses.
        EXPECT_TRUE(added.isEmpty()) << row.name;
        // Empties what the row with the kept payload leaves behind, before this row's Dock is
        // destroyed.
        drag.clear();
    }
}

TEST_F(AppLibraryWidget, TheKeyboardWalksTheTilesAndReturnOrAPressAdds) {
    // Sorted by name, in rows of five: Arc to Email, then Fotos and Guía.
    for (const char* name : {"Arc", "Books", "Calendar", "Dictionary", "Email", "Fotos", "Guía"})
        install(QString::fromUtf8(name), "com.example." + QString::fromLatin1(name).left(3));
    loadCatalog();
    makeLibrary({}, QSize(420, 420));
    settleAll();
    library->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library.get()));
    const QList<LibraryTile*> tiles = library->grid().tiles();
    ASSERT_EQ(tiles.size(), 7);
    // Five columns take 5 × 92 + 4 × 6 + 40 = 524 points. The steps below name tiles by place, so
    // the test stops here if the rows come out otherwise.
    ASSERT_EQ(library->grid().layout().columns, 5) << "the fixture wants rows of five";

    // Tab takes the tiles in list order, and the arrows go by where they stand.
    tiles[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tiles[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tiles[1]);
    QTest::keyClick(tiles[1], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), tiles[2]);
    // Tile 2 stands in the third column, and the second row holds only tiles 5 and 6 in the first
    // two columns. Tile 6 is the closer one.
    QTest::keyClick(tiles[2], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tiles[6]) << "the nearest tile of the short last row";
    EXPECT_TRUE(FocusRing::isShown(*tiles[6])) << "an arrow is a keyboard move";

    // The keys are sent straight to the tiles, the second one to a tile without the focus. The two
    // names in this order show that Return and Space both add, and that each adds its own tile's
    // application.
    QTest::keyClick(tiles[6], Qt::Key_Return);
    QTest::keyClick(tiles[0], Qt::Key_Space);
    EXPECT_EQ(names(added), (QStringList{QString::fromUtf8("Guía"), "Arc"}));

    // A screen reader hears a button named by the application, and its press adds it too.
    QAccessibleInterface* books = QAccessible::queryAccessibleInterface(tiles[1]);
    EXPECT_EQ(books->role(), QAccessible::Button);
    EXPECT_EQ(books->text(QAccessible::Name), "Books");
    // Pressed through the accessibility interface, as assistive software does it. No mouse or key
    // event is involved, so the tile has to offer the action itself.
    books->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(names(added).last(), "Books");
}

TEST_F(AppLibraryWidget, TheArrowsPressTheNeighbouringChip) {
    install("Safari", "com.apple.Safari");
    install("Slack", "com.tinyspeck.slackmacgap", true);
    loadCatalog();
    makeLibrary();
    FilterChips& chips = library->chips();
    EXPECT_EQ(chips.focusPolicy(), Qt::StrongFocus);
    // Six keys make four moves: the first Left and the last Right find no neighbour and must not
    // wrap round to the other end.
    const struct {
        int key;
        std::optional<Source> filter;
    } steps[] = {
        {Qt::Key_Left, std::nullopt}, // already on "Todas"
        {Qt::Key_Right, Source::apple},   {Qt::Key_Right, Source::appStore},
        {Qt::Key_Right, Source::other},   {Qt::Key_Right, Source::other}, // already on the last chip
        {Qt::Key_Left, Source::appStore},
    };
    int step = 0;
    for (const auto& s : steps) {
        QTest::keyClick(&chips, Qt::Key(s.key));
        settleAll();
        EXPECT_EQ(library->filter(), s.filter) << "step " << step;
        ++step;
    }
    // The walk ends on the App Store chip, so the grid has followed the keys just as it follows
    // clicks.
    EXPECT_EQ(names(library->grid().tiles()), QStringList{"Slack"});
    EXPECT_EQ(fake.haptics().patterns.size(), 4) << "a press for each move, none at the ends";
}
