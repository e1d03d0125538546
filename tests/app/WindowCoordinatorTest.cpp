// The window coordinator: its rules, the editor kept for the run, the walkthrough faded in and shrunk
// away on the virtual clock, the showcase, and the activation policy as windows close.

#include "support/AppServicesFixture.h"
#include "support/WidgetTesting.h"

#include "app/EditorRoot.h"
#include "look/QuietButtonStyle.h"
#include "menubar/MenuShowcase.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/ReadyStep.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

using namespace std::chrono_literals;
using Policy = platform::ActivationPolicy::Policy;
using WindowRules::WindowState;

namespace {

// Checks the coordinator in two layers. The rules are plain functions, tested on tables of windows
// and screens with nothing opened. The rest opens real windows through windows() on a virtual
// clock that moves when a test advances it, so a fade or a shrink can be stopped at an exact
// moment and looked at. An ended walkthrough is hidden and let go by the coordinator at once but
// deleted later, so tests hold it in a QPointer and call flushDeletes() to see it go. Resetting
// the services plays the end of a run, and the next windows() begins another.
const char* policyName(Policy policy) {
    return policy == Policy::regular ? "regular" : "accessory";
}

} // namespace

// A closing window is still visible but no longer counts. "Editor closing alone" therefore gives
// accessory already, while a walkthrough shown beside it keeps the policy regular.
TEST(WindowRulesTest, TheDockIconStaysWhileTheEditorOrTheWalkthroughStaysOnScreen) {
    // As the cases below use them, the three flags say that the window exists, that it is on
    // screen, and that it is on its way out.
    const WindowState none{};
    const WindowState shown{true, true, false};
    const WindowState hidden{true, false, false};
    const WindowState closing{true, true, true};
    const struct {
        const char* name;
        WindowState editor, walkthrough;
        Policy policy;
    } rows[] = {
        {"no windows", none, none, Policy::accessory},
        {"editor shown", shown, none, Policy::regular},
        {"walkthrough shown", none, shown, Policy::regular},
        {"editor closing, walkthrough shown", closing, shown, Policy::regular},
        {"walkthrough closing, editor shown", shown, closing, Policy::regular},
        {"editor closing alone", closing, none, Policy::accessory},
        {"editor closing, walkthrough hidden", closing, hidden, Policy::accessory},
        {"both hidden", hidden, hidden, Policy::accessory},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WindowRules::policyOnClose(row.editor, row.walkthrough), row.policy) << row.name;
}

// The target is 120 by 24, its left edge 260 in from the screen's right edge and its top 16 down.
// On the first screen that is 1440 - 260 = 1180 and 0 + 16 = 16. On the second, which starts at
// (1440, -100), it is 1440 + 1920 - 260 = 3100 and -100 + 16 = -84. With reduced motion or no
// screen the target is the frame itself, so the window stays where it is and just fades.
TEST(WindowRulesTest, TheWalkthroughShrinksUnderTheMenuBarItemUnlessMotionIsReducedOrItIsOnNoScreen) {
    const QRect frame(280, 150, 880, 600);
    const QRect screen(0, 0, 1440, 900);
    const struct {
        const char* name;
        bool reduceMotion;
        std::optional<QRect> screen;
        QRect target;
    } rows[] = {
        {"on a screen", false, screen, QRect(1180, 16, 120, 24)},
        {"on a second screen", false, QRect(1440, -100, 1920, 1080), QRect(3100, -84, 120, 24)},
        {"reduced motion", true, screen, frame},
        {"on no screen", false, std::nullopt, frame},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WindowRules::walkthroughCloseTarget(frame, row.reduceMotion, row.screen), row.target)
            << row.name;
    // With reduced motion there is no way to travel, and the fade takes half the time.
    EXPECT_EQ(WindowRules::walkthroughCloseDuration(false), 500ms);
    EXPECT_EQ(WindowRules::walkthroughCloseDuration(true), 250ms);
}

