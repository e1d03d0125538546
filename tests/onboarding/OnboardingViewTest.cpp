// The walkthrough's window content and its pages on the fake Mac, in virtual time, and pictures of every
// page under <build>/shots.
#include "onboarding/OnboardingView.h"
#include "look/PressScaleStyle.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "onboarding/DockItemImage.h"
#include "onboarding/GradientLabel.h"
#include "onboarding/MenuBarStep.h"
#include "onboarding/ModesStep.h"
#include "onboarding/OnboardingIntro.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/ReadyStep.h"
#include "onboarding/StepScaffold.h"
#include "onboarding/TweaksStep.h"
#include "onboarding/YourDockStep.h"
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"
#include "support/WindowSizes.h"

#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace std::chrono_literals;
using namespace widget_testing;

namespace {

// Puts the real walkthrough view and model on the fake Mac. A test usually calls open(), moves
// with go(), advances the fake clock and calls the page's frame(), which brings the page up to the
// new time. The finish callback only records its argument, so the view can still be used after the
// walkthrough has ended.
class Walkthrough : public ScreenServicesFixture {
protected:
    // Adds four bundles to Mail and Safari from the base fixture. The six applications this makes
    // are what the tests of the intro's icon sets and of the modes page's subtitle count on.
    Walkthrough() {
        const struct {
            const char* macPath;
            const char* bundleID;
            const char* name;
            QColor color;
        } apps[] = {
            {"/System/Applications/Notes.app", "com.apple.Notes", "Notes", QColor(0xf5c542)},
            {"/Applications/Xcode.app", "com.apple.dt.Xcode", "Xcode", QColor(0x2f8cf0)},
            {"/System/Applications/Utilities/Terminal.app", "com.apple.Terminal", "Terminal",
             QColor(0x333333)},
            {"/Applications/Google Chrome.app", "com.google.Chrome", "Google Chrome", QColor(0x3cba54)},
        };
        // The path that installBundle() returns is the key under which the fake workspace looks up
        // the icon, so drawing has to follow installing.
        for (const auto& a : apps)
            drawIcon(installBundle(a.macPath, a.bundleID, a.name), a.name, a.color);
        drawIcon(mailPath, "Mail", QColor(0x1e90ff));
        drawIcon(safariPath, "Safari", QColor(0x00a3e0));
    }

    // A plain icon for the pictures: a rounded square in `color` with the name's initial.
    void drawIcon(const QString& path, const QString& name, const QColor& color) {
        QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(64);
        font.setBold(true);
        p.setFont(font);
        p.drawText(icon.rect(), Qt::AlignCenter, name.left(1));
        // Painting ends before the image is stored, so the workspace receives the finished
        // picture.
        p.end();
        fake.workspace().icons.insert(path, icon);
    }
    // The view was built on a reference to the model, so it goes first, and both go before the
    // base fixture takes down what they use.
    ~Walkthrough() override {
        view.reset();
        model.reset();
    }

