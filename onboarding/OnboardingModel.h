#pragma once

#include "onboarding/OnboardingStep.h"

#include <QObject>
#include <functional>

class ScreenServices;

// One run of the first-run walkthrough: the page showing, whether the Default and the example modes were
// made, and the callback through which the walkthrough window is told to close. Lasting effects go to the
// mode store of the shared services. Main thread only. The views animate the changes they observe (the page
// spring for the step, the pop spring for the two flags).
class OnboardingModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(OnboardingStep step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool defaultCaptured READ defaultCaptured NOTIFY defaultCapturedChanged)
    Q_PROPERTY(bool examplesCreated READ examplesCreated NOTIFY examplesCreatedChanged)
    Q_PROPERTY(bool captureFailed READ captureFailed NOTIFY captureFailedChanged)

public:
    using FinishHandler = std::function<void(bool openEditor)>;

    // Works with the services' store and catalogue; the services must outlive the model.
    // defaultCaptured starts true when the store already holds Default tiles.
    explicit OnboardingModel(ScreenServices& services, QObject* parent = nullptr);

    ScreenServices& services() const { return m_services; }

    OnboardingStep step() const { return m_step; }
    bool defaultCaptured() const { return m_defaultCaptured; }
    bool examplesCreated() const { return m_examplesCreated; }
    // The last capture could not read the Dock, so nothing was saved; false again once one succeeds.
    bool captureFailed() const { return m_captureFailed; }

    const FinishHandler& onFinish() const { return m_onFinish; }
    // Called with openEditor each time the walkthrough ends; announces a change on every write.
    void setOnFinish(FinishHandler handler);

    // The following page; from the last one, finish(true).
    void next();
    // The previous page, never back onto the intro.
    void back();
    // Saves the current Dock as the Default, on every call; defaultCaptured turns true once a capture
    // succeeded. A Dock whose list cannot be read saves nothing, gives no feedback and sets captureFailed.
    // Refused while the switch controller runs, when the Dock may not show what the store names.
    void captureDefault();
    // The two example modes, when the store holds none yet.
    void createExamples();
    // Ends the walkthrough: a Default is captured when the store has none, the walkthrough is recorded as
    // done and saved, then onFinish runs.
    void finish(bool openEditor);

signals:
    void stepChanged();
    void defaultCapturedChanged();
    void examplesCreatedChanged();
    void captureFailedChanged();
    void onFinishChanged();

private:
    void setStep(OnboardingStep step);
    void setDefaultCaptured(bool captured);
    void setExamplesCreated(bool created);
    void setCaptureFailed(bool failed);

    ScreenServices& m_services;
    OnboardingStep m_step = OnboardingStep::intro;
    bool m_defaultCaptured = false;
    bool m_examplesCreated = false;
    bool m_captureFailed = false;
    FinishHandler m_onFinish = [](bool) {};
};