// Both screens cover the height of these windows, so the width decides. At x = 1300 the window has
// 140 on the first screen and 740 on the second. At x = 1000 it has 440 on each, and the tie goes
// to the screen listed first. A window that touches none gets no screen rather than the nearest.
TEST(WindowRulesTest, TheScreenIsTheOneHoldingMostOfTheWindow) {
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    const struct {
        QRect frame;
        std::optional<QRect> screen;
    } rows[] = {
        {{100, 100, 880, 600}, screens[0]},
        {{1300, 100, 880, 600}, screens[1]},
        {{1000, 100, 880, 600}, screens[0]},
        {{-5000, -5000, 880, 600}, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WindowRules::screenHolding(row.frame, screens), row.screen)
            << row.frame.x() << "," << row.frame.y();
    // An empty list of screens is an answer too, not an error.
    EXPECT_EQ(WindowRules::screenHolding(QRect(0, 0, 10, 10), {}), std::nullopt);
}

TEST(WindowRulesTest, TheClosingCurveStartsSlowAndSettlesLate) {
    const QEasingCurve curve = WindowRules::walkthroughCloseCurve();
    // The ends are exact, so a motion driven by this curve begins at its starting values and lands
    // on its target.
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1), 1);
    // (0.4, 0) and (0.2, 1): a slow start, then most of the way by the middle.
    EXPECT_LT(curve.valueForProgress(0.1), 0.1);
    // For this curve the middle of the time lies at about 0.78 of the way.
    EXPECT_GT(curve.valueForProgress(0.5), 0.75);
    EXPECT_GT(curve.valueForProgress(0.9), 0.99);
}

// With no modes there is no id to name, so the section is the mode section without one. With
// several, the first in the list is taken.
TEST(WindowRulesTest, AfterTheWalkthroughTheEditorOpensOnTheFirstMode) {
    EXPECT_EQ(WindowRules::sectionAfterWalkthrough({}), EditorSection::mode());
    // Two modes made this way must differ in their ids for the check to tell first from second.
    DockMode first;
    DockMode second;
    EXPECT_EQ(WindowRules::sectionAfterWalkthrough({first, second}), EditorSection::mode(first.id));
}

namespace {

// Gives the tests a walkthrough that has finished fading in, and the policy as it stands at that
// moment.
class WindowCoordinatorTest : public AppServicesFixture {
protected:
    // As much room on the left as on the right, above as below: to the pixel.
    static void expectCentred(const QWidget& window) {
        // The available area leaves out panels and docks, so this is the middle of the usable part
        // of the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        // QRect::right() is left + width - 1 for both rectangles, so the ones cancel and the
        // difference is the true gap. An odd amount of spare room cannot be split evenly, hence
        // the tolerance of 1.
        EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), 1);
        EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())), 1);
        // Settles which side gets the odd pixel: with 201 to spare, 201 / 2 gives 100 on the left
        // and leaves 101 on the right.
        EXPECT_EQ(frame.left() - area.left(), (area.width() - frame.width()) / 2);
    }
    Policy policy() { return windows().activationPolicy().policy(); }
    // The walkthrough, faded in to the end.
    QWidget* openWalkthrough() {
        windows().openOnboarding();
        // The fade in lasts 450 ms. The clock does not move by itself, so without this the window
        // would stay at opacity 0.
        fake.clock().advance(450ms);
        return windows().onboardingWindow();
    }
};

} // namespace

