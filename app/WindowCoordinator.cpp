#include "app/WindowCoordinator.h"

#include "app/AppServices.h"
#include "app/EditorRoot.h"
#include "app/FrameCentring.h"
#include "app/ResizeEdges.h"
#include "engine/ModeStore.h"
#include "look/Mix.h"
#include "menubar/MenuPanel.h"
#include "menubar/MenuShowcase.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/OnboardingView.h"
#include "platform/AnimationDriver.h"
#include "platform/AtomicFile.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

using Policy = platform::ActivationPolicy::Policy;
namespace m = Metrics::windows;
namespace d = Durations::windows;

namespace WindowRules {

Policy policyOnClose(WindowState editor, WindowState walkthrough) {
    return editor.onScreen() || walkthrough.onScreen() ? Policy::regular : Policy::accessory;
}

QRect walkthroughCloseTarget(const QRect& frame, bool reduceMotion, const std::optional<QRect>& screen) {
    if (reduceMotion || !screen) return frame;
    return QRect(
        QPoint(screen->x() + screen->width() - m::closeTargetFromRight, screen->y() + m::closeTargetFromTop),
        m::closeTargetSize);
}

platform::Millis walkthroughCloseDuration(bool reduceMotion) {
    return reduceMotion ? d::walkthroughCloseReducedMotion : d::walkthroughClose;
}

QEasingCurve walkthroughCloseCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

EditorSection sectionAfterWalkthrough(const QList<DockMode>& modes) {
    if (modes.isEmpty()) return EditorSection::mode();
    return EditorSection::mode(modes.first().id);
}

std::optional<QRect> screenHolding(const QRect& frame, const QList<QRect>& screens) {
    std::optional<QRect> best;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect shared = screen.intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

} // namespace WindowRules

namespace {

QList<QRect> screenFrames() {
    QList<QRect> frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.append(screen->geometry());
    return frames;
}

} // namespace

namespace {

// Looks at the window's exposures until its frame is known, then goes.
class CentringOnceFramed : public QObject {
public:
    explicit CentringOnceFramed(QWidget& window) : QObject(&window), m_window(window), m_rule(window.pos()) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Expose || !m_window.isVisible() || m_rule.isDone()) return false;
        const QScreen* screen = m_window.screen();
        const auto area = screen ? std::optional(screen->availableGeometry()) : std::nullopt;
        if (const auto to = m_rule.look(m_window.frameGeometry(), m_window.geometry(), area))
            m_window.move(*to);
        if (m_rule.isDone()) deleteLater();
        return false;
    }

private:
    QWidget& m_window;
    WindowRules::FrameCentring m_rule;
};

void centre(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame is what has to sit in the middle, title bar included, so its margins must be known.
    window.winId();
    window.move(WindowRules::centredIn(screen->availableGeometry(), window.frameGeometry().size()));
    if (!(window.windowFlags() & Qt::FramelessWindowHint) && window.windowHandle())
        new CentringOnceFramed(window);
}

void bringToFront(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// QSettings reads the whole file, so a FIFO in its place would block the editor's opening and a link to a
// device would read without end: the frame is read only from a regular file.
bool frameFileUsable(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return !info.isSymLink();
    return info.isFile() && info.size() <= platform::ReadLimit::preferences;
}

QVBoxLayout* edgeToEdge(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// The walkthrough's window: no title bar, one size, a clear background that the view paints over
// entirely, moved by dragging its background. It owns the model and the view; `motion` names the
// animation that may change it, so that a newer one stops an older one.
class WindowCoordinator::WalkthroughWindow : public QWidget {
public:
    explicit WalkthroughWindow(AppServices& services) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowTitle(WindowRules::walkthroughTitle);
        setFixedSize(m::walkthroughSize);
        model = new OnboardingModel(services, this);
        view = new OnboardingView(*model, platform::AnimationDriver::instance().motionReduced(), this);
        edgeToEdge(this)->addWidget(view);
    }

    // From now on the window shows the view as it is at this instant, scaled to whatever size the window
    // takes: shrinking, the page keeps its layout instead of being laid out again into less room.
    void freeze() {
        m_frozen = view->grab();
        view->hide();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        update();
    }

    // The window's opacity, also where the windowing system cannot show it.
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity) {
        m_opacity = std::clamp(opacity, 0.0, 1.0);
        if (windowOpacitySupported()) setWindowOpacity(m_opacity);
    }

    OnboardingModel* model;
    OnboardingView* view;
    quint64 motion = 0;
    bool closing = false;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        if (m_frozen.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_frozen);
    }

