/*
 * Builds one scrolling page of rows and carries each row's edit to the switch controller. A row
 * calls the lambda from build(), which leads through apply() to the coroutine runChange(); once
 * the controller's task finishes, changeReturned() refreshes the rows and signals. The view may be
 * destroyed while a change is pending, so the coroutine reaches it through a QPointer only.
 */
#include "screens/TweaksView.h"

#include "engine/DockTweaks.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/Theme.h"
#include "screens/ScreenScrollArea.h"
#include "screens/TweakRow.h"
#include "services/ScreenServices.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace m = Metrics::tweaksView;

TweaksView::TweaksView(ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_scroll(new ScreenScrollArea(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    build();
}

void TweaksView::build() {
    // Created without a parent: setWidget at the end hands it to the scroll area, which then owns
    // it with its rows.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(m::inset, m::inset, m::inset, m::inset);
    column->setSpacing(m::spacing);

    auto* header = new QVBoxLayout;
    header->setSpacing(m::headerSpacing);
    header->setContentsMargins(0, 0, 0, m::headerBelow);
    auto* heading = new QLabel(title, content);
    heading->setFont(Theme::systemFont(m::titleSize, QFont::Bold));
    m_subtitle = new QLabel(subtitle, content);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(Theme::systemFont(m::subtitleSize));
    // Needs m_subtitle, so it comes after the label is created; changeEvent calls it again for a
    // new palette.
    applyTextStyles();
    header->addWidget(heading);
    header->addWidget(m_subtitle);
    column->addLayout(header);

    const auto apply = [this](std::function<bool()> write, const QString& title) {
        this->apply(std::move(write), title);
    };
    for (const DockTweak& tweak : DockTweak::all()) {
        auto* row = new TweakRow(tweak, m_services.dock().domain(), m_services.swerler(), apply, content);
        column->addWidget(row);
        m_rows << row;
    }
    column->addStretch(1);
    m_scroll->setWidget(content);
}

void TweaksView::applyTextStyles() {
    Theme::setSecondaryText(*m_subtitle, palette());
}

void TweaksView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTextStyles();
}

void TweaksView::apply(std::function<bool()> write, const QString& title) {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runChange(QPointer<TweaksView>(this), &m_services.swerler(), std::move(write), title);
}

// Static and with its parameters by value, so they live in the coroutine's frame and nothing after
// the wait depends on the view's `this`.
QCoro::Task<> TweaksView::runChange(QPointer<TweaksView> view, SwerlController* swerler,
                                    std::function<bool()> write, QString title) {
    QCoro::Task<> change = swerler->applyTweak(std::move(write), std::move(title));
    co_await change;
    // The QPointer is null if the screen was closed during the wait; the change itself has still
    // been handed to the controller.
    if (view) view->changeReturned();
}

void TweaksView::changeReturned() {
    // Counted before the signal, so a listener that calls refresh() gets the new number.
    ++m_refresh;
    // The rows are updated where they stand, so the page keeps its scroll position and each row its hover.
    for (TweakRow* row : std::as_const(m_rows))
        row->refresh();
    emit refreshChanged();
}