TEST_F(WindowCoordinatorTest, TheEditorIsMadeOnceAndAnOpenWithASectionOnlyChangesTheSection) {
    WindowCoordinator& w = windows();
    EXPECT_EQ(w.navigation().section(), EditorSection::home());
    // Before any window is opened the program has no Dock icon.
    EXPECT_EQ(policy(), Policy::accessory);

    w.openEditor();
    QWidget* editor = w.editorWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Quorvane");
    EXPECT_EQ(editor->size(), QSize(1040, 700));
    EXPECT_EQ(editor->minimumSize(), QSize(900, 620));
    EXPECT_TRUE(editor->windowFlags() & Qt::FramelessWindowHint) << "its own title band, not the manager's";
    EXPECT_EQ(w.navigation().section(), EditorSection::home()) << "right after launch: the home screen";
    EXPECT_EQ(policy(), Policy::regular);
    ASSERT_NE(w.editorRoot(), nullptr);
    // The root shares the coordinator's navigation, which is how opening with a section reaches an
    // editor that is already on screen.
    EXPECT_EQ(&w.editorRoot()->navigation(), &w.navigation());
    EXPECT_EQ(&w.editorRoot()->services(), services.get());

    // Counts real changes. Opening on the tweaks adds one, and opening without a section adds
    // none, so 1 is expected below.
    int changes = 0;
    QObject::connect(&w.navigation(), &EditorNavigation::sectionChanged, [&] { ++changes; });
    w.openEditor(EditorSection::tweaks());
    EXPECT_EQ(w.editorWindow(), editor);
    EXPECT_EQ(w.navigation().section(), EditorSection::tweaks());
    w.openEditor();
    EXPECT_EQ(w.navigation().section(), EditorSection::tweaks()) << "no section: the current one";
    EXPECT_EQ(changes, 1);

    // Closing hides the same window; the next open shows it again on its section.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(policy(), Policy::accessory);
    // The pointer is the same as before the close: the editor is hidden and kept, not made again.
    w.openEditor();
    EXPECT_EQ(w.editorWindow(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(w.navigation().section(), EditorSection::tweaks());
}

TEST_F(WindowCoordinatorTest, TheEditorsFrameComesBackInTheNextRun) {
    windows().openEditor();
    QWidget* editor = windows().editorWindow();
    const QRect moved(40, 30, 960, 640);
    // Differs from the default size of 1040 by 700 and still respects the minimum of 900 by 620,
    // so it can come back unchanged.
    editor->setGeometry(moved);
    editor->close();
    const QString file = WindowCoordinator::frameSettingsPath();
    // The file lies under the fake's preferences folder, which keeps the user's own settings out
    // of the test.
    EXPECT_TRUE(file.startsWith(fake.paths().preferencesFolder())) << file.toStdString();
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat).contains("QuorvaneEditor"));

    // Ends the run. The editor opened next is a new window that can know the frame from the file
    // alone.
    services.reset();
    windows().openEditor();
    EXPECT_EQ(windows().editorWindow()->geometry(), moved);
}

// What is no regular file where the frame is kept is never read: the editor opens centred at once. Closing
// it keeps the frame in a regular file of its own, a link that led nowhere readable kept aside.
TEST_F(WindowCoordinatorTest, AFrameFileThatIsNoRegularFileIsKeptAside) {
    const QString file = WindowCoordinator::frameSettingsPath();
    const QString elsewhere = file + ".elsewhere";
    // No window has been closed yet, so the folder may not exist, and neither a FIFO nor a link
    // can be made without it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    struct Row {
        const char* name;
        // Puts something other than a regular file at the frame's path. Opening a FIFO for reading
        // waits for a writer, so a coordinator that tried to read it would hang here instead of
        // failing.
        std::function<void()> make;
    } rows[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0); }},
        {"a link to a FIFO",
         [&] {
             // The FIFO lies under the other name and the link at the frame's path, so the kind of
             // file shows only once the link is followed.
             ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere).constData(), 0644), 0);
             ASSERT_TRUE(QFile::link(elsewhere, file));
         }},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(elsewhere, file)); }},
    };
    const QRect moved(40, 30, 960, 640);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.make();
        // Noted now, because closing the editor replaces what is there.
        const bool wasLink = QFileInfo(file).isSymLink();
        services.reset();
        windows().openEditor();
        QWidget* editor = windows().editorWindow();
        ASSERT_NE(editor, nullptr);
        // Nothing could be read, so the editor has its default size.
        EXPECT_EQ(editor->size(), Metrics::windows::editorSize);
        editor->setGeometry(moved);
        editor->close();

        // isFile() follows links and is true for a link to a regular file, so the second question
        // is needed to know that the link itself is gone.
        EXPECT_TRUE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        // QDir::System is needed to list FIFOs and broken links, which Qt otherwise leaves out.
        // Without it a link kept aside would not be found.
        const QStringList aside =
            QDir(QFileInfo(file).path())
                .entryList({QFileInfo(file).fileName() + ".ilegible-*"}, QDir::AllEntries | QDir::System);
        // A link is kept under the new name, while a bare FIFO is replaced and leaves nothing
        // aside.
        ASSERT_EQ(aside.size(), wasLink ? 1 : 0);
        // A further run shows that the file written in place of the old one can be read back.
        services.reset();
        windows().openEditor();
        EXPECT_EQ(windows().editorWindow()->geometry(), moved);

        // The next row makes its own file at the same path, and both mkfifo and a new link fail
        // where something already exists.
        QFile::remove(file);
        QFile::remove(elsewhere);
        for (const QString& name : aside)
            QFile::remove(QFileInfo(file).dir().filePath(name));
    }
    // A folder in its place refuses the frame and keeps what it holds.
    ASSERT_TRUE(QDir().mkpath(file + "/inside"));
    // A folder cannot be written as a file. With something inside, it also cannot be removed by a
    // plain rmdir, so its content shows whether it was left alone.
    services.reset();
    windows().openEditor();
    windows().editorWindow()->setGeometry(moved);
    windows().editorWindow()->close();
    EXPECT_TRUE(QFileInfo(file + "/inside").isDir());
    QDir(file).removeRecursively();
}