    // The catalogue's scan runs on a worker; its result comes back through the event loop.
    void loadCatalog() {
        auto task = make().catalog().load();
        // The worker runs in real time, which the fake clock does not move, so the wait is bounded
        // by a real timer of ten seconds.
        QElapsedTimer bound;
        bound.start();
        while (!task.isReady() && bound.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A failed ASSERT leaves this function only; the calling test still goes on.
        ASSERT_TRUE(task.isReady());
    }

    OnboardingView& open(bool reduceMotion = false) {
        // Set before the model and view are made, so that the fake Mac and the flag given to the
        // view agree from the start.
        fake.workspace().reduceMotionOn = reduceMotion;
        // Assigning here destroys an earlier model. A test that opens twice must therefore reset
        // the view and then the model first, or the old view would outlive the model it refers to.
        model = std::make_unique<OnboardingModel>(make());
        model->setOnFinish([this](bool openEditor) { finishes.append(openEditor); });
        view = std::make_unique<OnboardingView>(*model, reduceMotion);
        // The layout tests measure from this size: 600 is the bottom edge and 440 the middle.
        view->resize(880, 600);
        view->show();
        return *view;
    }

    // Looks the page up again on each call, because each step gets a new page object. A reference
    // kept across a change of step dangles once settleView() has let the old page go.
    template <typename Page> Page& page() {
        auto* p = qobject_cast<Page*>(view->page());
        EXPECT_NE(p, nullptr) << "the page showing is not the one expected";
        return *p;
    }

    // Goes forward only. When the model already stands on the step or past it, nothing but the
    // settling happens, which some tests use to end a page turn.
    void go(OnboardingStep step) {
        while (model->step() < step)
            model->next();
        settleView();
    }

    // Ends the view's and the page's springs and lets deleted pages go.
    void settleView() {
        // The order counts: the motion has to end before the page it was replacing can be let go,
        // and the pending deletion is carried out after that.
        view->finishMotion();
        settle(*view);
        flushDeletes();
        // Layouts settle through posted requests.
        QCoreApplication::sendPostedEvents();
    }

    void shoot(const QString& name) {
        settleView();
        const QImage image = render(*view, 1, Qt::transparent);
        // Holds only while the window has its usual size, so a test that resizes the view must not
        // take a picture then.
        EXPECT_EQ(image.size(), QSize(880, 600));
        const QString path = shotsFolder() + "/walkthrough-" + name + ".png";
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    void pressReturn() {
        // Goes to the widget with the focus, as a real key would, and to the view when none has
        // it. Only the press is sent, without a release.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view->focusWidget() ? view->focusWidget() : view.get(), &press);
    }

    std::unique_ptr<OnboardingModel> model;
    std::unique_ptr<OnboardingView> view;
    // One entry for each end of the walkthrough, in order: true asks for the editor, false does
    // not.
    QList<bool> finishes;
};

} // namespace

TEST_F(Walkthrough, ShotsOfEveryPage) {
    loadCatalog();
    open();
    for (double t : {1.0, 2.0, 3.56, 4.4, 9.0}) {
        // The listed times are moments of the scene, so the clock moves by the difference: from
        // 1.0 to 2.0 it advances 1000 ms. They have to rise, or the difference would be negative.
        fake.clock().advance(std::chrono::milliseconds(int((t - page<OnboardingIntro>().time()) * 1000)));
        page<OnboardingIntro>().frame();
        shoot(QStringLiteral("intro-%1s").arg(t));
    }
    model->next();
    // Rendered without settling, straight after next(), to catch the page in the middle of its
    // turn.
    const QImage turning = render(*view, 1, Qt::transparent);
    EXPECT_TRUE(turning.save(shotsFolder() + "/walkthrough-turning-page.png"));
    // The model is already on this step, so this only ends the turn begun above.
    go(OnboardingStep::yourDock);
    fake.clock().advance(2s);
    page<YourDockStep>().frame();
    shoot("yourdock");
    model->captureDefault();
    shoot("yourdock-saved");
    go(OnboardingStep::modes);
    shoot("modes");
    model->createExamples();
    fake.clock().advance(2s);
    page<ModesStep>().frame();
    fake.clock().advance(150ms);
    page<ModesStep>().frame();
    shoot("modes-turning");
    fake.clock().advance(1500ms);
    page<ModesStep>().frame();
    shoot("modes-created");
    go(OnboardingStep::menuBar);
    for (double t : {0.65, 1.45, 2.0, 2.8}) {
        // The phase starts over every 4.2 s. The times stay below that and rise, so the page is
        // caught within a single loop.
        fake.clock().advance(std::chrono::milliseconds(int((t - page<MenuBarStep>().phase()) * 1000)));
        page<MenuBarStep>().frame();
        shoot(QStringLiteral("menubar-%1s").arg(t));
    }
    go(OnboardingStep::tweaks);
    // At 0.7 s the first switch is on, since 0.5 s, and the second waits until 0.85 s. One more
    // second passes 1.2 s, when the third follows.
    fake.clock().advance(700ms);
    page<TweaksStep>().frame();
    shoot("tweaks-one-on");
    fake.clock().advance(1s);
    page<TweaksStep>().frame();
    shoot("tweaks");
    go(OnboardingStep::ready);
    // The burst takes 0.9 s, so 200 ms shows it still spreading and another second shows the page
    // at rest.
    fake.clock().advance(200ms);
    page<ReadyStep>().frame();
    shoot("ready-burst");
    fake.clock().advance(1s);
    page<ReadyStep>().frame();
    shoot("ready");
}

TEST_F(Walkthrough, EachPagesButtonsSitWhereTheirCapsulesAreDrawn) {
    loadCatalog();
    open();
    // The button's widget is larger than the capsule it draws, as it leaves room for the shadow.
    // Distances are therefore measured to the capsule, moved into the view's coordinates.
    const auto capsuleIn = [this](const SwerlButton* button) {
        return button->capsuleRect().translated(button->mapTo(view.get(), QPoint()));
    };
    const auto shootButtons = [this](const QString& name, const QRectF& around) {
        render(*view, 1, Qt::black)
            .copy(around.adjusted(-60, -40, 60, 40).toAlignedRect())
            .save(shotsFolder() + "/walkthrough-buttons-" + name + ".png");
    };
    // The button arrives after six seconds; at nine the intro has reached its final state.
    fake.clock().advance(9s);
    page<OnboardingIntro>().frame();
    settleView();
    const QRectF start = capsuleIn(page<OnboardingIntro>().startButton());
    // The capsule is a QRectF, whose bottom() is the true edge, so no pixel has to be added before
    // subtracting.
    EXPECT_DOUBLE_EQ(600 - start.bottom(), 44) << "Empezar";
    EXPECT_NEAR(start.center().x(), 440, 0.5);
    shootButtons("intro", start);

    // On yourDock the main button is the one that saves, as nothing has been captured yet. The
    // default case stands for tweaks, the only other step passed in below.
    const auto nextOf = [this](OnboardingStep step) -> SwerlButton* {
        switch (step) {
        case OnboardingStep::yourDock:
            return page<YourDockStep>().saveButton();
        case OnboardingStep::modes:
            return page<ModesStep>().nextButton();
        case OnboardingStep::menuBar:
            return page<MenuBarStep>().nextButton();
        default:
            return page<TweaksStep>().nextButton();
        }
    };
    for (OnboardingStep step :
         {OnboardingStep::yourDock, OnboardingStep::modes, OnboardingStep::menuBar, OnboardingStep::tweaks}) {
        go(step);
        const QRectF next = capsuleIn(nextOf(step));
        SCOPED_TRACE(int(step));
        EXPECT_DOUBLE_EQ(600 - next.bottom(), 36) << "the scaffold's bottom padding, to the capsule";
        shootButtons(QString::number(int(step)), next);
    }

    go(OnboardingStep::ready);
    ReadyStep& ready = page<ReadyStep>();
    const QRectF editor = capsuleIn(ready.editorButton());
    // A QRect's right() is its last column, one less than its edge, hence the + 1 in the gap of 12
    // below.
    const QRect close = QRect(ready.closeButton()->mapTo(view.get(), QPoint()), ready.closeButton()->size());
    EXPECT_DOUBLE_EQ(editor.left() - (close.right() + 1), 12) << "Cerrar and Abrir el editor";
    shootButtons("ready", editor.united(close));
    // Where the editor button's shadow room lies over "Cerrar", the pointer reaches "Cerrar".
    const QPoint edge = close.topLeft() + QPoint(close.width() - 3, close.height() / 2);
    EXPECT_EQ(view->childAt(edge), ready.closeButton());
}

TEST_F(Walkthrough, TheHeaderFollowsTheStep) {
    open();
    EXPECT_FALSE(view->backButton()->isVisible());
    EXPECT_FALSE(view->progressDots()->isVisible());
    EXPECT_EQ(view->skipButton()->text(), "Saltar");
    EXPECT_EQ(view->glowOpacity(), 0);

    // On the intro this button leads on to the first page instead of ending the walkthrough, with
    // the same single haptic as next().
    view->skipButton()->click();
    settleView();
    EXPECT_EQ(model->step(), OnboardingStep::yourDock);
    EXPECT_EQ(fake.haptics().patterns, QList<platform::HapticPattern>{platform::HapticPattern::alignment});
    // There is no way back to the intro, so the first page after it shows no back button.
    EXPECT_FALSE(view->backButton()->isVisible());
    EXPECT_TRUE(view->progressDots()->isVisible());
    EXPECT_EQ(view->progressDots()->accessibleName(), "Paso 1 de 5");
    EXPECT_EQ(view->skipButton()->text(), "Saltar bienvenida");
    EXPECT_EQ(view->glowOpacity(), 1);
    EXPECT_NEAR(view->glowCentre().x(), 0.12, 1e-9);

    go(OnboardingStep::ready);
    EXPECT_TRUE(view->backButton()->isVisible());
    EXPECT_EQ(view->progressDots()->accessibleName(), "Paso 5 de 5");
    EXPECT_NEAR(view->glowCentre().x(), 0.88, 1e-9);
    view->backButton()->click();
    settleView();
    EXPECT_EQ(model->step(), OnboardingStep::tweaks);
    EXPECT_NE(qobject_cast<TweaksStep*>(view->page()), nullptr);
}

TEST_F(Walkthrough, SkippingAfterTheIntroEndsTheWalkthroughWithoutTheEditor) {
    open();
    go(OnboardingStep::yourDock);
    // Without this the last check would prove nothing: the Default has to come from ending the
    // walkthrough.
    ASSERT_TRUE(store().defaultTiles().isEmpty());
    view->skipButton()->click();
    EXPECT_EQ(finishes, QList<bool>{false});
    EXPECT_TRUE(store().onboardingDone());
    EXPECT_FALSE(store().defaultTiles().isEmpty()) << "the walkthrough never ends without a Default";
}

TEST_F(Walkthrough, EachStepBuildsItsPageAfresh) {
    open();
    go(OnboardingStep::tweaks);
    // Two seconds are past 1.2 s, when the last of the three switches turns on.
    fake.clock().advance(2s);
    page<TweaksStep>().frame();
    EXPECT_EQ(page<TweaksStep>().on(), 3);
    // A QPointer turns null when its object is deleted, so it can be asked about a page that is
    // gone.
    QPointer<OnboardingPage> first = view->page();
    model->back();
    model->next();
    settleView();
    EXPECT_TRUE(first.isNull()) << "the old page goes";
    EXPECT_EQ(page<TweaksStep>().on(), 0) << "the switches start off again";
    // Counted from the new page's appearance, 600 ms lies between the first switch at 0.5 s and
    // the second at 0.85 s. Time taken from the old page would give three.
    fake.clock().advance(600ms);
    page<TweaksStep>().frame();
    EXPECT_EQ(page<TweaksStep>().on(), 1);
}

TEST_F(Walkthrough, TheIntroTakesReturnOnlyOnceItsButtonHasArrived) {
    loadCatalog();
    open();
    auto& intro = page<OnboardingIntro>();
    // Mail and Safari from the Dock, then the catalogue's five Apple applications.
    EXPECT_EQ(intro.firstSet().size(), 7);
    // Xcode, Terminal and Notes as samples, then Mail and Safari: the last two icons keep their face.
    EXPECT_EQ(intro.secondSet().size(), 5);
    EXPECT_EQ(intro.secondSet().at(0).bundleID, "com.apple.dt.Xcode");
    // Exactly six seconds is still too early for both the key and the click; ten more milliseconds
    // are enough.
    fake.clock().advance(6000ms);
    pressReturn();
    EXPECT_EQ(model->step(), OnboardingStep::intro);
    intro.startButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::intro) << "no clicks before six seconds";
    fake.clock().advance(10ms);
    pressReturn();
    EXPECT_EQ(model->step(), OnboardingStep::yourDock);
}

TEST_F(Walkthrough, UnderReducedMotionTheIntroShowsItsEndAtOnce) {
    open(true);
    auto& intro = page<OnboardingIntro>();
    // The scene stands at its final time with no clock running, so the button, due after six
    // seconds, works at once.
    EXPECT_EQ(intro.time(), 9);
    EXPECT_FALSE(intro.clock().isRunning());
    intro.startButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::yourDock);
}

