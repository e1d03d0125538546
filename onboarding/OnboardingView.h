#pragma once

#include <QWidget>

class BrandBackdrop;
class OnboardingModel;

// The whole content of the walkthrough window, its background included: the page of the model's step
// under a header. For now it holds only the brand backdrop, edge to edge; the pages come on top of it.
// The model is not owned and outlives the view.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    // `reduceMotion`: the user's setting when the window was made; moving scenes then stand still.
    OnboardingView(OnboardingModel& model, bool reduceMotion, QWidget* parent = nullptr);

    OnboardingModel& model() const { return m_model; }
    bool reduceMotion() const { return m_reduceMotion; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    OnboardingModel& m_model;
    bool m_reduceMotion;
    BrandBackdrop* m_backdrop;
};