TEST_F(WindowCoordinatorTest, TheWalkthroughFadesInAndASecondOpenOnlyBringsItForward) {
    WindowCoordinator& w = windows();
    w.openOnboarding();
    QWidget* window = w.onboardingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fake.log().lines, QStringList{"Quorvane: abriendo la bienvenida"});
    EXPECT_EQ(window->windowTitle(), "Bienvenida a Quorvane");
    EXPECT_EQ(window->size(), QSize(880, 600));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    expectCentred(*window);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(policy(), Policy::regular);
    // Visible but fully transparent: the window is shown first and the fade works on it from
    // there.
    EXPECT_DOUBLE_EQ(windows().onboardingOpacity(), 0);

    OnboardingModel* model = w.onboardingModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(&model->services(), services.get());
    EXPECT_EQ(model->step(), OnboardingStep::intro);
    ASSERT_NE(w.onboardingView(), nullptr);
    EXPECT_EQ(&w.onboardingView()->model(), model);

    // Half of the 450 ms. The tolerance leaves room for the animation's steps, and the second half
    // must end at exactly 1.
    fake.clock().advance(225ms);
    EXPECT_NEAR(windows().onboardingOpacity(), 0.5, 0.05);
    fake.clock().advance(225ms);
    EXPECT_DOUBLE_EQ(windows().onboardingOpacity(), 1);

    // Moves off the first page, so a second open that started the walkthrough over would be seen
    // back at the intro.
    model->next();
    w.openOnboarding();
    // The second open is logged as well, although it makes no window.
    EXPECT_EQ(fake.log().lines.size(), 2);
    EXPECT_EQ(w.onboardingWindow(), window);
    EXPECT_EQ(w.onboardingModel(), model) << "the model is not made again";
    EXPECT_EQ(model->step(), OnboardingStep::yourDock);
}