TEST_F(Walkthrough, TheYourDockPageRevealsTheDockAndSavesItWithReturn) {
    QVariantList tiles;
    // Fifteen tiles of the same application, told apart by the last argument, are more than the
    // twelve the page shows.
    for (int i = 0; i < 15; ++i)
        tiles << testing_support::fileTile(safariPath, "com.apple.Safari", "Safari", true, 10 + i);
    dock->setTiles(tiles);
    open();
    go(OnboardingStep::yourDock);
    // The local variable hides the function of the same name, so the call needs this->.
    auto& page = this->page<YourDockStep>();
    EXPECT_EQ(page.items().size(), 12);
    EXPECT_EQ(page.shown(), 0);
    // The first icon comes at 0.15 s and the second at 0.21 s, so 200 ms shows one. At 1.2 s all
    // twelve are past their time, the last being due at 0.81 s.
    fake.clock().advance(200ms);
    page.frame();
    EXPECT_EQ(page.shown(), 1);
    fake.clock().advance(1s);
    page.frame();
    EXPECT_EQ(page.shown(), 12);

    EXPECT_TRUE(page.saveButton()->isVisible());
    // The first Return saves and stays on the page; the second, with the next button in place of
    // the save button, moves on.
    pressReturn();
    EXPECT_TRUE(model->defaultCaptured());
    // All fifteen tiles are stored, although the page draws only twelve.
    EXPECT_EQ(store().defaultTiles().size(), 15);
    EXPECT_TRUE(page.nextButton()->isVisible());
    EXPECT_FALSE(page.saveButton()->isVisible());
    EXPECT_EQ(model->step(), OnboardingStep::yourDock);
    pressReturn();
    EXPECT_EQ(model->step(), OnboardingStep::modes);
}

