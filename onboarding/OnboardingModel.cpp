#include "onboarding/OnboardingModel.h"

#include "engine/AppCatalog.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "services/ScreenServices.h"

namespace {
void playHaptic(platform::HapticPattern pattern) {
    platform::performHaptic(pattern);
}
} // namespace

OnboardingModel::OnboardingModel(ScreenServices& services, QObject* parent)
    : QObject(parent), m_services(services) {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_defaultCaptured = !m_services.store().defaultTiles().isEmpty();
}

void OnboardingModel::setOnFinish(FinishHandler handler) {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_onFinish = handler ? std::move(handler) : FinishHandler([](bool) {});
    emit onFinishChanged();
}

void OnboardingModel::next() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_step == OnboardingStep::ready) {
        finish(true);
        return;
    }
    playHaptic(platform::HapticPattern::alignment);
    setStep(static_cast<OnboardingStep>(static_cast<int>(m_step) + 1));
}

void OnboardingModel::back() {
    QUORVANE_ASSERT_MAIN_THREAD();
    // The intro is never shown again once left.
    if (static_cast<int>(m_step) < static_cast<int>(OnboardingStep::modes)) return;
    setStep(static_cast<OnboardingStep>(static_cast<int>(m_step) - 1));
}

void OnboardingModel::captureDefault() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_services.swerler().isSwerling()) return;
    const bool captured = static_cast<bool>(m_services.store().captureDefault());
    setCaptureFailed(!captured);
    if (!captured) return;
    playHaptic(platform::HapticPattern::levelChange);
    setDefaultCaptured(true);
}

void OnboardingModel::createExamples() {
    QUORVANE_ASSERT_MAIN_THREAD();
    m_services.store().seedSampleModes(m_services.catalog());
    playHaptic(platform::HapticPattern::alignment);
    setExamplesCreated(true);
}

void OnboardingModel::finish(bool openEditor) {
    QUORVANE_ASSERT_MAIN_THREAD();
    ModeStore& store = m_services.store();
    if (store.defaultTiles().isEmpty()) store.captureDefault();
    store.setOnboardingDone(true);
    store.save();
    // A copy: the handler may replace itself or end the model's window.
    const FinishHandler handler = m_onFinish;
    handler(openEditor);
}

void OnboardingModel::setStep(OnboardingStep step) {
    if (m_step == step) return;
    m_step = step;
    emit stepChanged();
}

void OnboardingModel::setDefaultCaptured(bool captured) {
    if (m_defaultCaptured == captured) return;
    m_defaultCaptured = captured;
    emit defaultCapturedChanged();
}

void OnboardingModel::setCaptureFailed(bool failed) {
    if (m_captureFailed == failed) return;
    m_captureFailed = failed;
    emit captureFailedChanged();
}

void OnboardingModel::setExamplesCreated(bool created) {
    if (m_examplesCreated == created) return;
    m_examplesCreated = created;
    emit examplesCreatedChanged();
}