TEST_F(WindowCoordinatorTest, EndingTheWalkthroughShrinksItIntoTheMenuBarThenOpensTheEditorOnTheFirstMode) {
    const struct {
        const char* name;
        bool withModes;
        bool reduceMotion;
        bool offScreen;
    } rows[] = {
        {"no modes", false, false, false},
        {"two modes", true, false, false},
        {"reduced motion", true, true, false},
        {"on no screen", false, false, true},
    };
    // Every row runs the whole close: just before its end, at its end, and after the deferred
    // deletion.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Modes or an ending left by the row before would change the section and the done flag
        // expected below.
        forgetState();
        fake.workspace().reduceMotionOn = row.reduceMotion;
        QList<DockMode> modes;
        if (row.withModes)
            modes = {store().createMode(QStringLiteral("Uno")), store().createMode(QStringLiteral("Dos"))};

        // A QPointer turns null when the window is deleted, which lets the end of the row tell
        // hidden from gone.
        QPointer<QWidget> window = openWalkthrough();
        ASSERT_TRUE(window);
        if (row.offScreen) window->move(-20000, -20000);
        // Taken after the move, since the off-screen row must close where it was put.
        const QRect frame = window->geometry();
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The same place as in the rules test, from the real screen. QRect::right() is one less
        // than the edge, hence the + 1.
        const QRect target =
            row.reduceMotion || row.offScreen
                ? frame
                : QRect(screen->geometry().right() + 1 - 260, screen->geometry().top() + 16, 120, 24);
        const platform::Millis duration = row.reduceMotion ? 250ms : 500ms;

        // True asks for the editor afterwards. The ending is recorded at once, while the window
        // still has its motion ahead.
        windows().onboardingModel()->finish(true);
        EXPECT_TRUE(windows().isClosingOnboarding());
        EXPECT_TRUE(store().onboardingDone());
        // Stops 20 ms short of the end: 480 of 500, or 230 of 250. The curve settles late, so
        // almost all of the fade is already done while the editor has not been made.
        fake.clock().advance(duration - 20ms);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible()) << "still closing";
        EXPECT_LT(windows().onboardingOpacity(), 0.05);
        EXPECT_EQ(windows().editorWindow(), nullptr);

        fake.clock().advance(20ms);
        ASSERT_TRUE(window) << "dropped only once the events run";
        EXPECT_FALSE(window->isVisible());
        // The hidden window still exists until its deferred deletion runs, so its last geometry
        // can be read.
        EXPECT_EQ(window->geometry(), target);
        // The coordinator has let go of the walkthrough already, although the object is still
        // there.
        EXPECT_EQ(windows().onboardingWindow(), nullptr);
        ASSERT_NE(windows().editorWindow(), nullptr);
        EXPECT_TRUE(windows().editorWindow()->isVisible());
        // Two modes were made, and the first one is opened.
        EXPECT_EQ(windows().navigation().section(),
                  row.withModes ? EditorSection::mode(modes.first().id) : EditorSection::mode());
        EXPECT_EQ(policy(), Policy::regular);
        // Runs the deferred deletions, after which the QPointer must be null.
        flushDeletes();
        EXPECT_FALSE(window) << "the walkthrough window is never used again";
    }
}