TEST_F(Walkthrough, TheYourDockPageShowsAStoredDefaultAsSaved) {
    // Captured before the Dock is emptied, so the stored Default and the Dock of the moment differ
    // and the page must take each from its own place.
    ASSERT_TRUE(store().captureDefault());
    dock->setTiles({});
    open();
    go(OnboardingStep::yourDock);
    auto& page = this->page<YourDockStep>();
    EXPECT_TRUE(page.items().isEmpty()) << "the Dock of this moment, not the stored Default";
    EXPECT_TRUE(page.nextButton()->isVisible());
    EXPECT_FALSE(page.saveButton()->isVisible());
}

TEST_F(Walkthrough, TheYourDockPageLetsTheUserGoOnWhenTheDockCannotBeRead) {
    // Text where a list of tiles belongs makes the Dock unreadable from the moment the page opens.
    fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", QStringLiteral("roto"));
    open();
    go(OnboardingStep::yourDock);
    auto& page = this->page<YourDockStep>();
    EXPECT_TRUE(page.items().isEmpty());
    EXPECT_FALSE(page.nextButton()->isVisible());
    // Forgets the haptics of the way here, so that what is counted below comes from the attempt to
    // save.
    fake.haptics().patterns.clear();

    pressReturn();
    settleView();
    EXPECT_FALSE(model->defaultCaptured());
    EXPECT_TRUE(store().defaultTiles().isEmpty());
    EXPECT_EQ(fake.haptics().patterns.count(platform::HapticPattern::levelChange), 0);
    EXPECT_DOUBLE_EQ(page.failureShown(), 1.0) << "the page says the Dock could not be read";
    EXPECT_TRUE(page.nextButton()->isVisible()) << "no dead end";
    EXPECT_TRUE(page.saveButton()->isVisible()) << "the capture can be tried again";
    // After a failure Return belongs to the next button, which is why the second press moves on
    // instead of trying again.
    EXPECT_EQ(page.defaultButton(), page.nextButton());
    shoot("your-dock-unreadable");

    pressReturn();
    EXPECT_EQ(model->step(), OnboardingStep::modes);
}

