/*
 * Gives each walkthrough page its shared look and its start and stop hooks. The first show runs
 * onAppear() once through appear(), while each hide runs onDisappear(), so an override of that one
 * must bear repeated calls.
 */
#include "onboarding/OnboardingPage.h"

#include "look/SwerlButton.h"
#include "look/Theme.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/StepScaffold.h"

#include <QShowEvent>
#include <QVBoxLayout>

OnboardingPage::OnboardingPage(OnboardingModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setPalette(Theme::darkPalette());
    setAttribute(Qt::WA_TranslucentBackground);
}

// Installs the page's layout, and a QWidget holds only one, so call this once and set no other
// layout.
StepScaffold* OnboardingPage::fillWithScaffold(const QString& title, const std::optional<QString>& subtitle,
                                               QWidget* content) {
    auto* scaffold = new StepScaffold(title, subtitle, content, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scaffold);
    return scaffold;
}

SwerlButton* OnboardingPage::makeNextButton() {
    auto* next =
        new SwerlButton(QStringLiteral("Siguiente"),
                        SwerlButtonStyle{QStringLiteral("arrow.right"), {Theme::violet, Theme::deepViolet}});
    connect(next, &QAbstractButton::clicked, this, [this] { model().next(); });
    return next;
}

void OnboardingPage::appear() {
    if (m_appeared) return;
    // Set before onAppear(), so a nested call to appear() returns at once.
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