TEST_F(WindowCoordinatorTest, TheClosingWalkthroughShrinksItsPageAsAPictureInsteadOfLayingItOutAgain) {
    QPointer<QWidget> window = openWalkthrough();
    ASSERT_TRUE(window);
    // The page at full size, taken before the end begins, because the view is hidden once the
    // window shrinks.
    const QImage before = windows().onboardingView()->grab().toImage();
    windows().onboardingModel()->finish(false);
    fake.clock().advance(150ms);
    ASSERT_TRUE(window);
    const QSize shrunk = window->size();
    // Between the two widths the window is really on its way: 880 is where it starts and 120 where
    // it ends.
    ASSERT_LT(shrunk.width(), 880);
    ASSERT_GT(shrunk.width(), 120);
    EXPECT_FALSE(windows().onboardingView()->isVisible())
        << "the page is not laid out into the smaller window";
    // Drawn over black in a format without alpha, as the expected picture is, so the transparent
    // corners compare equal.
    const QImage drawn = widget_testing::render(*window, 1, Qt::black).convertToFormat(QImage::Format_RGB32);
    QImage expected(shrunk, QImage::Format_RGB32);
    expected.fill(Qt::black);
    // The aspect ratio is ignored because the window changes shape as it goes from 880 by 600 to
    // 120 by 24. The painter is a temporary, so painting has ended before the pixels are read.
    QPainter(&expected).drawImage(expected.rect(),
                                  before.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Adds up the differences of red, green and blue over all pixels. Divided by pixels times 3
    // this is the mean per channel, on a scale of 0 to 255.
    qint64 difference = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor a = drawn.pixelColor(x, y), b = expected.pixelColor(x, y);
            difference +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    // A small mean is allowed, since two ways of scaling the same picture need not agree to the
    // pixel. A page laid out anew, or cut off, would be much further away.
    EXPECT_LT(double(difference) / (drawn.width() * drawn.height() * 3), 4.0) << "the whole page, smaller";
    drawn.save(widget_testing::shotsFolder() + "/walkthrough-closing.png");
}

TEST_F(WindowCoordinatorTest, EndingTheWalkthroughWithoutTheEditorGoesBackToTheMenuBar) {
    const struct {
        const char* name;
        bool editorShown;
        Policy policy;
    } rows[] = {
        {"alone", false, Policy::accessory},
        {"with the editor on screen", true, Policy::regular},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Begins each row with no windows, so an editor opened by one row cannot count in another.
        services.reset();
        flushDeletes();
        if (row.editorShown) windows().openEditor();
        openWalkthrough();
        windows().onboardingModel()->finish(false);
        fake.clock().advance(500ms);
        EXPECT_EQ(windows().onboardingWindow(), nullptr);
        EXPECT_EQ(policy(), row.policy) << policyName(policy());
        // Compares both ways: no editor appears when there was none, and one that was open is
        // still there.
        EXPECT_EQ(windows().editorWindow() != nullptr, row.editorShown) << "no editor is opened";
    }
}

// Alt+F4 or the window manager's own close: the walkthrough ends as "Saltar bienvenida" ends it.
TEST_F(WindowCoordinatorTest, ClosingTheWalkthroughFromTheWindowManagerEndsItAsSkippingDoes) {
    QPointer<QWidget> window = openWalkthrough();
    // Leaves the first page, so the close comes in the middle of the walkthrough.
    windows().onboardingModel()->next();
    EXPECT_FALSE(store().onboardingDone());
    // QWidget::close() returns false when the window refuses its close event. The coordinator then
    // ends the walkthrough itself, with the motion.
    EXPECT_FALSE(window->close()) << "the window stays for its closing motion";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(windows().isClosingOnboarding());
    EXPECT_TRUE(store().onboardingDone()) << "recorded as done, as a skip is";
    EXPECT_EQ(policy(), Policy::regular);
    // A second close while it shrinks is the same end, not another.
    window->close();
    // Halfway through the 500 ms of closing.
    fake.clock().advance(250ms);
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_LT(window->width(), Metrics::windows::walkthroughSize.width()) << "shrinking into the menu bar";

    // This makes 500 ms since the first close. Had the second close started the motion over, the
    // window would still be shrinking here.
    fake.clock().advance(250ms);
    // Hidden and already deleted both count as gone, so the pointer is tested before it is used.
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(windows().onboardingWindow(), nullptr);
    EXPECT_EQ(windows().editorWindow(), nullptr) << "skipping opens no editor";
    EXPECT_EQ(policy(), Policy::accessory);
}

TEST_F(WindowCoordinatorTest, ASecondEndWhileTheWalkthroughClosesDoesNothing) {
    QPointer<QWidget> window = openWalkthrough();
    // The model is still there while the window closes, which is why the same pointer can be told
    // to finish again.
    OnboardingModel* model = windows().onboardingModel();
    model->finish(false);
    fake.clock().advance(250ms);
    // A double click on the last page: the close neither starts over nor turns into another.
    model->finish(true);
    // 250 + 250 ms counts from the first end. A restarted close would still have 250 ms to go.
    fake.clock().advance(250ms);
    EXPECT_EQ(windows().onboardingWindow(), nullptr) << "closed on the first end's time";
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(windows().editorWindow(), nullptr) << "the second end asked for the editor in vain";
    EXPECT_EQ(policy(), Policy::accessory);

    // With no walkthrough at all, an end does nothing either.
    windows().closeOnboarding(true);
    EXPECT_EQ(windows().editorWindow(), nullptr);
}

TEST_F(WindowCoordinatorTest, AskingForTheWalkthroughWhileItClosesBringsANewOne) {
    QPointer<QWidget> closing = openWalkthrough();
    windows().onboardingModel()->finish(false);
    // 100 of the 500 ms, so the old window is still shrinking when the new one is asked for.
    fake.clock().advance(100ms);
    windows().openOnboarding();
    QWidget* fresh = windows().onboardingWindow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, closing.data());
    EXPECT_EQ(windows().onboardingModel()->step(), OnboardingStep::intro);

    // Enough for both motions: the old window had 400 ms left and the new one fades in over 450
    // ms. A late end of the old one that cleared the coordinator's state would show in the checks
    // below.
    fake.clock().advance(500ms);
    EXPECT_EQ(windows().onboardingWindow(), fresh) << "the old one's end leaves the new one alone";
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_DOUBLE_EQ(windows().onboardingOpacity(), 1);
    EXPECT_EQ(policy(), Policy::regular);
}

