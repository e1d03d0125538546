#include "onboarding/OnboardingView.h"

#include "app/BrandBackdrop.h"
#include "app/Theme.h"

#include <QResizeEvent>

OnboardingView::OnboardingView(OnboardingModel& model, bool reduceMotion, QWidget* parent)
    : QWidget(parent), m_model(model), m_reduceMotion(reduceMotion), m_backdrop(new BrandBackdrop(this)) {
    setPalette(Theme::darkPalette());
    m_backdrop->lower();
}

void OnboardingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
}
