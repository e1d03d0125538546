#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class OnboardingModel;
class StepScaffold;
class SwerlButton;

// One page of the walkthrough, made afresh each time its step shows. A page starts its own scene when it
// comes on screen (appear(), run once, by the first show or by hand) and stops it when it is hidden or
// goes. The walkthrough window clicks the page's default button on Return.
class OnboardingPage : public QWidget {
    Q_OBJECT
public:
    OnboardingModel& model() const { return m_model; }

    // The button Return triggers now; none when the page offers none at this moment.
    virtual QAbstractButton* defaultButton() const { return m_defaultButton; }

    // Sets the page up and starts its scene; later calls do nothing.
    void appear();
    bool hasAppeared() const { return m_appeared; }

protected:
    OnboardingPage(OnboardingModel& model, QWidget* parent);

    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }

    // The frame of a middle page, filling the page edge to edge; `content` is taken over.
    StepScaffold* fillWithScaffold(const QString& title, const std::optional<QString>& subtitle,
                                   QWidget* content);
    // The "Siguiente" button of the middle pages, which moves the walkthrough on; the page places it.
    SwerlButton* makeNextButton();
    virtual void onAppear() {}
    virtual void onDisappear() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    OnboardingModel& m_model;
    QPointer<QAbstractButton> m_defaultButton;
    bool m_appeared = false;
};