private:
    // Off screen and on bare frame buffers a window's opacity only earns a warning per frame.
    static bool windowOpacitySupported() {
        static const bool supported = QGuiApplication::platformName() == QLatin1String("xcb");
        return supported;
    }

    qreal m_opacity = 1;
    QPixmap m_frozen;
};

struct WindowCoordinator::Motion {
    qreal fromOpacity;
    qreal toOpacity;
    QRect fromFrame;
    std::optional<QRect> toFrame; // none: the frame stays
    platform::Millis duration;
    QEasingCurve curve;
};

WindowCoordinator::WindowCoordinator(AppServices& services, QObject* parent)
    : WindowOpener(parent), m_services(services) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // The close observer: every window of the application that closes passes here first.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        // The event loop is over: a walkthrough still fading would stay asleep, and its window with it.
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { delete m_onboarding.data(); });
    }
}

WindowCoordinator::~WindowCoordinator() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    delete m_onboarding.data();
    for (const QPointer<QWidget>& window : std::as_const(m_showcases))
        delete window.data();
}

QWidget* WindowCoordinator::editorWindow() const {
    return m_editor.get();
}

QWidget* WindowCoordinator::onboardingWindow() const {
    return m_onboarding.data();
}

OnboardingModel* WindowCoordinator::onboardingModel() const {
    return m_onboarding ? m_onboarding->model : nullptr;
}

OnboardingView* WindowCoordinator::onboardingView() const {
    return m_onboarding ? m_onboarding->view : nullptr;
}

QWidget* WindowCoordinator::showcaseWindow() const {
    return m_showcase.data();
}

MenuShowcase* WindowCoordinator::showcase() const {
    return m_showcase ? m_showcase->findChild<MenuShowcase*>() : nullptr;
}

qreal WindowCoordinator::onboardingOpacity() const {
    return m_onboarding ? m_onboarding->opacity() : 0;
}

bool WindowCoordinator::isClosingOnboarding() const {
    return m_onboarding && m_onboarding->closing;
}

QString WindowCoordinator::frameSettingsPath() {
    return platform::current().paths.preferencesFolder() + QStringLiteral("/Quorvane.ini");
}

// --- Editor ----------------------------------------------------------------------------------------------

void WindowCoordinator::openEditor(const std::optional<EditorSection>& section) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (section) m_navigation.setSection(*section);
    if (!m_editor) createEditor();
    m_policy.setPolicy(Policy::regular);
    bringToFront(*m_editor);
}

void WindowCoordinator::createEditor() {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(WindowRules::editorFrameName);
    // Its content runs up to the top edge, where the root draws the window's own title band and buttons:
    // a title bar of the window manager's would stack a second one above it.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setWindowTitle(WindowRules::editorTitle);
    window->setMinimumSize(m::editorMinimumSize);
    window->resize(m::editorSize);
    m_editorRoot = new EditorRoot(m_services, m_navigation, window.get());
    edgeToEdge(window.get())->addWidget(m_editorRoot);
    new ResizeEdges(*window);
    centre(*window);
    // A frame saved in an earlier run replaces the centred one.
    if (frameFileUsable(frameSettingsPath())) {
        QSettings settings(frameSettingsPath(), QSettings::IniFormat);
        window->restoreGeometry(settings.value(WindowRules::editorFrameName).toByteArray());
    }
    m_editor = std::move(window);
}