TEST_F(Walkthrough, TheYourDockPageOffersNoCaptureWhileTheDockChanges) {
    open();
    go(OnboardingStep::yourDock);
    auto& page = this->page<YourDockStep>();
    EXPECT_TRUE(page.saveButton()->isEnabled());
    // Starts a change of the Dock without altering anything; the page has to notice it while it is
    // open.
    services->swerler().applyTweak([] { return true; }, QStringLiteral("Truco"));
    ASSERT_TRUE(services->swerler().isSwerling());
    EXPECT_FALSE(page.saveButton()->isEnabled());
    // The key has to be held back like the click, or Return would get round the disabled button.
    pressReturn();
    EXPECT_FALSE(model->defaultCaptured());
    EXPECT_TRUE(store().defaultTiles().isEmpty());

    finishAnimations();
    EXPECT_TRUE(page.saveButton()->isEnabled()) << "on again once the change ends";
    pressReturn();
    EXPECT_TRUE(model->defaultCaptured());
}

// The shelf with its corners, border and shadow stays whole in its widget at every window size: drawn
// smaller only when the demo Mac's thirteen tiles do not fit.
TEST_F(Walkthrough, TheYourDockShelfAndItsShadowStayInsideItsWidgetAtEverySize) {
    const qreal shadow = Metrics::yourDock::shadowRadius;
    // Fifteen tiles in the Dock give thirteen on the shelf: the twelve the page shows and the
    // Finder. With none, the Finder is still there.
    const struct {
        const char* name;
        QSize window;
        int tiles;
        bool shrinks;
    } rows[] = {
        {"thirteen tiles in the walkthrough window", testing_support::windows::walkthroughSize, 15, true},
        {"thirteen tiles in a wide window", {1400, 700}, 15, false},
        {"thirteen tiles in a narrow window", {520, 600}, 15, true},
        {"the Finder alone", testing_support::windows::walkthroughSize, 0, false},
    };
    for (const auto& row : rows) {
        QVariantList tiles;
        for (int i = 0; i < row.tiles; ++i)
            tiles << testing_support::fileTile(safariPath, "com.apple.Safari", "Safari", true, 10 + i);
        dock->setTiles(tiles);
        open();
        view->resize(row.window);
        go(OnboardingStep::yourDock);
        // Brings up the confirmation under the shelf, so the space for both is measured.
        model->captureDefault();
        auto& page = this->page<YourDockStep>();
        fake.clock().advance(2s);
        page.frame();
        settleView();
        const QWidget* shelf = page.shelfWidget();
        const QRectF drawn = page.shelfRect();
        const QRectF withShadow = drawn.adjusted(-shadow, -shadow, shadow, shadow);
        // The visible region also leaves out what a parent cuts off, which the widget's own
        // rectangle would not show.
        EXPECT_TRUE(QRectF(shelf->visibleRegion().boundingRect()).contains(withShadow))
            << row.name << ": shelf " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
            << drawn.height() << " in " << shelf->width() << "x" << shelf->height() << ", visible "
            << shelf->visibleRegion().boundingRect().width();
        // Checked in both directions: the shelf shrinks when the tiles do not fit and keeps its
        // full size when they do.
        EXPECT_EQ(page.shelfScale() < 1, row.shrinks) << row.name << ": scale " << page.shelfScale();
        // The confirmation sits under the shelf it confirms, inside the widget too.
        EXPECT_LE(drawn.bottom() + Metrics::yourDock::contentSpacing, shelf->height()) << row.name;
        // Pictures need the usual window size, which shoot() checks.
        if (row.window == testing_support::windows::walkthroughSize && row.tiles > 0)
            shoot("yourdock-13-tiles-saved");
        // The next row opens a new walkthrough, so the view goes before the model it refers to.
        view.reset();
        model.reset();
    }
}

