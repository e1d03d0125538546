#pragma once

#include <QLabel>
#include <QString>
#include <optional>

// A problem the user should see, in the warning colour: plain, wrapping text, on screen only while it
// holds one. It starts hidden.
class ProblemLine : public QLabel {
    Q_OBJECT
public:
    explicit ProblemLine(qreal pointSize, QWidget* parent = nullptr);

    // Shows the text; none hides the line.
    void setProblem(const std::optional<QString>& problem);
};