void WindowCoordinator::saveEditorFrame() const {
    if (!m_editor) return;
    const QString path = frameSettingsPath();
    QDir().mkpath(QFileInfo(path).path());
    // QSettings saves through QSaveFile, which follows any link to whatever it leads to and commits writes
    // it never checked; the text is made in a scratch copy, read back, and then written the way every other
    // file of the program is.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return;
    const QString draft = scratch.filePath(QStringLiteral("frame.ini"));
    const QByteArray frame = m_editor->saveGeometry();
    if (const auto earlier = platform::readRegularFile(path, platform::ReadLimit::preferences)) {
        QFile copy(draft);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(*earlier) != earlier->size()) return;
    }
    {
        QSettings settings(draft, QSettings::IniFormat);
        settings.setValue(WindowRules::editorFrameName, frame);
        settings.sync();
        if (settings.status() != QSettings::NoError) return;
    }
    const auto bytes = platform::readRegularFile(draft, platform::ReadLimit::preferences);
    if (!bytes) return;
    platform::writeFileAtomically(path, *bytes, platform::ReadLimit::preferences);
}

// --- Walkthrough -----------------------------------------------------------------------------------------

void WindowCoordinator::openOnboarding() {
    QUORVANE_ASSERT_MAIN_THREAD();
    platform::current().log->write(WindowRules::openingWalkthroughLine);
    // One that is shrinking away is as good as gone: asking again brings a new one.
    if (m_onboarding && m_onboarding->isVisible() && !m_onboarding->closing) {
        m_onboarding->raise();
        m_onboarding->activateWindow();
        return;
    }
    if (m_onboarding && !m_onboarding->closing) m_onboarding->deleteLater();

    auto* window = new WalkthroughWindow(m_services);
    window->model->setOnFinish([self = QPointer<WindowCoordinator>(this)](bool openEditor) {
        if (self) self->closeOnboarding(openEditor);
    });
    centre(*window);
    m_onboarding = window;

    m_policy.setPolicy(Policy::regular);
    window->setOpacity(0);
    bringToFront(*window);
    fadeIn(window);
}

void WindowCoordinator::closeOnboarding(bool openEditor) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (!m_onboarding || m_onboarding->closing) return;
    WalkthroughWindow* window = m_onboarding;
    window->closing = true;
    const bool reduceMotion = platform::AnimationDriver::instance().motionReduced();
    const QRect frame = window->geometry();
    const std::optional<QRect> screen = WindowRules::screenHolding(frame, screenFrames());
    Motion motion{window->opacity(),
                  0,
                  frame,
                  WindowRules::walkthroughCloseTarget(frame, reduceMotion, screen),
                  WindowRules::walkthroughCloseDuration(reduceMotion),
                  WindowRules::walkthroughCloseCurve()};
    window->freeze();
    shrinkAway(this, window, std::move(motion), openEditor);
}

QCoro::Task<bool> WindowCoordinator::run(QPointer<WalkthroughWindow> window, Motion motion) {
    if (!window) co_return false;
    const quint64 generation = ++window->motion;
    platform::Clock& clock = *platform::current().clock;
    const auto start = clock.now();
    for (;;) {
        if (!window || window->motion != generation) co_return false;
        const double elapsed = std::chrono::duration<double>(clock.now() - start).count();
        const double total = std::chrono::duration<double>(motion.duration).count();
        const double t = total > 0 ? std::min(1.0, elapsed / total) : 1.0;
        const qreal p = motion.curve.valueForProgress(t);
        window->setOpacity(mix(motion.fromOpacity, motion.toOpacity, p));
        if (motion.toFrame) {
            const QRect& a = motion.fromFrame;
            const QRect& b = *motion.toFrame;
            auto mix = [p](int from, int to) { return from + qRound((to - from) * p); };
            window->setGeometry(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()),
                                mix(a.height(), b.height()));
        }
        if (t >= 1) co_return true;
        // The last step falls on the end exactly, so the motion takes its whole duration and no more.
        const auto left = std::chrono::ceil<platform::Millis>(motion.duration - (clock.now() - start));
        // A window destroyed mid-motion (at the latest when the program quits) ends the motion there.
        if (!co_await clock.sleepWith(std::clamp(left, platform::Millis(1), d::frameInterval), *window))
            co_return false;
    }
}