TEST_F(Walkthrough, TheExampleModesPageCyclesItsHighlightWhileShown) {
    loadCatalog();
    open();
    go(OnboardingStep::modes);
    auto& page = this->page<ModesStep>();
    // Four bundles of this fixture with Mail and Safari make six.
    EXPECT_TRUE(page.scaffold()->subtitleLabel()->text().contains(QStringLiteral(" 6 apps en tu Mac")));
    EXPECT_EQ(page.highlight(), 0);
    fake.clock().advance(1790ms);
    page.frame();
    EXPECT_EQ(page.highlight(), 0);
    // 1790 ms is just short of the change at 1.8 s, and 20 ms more takes the page past it.
    fake.clock().advance(20ms);
    page.frame();
    EXPECT_EQ(page.highlight(), 1);
    EXPECT_TRUE(page.isCycling());
    // Frames only while the change's springs move; between changes the page waits for the next tick.
    EXPECT_TRUE(page.isDrawingFrames());
    fake.clock().advance(1500ms);
    page.frame();
    EXPECT_FALSE(page.isDrawingFrames());
    // 1810 + 1500 + 290 = 3600 ms, the second change. No frame() is called before the check, so
    // the highlight follows the timer, not the drawing.
    fake.clock().advance(290ms);
    EXPECT_EQ(page.highlight(), 0) << "every 1.8 s";
    page.hide();
    EXPECT_FALSE(page.isCycling()) << "the cycle stops with the page";
    fake.clock().advance(3600ms);
    EXPECT_EQ(page.highlight(), 0);
}

TEST_F(Walkthrough, TheExampleModesHighlightAlternatesEvery18Seconds) {
    loadCatalog();
    open();
    go(OnboardingStep::modes);
    const auto& page = this->page<ModesStep>();
    // Seconds since the page appeared, and the card active then.
    const std::pair<std::chrono::milliseconds, int> rows[] = {{0ms, 0},    {1790ms, 0}, {1800ms, 1},
                                                              {3590ms, 1}, {3600ms, 0}, {5400ms, 1}};
    std::chrono::milliseconds now{0};
    for (const auto& [t, expected] : rows) {
        // Each row advances by the difference from the last. The change falls on the multiple
        // itself: 1790 ms still shows card 0, 1800 ms card 1, and 3600 ms card 0 again.
        fake.clock().advance(t - now);
        now = t;
        EXPECT_EQ(page.highlight(), expected) << "t = " << t.count() << " ms";
    }
}