TEST_F(WindowCoordinatorTest, ClosingWindowsDecidesTheActivationPolicy) {
    WindowCoordinator& w = windows();
    // The editor and the walkthrough: the icon stays until the last of the two closes.
    w.openEditor();
    openWalkthrough();
    w.editorWindow()->close();
    EXPECT_EQ(policy(), Policy::regular) << "the walkthrough is still on screen";
    w.onboardingWindow()->close();
    // The editor is hidden by now, and the policy does not wait on the rule alone: it changes when
    // the closing motion is over.
    EXPECT_EQ(policy(), Policy::regular) << "the walkthrough is still shrinking away";
    fake.clock().advance(500ms);
    EXPECT_EQ(policy(), Policy::accessory);

    // The showcase does not keep the icon.
    w.openEditor();
    w.openShowcase();
    EXPECT_EQ(policy(), Policy::regular);
    // The policy is decided at each close from the editor and the walkthrough, so an open showcase
    // is not asked about.
    w.editorWindow()->close();
    EXPECT_EQ(policy(), Policy::accessory) << "although the showcase is still on screen";
    EXPECT_TRUE(w.showcaseWindow()->isVisible());
    // Opening a showcase does bring the icon back. This is a second window, with the first still
    // on screen.
    w.openShowcase();
    EXPECT_EQ(policy(), Policy::regular);
    // The newer of the two closes, and the older one, still visible, does not keep the icon
    // either.
    w.showcaseWindow()->close();
    EXPECT_EQ(policy(), Policy::accessory);
}