QCoro::Task<> WindowCoordinator::fadeIn(QPointer<WalkthroughWindow> window) {
    Motion motion{
        0, 1, window->geometry(), std::nullopt, d::walkthroughFadeIn, QEasingCurve(QEasingCurve::Linear)};
    QCoro::Task<bool> fading = run(window, std::move(motion));
    co_await fading;
}

QCoro::Task<> WindowCoordinator::shrinkAway(QPointer<WindowCoordinator> self,
                                            QPointer<WalkthroughWindow> window, Motion motion,
                                            bool openEditor) {
    QCoro::Task<bool> shrinking = run(window, std::move(motion));
    // Stopped half-way: the window went with the coordinator, or a newer motion owns it now.
    if (!co_await shrinking || !window) co_return;
    window->hide();
    if (self)
        self->walkthroughGone(window, openEditor);
    else
        window->deleteLater();
}

void WindowCoordinator::walkthroughGone(WalkthroughWindow* window, bool openEditor) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const bool current = m_onboarding == window;
    // Not deleted at once: the model's finish may still be on the stack when nothing had to wait.
    window->deleteLater();
    if (!current) return;
    m_onboarding = nullptr;
    if (openEditor) {
        this->openEditor(WindowRules::sectionAfterWalkthrough(m_services.store().modes()));
        return;
    }
    m_policy.setPolicy(onScreen(m_editor.get()) ? Policy::regular : Policy::accessory);
}

// --- Showcase --------------------------------------------------------------------------------------------

void WindowCoordinator::openShowcase() {
    QUORVANE_ASSERT_MAIN_THREAD();
    auto* window = new QWidget;
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setWindowTitle(WindowRules::showcaseTitle);
    window->setFixedSize(m::showcaseSize);
    // The panel's two looks side by side.
    edgeToEdge(window)->addWidget(new MenuShowcase(m_services.menuPanelServices(), window));
    centre(*window);
    m_showcases.removeAll(nullptr);
    m_showcases.append(window);
    m_showcase = window;
    m_policy.setPolicy(Policy::regular);
    bringToFront(*window);
}

// --- Activation policy -----------------------------------------------------------------------------------

void WindowCoordinator::activateApplication() {
    QUORVANE_ASSERT_MAIN_THREAD();
    // The one that takes the keyboard comes last.
    for (QWidget* window : {m_showcase.data(), m_editor.get(), static_cast<QWidget*>(m_onboarding.data())}) {
        if (!onScreen(window)) continue;
        window->raise();
        window->activateWindow();
    }
}

bool WindowCoordinator::onScreen(const QWidget* window) const {
    return window && window->isVisible();
}

void WindowCoordinator::updateActivationPolicy(const QWidget* closing) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const QWidget* editor = m_editor.get();
    const QWidget* walkthrough = m_onboarding.data();
    const WindowRules::WindowState editorState{editor != nullptr, onScreen(editor),
                                               editor != nullptr && editor == closing};
    const WindowRules::WindowState walkthroughState{walkthrough != nullptr, onScreen(walkthrough),
                                                    walkthrough != nullptr && walkthrough == closing};
    m_policy.setPolicy(WindowRules::policyOnClose(editorState, walkthroughState));
}

bool WindowCoordinator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // The application closes every window before it quits; a window that refused would stop the
        // quit. The state lasts until the event loop turns again, in case the quit does not go through.
        m_quitting = true;
        QTimer::singleShot(0, this, [this] { m_quitting = false; });
    }
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
        const auto* window = static_cast<const QWidget*>(watched);
        if (window->isWindow()) {
            QUORVANE_ASSERT_MAIN_ACTOR("MainActor");
            if (m_onboarding && window == m_onboarding.data() && !m_quitting) {
                // Closed by the window manager (Alt+F4): the walkthrough ends as its skip button ends it,
                // recorded as done and shrinking away; the end of that motion hides it and sets the
                // policy. Once it is shrinking, a close is that same end.
                static_cast<QCloseEvent*>(event)->ignore();
                if (!m_onboarding->closing) m_onboarding->model->finish(false);
                return true;
            }
            if (window == m_editor.get()) saveEditorFrame();
            updateActivationPolicy(window);
        }
    }
    return QObject::eventFilter(watched, event);
}
