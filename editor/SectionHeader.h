#pragma once

#include <QString>
#include <QWidget>

// A group title of the list ("Tu Dock", "Modos", "Herramientas").
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title;
};