TEST_F(WindowCoordinatorTest, EachShowcaseIsANewWindowWithThePanelsTwoLooks) {
    WindowCoordinator& w = windows();
    w.openShowcase();
    QWidget* first = w.showcaseWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Vitrina del panel");
    EXPECT_EQ(first->size(), QSize(832, 560));
    EXPECT_EQ(first->minimumSize(), first->maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = first->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    expectCentred(*first);
    ASSERT_NE(w.showcase(), nullptr);
    // The same panel twice, once at rest and once drawn as if the pointer were over it, so both
    // looks show without a mouse.
    EXPECT_FALSE(w.showcase()->restingPanel()->forceHover());
    EXPECT_TRUE(w.showcase()->hoveredPanel()->forceHover());

    w.openShowcase();
    // The first window still exists, so a different address really means another window.
    EXPECT_NE(w.showcaseWindow(), first);
    EXPECT_TRUE(first->isVisible()) << "the earlier one is not closed";
}

TEST_F(WindowCoordinatorTest, TheServicesGoWithWindowsOpenAndAnimationsRunning) {
    windows().openEditor();
    windows().openShowcase();
    // Opened here and again through openWalkthrough(), which brings the same window forward and
    // lets its fade in end. The end that follows is then caught 100 ms into its motion.
    windows().openOnboarding();
    fake.clock().advance(100ms);
    openWalkthrough();
    windows().onboardingModel()->finish(true);
    fake.clock().advance(100ms);
    // Makes sure that an animation is waiting on the clock. With none, the checks after the reset
    // would prove nothing.
    ASSERT_GT(fake.clock().sleepers(), 0u);
    services.reset();
    // The animations ended with their windows: none is left asleep to wake on nothing.
    EXPECT_EQ(fake.clock().sleepers(), 0u);
    // Runs the clock well past every motion. A wake-up that had been left behind would now reach
    // objects that are gone.
    fake.clock().runAll(5s);
    flushDeletes();
}

TEST_F(WindowCoordinatorTest, AWalkthroughStillFadingInWhenTheProgramQuitsGoesWithItsMotion) {
    windows().openOnboarding();
    fake.clock().advance(100ms);
    // Strictly between 0 and 1: the fade has begun and has not ended.
    ASSERT_GT(windows().onboardingOpacity(), 0);
    ASSERT_LT(windows().onboardingOpacity(), 1);
    ASSERT_GT(fake.clock().sleepers(), 0u);
    // What the application says once its event loop has ended for good.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    EXPECT_EQ(windows().onboardingWindow(), nullptr);
    EXPECT_EQ(fake.clock().sleepers(), 0u);
}

// The application closes every window before it quits, and a window that refuses its close stops the
// quit: the walkthrough, which refuses the window manager's close to shrink away, lets the quit's go.
TEST_F(WindowCoordinatorTest, QuittingWithTheWalkthroughOpenEndsTheEventLoop) {
    const struct {
        const char* what;
        bool skipped;
        bool done; // as the next run finds it
    } rows[] = {{"on its second page", false, false}, {"shrinking after a skip", true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        forgetState();
        // The QPointer shows further down whether the window outlived the event loop.
        QPointer<QWidget> window = openWalkthrough();
        windows().onboardingModel()->next();
        if (row.skipped) {
            windows().onboardingModel()->finish(false);
            fake.clock().advance(100ms);
            ASSERT_TRUE(windows().isClosingOnboarding());
        }
        // quit() does nothing before the event loop runs, so it is posted to be the loop's own
        // work.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        // A real timer, not the virtual clock, so a quit that is refused cannot leave the test
        // waiting for good.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // exit() ends the loop without asking any window. Its code 99 tells a refused quit from
        // one that went through, which returns 0.
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        giveUp.start(5000);
        EXPECT_EQ(QApplication::exec(), 0) << "the quit went through";
        EXPECT_FALSE(window) << "the window went with the event loop";
        EXPECT_EQ(windows().onboardingWindow(), nullptr);
        EXPECT_EQ(fake.clock().sleepers(), 0u);
        // Quitting on the second page records nothing, while the skip had recorded the end before
        // the quit came.
        EXPECT_EQ(store().onboardingDone(), row.done);
        // A quit is no end of the walkthrough: the next run shows it again unless it was ended before.
        services.reset();
        // The new run reads the flag from what was saved, so this checks more than the value held
        // in memory.
        flushDeletes();
        EXPECT_EQ(store().onboardingDone(), row.done);
    }
}

TEST_F(WindowCoordinatorTest, ShotsOfTheEditorAndTheWalkthrough) {
    windows().openEditor();
    // At scale 1 the picture has the window's own size.
    QImage editor = widget_testing::render(*windows().editorWindow(), 1, Qt::black);
    EXPECT_EQ(editor.size(), QSize(1040, 700));
    editor.save(widget_testing::shotsFolder() + "/editor-window.png");

    QWidget* walkthrough = openWalkthrough();
    // Red appears wherever the window leaves its background uncovered.
    QImage image = widget_testing::render(*walkthrough, 1, Qt::red);
    EXPECT_EQ(image.size(), QSize(880, 600));
    image.save(widget_testing::shotsFolder() + "/walkthrough-window.png");
    // The view draws the whole window but its rounded corners: what lies behind shows only there.
    for (const QPoint at :
         {QPoint(10, 300), QPoint(870, 300), QPoint(440, 5), QPoint(440, 595), QPoint(440, 300)})
        EXPECT_NE(image.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    // The outermost pixel of a rounded corner, which the view leaves clear.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

// The walkthrough in its window, each page left by its own default button.
using Walkthrough = AppServicesFixture;

// Clicks through the pages as a user would, with no step set by hand: the buttons move the model,
// the model changes the page, and the last button closes the window.
TEST_F(Walkthrough, TheWindowRunsFromTheIntroToItsCloseThroughTheModel) {
    windows().openOnboarding();
    OnboardingView* shown = windows().onboardingView();
    ASSERT_NE(shown, nullptr);
    shown->skipButton()->click(); // past the intro
    // The bound of 8 ends the loop if a button fails to lead on. The ASSERT after it then reports
    // the step instead of the test running forever.
    for (int i = 0; i < 8 && windows().onboardingModel()->step() != OnboardingStep::ready; ++i) {
        // Ends the change of page and drops the page left behind, so page() gives the new one, at
        // rest, with its own default button.
        shown->finishMotion();
        flushDeletes();
        QAbstractButton* button = shown->page()->defaultButton();
        ASSERT_NE(button, nullptr) << "step " << int(windows().onboardingModel()->step());
        button->click();
    }
    ASSERT_EQ(windows().onboardingModel()->step(), OnboardingStep::ready);
    // The closing button belongs to the last page's own type, hence the cast, which relies on the
    // step checked just above.
    qobject_cast<ReadyStep*>(shown->page())->closeButton()->click();
    EXPECT_TRUE(store().onboardingDone());
    EXPECT_TRUE(windows().isClosingOnboarding());
    // Lets the shrinking end, since the coordinator keeps the window until then.
    finishAnimations();
    flushDeletes();
    EXPECT_EQ(windows().onboardingWindow(), nullptr);
}
