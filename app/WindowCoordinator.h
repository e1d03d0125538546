#pragma once

#include "engine/DockMode.h"
#include "platform/ActivationPolicy.h"
#include "platform/Clock.h"
#include "services/EditorNavigation.h"
#include "services/EditorSection.h"
#include "services/WindowOpener.h"

#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppServices;
class EditorRoot;
class MenuShowcase;
class OnboardingModel;
class OnboardingView;
class QWidget;

namespace Metrics::windows {
inline constexpr QSize editorSize{1040, 700};
inline constexpr QSize editorMinimumSize{900, 620};
inline constexpr QSize walkthroughSize{880, 600};
inline constexpr QSize showcaseSize{832, 560};
// The strip the walkthrough shrinks into when it closes: this far from the screen's right edge, this
// far below its top, this big. It lies under the menu-bar item.
inline constexpr int closeTargetFromRight = 260;
inline constexpr int closeTargetFromTop = 16;
inline constexpr QSize closeTargetSize{120, 24};
} // namespace Metrics::windows

namespace Durations::windows {
inline constexpr platform::Millis walkthroughFadeIn{450};
inline constexpr platform::Millis walkthroughClose{500};
inline constexpr platform::Millis walkthroughCloseReducedMotion{250};
// One step of a window animation.
inline constexpr platform::Millis frameInterval{16};
} // namespace Durations::windows

// The rules of the window coordinator that need no window.
namespace WindowRules {

inline const QString editorTitle = QStringLiteral("Quorvane");
inline const QString walkthroughTitle = QStringLiteral("Bienvenida a Quorvane");
inline const QString showcaseTitle = QStringLiteral("Vitrina del panel");
// The name the editor's frame is saved under.
inline const QString editorFrameName = QStringLiteral("QuorvaneEditor");
inline const QString openingWalkthroughLine = QStringLiteral("Quorvane: abriendo la bienvenida");

// One of the coordinator's windows as the close observer sees it.
struct WindowState {
    bool exists = false;
    bool visible = false;
    bool closing = false; // the window whose closing is being observed

    bool onScreen() const { return exists && visible && !closing; }
};

// The policy once a window closes: regular while the editor or the walkthrough stays on screen,
// accessory otherwise. Other windows (the showcase, the menu panel) do not count.
platform::ActivationPolicy::Policy policyOnClose(WindowState editor, WindowState walkthrough);

// Where the closing walkthrough goes: into the strip under the menu-bar item of its screen (`screen`,
// that screen's whole frame), or nowhere (its own frame, a fade in place) under reduced motion or when
// it lies on no screen.
QRect walkthroughCloseTarget(const QRect& frame, bool reduceMotion, const std::optional<QRect>& screen);
platform::Millis walkthroughCloseDuration(bool reduceMotion);
// The closing motion's timing: a cubic Bézier through (0.4, 0) and (0.2, 1).
QEasingCurve walkthroughCloseCurve();

// The editor's section after a walkthrough that asked for it: the first mode, or the modes screen with
// no mode chosen when there is none.
EditorSection sectionAfterWalkthrough(const QList<DockMode>& modes);

// Of `screens`, the one that holds most of `frame`; none when the frame lies on none of them.
std::optional<QRect> screenHolding(const QRect& frame, const QList<QRect>& screens);

} // namespace WindowRules

// Opens the program's three windows: the editor (made once and kept for the run; closing it hides it),
// the walkthrough (made anew each time, faded in, and shrunk away into the menu bar when it ends) and the
// showcase of the menu panel. It owns the editor's navigation and keeps the activation policy: regular
// while the editor or the walkthrough is on screen, accessory once both are gone.
//
// Animations run on the platform clock, so they end in virtual time in tests whether or not the
// windowing system can fade a window. Main thread only. Owns its windows; `services` outlives it.
class WindowCoordinator : public WindowOpener {
    Q_OBJECT
public:
    explicit WindowCoordinator(AppServices& services, QObject* parent = nullptr);
    ~WindowCoordinator() override;

    // Shows the editor on `section`, or on the section it shows already, and brings it to the front.
    void openEditor(const std::optional<EditorSection>& section = std::nullopt);
    // Brings the walkthrough to the front, making a new window and model unless one is on screen.
    void openOnboarding() override;
    // A new showcase window with the panel's two looks; an earlier one stays open.
    void openShowcase();
    // Shrinks the walkthrough away (fades it in place under reduced motion), then opens the editor on
    // the first mode or goes back to the menu bar. Does nothing without a walkthrough, and nothing for a
    // second call while one is closing.
    void closeOnboarding(bool openEditor);
    // Brings the application's windows that are on screen to the front, the editor or the walkthrough
    // taking the keyboard.
    void activateApplication();
    // The policy once `closing` (any window, or none) closes; the close observer's only call.
    void updateActivationPolicy(const QWidget* closing);

    EditorNavigation& navigation() { return m_navigation; }
    platform::ActivationPolicy& activationPolicy() { return m_policy; }

    // The windows and what they hold, while they exist.
    QWidget* editorWindow() const;
    EditorRoot* editorRoot() const { return m_editorRoot; }
    QWidget* onboardingWindow() const;
    OnboardingModel* onboardingModel() const;
    OnboardingView* onboardingView() const;
    QWidget* showcaseWindow() const;
    MenuShowcase* showcase() const;
    // The walkthrough's opacity, from 0 to 1, as the animations set it; 0 without a walkthrough.
    qreal onboardingOpacity() const;
    // Whether the walkthrough is shrinking away.
    bool isClosingOnboarding() const;

    // The file the editor's frame is saved in, under the Mac's preferences folder.
    static QString frameSettingsPath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WalkthroughWindow;
    struct Motion;

    void createEditor();
    void saveEditorFrame() const;
    bool onScreen(const QWidget* window) const;
    static QCoro::Task<bool> run(QPointer<WalkthroughWindow> window, Motion motion);
    static QCoro::Task<> fadeIn(QPointer<WalkthroughWindow> window);
    static QCoro::Task<> shrinkAway(QPointer<WindowCoordinator> self, QPointer<WalkthroughWindow> window,
                                    Motion motion, bool openEditor);
    void walkthroughGone(WalkthroughWindow* window, bool openEditor);

    AppServices& m_services;
    std::unique_ptr<QWidget> m_editor;
    EditorRoot* m_editorRoot = nullptr;
    QPointer<WalkthroughWindow> m_onboarding;
    EditorNavigation m_navigation;
    QPointer<QWidget> m_showcase;
    // Every showcase window opened, so that they go with the coordinator.
    QList<QPointer<QWidget>> m_showcases;
    platform::ActivationPolicy m_policy;
    // The application is closing its windows to quit.
    bool m_quitting = false;
};