TEST_F(Walkthrough, TheExampleCardsSpanTheContentFlushWithTheTitleAndTheFooter) {
    loadCatalog();
    open();
    go(OnboardingStep::modes);
    auto& page = this->page<ModesStep>();
    const StepScaffold& scaffold = *page.scaffold();
    // As a QRectF the right edge is x plus width, which the cards can be compared with directly;
    // the footer's plain QRect below needs + 1 for the same edge.
    const QRectF content = QRectF(scaffold.content()->geometry());
    const QRectF first = page.cardFrame(0);
    const QRectF second = page.cardFrame(1);
    EXPECT_EQ(first.left(), scaffold.titleBlock()->x());
    // The button sits deeper in the widget tree, so its position is mapped to the scaffold before
    // it is compared.
    EXPECT_EQ(first.left(), page.createButton()->mapTo(&scaffold, QPoint(0, 0)).x()) << "the footer's edge";
    EXPECT_EQ(second.right(), content.right());
    EXPECT_EQ(second.right(), scaffold.footer()->geometry().right() + 1) << "the footer's other edge";
    EXPECT_EQ(second.left() - first.right(), Metrics::modesStep::cardSpacing);
    EXPECT_EQ(first.height(), content.height());
}

TEST_F(Walkthrough, TheExampleModesPageConfirmsOnceModesExist) {
    open();
    go(OnboardingStep::modes);
    auto& page = this->page<ModesStep>();
    EXPECT_TRUE(page.createButton()->isVisible());
    EXPECT_FALSE(page.confirmation()->isVisible());
    EXPECT_EQ(page.confirmationProgress(), 0);
    // With no catalogue loaded nothing is created, and the page confirms all the same: the confirmation
    // fades in with the pop spring where the button fades out, which takes no more clicks meanwhile.
    page.createButton()->click();
    EXPECT_TRUE(store().modes().isEmpty());
    EXPECT_TRUE(page.confirmation()->isVisible());
    // Read straight after the click, before any time has passed, so the spring is still on its
    // way.
    EXPECT_LT(page.confirmationProgress(), 1);
    EXPECT_TRUE(page.createButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(page.confirmation()->geometry().topLeft().x(), page.createButton()->geometry().x())
        << "one takes the other's place";
    settle(page);
    EXPECT_EQ(page.confirmationProgress(), 1);
    EXPECT_FALSE(page.createButton()->isVisible());
    EXPECT_TRUE(page.confirmation()->isVisible());
    // The effect that does the fading is gone once the spring has ended.
    EXPECT_EQ(page.confirmation()->graphicsEffect(), nullptr);
    pressReturn();
    EXPECT_EQ(model->step(), OnboardingStep::menuBar) << "Return is Siguiente, never the create button";
}

TEST_F(Walkthrough, TheExampleModesPageConfirmsAtOnceWhenTheStoreHasModes) {
    // The mode exists before the page is built, so the page has to ask the store rather than wait
    // for a click.
    store().createMode(QStringLiteral("Web"), {app("com.apple.Safari", "Safari", safariPath)});
    open();
    go(OnboardingStep::modes);
    EXPECT_FALSE(page<ModesStep>().createButton()->isVisible());
    EXPECT_TRUE(page<ModesStep>().confirmation()->isVisible());
}

TEST_F(Walkthrough, TheReadyPageTapsOnEachArrivalAndFinishesEitherWay) {
    open();
    go(OnboardingStep::ready);
    // Only this pattern is counted, because the steps on the way here leave alignment haptics in
    // the same log.
    const auto levelChanges = [&] {
        return fake.haptics().patterns.count(platform::HapticPattern::levelChange);
    };
    EXPECT_EQ(levelChanges(), 1);
    model->back();
    model->next();
    settleView();
    // Coming back builds the page again, and the new page taps once more.
    EXPECT_EQ(levelChanges(), 2);
    page<ReadyStep>().closeButton()->click();
    // The close button reported false; Return stands for the editor button and reports true.
    pressReturn();
    EXPECT_EQ(finishes, (QList<bool>{false, true}));
}

TEST(StepScaffoldLayout, TheTitleBlockHoldsOnlyWhatItHasAndWrapsWithinItsWidth) {
    const QString longText =
        QString("Una línea larga que no cabe en un solo renglón del bloque del título. ").repeated(4);
    const struct {
        const char* name;
        std::optional<QString> subtitle;
    } rows[] = {{"no subtitle", std::nullopt}, {"a long subtitle", longText}};
    for (const auto& row : rows) {
        auto* content = new QWidget;
        content->setFixedHeight(100);
        StepScaffold scaffold(QStringLiteral("Título"), row.subtitle, content);
        scaffold.resize(880, 600);
        scaffold.show();
        // The layout is worked out through posted requests, so without this the positions below
        // would not be final.
        QCoreApplication::sendPostedEvents();
        const QRect block = scaffold.titleBlock()->geometry();
        EXPECT_GE(block.top(), 70) << row.name;
        EXPECT_LE(block.width(), 640) << row.name;
        EXPECT_EQ(block.left(), 56) << row.name;
        if (!row.subtitle) {
            EXPECT_EQ(scaffold.subtitleLabel(), nullptr);
            // The block is exactly as tall as the title, so a missing subtitle leaves neither a
            // label nor its gap behind.
            EXPECT_EQ(block.height(), scaffold.titleLabel()->height()) << "no empty line under the title";
        } else {
            QLabel* subtitle = scaffold.subtitleLabel();
            ASSERT_NE(subtitle, nullptr);
            EXPECT_EQ(subtitle->text(), longText) << "never cut";
            // More than three lines high proves that the text wrapped; the width limit of 640
            // checked above makes it do so.
            EXPECT_GT(subtitle->height(), 3 * subtitle->fontMetrics().height())
                << "wrapped onto further lines";
            EXPECT_EQ(block.height(), scaffold.titleLabel()->height() + 8 + subtitle->height());
            // A QRect's bottom() is its last row, so this leaves at least 21 empty rows between
            // the block and the content.
            EXPECT_GE(content->geometry().top(), block.bottom() + 22) << row.name;
        }
    }
}

TEST_F(Walkthrough, PagesComeInFromBelowOrOnlyCrossFadeUnderReducedMotion) {
    for (const bool reduced : {false, true}) {
        open(reduced);
        model->next();
        EXPECT_TRUE(view->isTransitioning()) << "reduced " << reduced;
        // Read right after next(), with no time passed, so these are the values the turn starts
        // from: 18 lower and slightly smaller, or in place at full size under reduced motion. The
        // opacity starts at 0 in both.
        EXPECT_EQ(view->pageDrop(), reduced ? 0 : 18) << "reduced " << reduced;
        EXPECT_DOUBLE_EQ(view->pageScale(), reduced ? 1 : 0.985) << "reduced " << reduced;
        EXPECT_EQ(view->pageOpacity(), 0) << "reduced " << reduced;
        EXPECT_TRUE(view->page()->graphicsEffect()->isEnabled()) << "reduced " << reduced;
        settleView();
        EXPECT_FALSE(view->isTransitioning());
        EXPECT_EQ(view->pageDrop(), 0);
        EXPECT_EQ(view->pageScale(), 1);
        EXPECT_EQ(view->pageOpacity(), 1);
        // The opacity effect stays on the page but is switched off at rest, so a page at rest is
        // drawn without it.
        EXPECT_FALSE(view->page()->graphicsEffect()->isEnabled());
        EXPECT_EQ(view->page()->geometry(), view->rect());
        // The next round opens again, and the view must go before its model.
        view.reset();
        model.reset();
    }
}

TEST_F(Walkthrough, ItemImagesAreKeptByWhatTheyShowNotByIdentity) {
    DockItemImages images(fake.workspace());
    const DockItem first = app("com.apple.Safari", "Safari", safariPath);
    const DockItem again = app("com.apple.Safari", "Safari", safariPath); // a fresh id
    ASSERT_NE(first.id, again.id);
    // A QImage or QPixmap keeps its cache key when copied, so an equal key shows that the stored
    // picture was handed out again rather than drawn anew.
    const qint64 key = images.image(first, 36, 2).cacheKey();
    EXPECT_EQ(images.image(again, 36, 2).cacheKey(), key);
    EXPECT_NE(images.image(app("com.apple.mail", "Mail", mailPath), 36, 2).cacheKey(), key);
    // 36 points at a scale of 2 make 72 pixels a side.
    EXPECT_EQ(images.image(first, 36, 2).size(), QSize(72, 72));
}
