#pragma once

#include <QString>
#include <QWidget>

// The number of catalogued applications on a faint capsule.
class AppLibraryCount : public QWidget {
public:
    explicit AppLibraryCount(QWidget* parent);
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
};
