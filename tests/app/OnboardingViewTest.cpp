// The walkthrough's window content and its pages on the fake Mac, in virtual time, and pictures of every
// page under <build>/shots.
#include "AppServicesFixture.h"
#include "WidgetTesting.h"
#include "app/PressScaleStyle.h"
#include "app/QuietButtonStyle.h"
#include "app/SwerlButtonStyle.h"
#include "onboarding/MenuBarStep.h"
#include "onboarding/ModesStep.h"
#include "onboarding/OnboardingIntro.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/ReadyStep.h"
#include "onboarding/StepScaffold.h"
#include "onboarding/TweaksStep.h"
#include "onboarding/YourDockStep.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QKeyEvent>

using namespace std::chrono_literals;
using namespace widget_testing;

namespace {

// Drives the real model and view over fake services. A test opens the walkthrough, moves it with
// go(), advances the fake clock and calls the page's frame() so that it takes up the new time.
// Nothing waits for real time except the catalogue's scan.
class Walkthrough : public AppServicesFixture {
protected:
    Walkthrough() {
        // Installed before make() and the scan, so that the catalogue has these applications to
        // find.
        installBundle("/System/Applications/Notes.app", "com.apple.Notes", "Notes");
        installBundle("/Applications/Xcode.app", "com.apple.dt.Xcode", "Xcode");
        installBundle("/System/Applications/Utilities/Terminal.app", "com.apple.Terminal", "Terminal");
        installBundle("/Applications/Google Chrome.app", "com.google.Chrome", "Google Chrome");
    }
    ~Walkthrough() override {
        // The view was given a reference to the model, so it goes first; both go before the base
        // fixture and its services.
        view.reset();
        model.reset();
    }

    // The catalogue's scan runs on a worker; its result comes back through the event loop.
    void loadCatalog() {
        auto task = make().catalog().load();
        // Measures real time, since the worker does not follow the fake clock. The limit of ten
        // seconds turns a scan that never ends into a failure instead of a hang.
        QElapsedTimer bound;
        bound.start();
        while (!task.isReady() && bound.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(task.isReady());
    }

    OnboardingView& open(bool reduceMotion = false) {
        // Set before the model and view are made, and also passed to the view, so that the
        // system's setting and the view's argument agree.
        fake.workspace().reduceMotionOn = reduceMotion;
        model = std::make_unique<OnboardingModel>(make());
        model->setOnFinish([this](bool openEditor) { finishes.append(openEditor); });
        view = std::make_unique<OnboardingView>(*model, reduceMotion);
        view->resize(880, 600);
        view->show();
        return *view;
    }

    // Ask for the page again after each change of step: the reference belongs to the page showing
    // now, and settleView() lets replaced pages be deleted.
    template <typename Page> Page& page() {
        auto* p = qobject_cast<Page*>(view->page());
        EXPECT_NE(p, nullptr) << "the page showing is not the one expected";
        return *p;
    }

    // Moves forwards only, relying on the steps' order in the enumeration. If the step is already
    // reached or passed, the model stays put and the view is merely settled.
    void go(OnboardingStep step) {
        while (model->step() < step)
            model->next();
        settleView();
    }

    // Ends the view's and the page's springs and lets deleted pages go.
    void settleView() {
        view->finishMotion();
        settle(*view);
        flushDeletes();
        // Layouts settle through posted requests.
        QCoreApplication::sendPostedEvents();
    }

    // The size must match the one given in open(). The picture is saved for people to look at and
    // is not compared with a reference.
    void shoot(const QString& name) {
        settleView();
        const QImage image = render(*view, 1, Qt::transparent);
        EXPECT_EQ(image.size(), QSize(880, 600));
        const QString path = shotsFolder() + "/walkthrough-" + name + ".png";
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    void pressReturn() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view->focusWidget() ? view->focusWidget() : view.get(), &press);
    }

    std::unique_ptr<OnboardingModel> model;
    std::unique_ptr<OnboardingView> view;
    QList<bool> finishes;
};

} // namespace

TEST_F(Walkthrough, ShotsOfEveryPage) {
    loadCatalog();
    open();
    // These are times of the scene, not intervals: from 1.0 to 2.0 the clock moves on by 1000 ms.
    // The list must rise, because the clock is only moved forwards.
    for (double t : {1.0, 2.0, 3.56, 4.4, 9.0}) {
        fake.clock().advance(std::chrono::milliseconds(int((t - page<OnboardingIntro>().time()) * 1000)));
        page<OnboardingIntro>().frame();
        shoot(QStringLiteral("intro-%1s").arg(t));
    }
    go(OnboardingStep::yourDock);
    fake.clock().advance(2s);
    page<YourDockStep>().frame();
    shoot("yourdock");
    // Called on the model, not through the page's button, so the second picture also depends on
    // the page following the model's change.
    model->captureDefault();
    shoot("yourdock-saved");
    go(OnboardingStep::modes);
    shoot("modes");
    model->createExamples();
    fake.clock().advance(2s);
    page<ModesStep>().frame();
    shoot("modes-created");
    go(OnboardingStep::menuBar);
    // Works like the intro's loop, but measures from the page's own phase.
    for (double t : {0.65, 1.45, 2.0, 2.8}) {
        fake.clock().advance(std::chrono::milliseconds(int((t - page<MenuBarStep>().phase()) * 1000)));
        page<MenuBarStep>().frame();
        shoot(QStringLiteral("menubar-%1s").arg(t));
    }
    go(OnboardingStep::tweaks);
    // Two pictures of one animation: the first 0.7 s in, the second a further second on, when 1.7
    // s have passed.
    fake.clock().advance(700ms);
    page<TweaksStep>().frame();
    shoot("tweaks-one-on");
    fake.clock().advance(1s);
    page<TweaksStep>().frame();
    shoot("tweaks");
    go(OnboardingStep::ready);
    // Short enough to catch the burst under way; the next picture is taken 1.2 s in.
    fake.clock().advance(200ms);
    page<ReadyStep>().frame();
    shoot("ready-burst");
    fake.clock().advance(1s);
    page<ReadyStep>().frame();
    shoot("ready");
}
