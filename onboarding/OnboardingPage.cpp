#include "onboarding/OnboardingPage.h"

#include "app/Theme.h"

#include <QShowEvent>

OnboardingPage::OnboardingPage(OnboardingModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setPalette(Theme::darkPalette());
    setAttribute(Qt::WA_TranslucentBackground);
}

void OnboardingPage::appear() {
    if (m_appeared) return;
    m_appeared = true;
    onAppear();
}

void OnboardingPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appear();
}

void OnboardingPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    onDisappear();
}
