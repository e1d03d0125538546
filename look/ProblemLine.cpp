/*
 * Sets up a hidden label and ties its visibility to whether a problem is present.
 */
#include "look/ProblemLine.h"

#include "look/Theme.h"

ProblemLine::ProblemLine(qreal pointSize, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(Theme::systemFont(pointSize));
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, Theme::orange);
    setPalette(warning);
    hide();
}

void ProblemLine::setProblem(const std::optional<QString>& problem) {
    setText(problem.value_or(QString()));
    // Visibility follows the optional, not its text: a present but empty string still shows the
    // line.
    setVisible(problem.has_value());
}
